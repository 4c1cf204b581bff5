#include "EsteiraServidorConversor.h"

#include "EsteiraMensagens.h"
#include "EsteiraTextoRecebido.h"

#include <QTcpSocket>
#include <QTimer>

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
    fechar();
}

bool EsteiraServidorConversor::abrir(quint16 porta, const QHostAddress &endereco)
{
    fechar();
    return m_servidor.listen(endereco, porta);
}

void EsteiraServidorConversor::fechar()
{
    m_servidor.close();
    const auto clientes = m_clientes;
    m_clientes.clear();
    for (const Cliente &c : clientes) {
        c.socket->disconnect(this);
        c.socket->abort();
        c.socket->deleteLater();
        delete c.pausa;
    }
}

void EsteiraServidorConversor::aceitar()
{
    while (QTcpSocket *socket = m_servidor.nextPendingConnection()) {
        if (m_clientes.size() >= MaximoClientes) {
            socket->abort();
            socket->deleteLater();
            emit mensagemRecusada(QStringLiteral("Conexão recusada: %1 clientes já conectados")
                                      .arg(MaximoClientes));
            continue;
        }
        Cliente c;
        c.socket = socket;
        c.pausa = new QTimer(this);
        c.pausa->setSingleShot(true);
        connect(c.pausa, &QTimer::timeout, this, [this, socket] {
            if (Cliente *cl = cliente(socket))
                entregar(cl->quadros.esvaziar());
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { ler(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { remover(socket); });
        m_clientes.append(c);
        emit clienteConectado();
    }
}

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
    const auto r = c->quadros.receber(socket->readAll());
    if (c->quadros.pendente()) {
        c->pausa->start(m_pausaMs);
    } else {
        c->pausa->stop();
    }
    entregar(r);
}

void EsteiraServidorConversor::entregar(const EsteiraQuadros::Resultado &r)
{
    for (const QString &motivo : r.recusas)
        emit mensagemRecusada(motivo);
    for (const QString &texto : r.mensagens) {
        if (m_destino)
            m_destino->definir(texto);
        emit mensagemRecebida(texto);
    }
}

void EsteiraServidorConversor::remover(QTcpSocket *socket)
{
    for (qsizetype i = 0; i < m_clientes.size(); ++i) {
        if (m_clientes[i].socket != socket)
            continue;
        Cliente c = m_clientes.takeAt(i);
        entregar(c.quadros.esvaziar());
        delete c.pausa;
        socket->deleteLater();
        emit clienteDesconectado();
        return;
    }
}

void EsteiraServidorConversor::responder(const QString &texto)
{
    const QByteArray bytes = EsteiraMensagens::bytesResposta(texto);
    QMetaObject::invokeMethod(this, [this, bytes] { enviar(bytes); }, Qt::AutoConnection);
}

void EsteiraServidorConversor::enviar(const QByteArray &bytes)
{
    for (const Cliente &c : std::as_const(m_clientes)) {
        if (c.socket->state() != QAbstractSocket::ConnectedState)
            continue;
        c.socket->write(bytes);
        emit respostaEnviada(bytes);
        return;
    }
}
