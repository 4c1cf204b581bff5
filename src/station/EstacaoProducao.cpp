#include "EstacaoProducao.h"

#include "ComandosEstacao.h"
#include "ConsultasEstacao.h"
#include "FonteCaixaSerial.h"
#include "TThreadLeitura.h"

#include "db/Database.h"
#include "db/Query.h"
#include "framework/DialogService.h"
#include "framework/ValueLookups.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>

namespace {

bool ehEsteiraComLigacao(const QString &fornecedor)
{
    return fornecedor == QLatin1String("Asuan") || fornecedor == QLatin1String("Aplipack")
           || fornecedor == QLatin1String("Torfresma")
           || fornecedor == QString::fromUtf8("WR Automação");
}

} // namespace

class EstacaoProducao::Saida : public SaidaEstacao
{
public:
    explicit Saida(EstacaoProducao &e) : m_e(e) {}
    void status(const QString &texto) override { emit m_e.status(texto); }
    void monitorar(const QString &texto) override { emit m_e.monitor(texto); }
    void atualizarGrade() override { emit m_e.atualizarGrade(); }
    void erro(const QString &texto) override { emit m_e.erroMensagem(texto); }

private:
    EstacaoProducao &m_e;
};

EstacaoProducao::EstacaoProducao(Database &db, QObject *parent)
    : QObject(parent), m_db(db), m_dispositivos(std::make_unique<DispositivosEstacao>(m_textos)),
      m_saida(std::make_unique<Saida>(*this))
{
    connect(this, &EstacaoProducao::erroMensagem, this, [](const QString &texto) {
        DialogService::instance().messageBox(texto, QStringLiteral("Erro"),
                                             DialogService::Icon::Error, DialogService::Ok,
                                             DialogService::Ok, nullptr);
    });
}

EstacaoProducao::~EstacaoProducao()
{
    if (m_thread) {
        m_thread->Parar();
        AguardarFim();
        delete m_thread;
    }
}

bool EstacaoProducao::rodando() const
{
    return m_thread && m_thread->isRunning();
}

ContextoEstacao EstacaoProducao::MontarContexto(Database &db, const Selecao &selecao)
{
    ContextoEstacao ctx;
    ctx.db = &db;
    ctx.idLinhaSelecionada = selecao.idLinha;
    ctx.nomeEstacao = selecao.nomeEstacao;
    ctx.dataTela = selecao.data;
    ctx.linhaProducao = selecao.linha;
    if (ctx.linhaProducao.isEmpty()) {
        Query q(&db);
        q.setSql(ConsultasEstacao::sqlEmpresa(db));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            if (q.fieldByName(QStringLiteral("id_linha_producao")).asInteger() != selecao.idLinha)
                continue;
            for (int i = 0; i < q.fieldCount(); ++i)
                ctx.linhaProducao.insert(q.field(i).name().toLower(), q.field(i).value());
            break;
        }
    }
    ctx.codigoEmpresa = ctx.valorLinha(QStringLiteral("codigo_empresa")).toInt();
    ctx.vEsteira = ctx.valorLinha(QStringLiteral("fornecedor_esteira_automat")).toString();
    ctx.parametros = ConsultasEstacao::primeiraLinha(
        db, ConsultasEstacao::sqlParametros(db), {{QStringLiteral("codigo_empresa"), ctx.codigoEmpresa}});
    ctx.vHabilitado_UE = ctx.parametro(QStringLiteral("habilitado_ue")).toInt() == 1;
    ctx.parametrosProducao = ConsultasEstacao::primeiraLinha(
        db, ConsultasEstacao::sqlParametrosProducao(),
        {{QStringLiteral("codigo_empresa"), ctx.codigoEmpresa},
         {QStringLiteral("nome_estacao"), ctx.nomeEstacao}});
    ctx.processo = selecao.processo;
    if (ctx.processo.isEmpty())
        ctx.processo = ConsultasEstacao::primeiraLinha(
            db, ConsultasEstacao::sqlProcesso(),
            {{QStringLiteral("id_linha_producao"), selecao.idLinha}});
    const QVariant rendimento = ValorConfiguracao(QStringLiteral("utiliza_rendimento"));
    ctx.utiliza_rendimento = rendimento.isNull() ? 0 : rendimento.toInt();
    return ctx;
}

bool EstacaoProducao::Iniciar(const Selecao &selecao)
{
    m_mensagem.clear();
    if (m_thread) {
        // A thread still finishing its last box: let it end before a new one starts.
        disconnect(m_thread, nullptr, this, nullptr);
        m_thread->Parar();
        AguardarFim();
        delete m_thread;
        m_dispositivos->Fechar();
    }
    ContextoEstacao ctx = MontarContexto(m_db, selecao);
    if (ctx.linhaProducao.isEmpty())
        return false;
    ctx.monitor = [this](const QString &texto) { emit monitor(texto); };
    // The conveyors' own links are not part of this station: it reads boxes from its serial
    // reader and scale only, and must not run a conveyor line as if it had them.
    if (ehEsteiraComLigacao(ctx.vEsteira)) {
        m_mensagem = QCoreApplication::translate(
                         "EstacaoProducao", "A esteira \"%1\" desta linha não é atendida por"
                                            " esta estação (leitor e balança seriais).")
                         .arg(ctx.vEsteira);
        DialogService::instance().messageBox(m_mensagem,
                                             QCoreApplication::translate("DispositivosEstacao",
                                                                         ".:: Advertência ::."),
                                             DialogService::Icon::Warning, DialogService::Ok,
                                             DialogService::Ok, nullptr);
        return false;
    }

    if (!m_dispositivos->VerificarPerifericos(m_db, ctx.codigoEmpresa, ctx.nomeEstacao)) {
        m_mensagem = m_dispositivos->mensagem();
        return false;
    }
    const TParametrizacaoPeriferico parametros = m_dispositivos->parametroPeriferico();
    DispositivosEstacao *dispositivos = m_dispositivos.get();
    TextosCompartilhados &textos = m_textos;
    Saida &saida = *m_saida;
    auto criarFonte = [&textos, &saida, parametros, dispositivos](ContextoEstacao &c,
                                                                const std::atomic<bool> &parar) {
        auto fonte = std::make_unique<FonteCaixaSerial>(c, textos, parametros, saida, parar);
        fonte->limparBuffersPortas = [dispositivos] {
            QMetaObject::invokeMethod(dispositivos, "LimparBuffers", Qt::QueuedConnection);
        };
        return std::unique_ptr<FonteCaixa>(std::move(fonte));
    };
    m_thread = new TThreadLeitura(ctx, criarFonte, *m_saida);
    connect(m_thread, &QThread::finished, this, &EstacaoProducao::ExecutarDepoisThread);
    m_thread->start();
    return true;
}

void EstacaoProducao::Parar()
{
    if (!m_thread)
        return;
    if (m_thread->isRunning())
        m_thread->Parar();
    emit monitor(QStringLiteral("Finalizando Processo"));
}

bool EstacaoProducao::AguardarFim(int limiteMs)
{
    if (!m_thread)
        return true;
    // The label generator of the box in hand may need this thread (its message window):
    // keep serving events while waiting, or both would wait for ever.
    QDeadlineTimer prazo = limiteMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                        : QDeadlineTimer(limiteMs);
    while (!m_thread->wait(QDeadlineTimer(10))) {
        if (prazo.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void EstacaoProducao::ExecutarDepoisThread()
{
    if (sender() != m_thread)
        return;
    const bool comErro = m_thread && m_thread->vErroThread();
    m_dispositivos->Fechar();
    emit terminou(comErro);
}
