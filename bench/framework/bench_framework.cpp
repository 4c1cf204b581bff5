// The framework's windows against the bare statement, in the same run:
//   ListFirstScreen   a list window over 10 000 warehouses: created, permissions read, query
//                     opened, model filled, first paint offscreen;
//   SearchFirstScreen the search dialog over 100 000 materials up to its first paint;
//   SearchWord        a word search narrowing those 100 000 rows to about a thousand;
//   *Bare             the same statement through QSqlQuery, every row fetched.
// SQLite always; PostgreSQL too when TORVA_TEST_PG names a server.
#include "BenchDatabase.h"

#include "db/Database.h"
#include "db/Query.h"
#include "framework/Permissions.h"
#include "framework/forms/TF_EntryGrid5.h"
#include "framework/search/TF_PesquisaGlobal5.h"
#include "host/serverobjects/SchemaInstaller.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

// Times the list window and the search dialog against the same data read without them. fill is
// handed to the global db and writes the warehouses and materials that all benchmarks share. Each
// benchmark first calls db.useFor(state) and returns at once if that fails. BenchList and
// BenchSearch stand in for real windows: the first is built anew for every iteration, while the
// second replaces the modal wait with a callback in which the benchmark paints or searches.
constexpr int ListRows = 10000;
constexpr int SearchRows = 100000;

// Has no ORDER BY of its own; each user adds the same one, so the database sorts alike in all the
// list benchmarks.
const QString listSql = QStringLiteral(
    "SELECT a.codigo_almoxarifado, a.nome, a.codigo_empresa, a.ativo"
    " FROM torva_mat.almoxarifado a");
const QString searchSql = QStringLiteral(
    "SELECT codigo_material AS \"Código\", descricao AS \"Descrição\","
    " codigo_unidade_medida AS \"Unidade\" FROM torva_mat.material");
const QString searchWord = QStringLiteral("caixa 12"); // "CAIXA 12", "CAIXA 120".."CAIXA 129"


// Installs the schema before anything is inserted, then writes both tables in one transaction,
// preparing the same query object twice.
void fill(Database &d)
{
    SchemaInstaller::install(d);
    d.startTransaction();
    QSqlQuery q(d.connection());
    q.prepare("INSERT INTO torva_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa,"
              " ativo) VALUES (?, ?, ?, ?)");
    for (int r = 1; r <= ListRows; ++r) {
        // Warehouse 7 becomes "Depósito 7" of company 2 and inactive: companies run from 1 to 3,
        // and every seventh warehouse has ativo 0.
        q.bindValue(0, r);
        q.bindValue(1, QStringLiteral("Depósito %1").arg(r));
        q.bindValue(2, 1 + r % 3);
        q.bindValue(3, r % 7 ? 1 : 0);
        if (!q.exec())
            qFatal("fill: %s", qPrintable(q.lastError().text()));
    }
    q.prepare("INSERT INTO torva_mat.material (codigo_material, descricao, codigo_familia,"
              " codigo_unidade_medida, ativo) VALUES (?, ?, ?, ?, 1)");
    for (int r = 1; r <= SearchRows; ++r) {
        // Material 12 becomes "Caixa 12 corte bovino", family 12, unit CX. The running number in
        // the text is what the word search selects on.
        q.bindValue(0, r);
        q.bindValue(1, QStringLiteral("Caixa %1 corte bovino").arg(r));
        q.bindValue(2, r % 20);
        q.bindValue(3, r % 2 ? QStringLiteral("KG") : QStringLiteral("CX"));
        if (!q.exec())
            qFatal("fill: %s", qPrintable(q.lastError().text()));
    }
    d.commit();
}

// "Data_Base": the windows' database, on the backend a benchmark asks for.
BenchDatabase db(QStringLiteral("torva_bench_fw"), fill);

class BenchList : public TF_EntryGrid5
{
public:
    BenchList()
    {
        // The two markers are plain SQL comments, so the statement as given returns the same rows
        // in the same order as ListBare.
        MainTable->setSql(QStringList{listSql, "/* Clausula WHERE */",
                                      "/* Clausula ORDER BY */",
                                      "ORDER BY a.codigo_almoxarifado"});
        // Created as a child of the window, which therefore deletes it at the end of each
        // iteration.
        auto *grid = new QTableView(this);
        clientLayout()->addWidget(grid);
        setGrid(grid);
        // A fixed size keeps the painted area the same in every run.
        resize(800, 600);
    }
};

// Runs the dialog's modal part as a plain show, so the benchmark drives it.
class BenchSearch : public TF_PesquisaGlobal5
{
public:
    // Called while the dialog is visible; left unset, the dialog just shows and hides.
    std::function<void()> whileShown;

protected:
    // Returns as soon as the callback is done, so no user has to close the dialog and Open() can
    // be called in a loop.
    void showModal() override
    {
        show();
        if (whileShown)
            whileShown();
        hide();
    }
};

