/*
 * Runs the TCP server the conveyors connect to. Accepted sockets each get their own framing
 * object, pause timer and id; bytes go through the framing object, and the resulting messages go
 * to the shared receive queue with the id as origin. Answers come back by that id, possibly from
 * another thread, and are passed to the thread that owns the sockets. Sending signals or
 * delivering messages can remove a client, so code looks a client up again instead of keeping
 * pointers across such calls.
 */
#include "EsteiraServidorConversor.h"

#include "EsteiraMensagens.h"
#include "EsteiraTextoRecebido.h"

#include <QHostInfo>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Refusals of one stranger are told again only after this long.
constexpr int IntervaloAvisoRecusaMs = 10000;
// How long closing waits for an answer still in a socket's buffer.
constexpr int EsperaUltimaRespostaMs = 1000;

bool mesmoEndereco(const QHostAddress &a, const QHostAddress &b)
{
    // Tolerant comparison makes an IPv4 address equal to its IPv6-mapped form, which is how a
    // socket listening on every interface may report the peer.
    return a.isEqual(b, QHostAddress::TolerantConversion);
}

} // namespace

EsteiraServidorConversor::EsteiraServidorConversor(EsteiraTextoRecebido *destino,
                                                   QObject *parent)
    : QObject(parent)
    , m_destino(destino)
    , m_servidor(this)
{
    connect(&m_servidor, &QTcpServer::newConnection, this, &EsteiraServidorConversor::aceitar);
}

EsteiraServidorConversor::~EsteiraServidorConversor()
{
    // Done here while the client list and the server still exist, since closing uses both.
    fechar();
}

void EsteiraServidorConversor::setMensagemCompleta(std::function<bool(const QString &)> completa)
{
    m_completa = std::move(completa);
}

// Closes earlier connections and forgets the accepted peers, so a server opened directly through
// here takes connections from all addresses.
bool EsteiraServidorConversor::abrir(quint16 porta, const QHostAddress &endereco)
{
    fechar();
    m_erro.clear();
    m_esteira.clear();
    return m_servidor.listen(endereco, porta);
}

// Picks the local address to listen on: loopback for a local conveyor, otherwise the address of
// the first interface whose subnet contains the conveyor. Other networks of the machine then
// cannot reach the port.
QHostAddress EsteiraServidorConversor::enderecoLocalPara(const QHostAddress &esteira)
{
    if (esteira.isLoopback())
        return esteira.protocol() == QAbstractSocket::IPv6Protocol ? QHostAddress::LocalHostIPv6
                                                                   : QHostAddress::LocalHost;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &i : interfaces) {
        for (const QNetworkAddressEntry &e : i.addressEntries()) {
            if (e.ip().protocol() == esteira.protocol() && e.prefixLength() >= 0
                && esteira.isInSubnet(e.ip(), e.prefixLength()))
                return e.ip();
        }
    }
    // A conveyor behind a router: every interface, still only that peer.
    return QHostAddress::Any;
}

bool EsteiraServidorConversor::abrirParaEsteira(quint16 porta, const QString &hostEsteira)
{
    const QString host = hostEsteira.trimmed();
    if (host.isEmpty())
        return abrir(porta);
    QList<QHostAddress> enderecos;
    QHostAddress endereco;
    // A numeric address needs no name lookup. The lookup in the other branch blocks the calling
    // thread until it ends.
    if (endereco.setAddress(host))
        enderecos << endereco;
    else
        enderecos = QHostInfo::fromName(host).addresses();
    if (enderecos.isEmpty()) {
        fechar();
        // Set after fechar and without calling abrir, which would clear it; erro() then prefers
        // this text to the server's own.
        m_erro = QStringLiteral("host %1 não encontrado").arg(host);
        return false;
    }
    const bool aberto = abrir(porta, enderecoLocalPara(enderecos.constFirst()));
    // Must follow abrir, which empties the list. No peer slips in between, because new connections
    // are announced from the event loop. All addresses of the host are accepted, though the first
    // one alone chose the interface.
    m_esteira = enderecos;
    return aberto;
}

QString EsteiraServidorConversor::erro() const
{
    return m_erro.isEmpty() ? m_servidor.errorString() : m_erro;
}

void EsteiraServidorConversor::pararDeOuvir()
{
    // Stops new connections only; the clients already connected can still send and be answered.
    m_servidor.close();
}

void EsteiraServidorConversor::fechar()
{
    m_servidor.close();
    // The list is emptied before the sockets are touched and the loop runs on a copy, so nothing
    // reached from here finds a client that is half closed.
    const auto clientes = m_clientes;
    m_clientes.clear();
    for (const Cliente &c : clientes) {
        // Without this, abort would raise the disconnected signal and run remover for a client
        // already being cleaned up.
        c.socket->disconnect(this);
        // The answer of the last box may still sit in the socket's buffer: it goes out
        // before the connection is dropped.
        if (c.socket->state() == QAbstractSocket::ConnectedState && c.socket->bytesToWrite() > 0) {
            c.socket->flush();
            // Blocks for up to one second per client, so closing can hold the calling thread when
            // a peer has stopped reading.
            if (c.socket->bytesToWrite() > 0)
                c.socket->waitForBytesWritten(EsperaUltimaRespostaMs);
        }
        c.socket->abort();
        c.socket->deleteLater();
        delete c.pausa;
    }
}

