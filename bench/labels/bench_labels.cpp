// A typical new-style label (about 20 placeholders, one row) rendered and sent to a port file,
// beside running only its data statement, in the same run and on the same database.
#include "labels/ParametrosEtiqueta.h"

#include "framework/LayoutUsage.h"

#include "db/Database.h"
#include "db/Query.h"
#include "devices/PortNameMap.h"
#include "host/serverobjects/SchemaInstaller.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const int kColunas = 20;
const double kLayout = 7001;

QString SqlDados()
{
    QStringList colunas;
    for (int i = 0; i < kColunas; ++i)
        colunas << QStringLiteral("CAST(:P%1 AS VARCHAR(40)) AS C%1").arg(i);
    return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", "));
}

QString Modelo()
{
    QString t = QStringLiteral("^XA^CI28\n");
    for (int i = 0; i < kColunas; ++i)
        t += QStringLiteral("^FO20,%1^A0N,30,30^FD<<C%2>>^FS\n").arg(20 + i * 35).arg(i);
    return t + QStringLiteral("^XZ");
}

void Preencher(TParametrosEtiquetaList &lista)
{
    for (int i = 0; i < kColunas; ++i)
        lista.Add(QStringLiteral("P%1").arg(i), QStringLiteral("VALOR %1 DA ETIQUETA").arg(i),
                  TipoDado::String);
}

struct Ambiente
{
    QTemporaryDir dir;
    std::unique_ptr<Database> db;

    Ambiente()
    {
        db = std::make_unique<Database>(QStringLiteral("Data_Base"));
        const QString pg = qEnvironmentVariable("TORVA_BENCH_PG");
        if (pg.isEmpty())
            db->setParams({QStringLiteral("BACKEND=sqlite"),
                           QStringLiteral("DATABASE=") + dir.filePath(QStringLiteral("b.db"))});
        else
            db->setParams(pg.split(QLatin1Char(';')));
        db->open();
        SchemaInstaller::install(*db);
        Query q;
        q.setSql(QStringLiteral("DELETE FROM torva_ven.layout_exp WHERE id_layout_exp = :id"));
        q.setParam(QStringLiteral("id"), kLayout);
        q.execSQL();
        Query ins;
        ins.setSql(QStringLiteral("INSERT INTO torva_ven.layout_exp (id_layout_exp, sql, ativo,"
                                  " novo_layout, layout_etiqueta) VALUES (:id, :sql, 1, 1, :t)"));
        ins.setParam(QStringLiteral("id"), kLayout);
        ins.setParam(QStringLiteral("sql"), SqlDados());
        ins.setParam(QStringLiteral("t"), Modelo());
        ins.execSQL();
        // The port is a file in memory when the system has such a folder: a disk file that is
        // truncated and rewritten per label gets flushed on close by some file systems, which
        // measures the disk rather than the label.
        const QString memoria = QStringLiteral("/dev/shm");
        porta = QFileInfo(memoria).isWritable()
                    ? memoria + QStringLiteral("/torva-bench-com5-%1.prn")
                                    .arg(QCoreApplication::applicationPid())
                    : dir.filePath(QStringLiteral("com5.prn"));
        PortNameMap::setOverride(QStringLiteral("COM5"), porta);
    }

    ~Ambiente() { QFile::remove(porta); }

    QString porta;
};

Ambiente *g_ambiente = nullptr;

// Baseline: the label's data statement alone, prepared, bound, opened and read as text.
void BM_SomenteComandoDados(benchmark::State &state)
{
    const QString sql = SqlDados();
    for (auto _ : state) {
        Query dados;
        dados.setSql(sql);
        dados.prepare();
        for (int i = 0; i < kColunas; ++i)
            dados.setParam(QStringLiteral("P%1").arg(i),
                           QStringLiteral("VALOR %1 DA ETIQUETA").arg(i));
        dados.open();
        for (int i = 0; i < dados.fieldCount(); ++i)
            benchmark::DoNotOptimize(dados.field(i).asString());
    }
    state.SetItemsProcessed(state.iterations());
}

// The whole label: layout look-up, data statement, template filled, sent to the port file,
// layout use recorded.
void BM_RenderizarEnviarEtiqueta(benchmark::State &state)
{
    for (auto _ : state) {
        TParametrosEtiquetaList lista;
        Preencher(lista);
        benchmark::DoNotOptimize(lista.ImprimirLayoutEtiqueta(QStringLiteral("COM5"), {}, kLayout,
                                                              QStringLiteral("1")));
    }
    state.SetItemsProcessed(state.iterations());
}

// The one write of a label: stamping the layout's use (a committed UPDATE).
void BM_SomenteRegistroUso(benchmark::State &state)
{
    for (auto _ : state)
        SetarDataUtilizacaoLayout(QStringLiteral("Data_Base"), kLayout);
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_SomenteRegistroUso)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SomenteComandoDados)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderizarEnviarEtiqueta)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Ambiente ambiente;
    g_ambiente = &ambiente;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
