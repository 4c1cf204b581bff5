/*
 * Keeps a TCP link to the conveyor and turns its bytes into messages. ler feeds what arrives to
 * m_quadros, which returns whole messages and refusals; entregar trims each message, offers it to
 * m_destino and signals it. Two single-shot timers drive the rest: m_pausa lets a fragment without
 * a line end be judged once the sender goes quiet, and m_reconexao spaces out the attempts.
 * m_reconectar, set by conectar and cleared by desconectar, decides whether a lost link is tried
 * again.
 */
#include "EsteiraClienteAplipack.h"

#include "EsteiraFornecedor.h"
#include "EsteiraMensagens.h"
#include "EsteiraTextoRecebido.h"

namespace {

// Assigning a new one discards buffered text, so half a message from a dropped connection is not
// joined to the first bytes of the next.
EsteiraQuadros quadrosAplipack()
{
    return EsteiraQuadros([](const QString &texto) {
        return EsteiraMensagens::mensagemCompleta(EsteiraFornecedor::Aplipack(), texto);
    });
}

} // namespace

EsteiraClienteAplipack::EsteiraClienteAplipack(EsteiraTextoRecebido *destino, QObject *parent)
    : QObject(parent)
    , m_destino(destino)
    , m_socket(this)
    , m_quadros(quadrosAplipack())
    , m_pausa(this)
    , m_reconexao(this)
{
    m_pausa.setSingleShot(true);
    m_pausa.setInterval(200);
    m_reconexao.setSingleShot(true);
    connect(&m_socket, &QTcpSocket::readyRead, this, &EsteiraClienteAplipack::ler);
    connect(&m_pausa, &QTimer::timeout, this, [this] {
        entregar(m_quadros.pausa());
        // A message cut inside its fields waits for its rest, up to the fragment limit.
        if (m_quadros.pendente())
            m_pausa.start();
    });
    connect(&m_socket, &QTcpSocket::connected, this, [this] {
        m_intervaloMs = IntervaloMinimoMs;
        anunciar(true);
    });
    connect(&m_socket, &QTcpSocket::disconnected, this, [this] {
        m_pausa.stop();
        entregar(m_quadros.esvaziar());
        agendarReconexao();
    });
    // A refused or failed connection attempt ends without "disconnected".
    connect(&m_socket, &QAbstractSocket::errorOccurred, this, [this] {
        // An error can also be raised while the socket is still connected; that case is left to
        // the "disconnected" handler. If both handlers run, the timer check in agendarReconexao
        // makes the second call do nothing.
        if (m_socket.state() == QAbstractSocket::UnconnectedState)
            agendarReconexao();
    });
    connect(&m_reconexao, &QTimer::timeout, this, [this] {
        if (!m_reconectar)
            return;
        // connectToHost needs an unconnected socket, so any attempt still under way is dropped
        // first.
        m_socket.abort();
        m_socket.connectToHost(m_host, m_porta);
    });
}

EsteiraClienteAplipack::~EsteiraClienteAplipack()
{
    // The socket goes after the timers: its last signals must not reach them.
    m_socket.disconnect(this);
    desconectar();
}

void EsteiraClienteAplipack::conectar(const QString &host, quint16 porta)
{
    desconectar();
    m_host = host;
    m_porta = porta;
    m_reconectar = true;
    m_intervaloMs = IntervaloMinimoMs;
    // With nothing announced yet, the first outcome after conectar is signalled even when it
    // equals the last state of the previous link.
    m_anunciado.reset();
    m_socket.connectToHost(host, porta);
}

bool EsteiraClienteAplipack::aguardarConexao(int ms)
{
    return m_socket.state() == QAbstractSocket::ConnectedState || m_socket.waitForConnected(ms);
}

void EsteiraClienteAplipack::desconectar()
{
    // Cleared before abort(), which can emit "disconnected" at once: that handler would otherwise
    // schedule a new attempt. The link state goes to false below without a ligacaoMudou.
    m_reconectar = false;
    m_reconexao.stop();
    m_pausa.stop();
    m_socket.abort();
    m_quadros = quadrosAplipack();
    m_conectado = false;
}

bool EsteiraClienteAplipack::ativo() const
{
    return m_socket.state() == QAbstractSocket::ConnectedState;
}

void EsteiraClienteAplipack::anunciar(bool conectado)
{
    // Stored before the signal, so a slot that calls conectado() already sees the new state.
    m_conectado = conectado;
    if (m_anunciado == conectado)
        return;
    m_anunciado = conectado;
    emit ligacaoMudou(conectado);
}

void EsteiraClienteAplipack::agendarReconexao()
{
    if (!m_reconectar || m_reconexao.isActive())
        return;
    anunciar(false);
    m_reconexao.start(m_intervaloMs);
    // The waits run 250, 500, 1000, 2000 and then stay at 2000 ms until a connection succeeds and
    // resets them.
    m_intervaloMs = qMin(m_intervaloMs * 2, IntervaloMaximoMs);
}

void EsteiraClienteAplipack::ler()
{
    entregar(m_quadros.receber(m_socket.readAll()));
    // start() on a running timer restarts it, so the pause is counted from the last bytes
    // received.
    if (m_quadros.pendente())
        m_pausa.start();
    else
        m_pausa.stop();
}

void EsteiraClienteAplipack::entregar(const EsteiraQuadros::Resultado &r)
{
    for (const QString &motivo : r.recusas)
        emit mensagemRecusada(motivo);
    for (const QString &bruto : r.mensagens) {
        const QString texto = bruto.trimmed();
        if (m_destino) {
            switch (m_destino->definir(texto)) {
            case EsteiraTextoRecebido::Entrada::Aceita:
                break;
            case EsteiraTextoRecebido::Entrada::Excedente:
                emit mensagemRecusada(
                    QStringLiteral("Leitura recusada: %1 mensagens já aguardam: %2")
                        .arg(EsteiraTextoRecebido::LimitePorConexao)
                        .arg(texto));
                break;
            case EsteiraTextoRecebido::Entrada::Descartada:
                // Far more messages than the station handles: the link starts again.
                emit mensagemRecusada(
                    QStringLiteral("Mais de %1 mensagens sem tratar; descartada: %2. "
                                   "Reconectando ao Server Aplipack")
                        .arg(EsteiraTextoRecebido::LimitePorConexao
                             + EsteiraTextoRecebido::LimiteRecusadas)
                        .arg(texto));
                // Emptied before abort(), whose "disconnected" handler would otherwise deliver
                // what is left of the old text. That handler may already have scheduled the
                // reconnection, and the call below then has no effect. The return drops the
                // remaining messages of this batch.
                m_quadros = quadrosAplipack();
                m_socket.abort();
                agendarReconexao();
                return;
            }
        }
        emit mensagemRecebida(texto);
    }
}