bool EsteiraServidorConversor::peerAceito(const QHostAddress &endereco) const
{
    if (m_esteira.isEmpty())
        return true;
    for (const QHostAddress &e : m_esteira) {
        if (mesmoEndereco(e, endereco))
            return true;
    }
    return false;
}

// Reached only when the list of accepted peers is not empty, which constFirst below relies on.
void EsteiraServidorConversor::recusarPeer(QTcpSocket *socket, const QHostAddress &endereco)
{
    socket->abort();
    socket->deleteLater();
    // The clock is not restarted by a silenced refusal, so a stranger that retries every second is
    // reported about every 10 seconds. Only the last refused address is remembered: two strangers
    // taking turns are each reported.
    if (mesmoEndereco(endereco, m_ultimoRecusado) && m_desdeRecusa.isValid()
        && m_desdeRecusa.elapsed() < IntervaloAvisoRecusaMs)
        return;
    m_ultimoRecusado = endereco;
    m_desdeRecusa.start();
    emit mensagemRecusada(QStringLiteral("Conexão recusada de %1: a esteira da linha é %2")
                              .arg(endereco.toString(), m_esteira.constFirst().toString()));
}

// Drops a client on the station's own decision. Its signals are cut first so that remover does not
// run as well, and an unfinished fragment is lost. The index is invalid afterwards, as later
// clients move down by one.
void EsteiraServidorConversor::descartar(qsizetype indice, const QString &motivo)
{
    Cliente c = m_clientes.takeAt(indice);
    c.socket->disconnect(this);
    c.socket->abort();
    c.socket->deleteLater();
    delete c.pausa;
    emit mensagemRecusada(motivo);
    emit clienteDesconectado();
}

