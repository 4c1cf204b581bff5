// The station's software cycle on SQLite: N boxes (default 1000) through the real cycle, the
// devices replaced by an in-memory box source and the label going to a port file. Per box:
// time from the reading handed to the cycle to the label bytes written. Beside it, in the
// same run, the very statements each box ran (captured from SQLite as they executed, on the
// cycle's and the label's connections) are replayed bare through QSqlQuery on a copy of the
// database taken before the run.
//
//   bench_station [boxes]
//
// The database goes to /dev/shm when there is one (the software's cost, without the disk's
// flushes); TORVA_BENCH_DIR names another folder (a disk, to see the commit's flushes).

#include "db/Database.h"
#include "db/Query.h"
#include "devices/PortNameMap.h"
#include "host/serverobjects/SchemaInstaller.h"
#include "host/serverobjects/ServerObjects.h"
#include "station/CicloProducao.h"
#include "station/EstacaoProducao.h"
#include "station/FonteCaixaMemoria.h"
#include "station/SaidaEstacao.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

const int Linha = 905;
const qint64 PrimeiraPre = 9100001;

// Statements of each box, as SQLite ran them (values in place).
QMutex g_trava;
std::atomic<int> g_caixa{-1};
std::vector<std::vector<QString>> g_comandos;

int rastrear(unsigned, void *, void *p, void *)
{
    const int caixa = g_caixa.load();
    if (caixa < 0)
        return 0;
    auto *stmt = static_cast<sqlite3_stmt *>(p);
    char *sql = sqlite3_expanded_sql(stmt);
    if (!sql)
        return 0;
    const QString texto = QString::fromUtf8(sql);
    sqlite3_free(sql);
    if (texto.startsWith(QLatin1String("--")))
        return 0;
    QMutexLocker t(&g_trava);
    if (int(g_comandos.size()) <= caixa)
        g_comandos.resize(caixa + 1);
    g_comandos[caixa].push_back(texto);
    return 0;
}

struct SemSaida : SaidaEstacao
{
    void status(const QString &) override {}
    void monitorar(const QString &) override {}
    void atualizarGrade() override {}
    void erro(const QString &) override {}
};

