// aplipack-sim: an Aplipack conveyor controller on loopback TCP, for the demo and by hand.
//
//   aplipack-sim --port 9101 --messages "AP00001:12:5:12.34,NO LEIDO,=free text" --rate-ms 2000
#include "AplipackSimulator.h"

#include "LinhaDeComando.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <csignal>
#include <stdexcept>

namespace {

void quitOnSignal(int)
{
    QCoreApplication::quit();
}

} // namespace

// Checks the whole command line, message entries included, before a port is opened. Returns 2 for
// a refused argument and 1 when the port cannot be had.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    LinhaDeComando::preparar(parser, QStringLiteral("Simulated Aplipack conveyor (TCP server)"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("TCP port (0: any)."),
                                  QStringLiteral("port"), QStringLiteral("9101"));
    const QCommandLineOption messages(
        QStringLiteral("messages"),
        QStringLiteral("Comma-separated: CODE:PRODUCT:PIECES:KG, NO LEIDO, or =raw text."),
        QStringLiteral("list"));
    const QCommandLineOption rate(QStringLiteral("rate-ms"), QStringLiteral("Period."),
                                  QStringLiteral("ms"), QStringLiteral("2000"));
    const QCommandLineOption noLineEnd(QStringLiteral("no-line-end"),
                                       QStringLiteral("Send messages without CR LF."));
    parser.addOptions({port, messages, rate, noLineEnd});
    // A negative answer means carry on; anything else is the exit code to end with.
    const int resposta = LinhaDeComando::responder(parser, QCoreApplication::arguments());
    if (resposta >= 0)
        return resposta;
    quint16 porta = 9101;
    if (!LinhaDeComando::opcaoPorta(parser, QStringLiteral("port"), true, porta))
        return 2;
    qint64 periodo = 2000;
    // The upper bound, one day in milliseconds, fits an int, so the cast handed to start() below
    // loses nothing.
    if (!LinhaDeComando::opcaoInteira(parser, QStringLiteral("rate-ms"), 1, 86400000, periodo))
        return 2;

    QTextStream out(stdout);
    QStringList list;
    try {
        // The commas are split before an entry is parsed, so even raw "=text" cannot contain one.
        // Empty parts are dropped, so a trailing comma adds no entry.
        const QStringList entries = parser.value(messages).split(u',', Qt::SkipEmptyParts);
        for (const QString &e : entries)
            list << AplipackSimulator::parseEntry(e);
    } catch (const std::invalid_argument &e) {
        QTextStream(stderr) << e.what() << Qt::endl;
        return 2;
    }
    AplipackSimulator aplipack;
    if (parser.isSet(noLineEnd))
        aplipack.setLineEnd(QByteArray());
    // Gives the port really in use, which differs from the one asked for when that was 0; a result
    // of 0 means failure.
    const quint16 listening = aplipack.startTcp(porta);
    if (!listening) {
        QTextStream(stderr) << "cannot listen on " << parser.value(port) << Qt::endl;
        return 1;
    }
    // Qt::endl flushes, so a script reading through a pipe learns the port at once.
    out << "aplipack 127.0.0.1:" << listening << Qt::endl;
    // The signal is emitted on the simulator's thread. The queued connection, with app as context,
    // runs the lambda on the main thread, so the output stream is not used from two threads. It is
    // connected before start() so that the first message is reported too.
    QObject::connect(&aplipack, &AplipackSimulator::messageSent, &app,
                     [&](const QByteArray &bytes) {
                         out << "sent " << QString::fromLatin1(bytes).trimmed() << Qt::endl;
                         // With three entries the program ends once the counter reaches 3; a tick
                         // that found no station adds nothing to it.
                         if (aplipack.messagesSent() >= list.size())
                             QCoreApplication::quit();
                     }, Qt::QueuedConnection);
    std::signal(SIGINT, quitOnSignal);
    std::signal(SIGTERM, quitOnSignal);
    if (list.isEmpty())
        return 0;
    // The list must be in place before the timer starts, because a tick that finds no messages
    // stops the timer.
    aplipack.setMessages(list);
    aplipack.start(int(periodo));
    return app.exec();
}
