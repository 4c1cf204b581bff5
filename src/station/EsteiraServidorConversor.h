#pragma once

#include "EsteiraQuadros.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <atomic>
#include <functional>

class EsteiraTextoRecebido;
class QTcpSocket;
class QTimer;

// The station's server socket for a "Torfresma" or "WR Automação" conveyor: every message
// a client sends becomes the last server text the reading thread looks at, with the
// connection it came on, and the answer to it goes back on that connection.
//
// When the line names its conveyor's host, only that peer is served (others are refused with
// a line for the monitor) and the server listens on the local address that reaches it; with
// no host it listens on every interface and serves any peer. Slots: a peer's newest
// connection replaces its older ones (a conveyor that reconnects after a half-open link), and
// when every slot is taken the client quiet the longest makes room, so idle or half-open
// clients never lock the conveyor out. Lives on the window's thread; responder() may be
// called from any thread.
class EsteiraServidorConversor : public QObject
{
    Q_OBJECT
public:
    // Clients served at once: a conveyor is one peer, and each client holds a buffer.
    static constexpr int MaximoClientes = 8;

    explicit EsteiraServidorConversor(EsteiraTextoRecebido *destino, QObject *parent = nullptr);
    ~EsteiraServidorConversor() override;

    // Listens on `endereco` and serves any peer.
    bool abrir(quint16 porta, const QHostAddress &endereco = QHostAddress::Any);
    // Listens for the conveyor at `hostEsteira` (address or name): only it is served. An
    // empty host: every interface, any peer.
    bool abrirParaEsteira(quint16 porta, const QString &hostEsteira);
    QString erro() const;
    // Takes no new connections; the connected clients stay for the answer of the box in
    // hand.
    void pararDeOuvir();
    // Closes everything, after the answers already written have gone out.
    void fechar();
    bool ativo() const { return m_servidor.isListening(); }
    quint16 porta() const { return m_servidor.serverPort(); }
    QHostAddress enderecoEscuta() const { return m_servidor.serverAddress(); }
    int clientes() const { return int(m_clientes.size()); }
    void setPausaFimMensagem(int ms) { m_pausaMs = ms; }
    // Whether a fragment is whole without its line end (see EsteiraQuadros); every fragment
    // when not set.
    void setMensagemCompleta(std::function<bool(const QString &)> completa);

    // The local address to listen on for a conveyor at `esteira`: loopback for a loopback
    // peer, the address of the interface whose subnet holds it, else every interface.
    static QHostAddress enderecoLocalPara(const QHostAddress &esteira);

    // Sends the answer as 8-bit text on the connection `origem` (a message's, see
    // EsteiraTextoRecebido); nothing when it is gone.
    void responder(const QString &texto, quint64 origem);
    // The same, on the connection of the last message received.
    void responder(const QString &texto);

signals:
    void mensagemRecebida(const QString &texto);
    void mensagemRecusada(const QString &motivo);
    void respostaEnviada(const QByteArray &bytes);
    void clienteConectado();
    void clienteDesconectado();

private:
    struct Cliente
    {
        QTcpSocket *socket = nullptr;
        QTimer *pausa = nullptr;
        EsteiraQuadros quadros;
        quint64 id = 0;
        QHostAddress endereco;
        QElapsedTimer atividade; // since the last bytes it sent (or its connection)
    };

    void aceitar();
    bool peerAceito(const QHostAddress &endereco) const;
    void recusarPeer(QTcpSocket *socket, const QHostAddress &endereco);
    void ler(QTcpSocket *socket);
    void entregar(const EsteiraQuadros::Resultado &r, quint64 origem);
    void descartarInundacao(quint64 origem, const QString &texto);
    void remover(QTcpSocket *socket);
    // Closes a client the server drops (replaced or making room), with its monitor line.
    void descartar(qsizetype indice, const QString &motivo);
    Cliente *cliente(QTcpSocket *socket);
    void enviar(const QByteArray &bytes, quint64 origem);

    EsteiraTextoRecebido *m_destino = nullptr;
    QTcpServer m_servidor;
    QList<Cliente> m_clientes; // in order of connection
    int m_pausaMs = 200;
    std::function<bool(const QString &)> m_completa;
    QList<QHostAddress> m_esteira; // the only peers served; empty: any
    QString m_erro;
    quint64 m_proximoId = 0;
    std::atomic<quint64> m_ultimaOrigem{0};
    // One monitor line per stranger, not one per attempt of a flood.
    QHostAddress m_ultimoRecusado;
    QElapsedTimer m_desdeRecusa;
};
