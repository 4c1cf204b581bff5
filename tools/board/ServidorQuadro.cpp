#include "ServidorQuadro.h"

#include "CacheQuadro.h"
#include "RecursosQuadro.h"
#include "ServicoQuadro.h"

#include "db/DbError.h"

#include <QHttpServerRequest>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrlQuery>

namespace {

QByteArray frase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 303: return "See Other";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 503: return "Service Unavailable";
    default: return "Error";
    }
}

// Every answer: nothing cached, nothing framed, nothing fetched from elsewhere.
QByteArray cabecalhosComuns()
{
    return "Cache-Control: no-store\r\n"
           "X-Content-Type-Options: nosniff\r\n"
           "X-Frame-Options: DENY\r\n"
           "Referrer-Policy: no-referrer\r\n"
           "Content-Security-Policy: default-src 'self'; img-src 'self' data:;"
           " frame-ancestors 'none'; base-uri 'none'; form-action 'self'\r\n";
}

} // namespace

ServidorQuadro::ServidorQuadro(CacheQuadro &cache, AcessoQuadro acesso,
                               const SoqueteLimitado::Limites &limites, QObject *parent)
    : QAbstractHttpServer(parent), m_cache(cache), m_acesso(std::move(acesso)),
      m_soquete(new SoqueteLimitado(limites, this))
{
    m_consulta.setInterval(CacheQuadro::MsEntreConsultas);
    connect(&m_consulta, &QTimer::timeout, this, &ServidorQuadro::consultarBanco);
    m_sinal.setInterval(MsEntreSinais);
    connect(&m_sinal, &QTimer::timeout, this, [this] {
        for (const QPointer<QTcpSocket> &s : std::as_const(m_fluxos))
            if (s)
                s->write(": sinal\n\n");
    });
}

quint16 ServidorQuadro::escutar(const QHostAddress &endereco, quint16 porta)
{
    if (!m_soquete->listen(endereco, porta))
        return 0;
    bind(m_soquete);
    return m_soquete->serverPort();
}

void ServidorQuadro::consultarBanco()
{
    m_fluxos.removeAll(QPointer<QTcpSocket>());
    if (m_fluxos.isEmpty()) {
        // Nobody watches: the database is left alone.
        m_consulta.stop();
        m_sinal.stop();
        return;
    }
    bool mudou = false;
    try {
        mudou = m_cache.atualizar();
    } catch (const DbError &e) {
        ServicoQuadro::avisarFalha(e.message());
        return;
    }
    if (!mudou)
        return;
    const QByteArray evento = "data: " + m_cache.planta() + "\n\n";
    for (const QPointer<QTcpSocket> &s : std::as_const(m_fluxos)) {
        if (!s)
            continue;
        // A page that stopped reading would hold every event in memory: it is dropped and
        // reconnects by itself when it wakes.
        if (s->bytesToWrite() > BytesPendentesPorFluxo) {
            s->abort();
            s->deleteLater();
            continue;
        }
        s->write(evento);
    }
}

bool ServidorQuadro::figurasEmDia(const QHttpServerRequest &pedido, QTcpSocket *socket)
{
    try {
        m_cache.atualizar();
    } catch (const DbError &e) {
        ServicoQuadro::avisarFalha(e.message());
    }
    // The last good figures serve while the database does not answer; before the first,
    // there is nothing to show.
    if (!m_cache.planta().isEmpty())
        return true;
    enviar(pedido, socket, 503, "{}", "application/json");
    return false;
}

void ServidorQuadro::enviar(const QHttpServerRequest &, QTcpSocket *socket, int status,
                            const QByteArray &corpo, const QByteArray &tipo,
                            const QList<std::pair<QByteArray, QByteArray>> &extras)
{
    QByteArray r = "HTTP/1.1 " + QByteArray::number(status) + ' ' + frase(status) + "\r\n";
    r += cabecalhosComuns();
    if (!tipo.isEmpty())
        r += "Content-Type: " + tipo + "\r\n";
    for (const auto &[chave, valor] : extras)
        r += chave + ": " + valor + "\r\n";
    r += "Content-Length: " + QByteArray::number(corpo.size()) + "\r\n";
    const bool fechar = status >= 400 && status != 401;
    if (fechar)
        r += "Connection: close\r\n";
    r += "\r\n" + corpo;
    socket->write(r);
    SoqueteLimitado::pedidoAtendido(socket);
    if (fechar)
        socket->disconnectFromHost();
}

