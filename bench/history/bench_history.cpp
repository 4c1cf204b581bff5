// The station on a plant with years behind it. On SQLite and on PostgreSQL ($TORVA_TEST_PG),
// in one run: the demo plant empty, then with more and more boxes of history (torva_history's
// fill), and at each level boxes through the station's real cycle (in-memory box source,
// label to a port file) and refreshes of the station window's day grid. Per level: the
// statement time of each box (every statement the box ran, on every connection, from the
// statement trace), cycle p50/p99, grid refresh p50, their ratios to the empty plant of the
// same run, and the three statements that took most of a box's time. Then the pace over one
// long shift on the empty plant: boxes a second of its first and of its last thousand.
//
//   bench_history [--levels 0,2000000,10000000] [--boxes 200] [--grid-runs 20]
//                 [--shift 20000] [--days 365] [--backends sqlite,postgres]
//
// Each level's boxes are taken off the day again before the next level, so every level sees
// the same day. The SQLite files go to $TORVA_BENCH_DIR (default: the temporary folder);
// ten million boxes take some GB on each backend.

#include "BenchDatabase.h"
#include "HistoryBenchOptions.h"
#include "HistoryFill.h"
#include "StationCycle.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/StatementTrace.h"
#include "station/ConsultasEstacao.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <numeric>

