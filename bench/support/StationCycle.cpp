/*
 * Times boxes going through a CicloProducao cycle and prepares the process and data for it.
 * prepareProcess comes first, then addPreLabels stores the pre-labels whose numbers reading puts
 * in each box's code, so both need the same firstPreLabel. run starts a Runner thread that feeds
 * the readings one at a time, and keeps an event loop going on the calling thread until it ends;
 * percentile sums up the times.
 */
#include "StationCycle.h"

#include "db/Database.h"
#include "db/Query.h"
#include "devices/PortNameMap.h"
#include "host/serverobjects/ServerObjects.h"
#include "station/CicloProducao.h"
#include "station/EstacaoProducao.h"
#include "station/FonteCaixaMemoria.h"
#include "station/SaidaSilenciosa.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <atomic>

namespace StationCycle {

namespace {

void exec(Database &db, const QString &sql)
{
    Query q(&db);
    q.setSql(sql);
    q.execSQL();
}

// Feeds the boxes on its own thread and stops at the first that fails. onBox is called on this
// thread, not on the one that called run, and result may be read only after wait() has returned.
class Runner : public QThread
{
public:
    Runner(ContextoEstacao ctx, qint64 firstPreLabel, int count, QString port,
           const std::function<void(int, bool)> &onBox)
        : m_ctx(std::move(ctx)), m_first(firstPreLabel), m_count(count),
          m_port(std::move(port)), m_onBox(onBox)
    {
    }
    Result result;

protected:
    void run() override
    {
        std::atomic<bool> stop{false};
        SaidaSilenciosa output;
        FonteCaixaMemoria source(stop);
        CicloProducao cycle(m_ctx, source, output, stop);
        for (int i = 0; i < m_count; ++i) {
            // A label counts as printed only if the port file has grown during the cycle.
            const qint64 before = QFileInfo(m_port).size();
            if (m_onBox)
                m_onBox(i, true);
            // The timer starts after one onBox call and stops before the other, so the callback's
            // time is not counted.
            QElapsedTimer t;
            t.start();
            source.entregar(reading(m_first, i));
            const auto outcome = cycle.ExecutarCiclo();
            const double ms = double(t.nsecsElapsed()) / 1e6;
            if (m_onBox)
                m_onBox(i, false);
            if (outcome != CicloProducao::Desfecho::Gravada || !cycle.ultimaEtiquetaImpressa
                || QFileInfo(m_port).size() <= before) {
                result.failure = QStringLiteral("box %1 not recorded with its label: %2")
                                     .arg(i)
                                     .arg(cycle.estado.vERRO);
                return;
            }
            result.cycleMs.push_back(ms);
            result.labelMs.push_back(cycle.ultimaDuracaoEtiquetaMs);
        }
    }

private:
    ContextoEstacao m_ctx;
    qint64 m_first = 0;
    int m_count = 0;
    QString m_port;
    std::function<void(int, bool)> m_onBox;
};

} // namespace

void prepareProcess(const QString &folder, const QString &portFile)
{
    qputenv("ClientName", "DEMO");
    qputenv("TMPDIR", QFile::encodeName(folder));
    qputenv("TORVA_ERROR_SOUND", QFile::encodeName(QDir(folder).filePath("sem-som.wav")));
    ServerObjects::registerSqliteFunctions();
    PortNameMap::setOverride(QStringLiteral("LPT1"), portFile);
}

QString reading(qint64 firstPreLabel, int box)
{
    // The number fills ten digits: first 9060000 and box 3 give 0000000120009060003R1005%12345g.
    // The %12 counts as place marker 12, and the single arg() fills only the lowest, %1, so it
    // stays as text.
    return QStringLiteral("000000012%1R1005%12345g")
        .arg(firstPreLabel + box, 10, 10, QLatin1Char('0'));
}

void addPreLabels(Database &db, qint64 firstPreLabel, int count)
{
    exec(db, QStringLiteral("UPDATE torva_pcp.item_tabela_pcp SET quantidade = 1000000000"
                            " WHERE situacao = 'A'"));
    // One commit for the whole batch instead of one for each row.
    db.startTransaction();
    // Copies row 9050001 under new ids; without that row the SELECT is empty and nothing is
    // inserted, with no error.
    for (int i = 0; i < count; ++i)
        exec(db, QStringLiteral(
                     "INSERT INTO torva_pcp.pre_etiqueta (id_pre_etiqueta, id_alfa,"
                     " sequencial_produto, id_tabela_pcp, id_item_tabela_pcp,"
                     " id_linha_producao, amostra, amostra_automatica, ultima_etiqueta_lote,"
                     " data_impressao, usuario_criacao)"
                     " SELECT %1, id_alfa, sequencial_produto, id_tabela_pcp,"
                     " id_item_tabela_pcp, id_linha_producao, amostra, amostra_automatica,"
                     " ultima_etiqueta_lote, data_impressao, usuario_criacao"
                     " FROM torva_pcp.pre_etiqueta WHERE id_pre_etiqueta = 9050001")
                     .arg(firstPreLabel + i));
    db.commit();
}

Result run(Database &db, qint64 firstPreLabel, int count, const QString &portFile,
           const std::function<void(int box, bool starting)> &onBox)
{
    EstacaoProducao::Selecao s;
    s.idLinha = Line;
    s.nomeEstacao = QStringLiteral("DEMO");
    s.data = QDate::currentDate();
    Runner runner(EstacaoProducao::MontarContexto(db, s), firstPreLabel, count, portFile, onBox);
    // finished is emitted on the other thread, so quit is queued for this one: a run that ends
    // before exec() starts still ends the loop.
    QObject::connect(&runner, &QThread::finished, qApp, &QCoreApplication::quit);
    runner.start();
    QCoreApplication::exec();
    runner.wait();
    return runner.result;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank, p from 0 to 1: five values and p 0.95 give 0.95 * 4 + 0.5 = 4.3, so index 4,
    // the largest.
    const size_t i = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[i];
}

} // namespace StationCycle
