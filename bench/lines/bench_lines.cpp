// The line windows against their bare statements, in the same run:
//   ListFirstScreen    the line list over 10 000 lines: created, permissions read, query with
//                      its references opened, model filled, first paint offscreen;
//   ListDataset        the list's statement read into the dataset alone (no window), which
//                      tells the data-access layer's share from the window's;
//   EditorFirstScreen  the editor opened on a line with 200 processes (and a station each)
//                      up to its first paint: users, processes, suppliers and rules;
//   *Bare              the same statements through QSqlQuery, every row fetched.
// SQLite always; PostgreSQL too when TORVA_TEST_PG names a server.
#include "BenchDatabase.h"

#include "db/Database.h"
#include "db/Query.h"
#include "host/serverobjects/SchemaInstaller.h"
#include "lines/SqlLinhaProducao.h"
#include "lines/TF_LinhaProducao.h"
#include "lines/TF_LinhaProducaoDetalhe.h"
#include "lines/UsuariosLinhaProducao.h"

#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

// Serves twice: the number of rows fill() writes, and the count ListFirstScreen and ListDataset
// check after loading. Both lists filter on ativa = 1 and fill() writes that value on every line,
// so the two stay equal.
constexpr int Lines = 10000;
constexpr int Processes = 200;
// Must lie between 1 and Lines, because fill() numbers the lines from 1. All the processes and
// users are attached to this one line, so the editor benchmarks have data only here.
constexpr int EditedLine = 5000;


// Prepares the statement once and executes it count times, with values(r) supplying the row for r
// = 1 to count. The list is bound by position, so its order must match the question marks in sql.
// It opens no transaction of its own; fill() wraps the calls in one.
void insertRows(Database &d, const QString &sql, int count,
                const std::function<QVariantList(int)> &values)
{
    QSqlQuery q(d.connection());
    q.prepare(sql);
    for (int r = 1; r <= count; ++r) {
        const QVariantList v = values(r);
        for (int i = 0; i < v.size(); ++i)
            q.bindValue(i, v.at(i));
        if (!q.exec())
            qFatal("fill: %s", qPrintable(q.lastError().text()));
    }
}

// Builds the same data on either backend, parents before the rows that name them: company,
// warehouse, account and history first, then lines, processes, their links, stations and users.
// The fixed ids (1, 10) in the later statements refer to those first rows.
void fill(Database &d)
{
    SchemaInstaller::install(d);
    // One transaction covers the 10 620 rows that go through insertRows; without it each insert
    // would be a commit of its own.
    d.startTransaction();
    BenchDatabase::run(d, "INSERT INTO torva_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Matriz')");
    BenchDatabase::run(d, "INSERT INTO torva_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa, ativo)"
           " VALUES (10, 'Central', 1, 1)");
    BenchDatabase::run(d, "INSERT INTO torva_fis.conta_contabil (codigo_conta_contabil, conta, descricao,"
           " codigo_empresa, ativa) VALUES (1, 31, 'Mão de Obra', 1, 1)");
    BenchDatabase::run(d, "INSERT INTO torva_fis.historico (id_historico, codigo_historico, descricao)"
           " VALUES (1, 101, 'Apropriação')");
    insertRows(d,
               "INSERT INTO torva_pcp.linha_producao (id_linha_producao, descricao, codigo_empresa,"
               " codigo_fabrica, codigo_almoxarifado_producao, conta_debito_mao_obra,"
               " id_historico_mao_obra, ativa, possui_etapas_producao, fornecedor_esteira_automat)"
               " VALUES (?, ?, 1, ?, 10, 1, 1, 1, 1, 'Serial')",
               Lines, [](int r) {
                   return QVariantList{r, QStringLiteral("Linha %1").arg(r), QString::number(r % 10)};
               });
    insertRows(d, "INSERT INTO torva_pcp.processo (id_processo, descricao, ativo) VALUES (?, ?, 1)",
               Processes, [](int r) { return QVariantList{r, QStringLiteral("Processo %1").arg(r)}; });
    // Link r joins process r to the edited line at sequence r, so link ids, process ids and
    // sequences all run from 1 to 200. The station rows below rely on that numbering.
    insertRows(d,
               "INSERT INTO torva_pcp.linha_producao_processo (id_linha_producao_processo,"
               " id_linha_producao, id_processo, sequencia, codigo_almoxarifado)"
               " VALUES (?, ?, ?, ?, 10)",
               Processes, [](int r) { return QVariantList{r, EditedLine, r, r}; });
    // Station r belongs to link r, which gives each process exactly one station.
    insertRows(d,
               "INSERT INTO torva_pcp.linha_producao_proc_terminal (id_linha_producao_proc_term,"
               " id_linha_producao_processo, tipo) VALUES (?, ?, 'E')",
               Processes, [](int r) { return QVariantList{r, r}; });
    insertRows(d,
               "INSERT INTO torva_pcp.usuario_linha_producao (id_usuario_linha_producao,"
               " id_linha_producao, usuario) VALUES (?, ?, ?)",
               20, [](int r) { return QVariantList{r, EditedLine, QStringLiteral("USUARIO%1").arg(r)}; });
    d.commit();
    // A plant with this many lines has statistics on them, as autovacuum would gather.
    if (d.backend() == Dialect::Kind::PostgreSQL)
        BenchDatabase::run(d, "ANALYZE");
}

