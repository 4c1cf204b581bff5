/*
 * Runs the station's reading thread from start to end. Iniciar gathers the settings into a
 * context, opens either a conveyor link or the serial devices, and starts the thread with a
 * factory for its box source. Parar only asks for the end; the thread's finished signal then leads
 * to ExecutarDepoisThread, which closes devices and link and emits terminou. m_execucao numbers
 * the runs, so a late notice from an old run is ignored. The link must outlive the thread, because
 * the thread's source is made from it.
 */
#include "EstacaoProducao.h"

#include "ComandosEstacao.h"
#include "ConsultasEstacao.h"
#include "EsteiraDeteccaoTodas.h"
#include "EsteiraTagLink.h"
#include "FonteCaixaSerial.h"
#include "LigacaoEsteira.h"
#include "TThreadLeitura.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "framework/DialogService.h"
#include "framework/ServerFunctions.h"
#include "framework/ValueLookups.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QScopedValueRollback>


// Turns the reports of the reading side into signals of the station. With automatic connections,
// one emitted from the reading thread is queued to the receiver's own thread, so no window code
// runs in the reading thread.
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
    connect(m_dispositivos.get(), &DispositivosEstacao::monitor, this, &EstacaoProducao::monitor);
    connect(m_dispositivos.get(), &DispositivosEstacao::status, this, &EstacaoProducao::status);
    // Passing this as context makes the lambda run in the station's thread, where a message box
    // may open.
    connect(this, &EstacaoProducao::erroMensagem, this, [](const QString &texto) {
        DialogService::instance().messageBox(texto, tr("Erro"),
                                             DialogService::Icon::Error, DialogService::Ok,
                                             DialogService::Ok, nullptr);
    });
}

// The order matters: the thread ends first, is deleted next, and only then does the link go.
EstacaoProducao::~EstacaoProducao()
{
    if (m_thread) {
        m_thread->Parar();
        if (!AguardarFim()) {
            // Every call the thread makes has its own time-out, so it does end: the thread
            // uses this object, which must not go first.
            qWarning("EstacaoProducao: the reading thread is slow to stop");
            AguardarFim(-1);
        }
        delete m_thread;
    }
    EncerrarLigacao();
}

bool EstacaoProducao::rodando() const
{
    return m_thread && m_thread->isRunning();
}

// Collects what a run needs to know. The steps depend on each other: the line's row gives the
// company code, and that code selects the parameter rows read after it. A line that is not found
// leaves linhaProducao empty, which Iniciar takes as a refusal.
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
            // Names are stored in lower case because the lookups below use lower-case keys,
            // whatever case the database returns.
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
    // A process given by the selection wins; the database is asked only when there is none.
    ctx.processo = selecao.processo;
    if (ctx.processo.isEmpty())
        ctx.processo = ConsultasEstacao::primeiraLinha(
            db, ConsultasEstacao::sqlProcesso(),
            {{QStringLiteral("id_linha_producao"), selecao.idLinha}});
    const QVariant rendimento = ValorConfiguracao(QStringLiteral("utiliza_rendimento"));
    ctx.utiliza_rendimento = rendimento.isNull() ? 0 : rendimento.toInt();
    return ctx;
}

