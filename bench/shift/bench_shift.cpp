// The shift's figures on a plant with history. On SQLite and on PostgreSQL ($TORVA_TEST_PG),
// in one run, three levels: the demo plant empty (the baseline), then a busy day today (the
// history tool's fill on today only, every automated line as busy as the measured one), then
// the same day with boxes of history before it. At each level: one full refresh of the
// station's shift panel (every figure it reads: totals, boxes per 10 minutes, refusals by
// code, the current item's weights, giveaway, the current lot) and the end-of-shift report
// to PDF, p50 and p99 with their ratios to the empty plant, and each figure's own p50.
//
//   bench_shift [--boxes 2000000] [--days 365] [--day 5000] [--refreshes 50] [--reports 5]
//               [--backends sqlite,postgres]
//
// The SQLite files go to the temporary folder; two million boxes take about a GB.

#include "BenchDatabase.h"
#include "HistoryFill.h"
#include "HistoryPlant.h"
#include "ShiftBenchOptions.h"
#include "StationCycle.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "host/serverobjects/ServerObjects.h"
#include "shift/ConsultasTurno.h"
#include "shiftreport/RelatorioTurno.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

const qint64 PreferredLine = 905; // the demo plant's serial line

struct Level
{
    QString backend;
    QString name;
    qint64 history = 0;
    int dayBoxes = 0; // handled on the measured line today
    std::vector<double> refreshMs;
    std::vector<double> reportMs;
    std::map<QString, std::vector<double>> figureMs; // per call of the refresh
};

using StationCycle::percentile;

// One refresh of the shift panel: every statement it runs, in its order, each timed.
double panelRefresh(const ConsultasTurno &c, const Turno &turno,
                    std::map<QString, std::vector<double>> *figureMs = nullptr)
{
    const std::vector<std::pair<QString, std::function<void()>>> figures = {
        {QStringLiteral("totais"), [&] { c.totais(turno); }},
        {QStringLiteral("itemAtual+pesosDoItem"),
         [&] { ConsultasTurno::histograma(c.pesosDoItem(turno, c.itemAtual(turno))); }},
        {QStringLiteral("loteAtual"), [&] { c.loteAtual(turno); }},
    };
    double total = 0;
    for (const auto &[name, run] : figures) {
        QElapsedTimer t;
        t.start();
        run();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        total += ms;
        if (figureMs)
            (*figureMs)[name].push_back(ms);
    }
    return total;
}

