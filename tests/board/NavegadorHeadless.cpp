/*
 * Starts a Chromium process, reads its debugging port from what it prints, asks that port for the
 * page's socket address and then exchanges JSON over one WebSocket. iniciar has to succeed before
 * a page can be used. Evaluating, navigating and photographing all go through comando, which
 * numbers each request and runs a local event loop until the answer with that number arrives or
 * the time is up. A protocol error or a missing answer is left as text in m_erro.
 */
#include "NavegadorHeadless.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace {

// The page target's socket address from the browser's own list (plain HTTP on loopback).
QString enderecoDaPagina(quint16 porta)
{
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), porta);
    if (!s.waitForConnected(3000))
        return {};
    // The browser builds the socket address from the Host header: the port must be in it.
    s.write("GET /json/list HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(porta)
            + "\r\nConnection: close\r\n\r\n");
    QByteArray r;
    // With Connection: close the wait ends when the browser closes the socket, or after 3 s of
    // silence. An empty answer parses to an empty array, so the caller gets an empty address and
    // can ask again.
    while (s.waitForReadyRead(3000))
        r += s.readAll();
    const QJsonArray alvos = QJsonDocument::fromJson(r.mid(r.indexOf("\r\n\r\n") + 4)).array();
    for (const QJsonValue &a : alvos)
        if (a[QStringLiteral("type")].toString() == QLatin1String("page"))
            return a[QStringLiteral("webSocketDebuggerUrl")].toString();
    return {};
}

} // namespace

NavegadorHeadless::~NavegadorHeadless()
{
    // The process must be gone before the members are destroyed: m_perfil is declared after
    // m_processo and so is deleted first, and a live browser would still be writing in that
    // folder.
    m_ws.abort();
    if (m_processo) {
        m_processo->kill();
        m_processo->waitForFinished(5000);
    }
}

QString NavegadorHeadless::programa()
{
    // The first name found in the PATH wins, so the order here is the order of preference.
    for (const char *nome : {"chromium", "chromium-browser", "google-chrome"}) {
        const QString p = QStandardPaths::findExecutable(QString::fromLatin1(nome));
        if (!p.isEmpty())
            return p;
    }
    return {};
}