void ListFirstScreen(benchmark::State &state)
{
    if (!db.useFor(state))
        return;
    for (auto _ : state) {
        BenchList window;
        window.show();
        // grab() renders the window into a pixmap at once, so the paint falls inside the iteration
        // without an event loop.
        benchmark::DoNotOptimize(window.grab());
        // Keeps a list that came up empty or cut short from passing as a fast one.
        if (window.MainTable->recordCount() != ListRows)
            state.SkipWithError("wrong row count");
    }
}

void ListBare(benchmark::State &state)
{
    if (!db.useFor(state))
        return;
    for (auto _ : state)
        db.bareFetch(listSql + " ORDER BY a.codigo_almoxarifado");
}

// Parts of the first screen, to see where its time goes.
void ListQueryOpen(benchmark::State &state)
{
    // Same statement as ListBare, but through Query: the gap between those two is the cost of
    // Query, and what ListFirstScreen takes beyond this belongs to the window, its permissions and
    // the paint.
    if (!db.useFor(state))
        return;
    for (auto _ : state) {
        Query q;
        q.setSql(listSql + " ORDER BY a.codigo_almoxarifado");
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
}

void ListPermissions(benchmark::State &state)
{
    if (!db.useFor(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(LePermissoes());
}

void SearchFirstScreen(benchmark::State &state)
{
    if (!db.useFor(state))
        return;
    // Built once, outside the loop, so the time covers Open() with its show, paint and hide but
    // not the dialog's construction.
    BenchSearch dialog;
    dialog.whileShown = [&] { benchmark::DoNotOptimize(dialog.grab()); };
    for (auto _ : state)
        dialog.Open(searchSql, 1, 2, 3, pgStyle::pgWordSearch);
}

void SearchFirstScreenBare(benchmark::State &state)
{
    if (!db.useFor(state))
        return;
    for (auto _ : state)
        db.bareFetch("SELECT * FROM (" + searchSql + ") T");
}

void SearchWord(benchmark::State &state)
{
    if (!db.useFor(state))
        return;
    BenchSearch dialog;
    int rows = 0;
    // The measuring loop runs inside the callback, while the dialog is shown. Opening it and its
    // first load thus stay outside the timing, and each iteration searches in the same open
    // dialog.
    dialog.whileShown = [&] {
        for (auto _ : state) {
            // Entering the word is not timed; only the click that runs the search and the reading
            // of its row count are.
            state.PauseTiming();
            dialog.Word_Search->setText(searchWord);
            state.ResumeTiming();
            dialog.B_LocalizaClick();
            rows = dialog.query()->recordCount();
        }
    };
    dialog.Open(searchSql, 1, 2, 3, pgStyle::pgWordSearch);
    // Row count of the last search, reported so that a search that narrowed nothing shows up in
    // the results.
    state.counters["rows"] = rows;
}

void SearchWordBare(benchmark::State &state)
{
    if (!db.useFor(state))
        return;
    // Matches numbers that begin with 12: 1 + 10 + 100 + 1000 = 1111 rows, namely 12, 120 to 129,
    // 1200 to 1299 and 12000 to 12999. The pattern is in capitals because the column is compared
    // through UPPER.
    const QString sql = "SELECT * FROM (" + searchSql + ") T WHERE UPPER(CAST(\"Descrição\" AS"
                        " VARCHAR(4000))) LIKE '%CAIXA 12%'";
    for (auto _ : state)
        db.bareFetch(sql);
}


// Grouped by backend, so each database is filled once.
BENCHMARK(ListBare)->ArgName("pg")->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(ListFirstScreen)->ArgName("pg")->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(ListQueryOpen)->ArgName("pg")->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(ListPermissions)->ArgName("pg")->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(SearchFirstScreenBare)->ArgName("pg")->Arg(0)->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK(SearchFirstScreen)->ArgName("pg")->Arg(0)->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK(SearchWordBare)->ArgName("pg")->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(SearchWord)->ArgName("pg")->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(15);
// The same eight benchmarks in the same order with pg = 1, so each result has its SQLite
// counterpart.
BENCHMARK(ListBare)->ArgName("pg")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(ListFirstScreen)->ArgName("pg")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(ListQueryOpen)->ArgName("pg")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(ListPermissions)->ArgName("pg")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(SearchFirstScreenBare)->ArgName("pg")->Arg(1)->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK(SearchFirstScreen)->ArgName("pg")->Arg(1)->Unit(benchmark::kMillisecond)
    ->Iterations(15);
BENCHMARK(SearchWordBare)->ArgName("pg")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(SearchWord)->ArgName("pg")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace

int main(int argc, char **argv)
{
    // db is global because the benchmark functions receive nothing but their state; the runner is
    // given the same object.
    return runBenchmarks(argc, argv, db);
}
