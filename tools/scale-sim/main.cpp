// scale-sim: a scale on a pseudo-terminal or on loopback TCP, for the demo and by hand.
//
//   scale-sim --pty-link /tmp/scale --weights "0~,6.1~,12.5,12.5" --rate-ms 100
//   scale-sim --tcp 4001 --layout "start=2,weight=1:6,decimals=3,stab=7:S:M" --count 50
#include "ScaleSimulator.h"

#include "LinhaDeComando.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>
#include <climits>
#include <csignal>
#include <stdexcept>

namespace {

void quitOnSignal(int)
{
    QCoreApplication::quit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    LinhaDeComando::preparar(parser, QStringLiteral("Simulated scale"));
    const QCommandLineOption ptyLink(QStringLiteral("pty-link"),
                                     QStringLiteral("Serial line: link to the pty slave."),
                                     QStringLiteral("path"));
    const QCommandLineOption pty(QStringLiteral("pty"), QStringLiteral("Serial line (pty)."));
    const QCommandLineOption tcp(QStringLiteral("tcp"), QStringLiteral("TCP server port."),
                                 QStringLiteral("port"));
    const QCommandLineOption weights(QStringLiteral("weights"),
                                     QStringLiteral("Script: \"0~,12.5,12.5,!disconnect\"."),
                                     QStringLiteral("script"), QStringLiteral("12.5"));
    const QCommandLineOption rate(QStringLiteral("rate-ms"), QStringLiteral("Frame period."),
                                  QStringLiteral("ms"), QStringLiteral("100"));
    const QCommandLineOption layout(QStringLiteral("layout"),
                                    QStringLiteral("Frame layout, e.g. \"start=2,end=13,"
                                                   "length=18,weight=2:6,decimals=3,stab=1:S\"."),
                                    QStringLiteral("layout"), QString());
    const QCommandLineOption count(QStringLiteral("count"),
                                   QStringLiteral("Exit after this many frames."),
                                   QStringLiteral("n"), QStringLiteral("0"));
    parser.addOptions({ptyLink, pty, tcp, weights, rate, layout, count});
    const int resposta = LinhaDeComando::responder(parser, QCoreApplication::arguments());
    // A value of 0 or more is the exit code to leave with; a negative one means carry on.
    if (resposta >= 0)
        return resposta;
    quint16 porta = 0;
    if (!LinhaDeComando::opcaoPorta(parser, QStringLiteral("tcp"), true, porta))
        return 2;
    qint64 periodo = 100;
    // The upper bound, 24 hours in milliseconds, fits an int, which the cast in scale.start()
    // below relies on. INT_MAX does the same for the count.
    if (!LinhaDeComando::opcaoInteira(parser, QStringLiteral("rate-ms"), 1, 86400000, periodo))
        return 2;
    qint64 quadros = 0;
    if (!LinhaDeComando::opcaoInteira(parser, QStringLiteral("count"), 0, INT_MAX, quadros))
        return 2;

    QTextStream out(stdout);
    // Declared after app and so destroyed before it. The destructor ends the thread and removes
    // the pty link, on the early returns below as well.
    ScaleSimulator scale;
    try {
        // Both texts are parsed on this thread before any line is opened, so a bad entry is caught
        // here and leaves no link or port behind. Bad arguments exit with 2, a line that cannot be
        // opened with 1.
        scale.setLayout(ScaleFrameLayout::parse(parser.value(layout)));
        scale.setScript(ScaleScript::parse(parser.value(weights)));
    } catch (const std::invalid_argument &e) {
        QTextStream(stderr) << e.what() << Qt::endl;
        return 2;
    }
    // --tcp wins over the serial options. Without it the line is a pseudo-terminal, so --pty needs
    // no test of its own, and --pty-link only adds the link.
    if (parser.isSet(tcp)) {
        const quint16 port = scale.startTcp(porta);
        if (!port) {
            QTextStream(stderr) << "cannot listen on " << parser.value(tcp) << Qt::endl;
            return 1;
        }
        // Prints the port really in use, and Qt::endl flushes it, so a calling program can read it
        // from a pipe straight away.
        out << "tcp 127.0.0.1:" << port << Qt::endl;
    } else {
        const QString path = scale.startSerial(parser.value(ptyLink));
        if (path.isEmpty()) {
            QTextStream(stderr) << "cannot open the pseudo-terminal line" << Qt::endl;
            return 1;
        }
        out << "pty " << path << Qt::endl;
    }
    const int limit = int(quadros);
    if (limit > 0) {
        // Connected before the timer starts, so no frame is missed. The signal comes from the
        // simulator's thread, and the queued connection runs the check in app's event loop. More
        // frames may have gone out by then, hence >= and not ==. Only frames that were written
        // count: with --count 50 on TCP, ticks without a client bring the exit no nearer, though
        // they do use up readings.
        QObject::connect(&scale, &ScaleSimulator::frameSent, &app, [&scale, limit] {
            if (scale.framesSent() >= limit)
                QCoreApplication::quit();
        }, Qt::QueuedConnection);
    }
    std::signal(SIGINT, quitOnSignal);
    std::signal(SIGTERM, quitOnSignal);
    // The timer first fires after one full period, so the peer has that long to open the line
    // before the first reading.
    scale.start(int(periodo));
    return app.exec();
}
