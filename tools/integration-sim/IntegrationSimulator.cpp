/*
 * Answers HTTP or HTTPS requests with canned JSON and keeps a record of what arrived. The sockets
 * and the request handler live on a private thread, and start(), stop(), the constructor and the
 * destructor hand their work to it through runInThread(), which blocks until it is done. A request
 * becomes a RecordedRequest, passes through handle(), which picks a ScriptedAnswer, and is then
 * written back after the answer's delay. Script, paths, credentials, records and observer are
 * shared between that thread and callers under m_mutex, so they can change while the server is
 * running.
 */
#include "IntegrationSimulator.h"

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>

ScriptedAnswer ScriptedAnswer::result(int result, const QString &status)
{
    // For result 1 and status "OK" the body is {"result":1,"status":"OK"}, sent with HTTP 200. A
    // result of 0 is sent with 200 too, so a client has to read the body to see it.
    QJsonObject o;
    o.insert(QStringLiteral("result"), result);
    o.insert(QStringLiteral("status"), status);
    return {200, QJsonDocument(o).toJson(QJsonDocument::Compact), 0};
}

ScriptedAnswer ScriptedAnswer::httpError(int httpStatus, const QByteArray &body)
{
    return {httpStatus, body, 0};
}

ScriptedAnswer ScriptedAnswer::notJson(const QByteArray &body)
{
    return {200, body, 0};
}

ScriptedAnswer ScriptedAnswer::delayed(int delayMs, ScriptedAnswer then)
{
    // Replaces any delay already in the answer and does not add to it: delayed(100, delayed(50,
    // a)) waits 100 ms, not 150.
    then.delayMs = delayMs;
    return then;
}

namespace {

QString methodName(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get: return QStringLiteral("GET");
    case QHttpServerRequest::Method::Put: return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete: return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Post: return QStringLiteral("POST");
    case QHttpServerRequest::Method::Head: return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options: return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch: return QStringLiteral("PATCH");
    default: return QStringLiteral("OTHER");
    }
}

// Header names are matched without regard to case, as HTTP requires, and the first match wins. A
// missing header gives an empty array, which the caller then treats as no credentials.
QByteArray header(const QHttpServerRequest &request, const QByteArray &name)
{
    const auto headers = request.headers();
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

} // namespace

// Bridges Qt's HTTP server to the owner: it turns a request into a RecordedRequest and writes back
// what handle() chose. It holds a plain pointer to the owner, which must outlive it; the owner's
// destructor deletes it first.
class IntegrationSimulator::Server : public QAbstractHttpServer
{
public:
    explicit Server(IntegrationSimulator *owner) : m_owner(owner) {}

    QTcpServer *tcp = nullptr;

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        RecordedRequest r;
        r.method = methodName(request.method());
        r.path = request.url().path();
        r.body = request.body();
        r.contentType = header(request, QByteArrayLiteral("Content-Type"));
        const QByteArray auth = header(request, QByteArrayLiteral("Authorization"));
        // The prefix "Basic " is six characters long, so mid(6) leaves the base64 part.
        // credentialsMatch() releases the mutex before handle() takes it again, which matters
        // because QMutex is not recursive.
        r.authorized = auth.startsWith("Basic ") && m_owner->credentialsMatch(auth.mid(6));
        const ScriptedAnswer answer = m_owner->handle(r);
        // The request is already recorded and the mutex released here, so requests() shows it
        // while the client still waits. The sleep holds up the whole simulator thread: other
        // requests, and a stop() called meanwhile, wait until it ends.
        if (answer.delayMs > 0)
            QThread::msleep(static_cast<unsigned long>(answer.delayMs));
        QHttpServerResponder responder = makeResponder(request, socket);
        responder.write(answer.body, "application/json",
                        static_cast<QHttpServerResponder::StatusCode>(answer.httpStatus));
        // True tells Qt the request was taken, whatever the path; unknown paths get their 404 from
        // handle().
        return true;
    }

    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}

private:
    IntegrationSimulator *m_owner;
};

IntegrationSimulator::IntegrationSimulator()
{
    m_paths = {QStringLiteral("/api/recebimento"), QStringLiteral("/api/escala-abate"),
               QStringLiteral("/api/pesagem-abate")};
    m_default = ScriptedAnswer::result(1, QStringLiteral("OK"));
    // Thread and context must exist before the first runInThread(), which posts to m_context. The
    // Server is created inside the thread so that it belongs there and its handlers run there.
    m_thread.setObjectName(QStringLiteral("integration-sim"));
    m_thread.start();
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    runInThread([this] { m_server = new Server(this); });
}

IntegrationSimulator::~IntegrationSimulator()
{
    // These objects belong to m_thread, so they are deleted there while its event loop still runs.
    // Then the loop is ended and waited for, because destroying a running QThread aborts the
    // program.
    runInThread([this] {
        delete m_server;
        m_server = nullptr;
        delete m_context;
        m_context = nullptr;
    });
    m_thread.quit();
    m_thread.wait();
}

