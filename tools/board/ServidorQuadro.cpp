/*
 * Answers the board's HTTP requests by writing whole responses straight to the socket.
 * handleRequest filters by method, host name, waiting time and authorisation, in that order, and
 * only then picks the route. Plain answers go through enviar, while abrirFluxo writes an
 * open-ended response and keeps the socket in m_fluxos. Two timers serve that list: one rereads
 * the database and pushes changes, the other sends a sign of life. They start with the first
 * stream and stop once a database tick finds none left.
 */
#include "ServidorQuadro.h"

#include "CacheQuadro.h"
#include "MetricasQuadro.h"
#include "RecursosQuadro.h"
#include "ServicoQuadro.h"

#include "db/DbError.h"

#include <QHostInfo>
#include <QHttpServerRequest>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrlQuery>

namespace {

// A status sent through enviar needs its phrase here, or it goes out as "Error".
QByteArray frase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 303: return "See Other";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 421: return "Misdirected Request";
    case 429: return "Too Many Requests";
    case 503: return "Service Unavailable";
    default: return "Error";
    }
}

// Every answer: nothing cached, nothing framed, nothing fetched from elsewhere.
QByteArray cabecalhosComuns()
{
    // Each header ends in CR LF because enviar and abrirFluxo append more after it. The policy
    // also blocks inline scripts and styles, so the pages, the sign-in form included, must load
    // theirs as files from this server.
    return "Cache-Control: no-store\r\n"
           "X-Content-Type-Options: nosniff\r\n"
           "X-Frame-Options: DENY\r\n"
           "Referrer-Policy: no-referrer\r\n"
           "Content-Security-Policy: default-src 'self'; img-src 'self' data:;"
           " frame-ancestors 'none'; base-uri 'none'; form-action 'self'\r\n";
}

bool cabeca(const QHttpServerRequest &pedido)
{
    return pedido.method() == QHttpServerRequest::Method::Head;
}

// Without a token, a page of another site whose name was pointed at this address (DNS
// rebinding) would read the plant through the visitor's browser: such a page's requests
// carry its own name. An address, "localhost" or this machine's name is the board.
bool hostDoQuadro(const QHttpServerRequest &pedido)
{
    QByteArray host = AcessoQuadro::cabecalho(pedido, QByteArrayLiteral("host")).trimmed();
    if (host.isEmpty())
        return true; // not a browser
    // The brackets are handled before the port is cut, since an IPv6 address is full of colons:
    // "[::1]:8080" gives fim = 4 and the address "::1". Without a closing bracket fim is -1 and
    // the name is refused.
    if (host.startsWith('[')) {
        const int fim = host.indexOf(']');
        return fim > 0 && !QHostAddress(QString::fromLatin1(host.mid(1, fim - 1))).isNull();
    }
    // Only the name is compared, not the port: "localhost:8080" becomes "localhost".
    if (const int dois = host.lastIndexOf(':'); dois >= 0)
        host.truncate(dois);
    const QString nome = QString::fromLatin1(host).toLower();
    if (nome.endsWith(QLatin1Char('.')))
        return false;
    if (!QHostAddress(nome).isNull() || nome == QLatin1String("localhost"))
        return true;
    const QString maquina = QHostInfo::localHostName().toLower();
    return !maquina.isEmpty()
           && (nome == maquina || nome.startsWith(maquina + QLatin1Char('.'))
               || nome == maquina + QLatin1String(".local"));
}

} // namespace

ServidorQuadro::ServidorQuadro(CacheQuadro &cache, AcessoQuadro acesso,
                               const SoqueteLimitado::Limites &limites, QObject *parent)
    : QAbstractHttpServer(parent), m_cache(cache), m_acesso(std::move(acesso)),
      m_soquete(new SoqueteLimitado(limites, this))
{
    // The wait after wrong tokens is counted on this clock, so it must run before the first
    // request.
    m_relogio.start();
    m_consulta.setInterval(CacheQuadro::MsEntreConsultas);
    connect(&m_consulta, &QTimer::timeout, this, &ServidorQuadro::consultarBanco);
    // The timers are only set up here; abrirFluxo starts them. At 4000 ms, signals at 4 s and 8 s
    // both fall within the 10 s a page waits.
    m_sinal.setInterval(MsEntreSinais);
    connect(&m_sinal, &QTimer::timeout, this, [this] {
        for (const QPointer<QTcpSocket> &s : std::as_const(m_fluxos))
            if (s)
                s->write("event: sinal\ndata: 1\n\n");
    });
}

quint16 ServidorQuadro::escutar(const QHostAddress &endereco, quint16 porta)
{
    // Listening comes first, so a port that cannot be taken returns 0 with nothing bound.
    if (!m_soquete->listen(endereco, porta))
        return 0;
    bind(m_soquete);
    return m_soquete->serverPort();
}

