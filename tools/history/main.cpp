// torva-history: adds days of recorded production to a plant database.

#include "HistoryCommandLine.h"
#include "HistoryFill.h"

#include "HostOptions.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "host/serverobjects/ServerObjects.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

// Runs in one pass: parse the arguments, set up the connection, fill, report. Exit codes are 0 for
// help or a finished fill, 1 for a DbError, 2 for bad arguments. Help is tested first, so it wins
// over an argument error.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const HistoryCommandLine c = HistoryCommandLine::parse(app.arguments());
    if (c.help) {
        std::printf("%s", qPrintable(c.helpText));
        return 0;
    }
    if (!c.error.isEmpty()) {
        std::fprintf(stderr, "torva-history: %s\n", qPrintable(c.error));
        return 2;
    }
    // libpq reads PGPASSFILE when it connects, so the variable has to be set before db.open().
    if (!c.passwordFile.isEmpty())
        qputenv("PGPASSFILE", QFile::encodeName(c.passwordFile));
    ServerObjects::registerSqliteFunctions();
    try {
        Database db(QStringLiteral("Data_Base"));
        db.setParams(c.connectionParams);
        db.open();
        const HistoryCounts n = HistoryFill::fill(
            db, c.options, [](qint64 done, qint64 total) {
                // The carriage return redraws one progress line on stderr, which leaves stdout
                // with just the summary or the help text.
                std::fprintf(stderr, "\r%lld of %lld boxes", done, total);
            });
        std::fprintf(stderr, "\n");
        std::printf("%lld boxes recorded, %lld refusals (%lld of them samples), %lld orders,"
                    " %lld items, %lld lots, %lld pre-labels, %lld carcasses, %lld deboning"
                    " weighings in %.1f s (%.0f boxes a second)\n",
                    n.boxes, n.refused, n.samples, n.orders, n.items, n.lots, n.preLabels,
                    n.carcasses, n.deboningWeighings, n.seconds,
                    n.seconds > 0 ? double(n.boxes) / n.seconds : 0.0);
    } catch (const DbError &e) {
        std::fprintf(stderr, "torva-history: %s\n", qPrintable(e.message()));
        // Statements can be very long, so at most the first 2000 characters are shown.
        if (!e.statement().isEmpty())
            std::fprintf(stderr, "  statement: %s\n", qPrintable(e.statement().left(2000)));
        return 1;
    }
    return 0;
}
