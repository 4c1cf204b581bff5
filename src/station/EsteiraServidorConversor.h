#pragma once

#include "EsteiraQuadros.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>

class EsteiraTextoRecebido;
class QTcpSocket;
class QTimer;

// The station's server socket for a "Torfresma" or "WR Automação" conveyor: every message
// a client sends becomes the last server text the reading thread looks at, and answers go to
// the first client still connected. A client that drops and comes back is served again.
// Lives on the window's thread; responder() may be called from any thread.
class EsteiraServidorConversor : public QObject
{
    Q_OBJECT
public:
    // More clients than this are refused: a conveyor is one peer, and each client holds a
    // buffer.
    static constexpr int MaximoClientes = 8;

    explicit EsteiraServidorConversor(EsteiraTextoRecebido *destino, QObject *parent = nullptr);
    ~EsteiraServidorConversor() override;

    bool abrir(quint16 porta, const QHostAddress &endereco = QHostAddress::Any);
    QString erro() const { return m_servidor.errorString(); }
    void fechar();
    bool ativo() const { return m_servidor.isListening(); }
    quint16 porta() const { return m_servidor.serverPort(); }
    int clientes() const { return int(m_clientes.size()); }
    void setPausaFimMensagem(int ms) { m_pausaMs = ms; }

    // Sends the answer as 8-bit text on the first client connection; nothing when none.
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
    };

    void aceitar();
    void ler(QTcpSocket *socket);
    void entregar(const EsteiraQuadros::Resultado &r);
    void remover(QTcpSocket *socket);
    Cliente *cliente(QTcpSocket *socket);
    void enviar(const QByteArray &bytes);

    EsteiraTextoRecebido *m_destino = nullptr;
    QTcpServer m_servidor;
    QList<Cliente> m_clientes; // in order of connection
    int m_pausaMs = 200;
};