void ServidorQuadro::consultarBanco()
{
    // SoqueteLimitado deletes a socket once it disconnects, which turns its QPointer null. Purging
    // those first makes the empty test below mean that no stream is left.
    m_fluxos.removeAll(QPointer<QTcpSocket>());
    if (m_fluxos.isEmpty()) {
        // Nobody watches: the database is left alone.
        m_consulta.stop();
        m_sinal.stop();
        return;
    }
    bool mudou = false;
    try {
        // One reading serves all the streams. After a failure nothing is sent and the timer stays
        // on, so the next tick tries again.
        mudou = m_cache.atualizar();
    } catch (const DbError &e) {
        ServicoQuadro::avisarFalha(e.message());
        return;
    }
    if (!mudou)
        return;
    // The blank line ends the event. The figures must hold no line break, or a page would get only
    // part of them on the "data:" line.
    const QByteArray evento = "data: " + m_cache.planta() + "\n\n";
    for (const QPointer<QTcpSocket> &s : std::as_const(m_fluxos)) {
        if (!s)
            continue;
        // A page that stopped reading would hold every event in memory: it is dropped and
        // reconnects by itself when it wakes.
        if (s->bytesToWrite() > BytesPendentesPorFluxo) {
            // abort drops the unsent bytes at once. Deletion waits for the event loop, so the list
            // does not change during this loop; the next tick purges the entry.
            s->abort();
            s->deleteLater();
            continue;
        }
        s->write(evento);
    }
}

// True means that m_cache.planta() has figures to send. False means that the 503 is already
// written, so the caller must return without answering again.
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

void ServidorQuadro::enviar(const QHttpServerRequest &pedido, QTcpSocket *socket, int status,
                            const QByteArray &corpo, const QByteArray &tipo,
                            const QList<std::pair<QByteArray, QByteArray>> &extras)
{
    // The extras go out as given, so a name or value must not contain a line break.
    QByteArray r = "HTTP/1.1 " + QByteArray::number(status) + ' ' + frase(status) + "\r\n";
    r += cabecalhosComuns();
    if (!tipo.isEmpty())
        r += "Content-Type: " + tipo + "\r\n";
    for (const auto &[chave, valor] : extras)
        r += chave + ": " + valor + "\r\n";
    // On a HEAD request this is still the size of the body left out below. On a connection kept
    // open, the client finds the end of the answer by this length.
    r += "Content-Length: " + QByteArray::number(corpo.size()) + "\r\n";
    // A refusal ends its connection: a client without the token must not hold a place.
    const bool fechar = status >= 400;
    if (fechar)
        r += "Connection: close\r\n";
    r += "\r\n";
    if (!cabeca(pedido))
        r += corpo;
    socket->write(r);
    // Clears the byte count and restarts the idle time, so that a connection kept open can carry
    // another request.
    SoqueteLimitado::pedidoAtendido(socket);
    // Unlike abort, this lets the pending bytes leave first, so the client still gets the refusal.
    if (fechar)
        socket->disconnectFromHost();
}

void ServidorQuadro::abrirFluxo(const QHttpServerRequest &, QTcpSocket *socket)
{
    // No length: the stream ends when the connection does.
    QByteArray r = "HTTP/1.1 200 OK\r\n" + cabecalhosComuns()
                   + "Content-Type: text/event-stream\r\n\r\n";
    // The current plant goes out at once; otherwise a new page would stay blank until the next
    // change. "retry" makes the browser wait 2000 ms before it reconnects.
    r += "retry: 2000\ndata: " + m_cache.planta() + "\n\n";
    socket->write(r);
    // Without the mark the idle timer would close the stream, after 10 s with the default limits.
    SoqueteLimitado::marcarFluxo(socket);
    m_fluxos.append(socket);
    // Both timers start and stop together, so testing one is enough.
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
        // Decoding restores characters the form escaped: "token=ab%2Bc" gives "ab+c".
        token = QUrlQuery(QString::fromUtf8(corpo))
                    .queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded)
                    .toUtf8()
                    .trimmed();
    }
    const QString endereco = socket->peerAddress().toString();
    if (!m_acesso.tokenConfere(token)) {
        m_freio.falhou(endereco, m_relogio.elapsed());
        recusar(pedido, socket, QStringLiteral("tokenErrado"));
        return;
    }
    m_freio.acertou(endereco);
    // HttpOnly keeps the cookie from page scripts, and SameSite=Strict keeps it off requests
    // coming from other sites. "Secure" is added only under TLS, because over plain HTTP browsers
    // may discard such a cookie.
    const QByteArray cookie = QByteArray(AcessoQuadro::NomeCookie) + '=' + m_acesso.abrirSessao()
                              + "; Path=/; HttpOnly; SameSite=Strict; Max-Age="
                              + QByteArray::number(AcessoQuadro::SegundosSessao)
                              + (m_soquete->usaTls() ? "; Secure" : "");
    // 303 turns the POST into a GET of "/", so reloading the page does not post the token again.
    enviar(pedido, socket, 303, {}, {}, {{"Location", "/"}, {"Set-Cookie", cookie}});
}

