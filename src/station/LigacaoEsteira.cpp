/*
 * Opens, watches and closes the link between a station and its conveyor, in one of three shapes
 * chosen by the supplier: a tag link to a PLC, a socket client or a listening server. Abrir fills
 * the pointer of one shape, and CriarFonte picks the box source by the pointer it finds set, so it
 * needs an Abrir that returned Pronta. Both socket shapes share m_texto with the box source, which
 * takes the messages from there. On a stop, Parar ends the intake first, and DesconectarThread
 * then closes what is left and drops the messages nobody took.
 */
#include "LigacaoEsteira.h"

#include "ContextoEstacao.h"
#include "EsteiraClienteAplipack.h"
#include "EsteiraConsultas.h"
#include "EsteiraErros.h"
#include "EsteiraFornecedor.h"
#include "EsteiraMensagens.h"
#include "EsteiraServidorConversor.h"
#include "EsteiraTagLink.h"
#include "EsteiraTextoRecebido.h"
#include "FonteCaixaAplipack.h"
#include "FonteCaixaAsuan.h"
#include "FonteCaixaConversor.h"

#include "db/DbError.h"
#include "devices/DeviceWarnings.h"
#include "framework/DialogService.h"

#include <QCoreApplication>

bool LigacaoEsteira::ehEsteira(const QString &fornecedor)
{
    // Two of these four suppliers have no branch of their own in Abrir and are opened as servers.
    // A supplier added here without a branch there would be opened as a server too.
    return fornecedor == EsteiraFornecedor::Asuan() || fornecedor == EsteiraFornecedor::Aplipack()
           || fornecedor == EsteiraFornecedor::Torfresma()
           || fornecedor == EsteiraFornecedor::WRAutomacao();
}

LigacaoEsteira::LigacaoEsteira(const QString &fornecedor, QObject *parent)
    : QObject(parent), m_fornecedor(fornecedor),
      m_texto(std::make_unique<EsteiraTextoRecebido>())
{
}

LigacaoEsteira::~LigacaoEsteira()
{
    // Has to run in the destructor body, while m_texto and the three link pointers still exist.
    DesconectarThread();
}

void LigacaoEsteira::avisar(const QString &texto)
{
    // Stored before the dialog is shown, so mensagem() already returns the text while the operator
    // is reading it.
    m_mensagem = texto;
    DialogService::instance().messageBox(texto, DeviceWarnings::caption(),
                                         DialogService::Icon::Warning, DialogService::Ok,
                                         DialogService::Ok, nullptr);
}

LigacaoEsteira::Abertura LigacaoEsteira::Abrir(Database &db, const ContextoEstacao &ctx,
                                               const QString &pastaBiblioteca)
{
    m_mensagem.clear();
    m_vERRO.clear();
    m_errosRegistrados.clear();
    m_dispositivoAusente = false;
    if (m_fornecedor == EsteiraFornecedor::Asuan())
        return AbrirAsuan(db, ctx, pastaBiblioteca);

    // A port that is null or not a number becomes 0, which the range test of the server branch
    // refuses.
    const QString host = ctx.valorLinha(QStringLiteral("host_automatizacao")).toString().trimmed();
    const int porta = ctx.valorLinha(QStringLiteral("port_automatizacao")).toInt();
    if (m_fornecedor == EsteiraFornecedor::Aplipack()) {
        // The client works on a plain pointer to the buffer. m_texto is declared before m_cliente
        // in the class and so is destroyed after it; keep that order.
        m_cliente = std::make_unique<EsteiraClienteAplipack>(m_texto.get());
        connect(m_cliente.get(), &EsteiraClienteAplipack::mensagemRecusada, this,
                &LigacaoEsteira::monitor);
        const QString endereco = host + QLatin1Char(':') + QString::number(porta);
        // The address is captured by copy because the lambda runs long after this call has
        // returned, at later changes of the link.
        connect(m_cliente.get(), &EsteiraClienteAplipack::ligacaoMudou, this,
                [this, endereco](bool conectado) {
                    if (conectado) {
                        emit monitor(QStringLiteral("Conectado ao Server Aplipack ") + endereco);
                        emit status(FonteCaixaAplipack::TextoAguardando());
                    } else {
                        emit monitor(QStringLiteral("Sem conexão com o Server Aplipack ")
                                     + endereco + QStringLiteral(", tentando reconectar"));
                        emit status(EsteiraMensagens::statusSemConexaoAplipack());
                    }
                });
        // Called after both signals are connected, so that the first connection is reported like
        // the later ones.
        m_cliente->conectar(host, quint16(porta));
        // Two short waits; a conveyor not there yet gets a warning and the station waits for
        // its messages anyway.
        if (!m_cliente->aguardarConexao(300) && !m_cliente->aguardarConexao(300))
            avisar(DeviceWarnings::portaInexistente(host + QLatin1Char(':')
                                                    + QString::number(porta)));
        return Abertura::Pronta;
    }
    m_servidor = std::make_unique<EsteiraServidorConversor>(m_texto.get());
    connect(m_servidor.get(), &EsteiraServidorConversor::mensagemRecusada, this,
            &LigacaoEsteira::monitor);
    const QString fornecedor = m_fornecedor;
    // The supplier's name is captured as a copy, so the server can run this test without reaching
    // into the members of this object.
    m_servidor->setMensagemCompleta([fornecedor](const QString &texto) {
        return EsteiraMensagens::mensagemCompleta(fornecedor, texto);
    });
    // The range is tested before the cast: 65537 would turn into port 1 as a quint16. With a port
    // out of range the server is not asked to listen at all.
    if (porta <= 0 || porta > 65535 || !m_servidor->abrirParaEsteira(quint16(porta), host)) {
        // A station that cannot listen would wait for boxes it never hears: not started.
        avisar(QCoreApplication::translate("LigacaoEsteira",
                                           "Não foi possível abrir a porta de comunicação")
               + QStringLiteral(" \"") + m_servidor->erro() + QLatin1Char('"'));
        // Only a valid port that could not be opened counts as a device that is away. A port of 0
        // or 70000 is a wrong setting, which trying again later does not cure.
        m_dispositivoAusente = porta > 0 && porta <= 65535;
        // Released only now, because the warning above quotes the server's own error text.
        m_servidor.reset();
        return Abertura::Abandonada;
    }
    if (host.isEmpty())
        emit monitor(QStringLiteral("Esteira aguardada na porta %1 de todas as interfaces,"
                                    " de qualquer endereço")
                         .arg(porta));
    else
        emit monitor(QStringLiteral("Esteira %1 aguardada em %2:%3")
                         .arg(host, m_servidor->enderecoEscuta().toString())
                         .arg(porta));
    return Abertura::Pronta;
}

