/*
 * Turns the soak's command line and a few environment variables into one SoakOptions. parse()
 * declares the options, lets LinhaDeComando answer first, then checks values and combinations in
 * turn and returns at the first problem, so fields set further down keep their defaults. Its
 * caller has to look at exitCode, skip and error before using the rest. connectionParams and
 * password are filled not by parse() but by setDatabase(), from the url it is given.
 */
#include "SoakOptions.h"

#include "LinhaDeComando.h"

#include "HostOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

namespace {

// An option that was not given succeeds without touching *value, which is how the defaults in
// SoakOptions survive. Text that is no int, overflow included, and numbers below minimum set
// *error and leave *value as it was.
bool number(const QCommandLineParser &p, const QString &name, int minimum, int *value,
            QString *error)
{
    if (!p.isSet(name))
        return true;
    bool ok = false;
    const int v = p.value(name).toInt(&ok);
    if (!ok || v < minimum) {
        *error = QStringLiteral("--%1 takes a number of at least %2").arg(name).arg(minimum);
        return false;
    }
    *value = v;
    return true;
}

} // namespace

SoakOptions SoakOptions::parse(const QStringList &arguments)
{
    SoakOptions o;
    QCommandLineParser p;
    LinhaDeComando::preparar(p, QStringLiteral("Stations under load and faults"));
    const auto value = [&p](const char *name, const char *help, const char *arg) {
        p.addOption({QString::fromLatin1(name), QString::fromLatin1(help), QString::fromLatin1(arg)});
    };
    const auto flag = [&p](const char *name, const char *help) {
        p.addOption({QString::fromLatin1(name), QString::fromLatin1(help)});
    };
    value("db", "sqlite:PATH, postgresql://..., or test-pg (the server of $TORVA_TEST_PG)", "url");
    value("fresh", "name of the new PostgreSQL database (default torva_soak)", "name");
    value("stations", "stations (default 3)", "n");
    value("boxes", "boxes per station (default 50)", "n");
    value("solo", "boxes station 0 handles alone before the others start", "n");
    flag("kill", "SIGKILL station 0 mid-run, then start it again");
    value("db-down", "stop the server ($TORVA_TEST_PG_STOP) for S seconds mid-run", "s");
    flag("printer-fault", "station 1's printer port unwritable for five boxes");
    flag("device-faults", "silent scale, scale unplugged, scale garbage, reader bursts and fragments");
    flag("cups-fault", "labels through a private CUPS queue, stopped for five boxes, then"
                       " refusing jobs for five");
    value("cups-script", "the script that starts the private CUPS daemon", "path");
    value("out", "output folder", "dir");
    value("weighing-ms", "weighing window of the line (default 300)", "ms");
    value("frame-ms", "scale frame interval (default 20)", "ms");
    value("rss-at", "box count at which resident memory is taken (default 1000)", "n");
    value("max-seconds", "stop the stations after this long (default 3600)", "s");
    value("station-bin", "torva-station to run", "path");
    o.exitCode = LinhaDeComando::responder(p, arguments);
    // 0 is a finished request and not a go-ahead, so it returns as well; only a negative value
    // lets parsing go on.
    if (o.exitCode >= 0)
        return o;
    if (!p.isSet(QStringLiteral("db"))) {
        o.error = QStringLiteral("--db is needed");
        return o;
    }
    o.databaseUrl = p.value(QStringLiteral("db"));
    // The word test-pg is replaced by the url from the environment before the later checks read
    // databaseUrl. An unset or empty variable sets skip as well as error, which lets a caller tell
    // an absent server from a wrong command line.
    if (o.databaseUrl == QLatin1String("test-pg")) {
        o.databaseUrl = qEnvironmentVariable("TORVA_TEST_PG");
        if (o.databaseUrl.isEmpty()) {
            o.skip = true;
            o.error = QStringLiteral("TORVA_TEST_PG is not set: no PostgreSQL server to soak");
            return o;
        }
    }
    if (p.isSet(QStringLiteral("fresh")))
        o.fresh = p.value(QStringLiteral("fresh"));
    // && stops at the first bad option, so a later one cannot overwrite its message in error.
    if (!(number(p, QStringLiteral("stations"), 1, &o.stations, &o.error)
          && number(p, QStringLiteral("boxes"), 1, &o.boxes, &o.error)
          && number(p, QStringLiteral("solo"), 0, &o.soloBoxes, &o.error)
          && number(p, QStringLiteral("db-down"), 1, &o.dbDownSeconds, &o.error)
          && number(p, QStringLiteral("weighing-ms"), 100, &o.weighingMs, &o.error)
          && number(p, QStringLiteral("frame-ms"), 5, &o.frameMs, &o.error)
          && number(p, QStringLiteral("rss-at"), 1, &o.rssAt, &o.error)
          && number(p, QStringLiteral("max-seconds"), 10, &o.maxSeconds, &o.error)))
        return o;
    // The cap equals UnknownOffset: the highest index, 499999, keeps issued numbers below base +
    // 500000, where the unknown ones begin, and unknown ones at or below base + 999999, still
    // inside the station's block.
    if (o.boxes > 500000) {
        o.error = QStringLiteral("--boxes: at most 500000 per station");
        return o;
    }
    // Station 89 is then the last, with issued numbers up to 9189499999, which stays under
    // 9200000000, the top of the range SoakPlant::prepare() clears.
    if (o.stations > 90) {
        o.error = QStringLiteral("--stations: at most 90");
        return o;
    }
    o.kill = p.isSet(QStringLiteral("kill"));
    o.printerFault = p.isSet(QStringLiteral("printer-fault"));
    o.deviceFaults = p.isSet(QStringLiteral("device-faults"));
    o.cupsFault = p.isSet(QStringLiteral("cups-fault"));
    o.cupsScript = p.isSet(QStringLiteral("cups-script"))
                       ? p.value(QStringLiteral("cups-script"))
                       : QStringLiteral(TORVA_SOURCE_DIR "/tools/cups/cupsd-test.sh");
    if (o.cupsFault && o.printerFault) {
        o.error = QStringLiteral("--cups-fault and --printer-fault each take the labels' way");
        return o;
    }
    if (o.dbDownSeconds > 0) {
        o.dbStop = qEnvironmentVariable("TORVA_TEST_PG_STOP");
        o.dbStart = qEnvironmentVariable("TORVA_TEST_PG_START");
        if (o.dbStop.isEmpty() || o.dbStart.isEmpty()) {
            o.error = QStringLiteral("--db-down needs TORVA_TEST_PG_STOP and TORVA_TEST_PG_START");
            return o;
        }
        // databaseUrl is already resolved here, so a sqlite url that came through test-pg is
        // turned down too.
        if (o.databaseUrl.startsWith(QLatin1String("sqlite"))) {
            o.error = QStringLiteral("--db-down is for a PostgreSQL server");
            return o;
        }
    }
    o.outputDir = p.isSet(QStringLiteral("out"))
                      ? p.value(QStringLiteral("out"))
                      : QDir::temp().absoluteFilePath(QStringLiteral("torva-soak"));
    // Needs a QCoreApplication to exist. torva-dbinit is looked for beside this program even when
    // station-bin points elsewhere.
    const QString bin = QCoreApplication::applicationDirPath();
    o.stationBinary = p.isSet(QStringLiteral("station-bin"))
                          ? p.value(QStringLiteral("station-bin"))
                          : bin + QStringLiteral("/torva-station");
    o.dbInitBinary = bin + QStringLiteral("/torva-dbinit");
    return o;
}

void SoakOptions::setDatabase(const QString &url)
{
    databaseUrl = url;
    connectionParams = HostOptions::paramsForUrl(url, &password, &error);
}