Level measure(Database &db, const QString &backend, const QString &name, qint64 history,
              const Turno &turno, const ShiftBenchOptions &o, const QString &pdf)
{
    Level l;
    l.backend = backend;
    l.name = name;
    l.history = history;
    const ConsultasTurno consultas(db);
    const ResumoTurno resumo = consultas.resumo(turno);
    l.dayBoxes = resumo.gravadas + resumo.recusadas;
    panelRefresh(consultas, turno); // warm the caches as a running panel has them
    for (int i = 0; i < o.refreshes; ++i)
        l.refreshMs.push_back(panelRefresh(consultas, turno, &l.figureMs));
    for (int i = 0; i < o.reports; ++i) {
        QElapsedTimer t;
        t.start();
        RelatorioTurno::gravarPdf(db, turno, pdf);
        l.reportMs.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return l;
}

void printHeader(const ShiftBenchOptions &o)
{
    std::printf("The shift panel's refresh (%d runs) and the end-of-shift report to PDF (%d runs)"
                " per level; x = ratio to the empty plant of the same backend. Target: refresh"
                " p50 under 50 ms with 2 M boxes of history.\n",
                o.refreshes, o.reports);
    std::printf("%-9s %-12s %10s %8s | %10s %10s %7s | %10s %10s %7s\n", "backend", "level",
                "history", "day", "refresh p50", "p99", "x", "report p50", "p99", "x");
    std::fflush(stdout);
}

void printLevel(const Level &l, const Level &base)
{
    const double r50 = percentile(l.refreshMs, 0.5), r99 = percentile(l.refreshMs, 0.99);
    const double p50 = percentile(l.reportMs, 0.5), p99 = percentile(l.reportMs, 0.99);
    const double b50 = percentile(base.refreshMs, 0.5), c50 = percentile(base.reportMs, 0.5);
    std::printf("%-9s %-12s %10lld %8d | %8.3f ms %7.3f ms %7.2f | %7.1f ms %7.1f ms %7.2f\n",
                qPrintable(l.backend), qPrintable(l.name), l.history, l.dayBoxes, r50, r99,
                b50 > 0 ? r50 / b50 : 0, p50, p99, c50 > 0 ? p50 / c50 : 0);
    std::vector<std::pair<double, QString>> figures;
    for (const auto &[name, ms] : l.figureMs)
        figures.emplace_back(percentile(ms, 0.5), name);
    std::sort(figures.rbegin(), figures.rend());
    for (const auto &[ms, name] : figures)
        std::printf("    %9.3f ms  %s\n", ms, qPrintable(name));
    std::fflush(stdout);
}

void runBackend(const QString &backend, const ShiftBenchOptions &o, const QString &pdf)
{
    BenchDatabase bench(QStringLiteral("bench_shift"), BenchDatabase::installDemoPlant);
    if (!bench.useBackend(backend))
        return;
    Database &db = *bench;
    const HistoryPlant plant = HistoryPlant::read(db);
    if (plant.lines.isEmpty())
        throw DbError(QStringLiteral("the demo plant has no automated line"));
    qint64 line = plant.lines.first().id;
    for (const HistoryPlant::Line &l : plant.lines)
        if (l.id == PreferredLine)
            line = l.id;
    const QDate today = QDate::currentDate();
    const Turno turno{line, today};

    const Level empty = measure(db, backend, QStringLiteral("empty plant"), 0, turno, o, pdf);
    printLevel(empty, empty);

    std::fprintf(stderr, "%s: a day of %d boxes on each of %lld lines...\n",
                 qPrintable(backend), o.day, qlonglong(plant.lines.size()));
    HistoryOptions day;
    day.boxes = qint64(o.day) * plant.lines.size();
    day.days = 1;
    day.lastDay = today;
    HistoryFill::fill(db, day);
    printLevel(measure(db, backend, QStringLiteral("busy day"), 0, turno, o, pdf), empty);

    if (o.history > 0) {
        std::fprintf(stderr, "%s: filling %lld boxes of history...\n", qPrintable(backend),
                     o.history);
        HistoryOptions history;
        history.boxes = o.history;
        history.days = o.days;
        history.lastDay = today.addDays(-1);
        const HistoryCounts c = HistoryFill::fill(db, history, [](qint64 done, qint64 total) {
            std::fprintf(stderr, "\r%lld of %lld boxes", done, total);
        });
        std::fprintf(stderr, "\n%s: %lld boxes in %.0f s\n", qPrintable(backend), c.boxes,
                     c.seconds);
        printLevel(measure(db, backend, QStringLiteral("day+history"), o.history, turno, o, pdf),
                   empty);
    }
    bench.close();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const ShiftBenchOptions o = ShiftBenchOptions::parse(app.arguments());
    if (!o.error.isEmpty()) {
        std::fprintf(stderr, "bench_shift: %s\n", qPrintable(o.error));
        return 2;
    }
    ServerObjects::registerSqliteFunctions();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("turno.pdf"));
    printHeader(o);
    try {
        for (const QString &backend : o.backends)
            runBackend(backend, o, pdf);
    } catch (const DbError &e) {
        std::fprintf(stderr, "bench_shift: %s\n  %s\n", qPrintable(e.message()),
                     qPrintable(e.statement().left(2000)));
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_shift: %s\n", e.what());
        return 1;
    }
    return 0;
}
