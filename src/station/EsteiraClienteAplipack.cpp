#include "EsteiraClienteAplipack.h"

#include "EsteiraTextoRecebido.h"

EsteiraClienteAplipack::EsteiraClienteAplipack(EsteiraTextoRecebido *destino, QObject *parent)
    : QObject(parent)
    , m_destino(destino)
    , m_socket(this)
    , m_pausa(this)
{
    m_pausa.setSingleShot(true);
    m_pausa.setInterval(200);
    connect(&m_socket, &QTcpSocket::readyRead, this, &EsteiraClienteAplipack::ler);
    connect(&m_pausa, &QTimer::timeout, this, [this] { entregar(m_quadros.esvaziar()); });
    connect(&m_socket, &QTcpSocket::disconnected, this, [this] {
        m_pausa.stop();
        entregar(m_quadros.esvaziar());
    });
}

void EsteiraClienteAplipack::conectar(const QString &host, quint16 porta)
{
    desconectar();
    m_socket.connectToHost(host, porta);
}

bool EsteiraClienteAplipack::aguardarConexao(int ms)
{
    return m_socket.state() == QAbstractSocket::ConnectedState || m_socket.waitForConnected(ms);
}

void EsteiraClienteAplipack::desconectar()
{
    m_pausa.stop();
    m_socket.abort();
    m_quadros = EsteiraQuadros();
}

bool EsteiraClienteAplipack::ativo() const
{
    return m_socket.state() == QAbstractSocket::ConnectedState;
}

void EsteiraClienteAplipack::ler()
{
    entregar(m_quadros.receber(m_socket.readAll()));
    if (m_quadros.pendente())
        m_pausa.start();
    else
        m_pausa.stop();
}

void EsteiraClienteAplipack::entregar(const EsteiraQuadros::Resultado &r)
{
    for (const QString &motivo : r.recusas)
        emit mensagemRecusada(motivo);
    for (const QString &texto : r.mensagens) {
        if (m_destino)
            m_destino->definir(texto.trimmed());
        emit mensagemRecebida(texto.trimmed());
    }
}