bool NavegadorHeadless::iniciar(const QString &idioma, int largura, int altura)
{
    const QString exe = programa();
    if (exe.isEmpty()) {
        m_erro = QStringLiteral("chromium is not installed");
        return false;
    }
    m_processo = std::make_unique<QProcess>();
    m_processo->setProcessChannelMode(QProcess::SeparateChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANGUAGE"), idioma);
    m_processo->setProcessEnvironment(env);
    // Port 0 lets the browser choose a free port, which it then announces on standard error; the
    // loop below depends on that line. The temporary profile keeps runs apart from each other and
    // from a user's own browser.
    m_processo->start(exe, {QStringLiteral("--headless=new"), QStringLiteral("--no-sandbox"),
                            QStringLiteral("--disable-gpu"), QStringLiteral("--no-first-run"),
                            QStringLiteral("--disable-extensions"),
                            QStringLiteral("--disable-background-networking"),
                            QStringLiteral("--disable-component-update"),
                            QStringLiteral("--disable-sync"),
                            QStringLiteral("--lang=") + idioma,
                            QStringLiteral("--accept-lang=") + idioma,
                            QStringLiteral("--user-data-dir=") + m_perfil.path(),
                            QStringLiteral("--remote-debugging-address=127.0.0.1"),
                            QStringLiteral("--remote-debugging-port=0"),
                            QStringLiteral("--window-size=%1,%2").arg(largura).arg(altura),
                            QStringLiteral("about:blank")});
    static const QRegularExpression escuta(
        QStringLiteral("DevTools listening on ws://127\\.0\\.0\\.1:(\\d+)/"));
    QByteArray saida;
    QElapsedTimer relogio;
    relogio.start();
    quint16 porta = 0;
    // The wait is on standard output, the default read channel, so a quiet browser makes it a 200
    // ms pause; standard error is collected meanwhile. The text accumulates in saida because the
    // announcement may arrive in pieces.
    while (porta == 0 && relogio.elapsed() < 20000) {
        if (!m_processo->waitForReadyRead(200) && m_processo->state() == QProcess::NotRunning)
            break;
        saida += m_processo->readAllStandardError();
        const auto m = escuta.match(QString::fromUtf8(saida));
        if (m.hasMatch())
            porta = quint16(m.captured(1).toUInt());
    }
    if (porta == 0) {
        m_erro = QStringLiteral("chromium did not start: ") + QString::fromUtf8(saida.right(2000));
        return false;
    }
    QString url;
    // The port can be open before a page is listed, so the list is asked for up to 50 times, 100
    // ms apart.
    for (int i = 0; i < 50 && url.isEmpty(); ++i) {
        url = enderecoDaPagina(porta);
        if (url.isEmpty())
            QThread::msleep(100);
    }
    if (url.isEmpty()) {
        m_erro = QStringLiteral("chromium lists no page");
        return false;
    }
    QEventLoop laco;
    // Whichever comes first, the connection or 10 s, ends the loop, so the state has to be checked
    // afterwards. The timer belongs to laco and dies with it.
    QObject::connect(&m_ws, &QWebSocket::connected, &laco, &QEventLoop::quit);
    QTimer::singleShot(10000, &laco, &QEventLoop::quit);
    m_ws.open(QUrl(url));
    laco.exec();
    if (m_ws.state() != QAbstractSocket::ConnectedState) {
        m_erro = QStringLiteral("no DevTools connection to %1: %2\n%3")
                     .arg(url, m_ws.errorString(),
                          QString::fromUtf8(m_processo->readAllStandardError().right(2000)));
        return false;
    }
    return !comando(QStringLiteral("Page.enable")).contains(QStringLiteral("erro"))
           && m_erro.isEmpty();
}

QJsonObject NavegadorHeadless::comando(const QString &metodo, const QJsonObject &parametros,
                                       int ms)
{
    const int id = ++m_proximoId;
    QJsonObject resultado;
    bool chegou = false;
    QEventLoop laco;
    const auto conexao = QObject::connect(
        &m_ws, &QWebSocket::textMessageReceived, &laco, [&](const QString &texto) {
            // Events carry no id and read as 0, while ids here start at 1, so they are passed
            // over. So is a late answer to an earlier command that ran out of time.
            const QJsonObject m = QJsonDocument::fromJson(texto.toUtf8()).object();
            if (m[QStringLiteral("id")].toInt() != id)
                return;
            chegou = true;
            if (m.contains(QStringLiteral("error")))
                m_erro = QJsonDocument(m[QStringLiteral("error")].toObject()).toJson();
            resultado = m[QStringLiteral("result")].toObject();
            laco.quit();
        });
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    m_ws.sendTextMessage(QJsonDocument(QJsonObject{{QStringLiteral("id"), id},
                                                   {QStringLiteral("method"), metodo},
                                                   {QStringLiteral("params"), parametros}})
                             .toJson(QJsonDocument::Compact));
    laco.exec();
    // The lambda holds references to this call's local variables, so it must not outlive the call.
    QObject::disconnect(conexao);
    if (!chegou)
        m_erro = metodo + QStringLiteral(": no answer");
    return resultado;
}

QJsonValue NavegadorHeadless::avaliar(const QString &expressao)
{
    const QJsonObject r = comando(QStringLiteral("Runtime.evaluate"),
                                  {{QStringLiteral("expression"), expressao},
                                   {QStringLiteral("returnByValue"), true},
                                   {QStringLiteral("awaitPromise"), true}});
    // A timeout gives an undefined value rather than null, as does an expression without a value;
    // toBool() is false for each of them, which esperar relies on.
    if (r.contains(QStringLiteral("exceptionDetails")))
        return QJsonValue::Null;
    return r[QStringLiteral("result")].toObject()[QStringLiteral("value")];
}

bool NavegadorHeadless::navegar(const QString &url)
{
    comando(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), url}});
    return m_erro.isEmpty();
}

bool NavegadorHeadless::esperar(const QString &expressao, int ms)
{
    QElapsedTimer relogio;
    relogio.start();
    // The expression is tried at least once, even with ms at 0. The limit is checked between
    // tries, so one slow evaluation can run past it by its own command timeout. The 50 ms pause
    // keeps events flowing.
    do {
        if (avaliar(expressao).toBool())
            return true;
        QEventLoop laco;
        QTimer::singleShot(50, &laco, &QEventLoop::quit);
        laco.exec();
    } while (relogio.elapsed() < ms);
    return false;
}

QByteArray NavegadorHeadless::capturarPng()
{
    const QJsonObject r = comando(QStringLiteral("Page.captureScreenshot"),
                                  {{QStringLiteral("format"), QStringLiteral("png")}});
    // Without an answer there is no data field, and the result is an empty array.
    return QByteArray::fromBase64(r[QStringLiteral("data")].toString().toLatin1());
}