// "Data_Base": the windows' database, on the backend a benchmark asks for.
BenchDatabase db(QStringLiteral("torva_bench_lines"), fill);

// Writes the value 1 in place of :ativa because bareFetch() binds no parameters; ListDataset binds
// the same 1, so both read the same rows. It dereferences db, so useFor() must have succeeded
// first.
QString listSql()
{
    return SqlLinhaProducao::selecao(*db).join('\n').replace(":ativa", "1");
}

// The window is built and destroyed inside the loop, so each iteration pays for creation, query,
// model and paint again.
void ListFirstScreen(benchmark::State &state)
{
    // Any creating and filling of the database happens in this call, ahead of the loop where
    // timing starts, so it stays out of the figure. On false the benchmark is already marked as
    // skipped and db must not be dereferenced.
    if (!db.useFor(state))
        return;
    for (auto _ : state) {
        TF_LinhaProducao window;
        window.show();
        // grab() renders the widget into a pixmap at once, so the paint is part of the measured
        // time without an event loop having to run.
        benchmark::DoNotOptimize(window.grab());
        // Keeps a short or empty list from being reported as a fast one.
        if (window.MainTable->recordCount() != Lines)
            state.SkipWithError("wrong row count");
    }
}

void ListBare(benchmark::State &state)
{
    if (!db.useFor(state))
        return;
    // The statement text is rebuilt in each iteration, as ListDataset also does with selecao(), so
    // that cost is in both figures.
    for (auto _ : state)
        db.bareFetch(listSql());
}

void ListDataset(benchmark::State &state)
{
    if (!db.useFor(state))
        return;
    // The Query lives for one iteration, so its construction and the release of its 10 000 rows
    // are timed along with open().
    for (auto _ : state) {
        Query q;
        q.setSql(SqlLinhaProducao::selecao(*db));
        q.setParam(QStringLiteral("ativa"), 1);
        q.open();
        if (q.recordCount() != Lines)
            state.SkipWithError("wrong row count");
    }
}

void EditorFirstScreen(benchmark::State &state)
{
    if (!db.useFor(state))
        return;
    // The list window stays outside the loop: its 10 000 rows are loaded once, untimed, and only
    // the editor's work is measured.
    TF_LinhaProducao list;
    list.show();
    list.MainTable->locate({QStringLiteral("ID_LINHA_PRODUCAO")}, {EditedLine});
    // Each pass must leave things as it found them: hide() lets the next show() be a real one, and
    // cancel() ends the edit so that the next edit() starts afresh without changing the row.
    for (auto _ : state) {
        list.MainTable->edit();
        list.F_Detalhe->show();
        benchmark::DoNotOptimize(list.F_Detalhe->grab());
        list.F_Detalhe->hide();
        list.MainTable->cancel();
    }
}

// Runs its statements with the id written into the text, since bareFetch() binds nothing. The
// figure is the sum of all five, each fetched to the last row.
void EditorBare(benchmark::State &state)
{
    if (!db.useFor(state))
        return;
    const QString id = QString::number(EditedLine);
    for (auto _ : state) {
        db.bareFetch(UsuariosLinhaProducao::selecao().replace(":ID_LINHA_PRODUCAO", id));
        db.bareFetch("SELECT p.*, pr.descricao FROM torva_pcp.linha_producao_processo p"
                  " LEFT JOIN torva_pcp.processo pr ON pr.id_processo = p.id_processo"
                  " WHERE p.id_linha_producao = " + id + " ORDER BY p.sequencia");
        // Asks for the stations of link 1 alone, so it returns one row, not 200.
        db.bareFetch("SELECT * FROM torva_pcp.linha_producao_proc_terminal"
                  " WHERE id_linha_producao_processo = 1");
        db.bareFetch("SELECT * FROM torva_pcp.linha_producao_indicador WHERE id_linha_producao = " + id);
        db.bareFetch("SELECT utiliza_ctb_custo FROM torva.config_torva");
    }
}

// Google Benchmark runs these in the order registered, and BenchDatabase holds one backend at a
// time. Keeping all the Arg(0) entries ahead of the Arg(1) ones means one fill per backend;
// alternating them would rebuild the database at every switch. Iterations(10) fixes the count
// instead of letting the library choose it.
BENCHMARK(ListBare)->ArgName("pg")->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ListDataset)->ArgName("pg")->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ListFirstScreen)->ArgName("pg")->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(EditorBare)->ArgName("pg")->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(EditorFirstScreen)->ArgName("pg")->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);
// The first of these closes the SQLite database and moves to PostgreSQL; with no server
// configured, each is reported as skipped.
BENCHMARK(ListBare)->ArgName("pg")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ListDataset)->ArgName("pg")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ListFirstScreen)->ArgName("pg")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(EditorBare)->ArgName("pg")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(EditorFirstScreen)->ArgName("pg")->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, db);
}
