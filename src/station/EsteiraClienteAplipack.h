#pragma once

#include "EsteiraQuadros.h"

#include <QObject>
#include <QTcpSocket>
#include <QTimer>
#include <atomic>
#include <optional>

class EsteiraTextoRecebido;

// The station's client socket to an "Aplipack" conveyor: each message it receives (trimmed)
// joins the messages the reading thread takes in turn. A conveyor that is not up yet,
// or that closes the connection, is tried again after a back-off (IntervaloMinimoMs,
// doubling up to IntervaloMaximoMs) until desconectar(); ligacaoMudou tells each change once.
// Lives on the window's thread.
class EsteiraClienteAplipack : public QObject
{
    Q_OBJECT
public:
    static constexpr int IntervaloMinimoMs = 250;
    static constexpr int IntervaloMaximoMs = 2000;

    explicit EsteiraClienteAplipack(EsteiraTextoRecebido *destino, QObject *parent = nullptr);
    ~EsteiraClienteAplipack() override;

    // Starts connecting, and reconnecting whenever the link is lost; aguardarConexao waits
    // for the first connection up to ms.
    void conectar(const QString &host, quint16 porta);
    bool aguardarConexao(int ms);
    // Drops the connection and stops reconnecting.
    void desconectar();
    bool ativo() const;
    // The link as last told by ligacaoMudou; may be read from any thread.
    bool conectado() const { return m_conectado.load(); }
    QString erro() const { return m_socket.errorString(); }
    // How long the conveyor must pause before a fragment without a line end that is whole
    // by the message's format counts as a message; a fragment that is not whole waits for
    // its rest (EsteiraQuadros).
    void setPausaFimMensagem(int ms) { m_pausa.setInterval(ms); }

signals:
    void mensagemRecebida(const QString &texto);
    void mensagemRecusada(const QString &motivo);
    void ligacaoMudou(bool conectado);

private:
    void ler();
    void entregar(const EsteiraQuadros::Resultado &r);
    void anunciar(bool conectado);
    void agendarReconexao();

    EsteiraTextoRecebido *m_destino = nullptr;
    QTcpSocket m_socket;
    EsteiraQuadros m_quadros;
    QTimer m_pausa;
    QTimer m_reconexao;
    QString m_host;
    quint16 m_porta = 0;
    bool m_reconectar = false; // between conectar() and desconectar()
    int m_intervaloMs = IntervaloMinimoMs;
    std::optional<bool> m_anunciado;
    std::atomic<bool> m_conectado{false};
};