double percentil(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

void exec(Database &db, const QString &sql)
{
    Query q(&db);
    q.setSql(sql);
    q.execSQL();
}

class Corredor : public QThread
{
public:
    Corredor(ContextoEstacao ctx, int caixas, QString porta)
        : m_ctx(std::move(ctx)), m_caixas(caixas), m_porta(std::move(porta))
    {
    }
    std::vector<double> tempos;
    std::vector<double> etiquetas;
    int gravadas = 0;
    QString falha;

protected:
    void run() override
    {
        std::atomic<bool> parar{false};
        SemSaida saida;
        FonteCaixaMemoria fonte(parar);
        CicloProducao ciclo(m_ctx, fonte, saida, parar);
        for (int i = 0; i < m_caixas; ++i) {
            const QString leitura = QStringLiteral("000000012%1R1005%12345g")
                                        .arg(PrimeiraPre + i, 10, 10, QLatin1Char('0'));
            const qint64 antes = QFileInfo(m_porta).size();
            g_caixa = i;
            QElapsedTimer t;
            t.start();
            fonte.entregar(leitura);
            const auto desfecho = ciclo.ExecutarCiclo();
            const double ms = double(t.nsecsElapsed()) / 1e6;
            g_caixa = -1;
            if (desfecho != CicloProducao::Desfecho::Gravada || !ciclo.ultimaEtiquetaImpressa
                || QFileInfo(m_porta).size() <= antes) {
                falha = QStringLiteral("box %1 not recorded with its label: %2")
                            .arg(i)
                            .arg(ciclo.estado.vERRO);
                return;
            }
            ++gravadas;
            tempos.push_back(ms);
            etiquetas.push_back(ciclo.ultimaDuracaoEtiquetaMs);
        }
    }

private:
    ContextoEstacao m_ctx;
    int m_caixas;
    QString m_porta;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ClientName", "DEMO");
    QApplication app(argc, argv);
    const int caixas = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    QString pasta = qEnvironmentVariable("TORVA_BENCH_DIR");
    if (pasta.isEmpty() && QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        pasta = QStringLiteral("/dev/shm");
    if (pasta.isEmpty())
        pasta = QDir::tempPath();
    QTemporaryDir dir(pasta + QStringLiteral("/bench_station-XXXXXX"));
    qputenv("TMPDIR", dir.path().toLocal8Bit());
    qputenv("TORVA_ERROR_SOUND", QFile::encodeName(dir.filePath(QStringLiteral("sem-som.wav"))));
    ServerObjects::registerSqliteFunctions();
    Database::addConnectionSetup([](QSqlDatabase &c) {
        if (c.driverName() != QLatin1String("QSQLITE"))
            return;
        sqlite3 *h = *static_cast<sqlite3 *const *>(c.driver()->handle().data());
        sqlite3_trace_v2(h, SQLITE_TRACE_STMT, rastrear, nullptr);
    });

    const QString base = dir.filePath(QStringLiteral("ciclo.db"));
    const QString porta = dir.filePath(QStringLiteral("LPT1.prn"));
    PortNameMap::setOverride(QStringLiteral("LPT1"), porta);
    {
        Database db(QStringLiteral("Data_Base"));
        db.setParams({QStringLiteral("BACKEND=sqlite"), QStringLiteral("DATABASE=") + base});
        db.open();
        SchemaInstaller::install(db);
        SchemaInstaller::loadDemo(db);
        // Pre-labels for every box, like the demo's first one; orders that never fill up.
        exec(db, QStringLiteral("UPDATE torva_pcp.item_tabela_pcp SET quantidade = 1000000000"));
        db.startTransaction();
        for (int i = 0; i < caixas; ++i)
            exec(db, QStringLiteral(
                         "INSERT INTO torva_pcp.pre_etiqueta (id_pre_etiqueta, id_alfa,"
                         " sequencial_produto, id_tabela_pcp, id_item_tabela_pcp,"
                         " id_linha_producao, amostra, amostra_automatica, ultima_etiqueta_lote,"
                         " data_impressao, usuario_criacao)"
                         " SELECT %1, id_alfa, sequencial_produto, id_tabela_pcp,"
                         " id_item_tabela_pcp, id_linha_producao, amostra, amostra_automatica,"
                         " ultima_etiqueta_lote, data_impressao, usuario_criacao"
                         " FROM torva_pcp.pre_etiqueta WHERE id_pre_etiqueta = 9050001")
                         .arg(PrimeiraPre + i));
        db.commit();
        db.close();
    }
    // The bare replay's database: the same state, before any box.
    const QString copia = dir.filePath(QStringLiteral("bare.db"));
    for (const QString &f : QDir(dir.path()).entryList({QStringLiteral("ciclo*.db")}))
        QFile::copy(dir.filePath(f), dir.filePath(QString(f).replace(QLatin1String("ciclo"),
                                                                     QLatin1String("bare"))));

    std::vector<double> tempos, etiquetas;
    {
        Database db(QStringLiteral("Data_Base"));
        db.setParams({QStringLiteral("BACKEND=sqlite"), QStringLiteral("DATABASE=") + base});
        db.open();
        EstacaoProducao::Selecao s;
        s.idLinha = Linha;
        s.nomeEstacao = QStringLiteral("DEMO");
        s.data = QDate::currentDate();
        Corredor corredor(EstacaoProducao::MontarContexto(db, s), caixas, porta);
        QObject::connect(&corredor, &QThread::finished, &app, &QCoreApplication::quit);
        corredor.start();
        app.exec();
        corredor.wait();
        if (!corredor.falha.isEmpty()) {
            std::fprintf(stderr, "bench_station: %s\n", qPrintable(corredor.falha));
            return 1;
        }
        tempos = corredor.tempos;
        etiquetas = corredor.etiquetas;
    }

    std::vector<double> nus;
    {
        Database db(QStringLiteral("Bare"));
        db.setParams({QStringLiteral("BACKEND=sqlite"), QStringLiteral("DATABASE=") + copia});
        db.open();
        QSqlDatabase c = db.connection();
        QSqlQuery q(c);
        for (const std::vector<QString> &comandos : g_comandos) {
            QElapsedTimer t;
            t.start();
            for (const QString &sql : comandos) {
                if (!q.exec(sql)) {
                    std::fprintf(stderr, "bench_station: bare statement failed: %s\n  %s\n",
                                 qPrintable(q.lastError().text()), qPrintable(sql));
                    return 1;
                }
                while (q.next()) {
                }
            }
            nus.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }

    const double p50 = percentil(tempos, 0.50), p99 = percentil(tempos, 0.99);
    const double n50 = percentil(nus, 0.50), n99 = percentil(nus, 0.99);
    size_t comandos = 0;
    for (const auto &v : g_comandos)
        comandos += v.size();
    std::printf("station cycle, SQLite in %s, %d boxes (reading handed in -> label bytes at the"
                " port)\n",
                qPrintable(pasta), int(tempos.size()));
    std::printf("  cycle            p50 %7.3f ms   p99 %7.3f ms\n", p50, p99);
    std::printf("  bare statements  p50 %7.3f ms   p99 %7.3f ms   (%.1f statements a box)\n", n50,
                n99, double(comandos) / double(std::max<size_t>(1, g_comandos.size())));
    std::printf("  ratio            p50 %7.2f      p99 %7.2f\n", p50 / n50, p99 / n99);
    std::vector<double> semEtiqueta;
    for (size_t i = 0; i < tempos.size(); ++i)
        semEtiqueta.push_back(tempos[i] - etiquetas[i]);
    std::printf("  of the cycle: label job p50 %7.3f ms   p99 %7.3f ms;"
                " the rest p50 %7.3f ms   p99 %7.3f ms\n",
                percentil(etiquetas, 0.5), percentil(etiquetas, 0.99),
                percentil(semEtiqueta, 0.5), percentil(semEtiqueta, 0.99));
    std::printf("  targets: p99 <= 8 ms and <= 1.5 x bare: %s\n",
                p99 <= 8.0 && p99 <= 1.5 * n99 ? "met" : "NOT met");
    return 0;
}
