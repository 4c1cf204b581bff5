#pragma once

#include "AcessoQuadro.h"
#include "SoqueteLimitado.h"

#include <QAbstractHttpServer>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTimer>

class CacheQuadro;
class QTcpSocket;

// The board's HTTP side: GET of the page's files, of the plant's and a line's figures and of
// the event stream that pushes the plant to every open page; POST /login when a token is
// asked. Anything else is refused before it reaches the database.
class ServidorQuadro : public QAbstractHttpServer
{
    Q_OBJECT
public:
    ServidorQuadro(CacheQuadro &cache, AcessoQuadro acesso,
                   const SoqueteLimitado::Limites &limites = {}, QObject *parent = nullptr);

    // HTTPS from now on; the session cookie is then sent over TLS only.
    void usarTls(const QSslConfiguration &configuracao) { m_soquete->usarTls(configuracao); }
    // 0 when it cannot listen there; the port otherwise (a free one when asked for 0).
    quint16 escutar(const QHostAddress &endereco, quint16 porta);
    int fluxosAbertos() const { return int(m_fluxos.size()); }

    // Event streams get a "sinal" event this often, so proxies and the page know they are
    // alive: a page that hears nothing for 10 s marks its figures as old.
    static constexpr int MsEntreSinais = 4000;
    static constexpr qint64 BytesPendentesPorFluxo = 4 * 1024 * 1024;

protected:
    bool handleRequest(const QHttpServerRequest &pedido, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &pedido, QTcpSocket *socket) override;

private:
    void consultarBanco();
    void enviar(const QHttpServerRequest &pedido, QTcpSocket *socket, int status,
                const QByteArray &corpo, const QByteArray &tipo,
                const QList<std::pair<QByteArray, QByteArray>> &extras = {});
    void abrirFluxo(const QHttpServerRequest &pedido, QTcpSocket *socket);
    void entrar(const QHttpServerRequest &pedido, QTcpSocket *socket);
    // 401 with the sign-in form (and its warning, if any); 429 while the peer must wait.
    void recusar(const QHttpServerRequest &pedido, QTcpSocket *socket, const QString &aviso,
                 int segundos = 0);
    bool figurasEmDia(const QHttpServerRequest &pedido, QTcpSocket *socket);

    CacheQuadro &m_cache;
    AcessoQuadro m_acesso;
    FreioDeEntradas m_freio;
    QElapsedTimer m_relogio;
    SoqueteLimitado *m_soquete = nullptr;
    QList<QPointer<QTcpSocket>> m_fluxos;
    QTimer m_consulta;
    QTimer m_sinal;
};