// Returns true once the thread has been started, not when it has read anything. On false no new
// thread runs; mensagem stays empty for a line that was not found.
bool EstacaoProducao::Iniciar(const Selecao &selecao)
{
    m_mensagem.clear();
    m_dispositivoAusente = false;
    // A start from the events served while the previous thread ends would delete the thread
    // the outer start is waiting for.
    if (m_iniciando)
        return false;
    // The flag falls back to false on each return path below, so a refused start does not block
    // the next one.
    const QScopedValueRollback<bool> iniciando(m_iniciando, true);
    if (m_thread) {
        // A thread still finishing its last box: let it end before a new one starts. Its end
        // notice, queued or still to come, belongs to a run that is over.
        ++m_execucao;
        m_thread->Parar();
        if (!AguardarFim()) {
            // Still stuck: it keeps its link and the station stays stopped, never hung.
            m_mensagem = QCoreApplication::translate(
                "EstacaoProducao", "A leitura anterior ainda não terminou; tente novamente.");
            emit monitor(m_mensagem);
            return false;
        }
        delete m_thread;
        m_dispositivos->Fechar();
    }
    // The link goes only once no thread can use it.
    EncerrarLigacao();
    ContextoEstacao ctx = MontarContexto(m_db, selecao);
    if (ctx.linhaProducao.isEmpty())
        return false;
    ctx.monitor = [this](const QString &texto) { emit monitor(texto); };
    // This must come before the choice of source below, because the detection replaces vEsteira. A
    // detection already carried by the selection is used as it is, without asking the database
    // again.
    if (selecao.idLinha == 0)
        AplicarDeteccaoTodas(ctx, selecao.todas ? *selecao.todas
                                                : EsteiraDeteccaoTodas::detectar(m_db, UsuarioBanco()));

    TThreadLeitura::CriarFonte criarFonte;
    if (LigacaoEsteira::ehEsteira(ctx.vEsteira)) {
        auto ligacao = std::make_unique<LigacaoEsteira>(ctx.vEsteira);
        connect(ligacao.get(), &LigacaoEsteira::monitor, this, &EstacaoProducao::monitor);
        connect(ligacao.get(), &LigacaoEsteira::status, this, &EstacaoProducao::status);
        // An abandoned opening only leaves its message for the caller, while a failed one is also
        // logged, monitored and shown. Either way the local pointer frees the link on return, and
        // m_ligacao stays empty.
        switch (ligacao->Abrir(m_db, ctx, m_pastaBibliotecaTags)) {
        case LigacaoEsteira::Abertura::Pronta:
            break;
        case LigacaoEsteira::Abertura::Abandonada:
            m_mensagem = ligacao->mensagem();
            m_dispositivoAusente = ligacao->dispositivoAusente();
            return false;
        case LigacaoEsteira::Abertura::Falhou:
            m_mensagem = ligacao->mensagem();
            GravarFalhasConfiguracao(ctx, ligacao->errosRegistrados());
            emit monitor(ligacao->vERRO());
            emit erroMensagem(m_mensagem);
            return false;
        }
        m_ligacao = std::move(ligacao);
        // The factory keeps a plain pointer, which stays valid because m_ligacao is released only
        // after the thread has ended.
        LigacaoEsteira *l = m_ligacao.get();
        criarFonte = [l](ContextoEstacao &c, const std::atomic<bool> &parar) {
            return l->CriarFonte(c, parar);
        };
    } else {
        if (!m_dispositivos->VerificarPerifericos(m_db, ctx.codigoEmpresa, ctx.nomeEstacao)) {
            m_mensagem = m_dispositivos->mensagem();
            return false;
        }
        // Copied into the factory by value, so the source does not depend on the devices object
        // for its settings.
        const TParametrizacaoPeriferico parametros = m_dispositivos->parametroPeriferico();
        DispositivosEstacao *dispositivos = m_dispositivos.get();
        TextosCompartilhados &textos = m_textos;
        Saida &saida = *m_saida;
        criarFonte = [&textos, &saida, parametros, dispositivos](ContextoEstacao &c,
                                                                const std::atomic<bool> &parar) {
            auto fonte = std::make_unique<FonteCaixaSerial>(c, textos, parametros, saida, parar);
            // The serial ports belong to the devices' thread, so the clearing is queued there. The
            // reading thread goes on without waiting for it.
            fonte->limparBuffersPortas = [dispositivos] {
                QMetaObject::invokeMethod(dispositivos, "LimparBuffers", Qt::QueuedConnection);
            };
            return std::unique_ptr<FonteCaixa>(std::move(fonte));
        };
    }
    m_thread = new TThreadLeitura(ctx, criarFonte, *m_saida);
    // The lambda keeps this run's number; a later start raises m_execucao and so makes the notice
    // stale.
    const quint64 execucao = ++m_execucao;
    // Connected before start, so that even a thread that ends at once is noticed.
    connect(m_thread, &QThread::finished, this,
            [this, execucao] { ExecutarDepoisThread(execucao); });
    m_thread->start();
    return true;
}

