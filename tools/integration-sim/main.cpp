// integration-sim: the livestock integration service on loopback HTTP.
//
//   INTEGRATION_SIM_PASSWORD=demo integration-sim --port 9120 --user torva
//   integration-sim --port 9120 --result 0 --status "Lote inexistente"
//   integration-sim --port 9120 --http-error 500 --body "falha interna"
//
// Prints one line per request: method, path, whether the credentials matched, and the body.
#include "IntegrationSimulator.h"

#include "LinhaDeComando.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <csignal>

namespace {

void quitOnSignal(int)
{
    QCoreApplication::quit();
}

} // namespace

// Turns the options into one default answer and serves it until the event loop ends. Nothing is
// queued, so each request with a known path and matching credentials gets that same answer; the
// others still get 404 or 401. Exit code 2 means an option value was rejected, 1 that the port
// could not be opened.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    LinhaDeComando::preparar(parser, QStringLiteral(
        "Simulated livestock integration service. The password comes from the environment "
        "variable INTEGRATION_SIM_PASSWORD (default \"demo\"), so it shows in no process list."));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1."),
                                  QStringLiteral("port"), QStringLiteral("9120"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Basic user name."),
                                  QStringLiteral("name"), QStringLiteral("torva"));
    const QCommandLineOption result(QStringLiteral("result"),
                                    QStringLiteral("Value of \"result\" in every answer."),
                                    QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption status(QStringLiteral("status"),
                                    QStringLiteral("Value of \"status\" in every answer."),
                                    QStringLiteral("text"), QStringLiteral("OK"));
    const QCommandLineOption httpError(QStringLiteral("http-error"),
                                       QStringLiteral("Answer every request with this HTTP "
                                                      "status and --body."),
                                       QStringLiteral("code"));
    const QCommandLineOption notJson(QStringLiteral("not-json"),
                                     QStringLiteral("Answer every request with --body as it "
                                                    "stands (status 200)."));
    const QCommandLineOption body(QStringLiteral("body"), QStringLiteral("Body of the answer."),
                                  QStringLiteral("text"), QString());
    const QCommandLineOption delay(QStringLiteral("delay-ms"),
                                   QStringLiteral("Wait before every answer."),
                                   QStringLiteral("ms"), QStringLiteral("0"));
    parser.addOptions({port, user, result, status, httpError, notJson, body, delay});
    const int resposta = LinhaDeComando::responder(parser, QCoreApplication::arguments());
    // A negative value means carry on; zero or more is the exit code to end with at once.
    if (resposta >= 0)
        return resposta;
    quint16 porta = 9120;
    if (!LinhaDeComando::opcaoPorta(parser, QStringLiteral("port"), true, porta))
        return 2;
    // The upper limit is one day, 24 * 60 * 60 * 1000 = 86400000 ms, which fits an int, so the
    // cast to delayMs below loses nothing.
    qint64 atraso = 0;
    if (!LinhaDeComando::opcaoInteira(parser, QStringLiteral("delay-ms"), 0, 86400000, atraso))
        return 2;
    // The starting value 500 has no effect without --http-error, since the answer is chosen by
    // isSet() and not by this number.
    qint64 statusHttp = 500;
    if (!LinhaDeComando::opcaoInteira(parser, QStringLiteral("http-error"), 100, 599, statusHttp))
        return 2;

    QString password = qEnvironmentVariable("INTEGRATION_SIM_PASSWORD");
    // An unset variable and an empty one look the same here, and both give the default password.
    if (password.isEmpty())
        password = QStringLiteral("demo");

    IntegrationSimulator sim;
    sim.setCredentials(parser.value(user), password);
    ScriptedAnswer answer;
    // The first match wins: with --http-error 503, --not-json and --body x together, the answer is
    // status 503 with body x. In the last case --body is ignored.
    if (parser.isSet(httpError))
        answer = ScriptedAnswer::httpError(int(statusHttp),
                                           parser.value(body).toUtf8());
    else if (parser.isSet(notJson))
        answer = ScriptedAnswer::notJson(parser.value(body).toUtf8());
    else
        answer = ScriptedAnswer::result(parser.value(result).toInt(), parser.value(status));
    // Set after the choice because each of the three factories returns a delay of 0; this way the
    // delay applies to whichever was picked.
    answer.delayMs = int(atraso);
    sim.setDefaultAnswer(answer);
    // Runs on the simulator's thread, before the delay: with --delay-ms 5000 the line appears
    // about five seconds ahead of the answer. The word in brackets tells about the credentials
    // alone, so a wrong path with a good password prints "(authorized) -> 404".
    sim.setObserver([](const RecordedRequest &r, const ScriptedAnswer &a) {
        QTextStream out(stdout);
        out << r.method << ' ' << r.path << (r.authorized ? " (authorized)" : " (refused)")
            << " -> " << a.httpStatus << '\n'
            << QString::fromUtf8(r.body) << '\n';
        out.flush();
    });

    // Credentials, answer and observer are all in place before the port opens, so the very first
    // request already meets them. The default address keeps the service on loopback.
    const quint16 bound = sim.start(porta);
    if (bound == 0) {
        QTextStream(stderr) << "integration-sim: cannot listen on port " << parser.value(port)
                            << '\n';
        return 1;
    }
    QTextStream(stdout) << "integration-sim listening on http://127.0.0.1:" << bound << '\n';
    std::signal(SIGINT, quitOnSignal);
    std::signal(SIGTERM, quitOnSignal);
    // Requests are served on the simulator's own thread; this loop keeps the process alive
    // meanwhile.
    const int rc = app.exec();
    sim.stop();
    return rc;
}
