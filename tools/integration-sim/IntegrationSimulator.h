#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <functional>

// One request as the service received it.
struct RecordedRequest
{
    QString method;       // "PUT", "POST"...
    QString path;         // "/api/recebimento"
    QByteArray body;
    QByteArray contentType;
    bool authorized = false; // basic credentials matched
};

// How the service answers one request.
struct ScriptedAnswer
{
    int httpStatus = 200;
    QByteArray body;
    int delayMs = 0; // waits this long before answering

    // {"result": result, "status": status}
    static ScriptedAnswer result(int result, const QString &status);
    static ScriptedAnswer httpError(int httpStatus, const QByteArray &body);
    static ScriptedAnswer notJson(const QByteArray &body);
    static ScriptedAnswer delayed(int delayMs, ScriptedAnswer then = result(1, "OK"));
};

// The livestock integration service on loopback HTTP: three resources (reception,
// slaughter schedule, carcass weighings) answering PUT and POST with JSON, basic
// authentication checked, every request recorded. Answers come from a script, one per
// request in order, then the default answer. Runs its own thread, so a client waiting in a
// local event loop on the caller's thread is served (and can be kept waiting). Stopping
// closes the port: new connections are refused.
class IntegrationSimulator
{
public:
    IntegrationSimulator();
    ~IntegrationSimulator();

    // Listens on 127.0.0.1, or the address given (port 0: any free port; the same port
    // again after stop()). Returns the port, or 0 when it cannot listen.
    quint16 start(quint16 port = 0, const QString &address = QStringLiteral("127.0.0.1"));
    void stop();
    bool isListening() const;
    quint16 port() const;

    void setCredentials(const QString &user, const QString &password);
    // Serves HTTPS from the next start() with this certificate and key (PEM); empty: HTTP.
    void setTls(const QByteArray &certificatePem, const QByteArray &privateKeyPem);
    // Paths served (default "/api/recebimento", "/api/escala-abate", "/api/pesagem-abate").
    void setResourcePaths(const QStringList &paths);
    void setDefaultAnswer(const ScriptedAnswer &answer);
    void queueAnswer(const ScriptedAnswer &answer);
    void clearScript();

    QList<RecordedRequest> requests() const;
    void clearRequests();
    // Called on the simulator's thread for every request (the command prints them).
    void setObserver(std::function<void(const RecordedRequest &, const ScriptedAnswer &)> observer);

    // The server's side of one request: records it and picks the answer (unknown path 404,
    // bad credentials 401, else the script). Thread-safe.
    ScriptedAnswer handle(const RecordedRequest &request);

private:
    class Server;
    bool credentialsMatch(const QByteArray &base64) const;
    void runInThread(const std::function<void()> &work);

    QThread m_thread;
    QObject *m_context = nullptr; // lives in m_thread
    Server *m_server = nullptr;   // created and used in m_thread only
    quint16 m_port = 0;
    bool m_listening = false;
    QByteArray m_certificatePem;
    QByteArray m_privateKeyPem;

    mutable QMutex m_mutex; // guards everything below: the server thread and callers share it
    QString m_user = QStringLiteral("torva");
    QString m_password;
    QStringList m_paths;
    ScriptedAnswer m_default;
    QList<ScriptedAnswer> m_script;
    QList<RecordedRequest> m_requests;
    std::function<void(const RecordedRequest &, const ScriptedAnswer &)> m_observer;
};