// Returns without waiting: terminou comes later, from ExecutarDepoisThread. With no thread it does
// nothing, and a thread already ended is not asked again.
void EstacaoProducao::Parar()
{
    if (!m_thread)
        return;
    if (m_thread->isRunning())
        m_thread->Parar();
    // The conveyor learns at once that the station stopped; the link itself is released
    // when the box in hand is finished, so that box is neither lost nor read twice.
    if (m_ligacao)
        m_ligacao->Parar();
    emit monitor(QStringLiteral("Finalizando Processo"));
}

// True when the thread has ended or there is none, false when the limit ran out; a negative limit
// waits without end. Events are served meanwhile, so slots of this object can run before it
// returns.
bool EstacaoProducao::AguardarFim(int limiteMs)
{
    if (!m_thread)
        return true;
    // The label generator of the box in hand may need this thread (its message window):
    // keep serving events while waiting, or both would wait for ever.
    QDeadlineTimer prazo = limiteMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                        : QDeadlineTimer(limiteMs);
    // An event served in the loop may delete the thread; the guarded pointer then turns null and
    // ends the loop.
    const QPointer<TThreadLeitura> thread = m_thread;
    while (thread && !thread->wait(QDeadlineTimer(10))) {
        // Checked after a wait of up to 10 ms, so even a limit of 0 gives the thread one chance to
        // end.
        if (prazo.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void EstacaoProducao::ExecutarDepoisThread(quint64 execucao)
{
    // Example: run 1 ends while Iniciar replaces it. Its notice still carries 1, but m_execucao is
    // already 2 or 3, so the new run's devices and link are left alone.
    if (execucao != m_execucao || !m_thread)
        return;
    // finished comes from the thread just before it ends: the link may go only after that.
    if (!m_thread->wait(QDeadlineTimer(LimiteFimMs)))
        return;
    // The ended thread object is kept here; the next Iniciar or the destructor deletes it.
    const bool comErro = m_thread->vErroThread();
    m_dispositivos->Fechar();
    EncerrarLigacao();
    emit terminou(comErro);
}

// Can be called with no link open. Callers make sure first that no thread is still using the link.
void EstacaoProducao::EncerrarLigacao()
{
    if (!m_ligacao)
        return;
    m_ligacao->Parar();
    m_ligacao->DesconectarThread();
    m_ligacao.reset();
}

void EstacaoProducao::AplicarDeteccaoTodas(ContextoEstacao &ctx,
                                           const EsteiraDeteccaoTodas::Deteccao &deteccao)
{
    // The supplier is set even when no line was detected; the line's connection values then stay
    // as they were.
    ctx.vEsteira = deteccao.fornecedor;
    if (!deteccao.linha)
        return;
    // The pseudo-line has no connection of its own: the first line of the supplier's gives it.
    const EsteiraDeteccaoTodas::LinhaEsteira &l = *deteccao.linha;
    ctx.linhaProducao.insert(QStringLiteral("host_automatizacao"), l.host_automatizacao);
    ctx.linhaProducao.insert(QStringLiteral("port_automatizacao"), l.port_automatizacao);
    ctx.linhaProducao.insert(QStringLiteral("timeout_pesagem"), l.timeout_pesagem);
}

void EstacaoProducao::GravarFalhasConfiguracao(const ContextoEstacao &ctx,
                                               const QStringList &erros)
{
    // Each error gets its own log row. A row that cannot be written is reported on the monitor
    // with the database's message, and the remaining ones are still tried.
    for (const QString &erro : erros) {
        ComandosEstacao::RegistroProducaoAutomatica r;
        r.idLinhaProducao = ctx.idLinhaSelecionada;
        r.mensagemErro = erro;
        try {
            ComandosEstacao::InserirProducaoAutomatica(m_db, r);
        } catch (const DbError &e) {
            emit monitor(erro + QStringLiteral(" - ") + e.message());
        }
    }
}

// Empty for a serial station, and also before a link is opened or after it is released.
QString EstacaoProducao::fornecedorEsteira() const
{
    return m_ligacao ? m_ligacao->fornecedor() : QString();
}
