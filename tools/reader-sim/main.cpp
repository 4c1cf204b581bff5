// reader-sim: a code reader on a pseudo-terminal or on loopback TCP.
//
//   reader-sim --pty-link /tmp/reader --readings "12345,67890" --rate-ms 2000 --stop 13:10
#include "ReaderSimulator.h"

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

// Turns character codes into bytes: "13:10" gives carriage return and line feed. Empty parts are
// skipped, and a part that is not a number becomes a zero byte.
QByteArray codes(const QString &text)
{
    QByteArray bytes;
    const QStringList parts = text.split(u':', Qt::SkipEmptyParts);
    for (const QString &c : parts)
        bytes.append(char(c.toInt()));
    return bytes;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    LinhaDeComando::preparar(parser, QStringLiteral("Simulated code reader"));
    const QCommandLineOption ptyLink(QStringLiteral("pty-link"),
                                     QStringLiteral("Serial line: link to the pty slave."),
                                     QStringLiteral("path"));
    const QCommandLineOption tcp(QStringLiteral("tcp"), QStringLiteral("TCP server port."),
                                 QStringLiteral("port"));
    const QCommandLineOption readings(
        QStringLiteral("readings"),
        QStringLiteral("Comma-separated readings, padded to 25 characters with '0'."),
        QStringLiteral("list"));
    const QCommandLineOption rate(QStringLiteral("rate-ms"), QStringLiteral("Period."),
                                  QStringLiteral("ms"), QStringLiteral("1000"));
    const QCommandLineOption start(QStringLiteral("start"),
                                   QStringLiteral("Start string as character codes, 2:65."),
                                   QStringLiteral("codes"), QString());
    const QCommandLineOption stop(QStringLiteral("stop"),
                                  QStringLiteral("Stop string as character codes."),
                                  QStringLiteral("codes"), QStringLiteral("13:10"));
    parser.addOptions({ptyLink, tcp, readings, rate, start, stop});
    const int resposta = LinhaDeComando::responder(parser, QCoreApplication::arguments());
    if (resposta >= 0)
        return resposta;
    quint16 porta = 0;
    if (!LinhaDeComando::opcaoPorta(parser, QStringLiteral("tcp"), true, porta))
        return 2;
    // Held as qint64 for the range check; the upper limit of one day, 86400000 ms, fits an int, so
    // the cast at start loses nothing.
    qint64 periodo = 1000;
    if (!LinhaDeComando::opcaoInteira(parser, QStringLiteral("rate-ms"), 1, 86400000, periodo))
        return 2;

    QTextStream out(stdout);
    ReaderSimulator reader;
    // Set before the timer starts, so each reading of the list carries the chosen framing.
    reader.setFraming(codes(parser.value(start)), codes(parser.value(stop)));
    QStringList list;
    const QStringList raw = parser.value(readings).split(u',', Qt::SkipEmptyParts);
    // Each reading is brought to 25 characters after trimming; a part made of blanks alone becomes
    // 25 zeros.
    for (const QString &r : raw)
        list << ReaderSimulator::padReading(r.trimmed());
    reader.setReadings(list);
    // --tcp decides the kind of line: when it is given, --pty-link is not looked at. startTcp
    // returns the port to print, or 0 on failure.
    if (parser.isSet(tcp)) {
        const quint16 port = reader.startTcp(porta);
        if (!port)
            return 1;
        out << "tcp 127.0.0.1:" << port << Qt::endl;
    } else {
        const QString path = reader.startSerial(parser.value(ptyLink));
        if (path.isEmpty()) {
            QTextStream(stderr) << "cannot open the pseudo-terminal line" << Qt::endl;
            return 1;
        }
        out << "pty " << path << Qt::endl;
    }
    // readingSent is emitted on the simulator's thread; the queued connection runs this on the
    // main one and quits once the whole list has gone out. It is connected before the timer starts
    // so that the first reading is seen too, and list no longer changes by then.
    QObject::connect(&reader, &ReaderSimulator::readingSent, &app, [&reader, &list] {
        if (reader.readingsSent() >= list.size())
            QCoreApplication::quit();
    }, Qt::QueuedConnection);
    std::signal(SIGINT, quitOnSignal);
    std::signal(SIGTERM, quitOnSignal);
    // Without readings no signal would arrive to end app.exec(), so the program leaves here, after
    // the line was opened and its name printed.
    if (list.isEmpty())
        return 0;
    reader.start(int(periodo));
    return app.exec();
}