// Each path writes its own answer, or opens the stream, and returns true; returning false would
// let Qt pass the request on to missingHandler.
bool ServidorQuadro::handleRequest(const QHttpServerRequest &pedido, QTcpSocket *socket)
{
    // Twelve digits at most fit a 64-bit number, so toLongLong below cannot overflow.
    // "/api/line/42" captures "42"; a longer number falls through to the file lookup.
    static const QRegularExpression caminhoDaLinha(QStringLiteral("^/api/line/([0-9]{1,12})$"));
    // Left encoded, so that "%2F" does not turn into a path separator before the comparisons.
    const QString caminho = pedido.url().path(QUrl::FullyEncoded);
    const auto metodo = pedido.method();
    const bool entrada = caminho == QLatin1String("/login");

    // POST is accepted only at /login, and only when the board asks for a token.
    if (metodo != QHttpServerRequest::Method::Get && metodo != QHttpServerRequest::Method::Head
        && !(metodo == QHttpServerRequest::Method::Post && entrada && m_acesso.exigeToken())) {
        enviar(pedido, socket, 405, {}, {}, {{"Allow", "GET, HEAD"}});
        return true;
    }
    if (!m_acesso.exigeToken() && !hostDoQuadro(pedido)) {
        enviar(pedido, socket, 421, "This board is not served under that name.\n",
               "text/plain; charset=utf-8");
        return true;
    }
    const QString endereco = socket->peerAddress().toString();
    const bool comBearer = AcessoQuadro::cabecalho(pedido, QByteArrayLiteral("authorization"))
                               .startsWith("Bearer ");
    // Only requests that bring a token are held back. A page signed in by cookie goes on working
    // while others at its address must wait.
    if (m_acesso.exigeToken() && (metodo == QHttpServerRequest::Method::Post || comBearer)) {
        // Too many wrong tokens from this peer: this one is not even looked at.
        if (const int espera = m_freio.espera(endereco, m_relogio.elapsed()); espera > 0) {
            recusar(pedido, socket, QStringLiteral("muitasTentativas"), espera);
            return true;
        }
    }
    if (metodo == QHttpServerRequest::Method::Post) {
        entrar(pedido, socket);
        return true;
    }
    if (!m_acesso.autorizado(pedido)) {
        // Only a wrong Bearer token counts as a failed try. A first visit, or a cookie no longer
        // accepted, just gets the form.
        if (comBearer)
            m_freio.falhou(endereco, m_relogio.elapsed());
        recusar(pedido, socket, {});
        return true;
    }
    if (comBearer)
        m_freio.acertou(endereco);
    // This must stay after the authorisation check: a marked connection is not closed to make room
    // for a new one.
    SoqueteLimitado::marcarAutorizada(socket);

    if (caminho == QLatin1String("/api/plant")) {
        if (figurasEmDia(pedido, socket))
            enviar(pedido, socket, 200, m_cache.planta(), "application/json");
        return true;
    }
    if (caminho == QLatin1String("/metrics")) {
        // Read at the scrape: a monitoring system asks every few seconds at most.
        QByteArray texto;
        // The metrics read the database directly, so a failure gives 503 here instead of the last
        // good figures.
        try {
            texto = MetricasQuadro::texto(m_cache.banco(), m_cache.empresa());
        } catch (const DbError &e) {
            ServicoQuadro::avisarFalha(e.message());
            enviar(pedido, socket, 503, {}, {});
            return true;
        }
        enviar(pedido, socket, 200, texto, MetricasQuadro::TipoConteudo);
        return true;
    }
    if (caminho == QLatin1String("/events")) {
        // HEAD gets the headers with a length of zero; a real stream would hold its connection
        // open for nothing.
        if (cabeca(pedido))
            enviar(pedido, socket, 200, {}, "text/event-stream");
        else if (figurasEmDia(pedido, socket))
            abrirFluxo(pedido, socket);
        return true;
    }
    if (const QRegularExpressionMatch m = caminhoDaLinha.match(caminho); m.hasMatch()) {
        if (!figurasEmDia(pedido, socket))
            return true;
        QByteArray figuras;
        try {
            // Asking for a line may fail in the database even after figurasEmDia succeeded, hence
            // a catch of its own.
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

void ServidorQuadro::recusar(const QHttpServerRequest &pedido, QTcpSocket *socket,
                             const QString &aviso, int segundos)
{
    const QByteArray pagina = RecursosQuadro::paginaDeEntrada(
        AcessoQuadro::cabecalho(pedido, QByteArrayLiteral("accept-language")), aviso, segundos);
    // The seconds choose the status: 30 gives 429 with "Retry-After: 30", and 0 gives 401. The
    // "Bearer" challenge, unlike "Basic", opens no password box in the browser, so the form is
    // what the visitor sees.
    if (segundos > 0)
        enviar(pedido, socket, 429, pagina, "text/html; charset=utf-8",
               {{"Retry-After", QByteArray::number(segundos)}});
    else
        enviar(pedido, socket, 401, pagina, "text/html; charset=utf-8",
               {{"WWW-Authenticate", "Bearer"}});
}

void ServidorQuadro::missingHandler(const QHttpServerRequest &pedido, QTcpSocket *socket)
{
    enviar(pedido, socket, 404, {}, {});
}