namespace {

// The boxes of each level: fresh pre-labels below the history's.
const qint64 FirstPreLabel = 9100001;

// Statement time of the box in hand, in all and per statement (its text without values).
std::atomic<bool> g_inBox{false};
std::atomic<qint64> g_nanoseconds{0};
std::atomic<qint64> g_statements{0};
QMutex g_byTextMutex; // guards g_byText: statements of the cycle's and the labels' threads
QHash<QString, qint64> g_byText;

QString withoutValues(const QString &text)
{
    static const QRegularExpression value(
        QStringLiteral("'(?:[^']|'')*'|\\b\\d+(?:\\.\\d+)?\\b"));
    return text.simplified().replace(value, QStringLiteral("?"));
}

void noteStatement(const TracedStatement &s)
{
    if (!g_inBox)
        return;
    g_nanoseconds += s.nanoseconds;
    ++g_statements;
    const QString key = withoutValues(s.text);
    QMutexLocker lock(&g_byTextMutex);
    g_byText[key] += s.nanoseconds;
}

struct Level
{
    QString backend;
    qint64 history = 0;
    double fillRate = 0; // boxes a second of the fill that reached this level; 0: none
    std::vector<double> statementMs;
    std::vector<double> cycleMs;
    std::vector<double> gridMs;
    double statementsPerBox = 0;
    QVector<QPair<double, QString>> slowest; // ms a box, statement
};

struct Shift
{
    QString backend;
    int boxes = 0;
    int window = 0;
    double first = 0; // boxes a second
    double last = 0;
    double statementsFirst = 0; // statement ms a box in the first and in the last window
    double statementsLast = 0;
    double labelFirst = 0; // the label job's ms a box, first and last window
    double labelLast = 0;
    QVector<QPair<double, QString>> grown; // ms a box more in the last window, statement
};

using StationCycle::percentile;

double mean(const std::vector<double> &v)
{
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}

void exec(Database &db, const QString &sql)
{
    Query q(&db);
    q.setSql(sql);
    q.execSQL();
}

// Boxes through the real cycle, each with the time of its statements. beforeBox(i) comes
// just before box i is handed in.
StationCycle::Result runBoxes(Database &db, int count, const QString &port,
                              std::vector<double> &statementMs, double &statementsPerBox,
                              const std::function<void(int box)> &beforeBox = {})
{
    statementMs.assign(size_t(count), 0);
    {
        QMutexLocker lock(&g_byTextMutex);
        g_byText.clear();
    }
    qint64 statements = 0;
    StationCycle::Result r = StationCycle::run(
        db, FirstPreLabel, count, port, [&](int box, bool starting) {
            if (starting) {
                if (beforeBox)
                    beforeBox(box);
                g_nanoseconds = 0;
                g_statements = 0;
                g_inBox = true;
                return;
            }
            g_inBox = false;
            statementMs[size_t(box)] = double(g_nanoseconds.load()) / 1e6;
            statements += g_statements.load();
        });
    statementMs.resize(r.cycleMs.size());
    statementsPerBox = count > 0 ? double(statements) / count : 0;
    return r;
}

// Takes the boxes of a run off the day again; their pre-labels are free once more.
void clearRun(Database &db, int count)
{
    const QString range = QStringLiteral("BETWEEN %1 AND %2")
                              .arg(FirstPreLabel)
                              .arg(FirstPreLabel + count - 1);
    db.startTransaction();
    exec(db, QStringLiteral("DELETE FROM torva_pcp.lote_entrada WHERE id_lote_entrada IN"
                            " (SELECT id_lote_entrada FROM torva_pcp.producao_automatica"
                            "   WHERE id_pre_etiqueta %1)")
                 .arg(range));
    exec(db, QStringLiteral("DELETE FROM torva_pcp.producao_automatica"
                            " WHERE id_pre_etiqueta %1")
                 .arg(range));
    db.commit();
}

// One refresh of the day grid, as the window's refresh makes it.
double gridRefreshMs(Database &db)
{
    QElapsedTimer t;
    t.start();
    Query q(&db);
    ConsultasEstacao::prepararGradeDoDia(q, QDate::currentDate(), StationCycle::Line);
    q.open();
    return double(t.nsecsElapsed()) / 1e6;
}

QHash<QString, qint64> statementTimes()
{
    QMutexLocker lock(&g_byTextMutex);
    return g_byText;
}

// The statements whose time a box grew most from the shift's first window to its last: the
// ones that read more as the day's rows pile up.
QVector<QPair<double, QString>> grownStatements(const QHash<QString, qint64> &first,
                                                const QHash<QString, qint64> &beforeLast,
                                                const QHash<QString, qint64> &end, int window)
{
    QVector<QPair<double, QString>> all;
    for (auto it = end.begin(); it != end.end(); ++it) {
        const qint64 last = it.value() - beforeLast.value(it.key());
        const double grown = double(last - first.value(it.key())) / 1e6 / std::max(1, window);
        all.append({grown, it.key()});
    }
    std::sort(all.begin(), all.end(),
              [](const auto &a, const auto &b) { return a.first > b.first; });
    return all.mid(0, 3);
}

Shift paceOverShift(const QString &backend, Database &db, int boxes, const QString &port)
{
    Shift s;
    s.backend = backend;
    s.boxes = boxes;
    s.window = std::min(1000, boxes / 2);
    std::vector<double> statementMs;
    double perBox = 0;
    QHash<QString, qint64> first, beforeLast;
    const StationCycle::Result r =
        runBoxes(db, boxes, port, statementMs, perBox, [&](int box) {
            if (box == s.window)
                first = statementTimes();
            if (box == boxes - s.window)
                beforeLast = statementTimes();
        });
    if (!r.failure.isEmpty())
        throw DbError(QStringLiteral("shift: ") + r.failure);
    const auto average = [&](const std::vector<double> &ms, size_t from) {
        return std::accumulate(ms.begin() + long(from), ms.begin() + long(from) + s.window, 0.0)
               / s.window;
    };
    const size_t lastWindow = r.cycleMs.size() - size_t(s.window);
    s.first = 1000.0 / average(r.cycleMs, 0);
    s.last = 1000.0 / average(r.cycleMs, lastWindow);
    s.statementsFirst = average(statementMs, 0);
    s.statementsLast = average(statementMs, lastWindow);
    s.labelFirst = average(r.labelMs, 0);
    s.labelLast = average(r.labelMs, lastWindow);
    s.grown = grownStatements(first, beforeLast, statementTimes(), s.window);
    clearRun(db, boxes);
    return s;
}

void printHeader(const HistoryBenchOptions &o)
{
    std::printf("The station on history: %d boxes a level through the real cycle (line %d),"
                " grid p50 of %d refreshes; x = ratio to the first level of the same backend\n",
                o.boxes, StationCycle::Line, o.gridRuns);
    std::printf("%-9s %10s %10s | %9s %9s %6s | %9s %6s %9s %6s | %8s %6s | %5s\n", "backend",
                "history", "fill box/s", "stmt p50", "stmt mean", "x", "cycle p50", "x",
                "cycle p99", "x", "grid p50", "x", "stm/b");
    std::fflush(stdout);
}

// A level's row as soon as it is measured, so a run cut short still says what it found.
void printLevel(const Level &l, const Level &base)
{
    const double stmt = mean(l.statementMs), stmt0 = mean(base.statementMs);
    const double p50 = percentile(l.cycleMs, 0.5), p500 = percentile(base.cycleMs, 0.5);
    const double p99 = percentile(l.cycleMs, 0.99), p990 = percentile(base.cycleMs, 0.99);
    const double grid = percentile(l.gridMs, 0.5), grid0 = percentile(base.gridMs, 0.5);
    const QString fill = l.fillRate > 0 ? QString::number(qRound64(l.fillRate)) : "-";
    std::printf("%-9s %10lld %10s | %9.3f %9.3f %6.2f | %9.3f %6.2f %9.3f %6.2f |"
                " %8.3f %6.2f | %5.1f\n",
                qPrintable(l.backend), l.history, qPrintable(fill),
                percentile(l.statementMs, 0.5), stmt, stmt / stmt0, p50, p50 / p500, p99,
                p99 / p990, grid, grid / grid0, l.statementsPerBox);
    for (const auto &[ms, text] : l.slowest)
        std::printf("    %8.3f ms a box  %s\n", ms, qPrintable(text.left(150)));
    std::fflush(stdout);
}

// The statements that took most of a box's time at this level.
QVector<QPair<double, QString>> slowestStatements(int boxes)
{
    QMutexLocker lock(&g_byTextMutex);
    QVector<QPair<double, QString>> all;
    for (auto it = g_byText.begin(); it != g_byText.end(); ++it)
        all.append({double(it.value()) / 1e6 / std::max(1, boxes), it.key()});
    std::sort(all.begin(), all.end(),
              [](const auto &a, const auto &b) { return a.first > b.first; });
    return all.mid(0, 3);
}

void runBackend(const QString &backend, const HistoryBenchOptions &o, const QString &port,
                QVector<Shift> &shifts)
{
    BenchDatabase bench(QStringLiteral("bench_history"), BenchDatabase::installDemoPlant);
    if (!bench.useBackend(backend))
        return;
    Database &db = *bench;
    QVector<Level> levels;
    StationCycle::addPreLabels(db, FirstPreLabel, std::max(o.boxes, o.shift));
    qint64 filled = 0;
    for (int i = 0; i < o.levels.size(); ++i) {
        Level level;
        level.backend = backend;
        level.history = o.levels[i];
        if (level.history > filled) {
            std::fprintf(stderr, "%s: filling %lld boxes of history...\n", qPrintable(backend),
                         level.history - filled);
            HistoryOptions fill;
            fill.boxes = level.history - filled;
            fill.days = o.days;
            const HistoryCounts c = HistoryFill::fill(db, fill);
            level.fillRate = c.seconds > 0 ? double(c.boxes) / c.seconds : 0;
            filled = level.history;
        }
        std::fprintf(stderr, "%s, %lld boxes of history: %d boxes through the cycle\n",
                     qPrintable(backend), level.history, o.boxes);
        const StationCycle::Result r =
            runBoxes(db, o.boxes, port, level.statementMs, level.statementsPerBox);
        if (!r.failure.isEmpty())
            throw DbError(r.failure);
        level.cycleMs = r.cycleMs;
        level.slowest = slowestStatements(o.boxes);
        for (int g = 0; g < o.gridRuns; ++g)
            level.gridMs.push_back(gridRefreshMs(db));
        clearRun(db, o.boxes);
        levels.append(level);
        printLevel(levels.last(), levels.first());
        if (i == 0 && o.shift > 0) {
            std::fprintf(stderr, "%s: a shift of %d boxes\n", qPrintable(backend), o.shift);
            shifts.append(paceOverShift(backend, db, o.shift, port));
        }
    }
    bench.close();
}

void printShifts(const QVector<Shift> &shifts)
{
    for (const Shift &s : shifts) {
        std::printf("\nShift of %d boxes on one day (%s, empty plant): first %d boxes %.0f"
                    " boxes/s, last %d %.0f boxes/s (last/first %.2f)\n",
                    s.boxes, qPrintable(s.backend), s.window, s.first, s.window, s.last,
                    s.first > 0 ? s.last / s.first : 0);
        std::printf("  a box: cycle %.3f -> %.3f ms, statements %.3f -> %.3f ms, label %.3f ->"
                    " %.3f ms; statements grown most:\n",
                    1000.0 / s.first, 1000.0 / s.last, s.statementsFirst, s.statementsLast,
                    s.labelFirst, s.labelLast);
        for (const auto &[ms, text] : s.grown)
            std::printf("    %+8.3f ms a box  %s\n", ms, qPrintable(text.left(150)));
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const HistoryBenchOptions o = HistoryBenchOptions::parse(app.arguments());
    if (!o.error.isEmpty()) {
        std::fprintf(stderr, "bench_history: %s\n", qPrintable(o.error));
        return 2;
    }
    QString folder = qEnvironmentVariable("TORVA_BENCH_DIR");
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QTemporaryDir dir(folder + QStringLiteral("/bench_history-XXXXXX"));
    const QString port = dir.filePath(QStringLiteral("LPT1.prn"));
    StationCycle::prepareProcess(dir.path(), port);
    StatementTrace::install(noteStatement);

    QVector<Shift> shifts;
    printHeader(o);
    try {
        for (const QString &backend : o.backends)
            runBackend(backend, o, port, shifts);
    } catch (const DbError &e) {
        std::fprintf(stderr, "bench_history: %s\n  %s\n", qPrintable(e.message()),
                     qPrintable(e.statement().left(2000)));
        return 1;
    }
    printShifts(shifts);
    return 0;
}