LigacaoEsteira::Abertura LigacaoEsteira::AbrirAsuan(Database &db, const ContextoEstacao &ctx,
                                                    const QString &pasta)
{
    // Both callbacks are set before configurar, so that messages and link changes during the
    // set-up also reach the window.
    m_tagLink = std::make_unique<EsteiraTagLink>([this](const QString &t) { emit monitor(t); });
    m_tagLink->setAoMudarLigacao([this](bool ligado) {
        emit status(ligado ? FonteCaixaAsuan::TextoAguardando()
                           : EsteiraMensagens::statusSemComunicacaoPLC());
    });
    // A database error is only reported here. The parameters then stay unset, configurar receives
    // a null pointer, and its result decides how the opening ends.
    std::optional<ParametrosPLC> parametros;
    try {
        parametros = EsteiraConsultas::lerParametrosPLC(db, ctx.codigoEmpresa, ctx.nomeEstacao);
    } catch (const DbError &e) {
        emit monitor(e.message());
    }
    const EsteiraTagLink::ResultadoConfiguracao r =
        m_tagLink->configurar(pasta, parametros ? &*parametros : nullptr);
    if (!r.detalhe.isEmpty())
        emit monitor(r.detalhe);
    switch (r.estado) {
    case EsteiraTagLink::Configuracao::Pronta:
        return Abertura::Pronta;
    case EsteiraTagLink::Configuracao::ServidorNaoConectado:
        m_dispositivoAusente = true;
        avisar(QCoreApplication::translate("LigacaoEsteira", EsteiraErros::ERROR_9995()
                                                                 .toUtf8()
                                                                 .constData()));
        m_tagLink->DesconectarThread();
        return Abertura::Abandonada;
    case EsteiraTagLink::Configuracao::Falhou:
        // Only this case goes on below the switch, where the error and the log rows are copied for
        // the caller.
        break;
    }
    m_vERRO = r.vERRO;
    m_errosRegistrados = r.errosRegistrados;
    // The detail is preferred as the message; vERRO stands in when there is none.
    m_mensagem = r.detalhe.isEmpty() ? r.vERRO : r.detalhe;
    m_tagLink->DesconectarThread();
    return Abertura::Falhou;
}

std::unique_ptr<FonteCaixa> LigacaoEsteira::CriarFonte(ContextoEstacao &ctx,
                                                       const std::atomic<bool> &parar)
{
    // With neither a tag link nor a client set, the last return dereferences m_servidor, which is
    // null before Abrir and after a refused port.
    if (m_tagLink)
        return std::make_unique<FonteCaixaAsuan>(*m_tagLink);
    if (m_cliente) {
        const EsteiraClienteAplipack *cliente = m_cliente.get();
        // The lambda asks the client for its current state at each call through a raw pointer, so
        // the source must not be used once m_cliente is gone.
        return std::make_unique<FonteCaixaAplipack>(ctx, *m_texto, parar,
                                                    [cliente] { return cliente->conectado(); });
    }
    return std::make_unique<FonteCaixaConversor>(ctx, *m_texto, *m_servidor, parar);
}

void LigacaoEsteira::Parar()
{
    // Each pointer is tested on its own, so the call also does no harm before Abrir or after an
    // abandoned start.
    if (m_tagLink)
        m_tagLink->Parar();
    if (m_cliente)
        m_cliente->desconectar();
    // No new connections; the conveyor's connection stays until the box in hand is answered
    // (DesconectarThread).
    if (m_servidor)
        m_servidor->pararDeOuvir();
}

void LigacaoEsteira::DesconectarThread()
{
    // The links are closed before the waiting messages are counted, so that none arrives between
    // the count and the clearing.
    if (m_tagLink)
        m_tagLink->DesconectarThread();
    if (m_cliente)
        m_cliente->desconectar();
    if (m_servidor)
        m_servidor->fechar();
    // Messages the stopped station never took: unanswered, so the conveyor sends them again.
    if (const int n = m_texto->pendentes(); n > 0) {
        emit monitor(QStringLiteral("%1 mensagem(ns) da esteira não tratada(s) na parada, sem "
                                    "resposta: %2")
                         .arg(n)
                         .arg(m_texto->ler()));
        // Cleared after the text went to the monitor. A second call, such as the one from the
        // destructor, then does not report the same messages again.
        m_texto->limpar();
    }
}