void ServidorQuadro::abrirFluxo(const QHttpServerRequest &, QTcpSocket *socket)
{
    // No length: the stream ends when the connection does.
    QByteArray r = "HTTP/1.1 200 OK\r\n" + cabecalhosComuns()
                   + "Content-Type: text/event-stream\r\n\r\n";
    r += "retry: 2000\ndata: " + m_cache.planta() + "\n\n";
    socket->write(r);
    SoqueteLimitado::marcarFluxo(socket);
    m_fluxos.append(socket);
    if (!m_consulta.isActive()) {
        m_consulta.start();
        m_sinal.start();
    }
}

void ServidorQuadro::entrar(const QHttpServerRequest &pedido, QTcpSocket *socket)
{
    // The form posts "token=..." (URL-encoded); a script may post the bare token.
    const QByteArray corpo = pedido.body();
    QByteArray token = corpo.trimmed();
    if (corpo.startsWith("token=")) {
        token = QUrlQuery(QString::fromUtf8(corpo))
                    .queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded)
                    .toUtf8()
                    .trimmed();
    }
    if (!m_acesso.tokenConfere(token)) {
        enviar(pedido, socket, 401, RecursosQuadro::paginaDeEntrada(),
               "text/html; charset=utf-8", {{"WWW-Authenticate", "Bearer"}});
        return;
    }
    const QByteArray cookie = QByteArray(AcessoQuadro::NomeCookie) + '=' + m_acesso.abrirSessao()
                              + "; Path=/; HttpOnly; SameSite=Strict; Max-Age="
                              + QByteArray::number(AcessoQuadro::SegundosSessao);
    enviar(pedido, socket, 303, {}, {}, {{"Location", "/"}, {"Set-Cookie", cookie}});
}

bool ServidorQuadro::handleRequest(const QHttpServerRequest &pedido, QTcpSocket *socket)
{
    static const QRegularExpression caminhoDaLinha(QStringLiteral("^/api/line/([0-9]{1,12})$"));
    const QString caminho = pedido.url().path(QUrl::FullyEncoded);
    const auto metodo = pedido.method();
    const bool entrada = caminho == QLatin1String("/login");

    if (metodo != QHttpServerRequest::Method::Get
        && !(metodo == QHttpServerRequest::Method::Post && entrada && m_acesso.exigeToken())) {
        enviar(pedido, socket, 405, {}, {}, {{"Allow", "GET"}});
        return true;
    }
    if (metodo == QHttpServerRequest::Method::Post) {
        entrar(pedido, socket);
        return true;
    }
    if (!m_acesso.autorizado(pedido)) {
        enviar(pedido, socket, 401, RecursosQuadro::paginaDeEntrada(),
               "text/html; charset=utf-8", {{"WWW-Authenticate", "Bearer"}});
        return true;
    }

    if (caminho == QLatin1String("/api/plant")) {
        if (figurasEmDia(pedido, socket))
            enviar(pedido, socket, 200, m_cache.planta(), "application/json");
        return true;
    }
    if (caminho == QLatin1String("/events")) {
        if (figurasEmDia(pedido, socket))
            abrirFluxo(pedido, socket);
        return true;
    }
    if (const QRegularExpressionMatch m = caminhoDaLinha.match(caminho); m.hasMatch()) {
        if (!figurasEmDia(pedido, socket))
            return true;
        QByteArray figuras;
        try {
            figuras = m_cache.linha(m.captured(1).toLongLong());
        } catch (const DbError &e) {
            ServicoQuadro::avisarFalha(e.message());
            enviar(pedido, socket, 503, "{}", "application/json");
            return true;
        }
        if (figuras.isEmpty())
            enviar(pedido, socket, 404, {}, {});
        else
            enviar(pedido, socket, 200, figuras, "application/json");
        return true;
    }
    const RecursosQuadro::Recurso r = RecursosQuadro::doCaminho(caminho);
    if (r.conteudo.isEmpty())
        enviar(pedido, socket, 404, {}, {});
    else
        enviar(pedido, socket, 200, r.conteudo, r.tipo);
    return true;
}

void ServidorQuadro::missingHandler(const QHttpServerRequest &pedido, QTcpSocket *socket)
{
    enviar(pedido, socket, 404, {}, {});
}