void IntegrationSimulator::runInThread(const std::function<void()> &work)
{
    // The blocking call lets the lambdas capture the caller's locals by reference. It must not be
    // made from m_thread itself, where it would deadlock; an observer therefore must not call
    // start() or stop().
    QMetaObject::invokeMethod(m_context, work, Qt::BlockingQueuedConnection);
}

quint16 IntegrationSimulator::start(quint16 port, const QString &address)
{
    // While listening, a further call ignores its arguments and returns the port in use.
    if (m_listening)
        return m_port;
    quint16 bound = 0;
    runInThread([&] {
        QTcpServer *tcp = nullptr;
        // The certificate chooses the protocol at each start. The PEM fields are read here without
        // the mutex while the caller of start() is blocked.
        if (m_certificatePem.isEmpty()) {
            tcp = new QTcpServer;
        } else {
            auto *tls = new QSslServer;
            QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
            conf.setLocalCertificate(QSslCertificate(m_certificatePem));
            conf.setPrivateKey(QSslKey(m_privateKeyPem, QSsl::Rsa));
            // No certificate is asked of the client; it identifies itself by basic credentials
            // alone.
            conf.setPeerVerifyMode(QSslSocket::VerifyNone);
            tls->setSslConfiguration(conf);
            tcp = tls;
        }
        // Listening comes before bind(), which expects a server that already listens. On failure
        // bound stays 0, and so the result is 0 and m_port keeps its earlier value.
        if (!tcp->listen(QHostAddress(address), port)) {
            delete tcp;
            return;
        }
        m_server->bind(tcp);
        m_server->tcp = tcp;
        // With port 0 the system picks the number, so the real one is read back from the socket.
        bound = tcp->serverPort();
    });
    m_listening = bound != 0;
    if (m_listening)
        m_port = bound;
    return bound;
}

void IntegrationSimulator::stop()
{
    if (!m_listening)
        return;
    runInThread([this] {
        // The listening socket and the open connections go: the next request is refused.
        delete m_server->tcp;
        m_server->tcp = nullptr;
    });
    // m_port is kept, so a caller can pass port() to start() to come back on the same number.
    m_listening = false;
}

bool IntegrationSimulator::isListening() const
{
    return m_listening;
}

quint16 IntegrationSimulator::port() const
{
    return m_port;
}

void IntegrationSimulator::setCredentials(const QString &user, const QString &password)
{
    QMutexLocker lock(&m_mutex);
    m_user = user;
    m_password = password;
}

bool IntegrationSimulator::credentialsMatch(const QByteArray &base64) const
{
    QMutexLocker lock(&m_mutex);
    // Compares the decoded text as a whole: user "torva" with password "demo" must arrive as
    // "torva:demo" in UTF-8.
    return QByteArray::fromBase64(base64) == (m_user + QLatin1Char(':') + m_password).toUtf8();
}

void IntegrationSimulator::setTls(const QByteArray &certificatePem,
                                  const QByteArray &privateKeyPem)
{
    m_certificatePem = certificatePem;
    m_privateKeyPem = privateKeyPem;
}

void IntegrationSimulator::setResourcePaths(const QStringList &paths)
{
    QMutexLocker lock(&m_mutex);
    m_paths = paths;
}

void IntegrationSimulator::setDefaultAnswer(const ScriptedAnswer &answer)
{
    QMutexLocker lock(&m_mutex);
    m_default = answer;
}

void IntegrationSimulator::queueAnswer(const ScriptedAnswer &answer)
{
    QMutexLocker lock(&m_mutex);
    m_script.append(answer);
}

void IntegrationSimulator::clearScript()
{
    QMutexLocker lock(&m_mutex);
    m_script.clear();
}

QList<RecordedRequest> IntegrationSimulator::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

void IntegrationSimulator::clearRequests()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
}

void IntegrationSimulator::setObserver(
    std::function<void(const RecordedRequest &, const ScriptedAnswer &)> observer)
{
    QMutexLocker lock(&m_mutex);
    m_observer = std::move(observer);
}

ScriptedAnswer IntegrationSimulator::handle(const RecordedRequest &request)
{
    // Recording comes first, so refused requests are kept too. Path and credentials are checked
    // before the script, so a 404 or 401 uses up no queued answer: with A and B queued, a good
    // request, one with a wrong password and two good ones get A, 401, B and the default.
    ScriptedAnswer answer;
    std::function<void(const RecordedRequest &, const ScriptedAnswer &)> observer;
    {
        QMutexLocker lock(&m_mutex);
        m_requests.append(request);
        if (!m_paths.contains(request.path))
            answer = ScriptedAnswer::httpError(404, R"({"result":0,"status":"Recurso inexistente"})");
        else if (!request.authorized)
            answer = ScriptedAnswer::httpError(401, R"({"result":0,"status":"Não autorizado"})");
        else if (!m_script.isEmpty())
            answer = m_script.takeFirst();
        else
            answer = m_default;
        observer = m_observer;
    }
    // The observer is copied under the lock and called outside it, so it may itself call
    // requests() or queueAnswer() without deadlock, and a setObserver() meanwhile cannot destroy
    // the function being run.
    if (observer)
        observer(request, answer);
    return answer;
}
