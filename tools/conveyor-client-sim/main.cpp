// conveyor-client-sim: a Torfresma or WR Automação conveyor connecting to a station's server.
//
//   conveyor-client-sim --port 9102 --texts "0000000120000012345R1005%12345g,ERRO1,NO READ"
//   conveyor-client-sim --port 9102 --box 12:12345:5:12345 --rate-ms 3000
#include "ConveyorClientSimulator.h"

#include "LinhaDeComando.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>
#include <csignal>

namespace {

void quitOnSignal(int)
{
    QCoreApplication::quit();
}

} // namespace

// Exit codes: 0 after help, version or a normal end, 1 when the station cannot be reached, 2 for a
// mistake in the options. All options are checked before the simulator is created, so a wrong one
// never opens a connection.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    LinhaDeComando::preparar(parser, 
        QStringLiteral("Simulated Torfresma / WR Automação conveyor (TCP client)"));
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Station address."),
                                  QStringLiteral("host"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Station port."),
                                  QStringLiteral("port"), QStringLiteral("9102"));
    // No default here: without --texts the script holds only the --box readings, and without
    // either it is empty.
    const QCommandLineOption texts(QStringLiteral("texts"),
                                   QStringLiteral("Comma-separated texts sent as they are "
                                                  "(readings, ERRO1..ERRO4, NO READ)."),
                                   QStringLiteral("list"));
    const QCommandLineOption box(QStringLiteral("box"),
                                 QStringLiteral("A box reading PRODUCT:PRELABEL:PIECES:GRAMS "
                                                "(repeatable)."),
                                 QStringLiteral("box"));
    const QCommandLineOption rate(QStringLiteral("rate-ms"), QStringLiteral("Period."),
                                  QStringLiteral("ms"), QStringLiteral("2000"));
    const QCommandLineOption linger(QStringLiteral("linger-ms"),
                                    QStringLiteral("Wait for answers after the last text."),
                                    QStringLiteral("ms"), QStringLiteral("3000"));
    parser.addOptions({host, port, texts, box, rate, linger});
    // Help, version and unknown options end the program here, before any number is read.
    const int resposta = LinhaDeComando::responder(parser, QCoreApplication::arguments());
    if (resposta >= 0)
        return resposta;
    // The declared default "9102" is what opcaoPorta reads when the option is missing; this start
    // value would serve only if the option had no default.
    quint16 porta = 9102;
    if (!LinhaDeComando::opcaoPorta(parser, QStringLiteral("port"), false, porta))
        return 2;
    qint64 periodo = 2000;
    // The upper bound is 24 hours in milliseconds, which also fits the int that start takes below.
    // Zero is refused as a period, though the linger time accepts it.
    if (!LinhaDeComando::opcaoInteira(parser, QStringLiteral("rate-ms"), 1, 86400000, periodo))
        return 2;
    qint64 espera = 3000;
    if (!LinhaDeComando::opcaoInteira(parser, QStringLiteral("linger-ms"), 0, 86400000, espera))
        return 2;

    QTextStream out(stdout);
    QTextStream err(stderr);
    // The comma always separates, so a text cannot contain one. Skipping empty parts matters when
    // --texts is missing: splitting the empty string would otherwise yield one empty text to send.
    QStringList script = parser.value(texts).split(u',', Qt::SkipEmptyParts);
    const QStringList boxes = parser.values(box);
    for (const QString &b : boxes) {
        const QStringList p = b.split(u':');
        // Four parts are required, so "12:12345:5" is refused, while "12:12345:5:12345" becomes
        // "0000000120000012345R1005%12345g". Boxes go after all of --texts, whatever their order
        // on the command line.
        if (p.size() != 4) {
            err << "bad --box " << b << Qt::endl;
            return 2;
        }
        script << ConveyorClientSimulator::leitura(p[0].toLongLong(), p[1].toLongLong(),
                                                   p[2].toInt(), p[3].toLongLong());
    }
    ConveyorClientSimulator conveyor;
    if (!conveyor.connectToStation(parser.value(host), porta)) {
        err << "cannot connect to " << parser.value(host) << ":" << parser.value(port)
            << Qt::endl;
        return 1;
    }
    out << "connected to " << parser.value(host) << ":" << parser.value(port) << Qt::endl;
    // The signal is emitted on the simulator's thread. The queued connection runs this lambda on
    // the main thread, where the event loop is, so out is not written from two threads.
    QObject::connect(&conveyor, &ConveyorClientSimulator::answerReceived, &app,
                     [&](const QByteArray &bytes) {
                         out << "answer " << QString::fromLatin1(bytes) << Qt::endl;
                     }, Qt::QueuedConnection);
    QTimer done;
    // Polls the atomic counter from the main thread instead of asking the simulator's thread. An
    // empty script is finished at the first check, since 0 >= 0.
    QObject::connect(&done, &QTimer::timeout, &app, [&] {
        if (conveyor.sent() >= script.size()) {
            // Stopped first so that the quit is scheduled once, not again every 50 ms during the
            // linger time.
            done.stop();
            QTimer::singleShot(int(espera), &app, &QCoreApplication::quit);
        }
    });
    std::signal(SIGINT, quitOnSignal);
    std::signal(SIGTERM, quitOnSignal);
    // The script goes in before the timer starts, because a tick that finds no text left stops the
    // timer.
    conveyor.setScript(script);
    conveyor.start(int(periodo));
    done.start(50);
    return app.exec();
}
