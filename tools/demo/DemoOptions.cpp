/*
 * Turns the command line into a DemoOptions, stopping at the first problem. The caller has to look
 * at exitCode first, then at error; the other fields are complete only when exitCode is negative
 * and error is empty. Apart from the arguments, it only looks at the file system.
 */
#include "DemoOptions.h"

#include "LinhaDeComando.h"

#include <QCommandLineParser>
#include <QFileInfo>

DemoOptions DemoOptions::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    LinhaDeComando::preparar(
        parser, QStringLiteral("Runs the demo plant's serial station against simulated devices."));
    const QCommandLineOption db(QStringLiteral("db"),
                                QStringLiteral("Demo database (torva-host --init-db --demo): "
                                               "a SQLite file or postgresql://..."),
                                QStringLiteral("path|url"));
    const QCommandLineOption boxes(QStringLiteral("boxes"),
                                   QStringLiteral("Boxes in the batch (1-40)."),
                                   QStringLiteral("n"), QStringLiteral("21"));
    const QCommandLineOption out(QStringLiteral("out"),
                                 QStringLiteral("Folder for the printer port file and the "
                                                "labels (default: beside the database)."),
                                 QStringLiteral("dir"));
    const QCommandLineOption weighing(QStringLiteral("weighing-ms"),
                                      QStringLiteral("Weighing window per box (default: the "
                                                     "line's timeout_pesagem)."),
                                      QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption variant(
        QStringLiteral("variant"),
        QStringLiteral("Which line runs: serial (reader and scale), or the conveyor of "
                       "asuan, aplipack, torfresma or wr against its simulator."),
        QStringLiteral("name"), QStringLiteral("serial"));
    parser.addOptions({db, boxes, out, weighing, variant});
    DemoOptions o;
    // A negative result means the run goes on; 0 or more is handed back at once, before the other
    // options are read.
    o.exitCode = LinhaDeComando::responder(parser, arguments);
    if (o.exitCode >= 0)
        return o;
    o.databasePath = parser.value(db);
    if (o.databasePath.isEmpty()) {
        o.error = QStringLiteral("--db PATH is required");
        return o;
    }
    // The same prefix test as in DemoDatabase::parametros(); if the two differed, a server URL
    // could be looked up as a file, or a file taken for a server.
    const bool server = o.databasePath.startsWith(QLatin1String("postgres"));
    // SQLite by default creates a missing file when it opens it, so a mistyped path is caught
    // here, with a hint on how to make the database.
    if (!server && !QFileInfo::exists(o.databasePath)) {
        o.error = QStringLiteral("no database at ") + o.databasePath
                  + QStringLiteral(" (make it with torva-host --db sqlite:PATH --init-db "
                                   "--demo --quit-after-init)");
        return o;
    }
    bool ok = false;
    // Text that is not a whole number clears ok, and an option not given yields its declared
    // default, here 21.
    o.boxes = parser.value(boxes).toInt(&ok);
    if (!ok || o.boxes < 1 || o.boxes > 40) {
        o.error = QStringLiteral("--boxes takes a number from 1 to 40");
        return o;
    }
    o.weighingMs = parser.value(weighing).toInt(&ok);
    // 0 is accepted because it means the line's own window; main changes the line's
    // timeout_pesagem only for values above 0.
    if (!ok || o.weighingMs < 0 || o.weighingMs > 60000) {
        o.error = QStringLiteral("--weighing-ms takes a number from 0 to 60000");
        return o;
    }
    // Lower-cased so that "WR" or "Serial" match the list, and because main compares the value
    // with "serial" exactly.
    o.variant = parser.value(variant).toLower();
    static const QStringList variantes = {"serial", "asuan", "aplipack", "torfresma", "wr"};
    if (!variantes.contains(o.variant)) {
        o.error = QStringLiteral("--variant takes one of: ") + variantes.join(QStringLiteral(", "));
        return o;
    }
    // An explicit folder wins. A server URL has no folder of its own, so the labels go to "labels"
    // under the working directory; for a file such as /data/plant.db they go to /data/labels.
    if (parser.isSet(out))
        o.outputDir = parser.value(out);
    else if (server)
        o.outputDir = QStringLiteral("labels");
    else
        o.outputDir = QFileInfo(o.databasePath).absolutePath() + QStringLiteral("/labels");
    return o;
}
