/*
 * Turns the program's argument list into one struct with connection parameters, fill options, help
 * text and an error. parse declares the options, then checks them in a fixed order and returns at
 * the first problem, so the fields checked after it keep their defaults. It does not print or exit
 * itself; the caller has to look at help and error before using the rest. Numbers and dates are
 * checked here, while the database URL and the password file go to HostOptions.
 */
#include "HistoryCommandLine.h"

#include "HostOptions.h"

#include <QCommandLineParser>

namespace {

const char *const Usage =
    "usage: torva-history --db sqlite:PATH|postgresql://user@host:port/db --boxes N"
    " [--days D] [--last-day YYYY-MM-DD] [--seed S] [--indexes auto|rebuild|keep]"
    " [--password-file FILE]";

} // namespace

// The first element of arguments is taken as the program name, as QCommandLineParser does, and is
// not read as an option.
HistoryCommandLine HistoryCommandLine::parse(const QStringList &arguments)
{
    HistoryCommandLine c;
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Adds days of recorded production to a plant database (schema and demo plant\n"
        "installed): orders, items, pre-labels, separation lots with samples, lot entries,\n"
        "log rows with refusals, slaughter and deboning weighings. Today is left alone;\n"
        "run it again to add more. The PostgreSQL password comes from ~/.pgpass, a service\n"
        "file or --password-file, never from the URL."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help."));
    p.addOption(help);
    p.addOption({QStringLiteral("db"),
                 QStringLiteral("sqlite:PATH or postgresql://user@host:port/db"),
                 QStringLiteral("url")});
    p.addOption({QStringLiteral("boxes"), QStringLiteral("recorded boxes to add"),
                 QStringLiteral("n")});
    // A default given here comes back from p.value() when the option is absent, so days, seed and
    // indexes need no isSet test below. last-day has no default and is tested.
    p.addOption({QStringLiteral("days"), QStringLiteral("days they spread over (365)"),
                 QStringLiteral("d"), QStringLiteral("365")});
    p.addOption({QStringLiteral("last-day"),
                 QStringLiteral("last day of the history (the day before the server's today)"),
                 QStringLiteral("YYYY-MM-DD")});
    p.addOption({QStringLiteral("seed"), QStringLiteral("seed of the weights and refusals (1)"),
                 QStringLiteral("s"), QStringLiteral("1")});
    p.addOption({QStringLiteral("indexes"),
                 QStringLiteral("secondary indexes during the fill: rebuild (drop, fill, make"
                                " again; PostgreSQL), keep, or auto: rebuild when the fill is"
                                " at least as large as the history there (auto). Never"
                                " rebuild on a database stations are using."),
                 QStringLiteral("mode"), QStringLiteral("auto")});
    p.addOption({QStringLiteral("password-file"),
                 QStringLiteral("PostgreSQL password file (~/.pgpass format, mode 600)"),
                 QStringLiteral("file")});
    // Filled in before parsing, so that every return carries it, errors included.
    c.helpText = p.helpText();
    // parse() hands a failure back, where process() would print it and end the program.
    if (!p.parse(arguments)) {
        c.error = p.errorText() + QLatin1Char('\n') + QLatin1String(Usage);
        return c;
    }
    // Comes before the check for --db and --boxes, so that --help works on its own.
    if (p.isSet(help)) {
        c.help = true;
        return c;
    }
    if (!p.positionalArguments().isEmpty()) {
        c.error = QStringLiteral("unexpected argument: %1\n%2")
                      .arg(p.positionalArguments().first(), QLatin1String(Usage));
        return c;
    }
    if (!p.isSet(QStringLiteral("db")) || !p.isSet(QStringLiteral("boxes"))) {
        c.error = QLatin1String(Usage);
        return c;
    }
    QString ignored;
    // An empty list is taken to mean that the URL cannot be used; c.error is passed in to receive
    // the reason.
    c.connectionParams = HostOptions::paramsForUrl(p.value(QStringLiteral("db")), &ignored,
                                                   &c.error);
    if (c.connectionParams.isEmpty())
        return c;
    bool ok = false;
    // toLongLong clears ok for text that is not a whole number, such as 1e6, and for a number out
    // of range. Zero passes, and HistoryFill::fill then returns without writing.
    c.options.boxes = p.value(QStringLiteral("boxes")).toLongLong(&ok);
    if (!ok || c.options.boxes < 0) {
        c.error = QStringLiteral("--boxes takes a number of boxes (0 or more)");
        return c;
    }
    c.options.days = p.value(QStringLiteral("days")).toInt(&ok);
    if (!ok || c.options.days < 1) {
        c.error = QStringLiteral("--days takes a number of days (1 or more)");
        return c;
    }
    if (p.isSet(QStringLiteral("last-day"))) {
        // A day that does not exist, such as 30 February, gives an invalid date and is refused.
        // Without the option the fill picks the last day itself from the server's clock.
        c.options.lastDay = QDate::fromString(p.value(QStringLiteral("last-day")), Qt::ISODate);
        if (!c.options.lastDay.isValid()) {
            c.error = QStringLiteral("--last-day takes a date YYYY-MM-DD");
            return c;
        }
    }
    // toUInt refuses overflow as well: 4294967295 passes, 4294967296 does not.
    c.options.seed = p.value(QStringLiteral("seed")).toUInt(&ok);
    if (!ok) {
        c.error = QStringLiteral("--seed takes a number from 0 to 4294967295");
        return c;
    }
    // The match is exact, so "Auto" with a capital is refused. The word rebuild becomes SetAside,
    // the name the fill uses for dropping indexes and making them again.
    const QString indexes = p.value(QStringLiteral("indexes"));
    if (indexes == QLatin1String("auto")) {
        c.options.indexes = HistoryOptions::Indexes::Auto;
    } else if (indexes == QLatin1String("rebuild")) {
        c.options.indexes = HistoryOptions::Indexes::SetAside;
    } else if (indexes == QLatin1String("keep")) {
        c.options.indexes = HistoryOptions::Indexes::Keep;
    } else {
        c.error = QStringLiteral("--indexes takes auto, rebuild or keep");
        return c;
    }
    if (p.isSet(QStringLiteral("password-file"))) {
        c.passwordFile = p.value(QStringLiteral("password-file"));
        // Comes last, so a problem here leaves all the options filled in beside the error.
        const QString problem = HostOptions::passwordFileProblem(c.passwordFile);
        if (!problem.isEmpty())
            c.error = problem;
    }
    return c;
}