// Admits waiting connections one by one: check the peer, drop older connections from the same
// address, make room if the list is full, then register the client and wire its signals.
void EsteiraServidorConversor::aceitar()
{
    while (QTcpSocket *socket = m_servidor.nextPendingConnection()) {
        const QHostAddress endereco = socket->peerAddress();
        if (!peerAceito(endereco)) {
            recusarPeer(socket, endereco);
            continue;
        }
        // Walks backwards because descartar removes the entry at i; going forwards would skip the
        // one that moves into its place. A conveyor that reconnects after a broken link thus
        // replaces its dead connection at once.
        for (qsizetype i = m_clientes.size() - 1; i >= 0; --i) {
            if (mesmoEndereco(m_clientes[i].endereco, endereco))
                descartar(i, QStringLiteral("Conexão anterior de %1 substituída pela nova")
                                 .arg(endereco.toString()));
        }
        if (m_clientes.size() >= MaximoClientes) {
            // The client silent for the longest time gives way; on a tie the earlier entry in the
            // list is chosen.
            qsizetype maisQuieto = 0;
            for (qsizetype i = 1; i < m_clientes.size(); ++i) {
                if (m_clientes[i].atividade.elapsed() > m_clientes[maisQuieto].atividade.elapsed())
                    maisQuieto = i;
            }
            descartar(maisQuieto,
                      QStringLiteral("Conexão de %1 fechada: %2 clientes conectados, a mais "
                                     "tempo sem enviar dá lugar à nova")
                          .arg(m_clientes[maisQuieto].endereco.toString())
                          .arg(MaximoClientes));
        }
        Cliente c;
        c.socket = socket;
        c.pausa = new QTimer(this);
        c.pausa->setSingleShot(true);
        c.quadros = EsteiraQuadros(m_completa);
        // Ids only count up, so an answer meant for a closed connection cannot reach a newer one.
        c.id = ++m_proximoId;
        c.endereco = endereco;
        c.atividade.start();
        // Captures the socket and not the Cliente, because entries move when the list changes. The
        // lookup fails if the client has gone in the meantime.
        connect(c.pausa, &QTimer::timeout, this, [this, socket] {
            Cliente *cl = cliente(socket);
            if (!cl)
                return;
            entregar(cl->quadros.pausa(), cl->id);
            // A fragment not yet whole waits for its rest (a flood may have closed it).
            cl = cliente(socket);
            // Restarting makes the timer come round until the rest arrives or pausa refuses the
            // fragment for its age; without it an incomplete fragment would stay in the buffer
            // until more bytes or the disconnect.
            if (cl && cl->quadros.pendente())
                cl->pausa->start(m_pausaMs);
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { ler(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { remover(socket); });
        m_clientes.append(c);
        emit clienteConectado();
    }
}

// The pointer is good only until the list next changes.
EsteiraServidorConversor::Cliente *EsteiraServidorConversor::cliente(QTcpSocket *socket)
{
    for (Cliente &c : m_clientes) {
        if (c.socket == socket)
            return &c;
    }
    return nullptr;
}

void EsteiraServidorConversor::ler(QTcpSocket *socket)
{
    Cliente *c = cliente(socket);
    if (!c)
        return;
    c->atividade.start();
    const auto r = c->quadros.receber(socket->readAll());
    // Each arrival restarts the pause, so it counts from the last bytes received. The timer is set
    // before entregar, which may remove the client and leave c dangling.
    if (c->quadros.pendente()) {
        c->pausa->start(m_pausaMs);
    } else {
        c->pausa->stop();
    }
    entregar(r, c->id);
}

// Reports refusals first, then queues each message under its connection's id. A message over the
// queue limit is reported and still announced as received; the reader later answers it with
// ERROR_0029. A discarded one closes the connection and drops the rest of this batch.
void EsteiraServidorConversor::entregar(const EsteiraQuadros::Resultado &r, quint64 origem)
{
    for (const QString &motivo : r.recusas)
        emit mensagemRecusada(motivo);
    for (const QString &texto : r.mensagens) {
        // Kept for the responder overload without an origin, and atomic because that overload may
        // run in the reading thread.
        m_ultimaOrigem = origem;
        if (m_destino) {
            switch (m_destino->definir(texto, origem)) {
            case EsteiraTextoRecebido::Entrada::Aceita:
                break;
            case EsteiraTextoRecebido::Entrada::Excedente:
                emit mensagemRecusada(
                    QStringLiteral("Leitura recusada: %1 mensagens desta conexão já aguardam: %2")
                        .arg(EsteiraTextoRecebido::LimitePorConexao)
                        .arg(texto));
                break;
            case EsteiraTextoRecebido::Entrada::Descartada:
                descartarInundacao(origem, texto);
                return;
            }
        }
        emit mensagemRecebida(texto);
    }
}

// Looks the connection up by id. When the messages come from remover the client has already left
// the list, so nothing is found and nothing more happens.
void EsteiraServidorConversor::descartarInundacao(quint64 origem, const QString &texto)
{
    // Far more messages than answers: not a conveyor waiting for its answers. The messages
    // already kept are still handled; the connection goes.
    for (qsizetype i = 0; i < m_clientes.size(); ++i) {
        if (m_clientes[i].id != origem)
            continue;
        descartar(i, QStringLiteral("Conexão de %1 fechada: mais de %2 mensagens sem esperar as "
                                    "respostas; descartada: %3")
                         .arg(m_clientes[i].endereco.toString())
                         .arg(EsteiraTextoRecebido::LimitePorConexao
                              + EsteiraTextoRecebido::LimiteRecusadas)
                         .arg(texto));
        return;
    }
}

void EsteiraServidorConversor::remover(QTcpSocket *socket)
{
    for (qsizetype i = 0; i < m_clientes.size(); ++i) {
        if (m_clientes[i].socket != socket)
            continue;
        Cliente c = m_clientes.takeAt(i);
        // A last reading without a line end is still delivered if it is whole, even though the
        // conveyor hung up. Its answer will find no connection and be reported by enviar.
        entregar(c.quadros.esvaziar(), c.id);
        delete c.pausa;
        socket->deleteLater();
        emit clienteDesconectado();
        return;
    }
}

void EsteiraServidorConversor::responder(const QString &texto, quint64 origem)
{
    const QByteArray bytes = EsteiraMensagens::bytesResposta(texto);
    // Sockets may be used only in their own thread. A call from that thread sends at once; from
    // another it is queued, and the bytes are captured by copy so they outlive the caller.
    QMetaObject::invokeMethod(
        this, [this, bytes, origem] { enviar(bytes, origem); }, Qt::AutoConnection);
}

void EsteiraServidorConversor::responder(const QString &texto)
{
    // Answers whoever sent the latest message. With several connections or messages waiting, that
    // need not be the box just handled, so pass the origin where it is known.
    responder(texto, m_ultimaOrigem.load());
}

void EsteiraServidorConversor::enviar(const QByteArray &bytes, quint64 origem)
{
    for (const Cliente &c : std::as_const(m_clientes)) {
        if (c.id != origem)
            continue;
        // A connection that is closing counts as gone: the break leads to the report below, while
        // a sent answer returns before it.
        if (c.socket->state() != QAbstractSocket::ConnectedState)
            break;
        // This only fills the socket's buffer and the event loop sends it later, which is why
        // fechar flushes before dropping the connection.
        c.socket->write(bytes);
        emit respostaEnviada(bytes);
        return;
    }
    emit mensagemRecusada(QStringLiteral("Resposta não enviada, a conexão que mandou a "
                                         "mensagem já fechou: %1")
                              .arg(QString::fromLatin1(bytes)));
}
