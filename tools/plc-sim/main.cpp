// plc-sim: a PLC with a Modbus TCP tag server on loopback, for the demo and by hand.
//
//   plc-sim --port 1502 --readings "000000120000012345R1005%012345g" --conf /tmp/tagservers.conf
//   plc-sim --table my-plc.conf --hold-ready
#include "PlcSimulator.h"

#include "LinhaDeComando.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QTimer>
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
    LinhaDeComando::preparar(parser, QStringLiteral("Simulated PLC tag server (Modbus TCP)"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("TCP port (0: any)."),
                                  QStringLiteral("port"), QStringLiteral("1502"));
    const QCommandLineOption table(QStringLiteral("table"),
                                   QStringLiteral("Tag server file with the PLC's section "
                                                  "(default: the demo plant's table)."),
                                   QStringLiteral("file"));
    const QCommandLineOption conf(QStringLiteral("conf"),
                                  QStringLiteral("Write a tag server file for this PLC here."),
                                  QStringLiteral("file"));
    const QCommandLineOption readings(QStringLiteral("readings"),
                                      QStringLiteral("Comma-separated box readings, one per "
                                                     "handshake."),
                                      QStringLiteral("list"));
    const QCommandLineOption dsr(QStringLiteral("write-tag"), QStringLiteral("Station's flag."),
                                 QStringLiteral("tag"), QStringLiteral("Esteira.DSR"));
    const QCommandLineOption dtr(QStringLiteral("ident-tag"), QStringLiteral("PLC's flag."),
                                 QStringLiteral("tag"), QStringLiteral("Esteira.DTR"));
    const QCommandLineOption data(QStringLiteral("data-tag"),
                                  QStringLiteral("Base name of the data tags."),
                                  QStringLiteral("tag"), QStringLiteral("Esteira.Leitura"));
    const QCommandLineOption hold(QStringLiteral("hold-ready"),
                                  QStringLiteral("Keep the identifier tag at 1."));
    const QCommandLineOption silent(QStringLiteral("silent"),
                                    QStringLiteral("Take requests, never answer."));
    const QCommandLineOption exitAfter(QStringLiteral("exit-when-done"),
                                       QStringLiteral("Exit once every reading was taken."));
    parser.addOptions({port, table, conf, readings, dsr, dtr, data, hold, silent, exitAfter});
    // A negative result means go on; anything else is the exit code to leave with at once.
    const int resposta = LinhaDeComando::responder(parser, QCoreApplication::arguments());
    if (resposta >= 0)
        return resposta;
    quint16 porta = 1502;
    if (!LinhaDeComando::opcaoPorta(parser, QStringLiteral("port"), true, porta))
        return 2;

    QTextStream out(stdout);
    QTextStream err(stderr);
    QString tableText = PlcSimulator::defaultTagTable();
    if (parser.isSet(table)) {
        QFile f(parser.value(table));
        if (!f.open(QIODevice::ReadOnly)) {
            err << "cannot read " << f.fileName() << Qt::endl;
            return 2;
        }
        // The simulator takes the first server section of this text and refuses it if the parser
        // reports an error.
        tableText = QString::fromUtf8(f.readAll());
    }
    PlcSimulator::Handshake handshake;
    handshake.writeTag = parser.value(dsr);
    handshake.identTag = parser.value(dtr);
    handshake.dataTag = parser.value(data);
    // Declared outside the try block so that it lives until main returns. The constructor throws
    // for a table it cannot parse, which ends with code 2 before a socket is opened.
    std::unique_ptr<PlcSimulator> plc;
    try {
        plc = std::make_unique<PlcSimulator>(tableText, handshake);
    } catch (const std::invalid_argument &e) {
        err << e.what() << Qt::endl;
        return 2;
    }
    // The port actually bound: with --port 0 it differs from porta, so this value is the one to
    // print.
    const quint16 listening = plc->start(porta);
    if (!listening) {
        err << "cannot listen on " << parser.value(port) << Qt::endl;
        return 1;
    }
    out << "plc " << plc->serverName() << " on 127.0.0.1:" << listening << Qt::endl;
    // Written only after start, because tagServerText puts in the bound port, which is not known
    // earlier when --port is 0.
    if (parser.isSet(conf)) {
        QFile f(parser.value(conf));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            err << "cannot write " << f.fileName() << Qt::endl;
            return 1;
        }
        f.write(plc->tagServerText().toUtf8());
        out << "tag server file " << f.fileName() << Qt::endl;
    }
    // Readings go in as typed apart from outer blanks, with no padding: "A1, B2,,C3" queues A1, B2
    // and C3, delivered one per handshake in this order.
    const QStringList list = parser.value(readings).split(u',', Qt::SkipEmptyParts);
    for (const QString &r : list)
        plc->queueReading(r.trimmed());
    plc->setHoldReady(parser.isSet(hold));
    plc->setSilent(parser.isSet(silent));

    // What the station writes, as it comes.
    QTimer poll;
    // Count of log entries already printed. It stays a valid index because nothing here clears the
    // log: with 3 shown and 5 logged, the next tick prints entries 3 and 4.
    int shown = 0;
    // Runs on the main thread from the event loop; the references it captures are locals of main,
    // which outlive app.exec().
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        const auto writes = plc->writes();
        for (; shown < writes.size(); ++shown)
            out << "write " << writes[shown].first << " = " << writes[shown].second << Qt::endl;
        // An empty queue is not enough, as the last reading leaves it on delivery; the station has
        // taken it once the identifier tag is back at 0. With --hold-ready the tag stays at 1
        // after the first reading, so this does not end the program. An identifier tag missing
        // from the table reads as -1 and never matches.
        if (parser.isSet(exitAfter) && plc->pendingReadings() == 0
            && plc->tag(handshake.identTag) == 0)
            QCoreApplication::quit();
    });
    poll.start(100);
    std::signal(SIGINT, quitOnSignal);
    std::signal(SIGTERM, quitOnSignal);
    return app.exec();
}
