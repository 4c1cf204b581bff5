// The history fill on the demo plant: what it writes holds together as the station's own
// records do, adding to a history works, today is left alone, and a station that records a
// box afterwards takes keys and a box number no history row has.

#include "FakeDialogService.h"
#include "StationTestHelpers.h"
#include "TestDatabase.h"

#include "HistoryFill.h"
#include "HistoryKeys.h"

#include "db/DbError.h"
#include "devices/PortNameMap.h"
#include "host/serverobjects/SchemaInstaller.h"
#include "station/CicloProducao.h"
#include "station/ErrosEstacao.h"
#include "station/EstacaoProducao.h"
#include "station/FonteCaixaMemoria.h"
#include "station/SaidaSilenciosa.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString History = QString::number(HistoryKeys::PreLabelBase);

// Every index of the production tables with its definition, to see a fill leave them as
// they were.
QString indexes()
{
    if (TestDatabase::backend() == Dialect::Kind::PostgreSQL)
        // By definition: the same index name stands in two schemas, an order by name alone
        // may change between two reads.
        return valor(QStringLiteral("SELECT string_agg(indexdef, ';' ORDER BY indexdef)"
                                    "  FROM pg_catalog.pg_indexes"
                                    " WHERE schemaname IN ('torva_pcp', 'torva_pec')"))
            .toString();
    return valor(QStringLiteral("SELECT group_concat(sql, ';') FROM (SELECT sql"
                                "  FROM torva_pcp.sqlite_master WHERE type = 'index'"
                                " ORDER BY name)"))
        .toString();
}

qint64 count(const QString &sql, const QVariantMap &params = {})
{
    return valor(sql, params).toLongLong();
}

} // namespace

class TestHistoryFill : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void recordedBoxesAreWhole();
    void refusalsAndSamplesAsTheStationWritesThem();
    void lotsWeighTheirBoxes();
    void todayIsLeftAlone();
    void addsToAnEarlierHistory();
    void stationKeysClearOfHistory();
    void indexesAsBefore();
    void aFailedDayLeavesNoHalfBox();

private:
    std::unique_ptr<TestDatabase> m_db;
    FakeDialogService m_dialogs;
    QTemporaryDir m_tmp;
    HistoryOptions m_options;
    HistoryCounts m_first;
    QString m_indexes;
};

void TestHistoryFill::initTestCase()
{
    qputenv("ClientName", "DEMO");
    qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    qputenv("TORVA_ERROR_SOUND", QByteArray(m_tmp.filePath("sem-som.wav").toLocal8Bit()));
    m_db = TestDatabase::create(QStringLiteral("history"));
    if (!m_db)
        return;
    TORVA_VERIFY_DB(SchemaInstaller::install(m_db->database()));
    TORVA_VERIFY_DB(SchemaInstaller::loadDemo(m_db->database()));
    DialogService::install(&m_dialogs);
    PortNameMap::setOverride(QStringLiteral("LPT1"), m_tmp.filePath(QStringLiteral("LPT1.prn")));
    m_options.boxes = 4000;
    m_options.days = 12;
    TORVA_VERIFY_DB(m_indexes = indexes());
    // The first fill is larger than the demo's rows, so it rebuilds the indexes after.
    TORVA_VERIFY_DB(m_first = HistoryFill::fill(m_db->database(), m_options));
}

void TestHistoryFill::cleanupTestCase()
{
    DialogService::install(nullptr);
    PortNameMap::clearOverrides();
    m_db.reset();
}

void TestHistoryFill::recordedBoxesAreWhole()
{
    if (!m_db)
        QSKIP("no database");
    QCOMPARE(m_first.boxes, m_options.boxes);
    QCOMPARE(m_first.orders, qint64(m_options.days) * 6);
    QCOMPARE(m_first.items, m_first.orders * 5);
    // Each recorded box: its log row, its lot entry on the same order and line, its pre-label.
    QCOMPARE(count(QStringLiteral(
                 "SELECT COUNT(*) FROM torva_pcp.producao_automatica pa"
                 "  JOIN torva_pcp.lote_entrada le ON le.id_lote_entrada = pa.id_lote_entrada"
                 "  JOIN torva_pcp.pre_etiqueta pe ON pe.id_pre_etiqueta = pa.id_pre_etiqueta"
                 " WHERE pa.mensagem_erro = 'Gerado Lote Entrada'"
                 "   AND pa.id_pre_etiqueta >= ")
                 + History
                 + QStringLiteral("   AND le.id_tabela_pcp = pa.id_tabela_pcp"
                                  "   AND le.id_linha_producao = pa.id_linha_producao"
                                  "   AND pe.id_item_tabela_pcp = le.id_item_tabela_pcp"
                                  "   AND pe.sequencial_produto = le.sequencial_produto")),
             m_first.boxes);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM torva_pcp.lote_entrada le"
                                  "  JOIN torva_pcp.item_tabela_pcp i"
                                  "    ON i.id_item_tabela_pcp = le.id_item_tabela_pcp"
                                  " WHERE i.situacao = 'C'")),
             m_first.boxes);
    // Readings as a reader sends them: 25 characters, then the weight.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM torva_pcp.producao_automatica"
                                  " WHERE mensagem_erro = 'Gerado Lote Entrada'"
                                  "   AND substr(string_plc, 10, 10) ="
                                  "       CAST(id_pre_etiqueta AS VARCHAR(20))"
                                  "   AND substr(string_plc, 25, 1) = '%'")),
             m_first.boxes);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT numero_caixa)"
                                  "  FROM torva_pcp.lote_entrada")),
             m_first.boxes);
    // Every line and every product of the demo's day orders has its share.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT id_linha_producao)"
                                  "  FROM torva_pcp.lote_entrada")),
             qint64(6));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT sequencial_produto)"
                                  "  FROM torva_pcp.lote_entrada")),
             qint64(5));
}

void TestHistoryFill::refusalsAndSamplesAsTheStationWritesThem()
{
    if (!m_db)
        QSKIP("no database");
    const double share = double(m_first.refused - m_first.samples) / double(m_first.boxes);
    QVERIFY2(share >= 0.05 && share <= 0.10, qPrintable(QString::number(share)));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM torva_pcp.producao_automatica"
                                  " WHERE mensagem_erro LIKE 'ERROR_%'"
                                  "   AND id_lote_entrada IS NULL")),
             m_first.refused);
    // The mix: weights, no weight, used and unknown pre-labels, no pre-label, wrong lengths.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT substr(mensagem_erro, 1, 10))"
                                  "  FROM torva_pcp.producao_automatica"
                                  " WHERE mensagem_erro LIKE 'ERROR%'")),
             qint64(8));
    // Unknown and unread pre-labels leave the key out, as the station does.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM torva_pcp.producao_automatica"
                                  " WHERE (mensagem_erro LIKE 'ERROR_0004%'"
                                  "        OR mensagem_erro LIKE 'ERROR_0019%')"
                                  "   AND id_pre_etiqueta IS NOT NULL")),
             qint64(0));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM torva_pcp.producao_automatica"
                                  " WHERE mensagem_erro LIKE 'ERROR_0019: %'"
                                  "   AND string_plc = '00000000000000000000000000000g'"
                                  "   AND length(mensagem_erro) = %1")
                       .arg(ErroEstacao::ERROR_0019.size() + 2 + 24)),
             count(QStringLiteral("SELECT COUNT(*) FROM torva_pcp.producao_automatica"
                                  " WHERE mensagem_erro LIKE 'ERROR_0019%'")));
    // A sample is a collected pre-label of its lot with its ERROR_0020 row, never recorded.
    QVERIFY(m_first.samples > 0);
    QCOMPARE(count(QStringLiteral(
                 "SELECT COUNT(*) FROM torva_pcp.pre_etiqueta pe"
                 "  JOIN torva_pcp.producao_automatica pa"
                 "    ON pa.id_pre_etiqueta = pe.id_pre_etiqueta"
                 "   AND pa.mensagem_erro = 'ERROR_0020: Caixa selecionada para amostra.'"
                 " WHERE pe.amostra = 'S' AND pe.data_coleta_amostra IS NOT NULL"
                 "   AND pe.id_lote_separacao IS NOT NULL"
                 "   AND NOT EXISTS (SELECT 1 FROM torva_pcp.producao_automatica r"
                 "                    WHERE r.id_pre_etiqueta = pe.id_pre_etiqueta"
                 "                      AND r.id_lote_entrada IS NOT NULL)")),
             m_first.samples);
    QCOMPARE(m_first.preLabels, m_first.boxes + m_first.samples);
}

void TestHistoryFill::lotsWeighTheirBoxes()
{
    if (!m_db)
        QSKIP("no database");
    QVERIFY(m_first.lots > 0);
    // A lot weighs what its pre-labels weigh and stays within its limit; its number is unique
    // on its day over every product.
    QCOMPARE(count(QStringLiteral(
                 "SELECT COUNT(*) FROM torva_pcp.lote_separacao l"
                 " WHERE NOT (ABS(l.peso_produzido"
                 "                - COALESCE((SELECT SUM(pe.peso_liquido)"
                 "                              FROM torva_pcp.pre_etiqueta pe"
                 "                             WHERE pe.id_lote_separacao"
                 "                                   = l.id_lote_separacao), -1)) < 0.001"
                 "            AND l.peso_produzido < l.peso_limite_lote)")),
             qint64(0));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT"
                                  " substr(CAST(data_lote AS VARCHAR(30)), 1, 10), sequencia_lote"
                                  " FROM torva_pcp.lote_separacao) x")),
             count(QStringLiteral("SELECT COUNT(*) FROM torva_pcp.lote_separacao")));
    // Sequences in a lot: samples and boxes each have their own.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT id_lote_separacao,"
                                  " sequencia_etiqueta FROM torva_pcp.pre_etiqueta"
                                  " WHERE id_lote_separacao IS NOT NULL) x")),
             count(QStringLiteral("SELECT COUNT(*) FROM torva_pcp.pre_etiqueta"
                                  " WHERE id_lote_separacao IS NOT NULL")));
}

void TestHistoryFill::todayIsLeftAlone()
{
    if (!m_db)
        QSKIP("no database");
    const QDate today = QDate::currentDate();
    const QVariantMap dias{{QStringLiteral("desde"), today.addDays(-m_options.days).startOfDay()},
                           {QStringLiteral("hoje"), today.startOfDay()}};
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM torva_pcp.producao_automatica"
                                  " WHERE data_criacao >= :desde AND data_criacao < :hoje"),
                   dias),
             m_first.boxes + m_first.refused);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM torva_pcp.tabela_pcp"
                                  " WHERE data_programacao >= :desde"
                                  "   AND data_programacao < :hoje"
                                  "   AND id_tabela_pcp >= %1")
                       .arg(HistoryKeys::OrderBase),
                   dias),
             m_first.orders);
}

void TestHistoryFill::addsToAnEarlierHistory()
{
    if (!m_db)
        QSKIP("no database");
    HistoryOptions more = m_options;
    more.boxes = 1500;
    more.seed = 7;
    more.indexes = HistoryOptions::Indexes::SetAside;
    HistoryCounts added;
    TORVA_VERIFY_DB(added = HistoryFill::fill(m_db->database(), more));
    QCOMPARE(added.boxes, more.boxes);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM torva_pcp.lote_entrada")),
             m_first.boxes + added.boxes);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT numero_caixa)"
                                  "  FROM torva_pcp.lote_entrada")),
             m_first.boxes + added.boxes);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT"
                                  " substr(CAST(data_lote AS VARCHAR(30)), 1, 10), sequencia_lote"
                                  " FROM torva_pcp.lote_separacao) x")),
             count(QStringLiteral("SELECT COUNT(*) FROM torva_pcp.lote_separacao")));
    m_first.boxes += added.boxes;
}

void TestHistoryFill::indexesAsBefore()
{
    if (!m_db)
        QSKIP("no database");
    QVERIFY(!m_indexes.isEmpty());
    QCOMPARE(indexes(), m_indexes);
}

void TestHistoryFill::stationKeysClearOfHistory()
{
    if (!m_db)
        QSKIP("no database");
    std::atomic<bool> parar{false};
    SaidaSilenciosa saida;
    FonteCaixaMemoria fonte(parar);
    EstacaoProducao::Selecao s;
    s.idLinha = 905;
    s.nomeEstacao = QStringLiteral("DEMO");
    s.data = QDate::currentDate();
    ContextoEstacao ctx;
    TORVA_VERIFY_DB(ctx = EstacaoProducao::MontarContexto(m_db->database(), s));
    CicloProducao ciclo(ctx, fonte, saida, parar);
    fonte.entregar(leitura(12, 9050001, 5, 12345));
    QCOMPARE(ciclo.ExecutarCiclo(), CicloProducao::Desfecho::Gravada);
    const QVariantMap box{{QStringLiteral("p"), 9050001}};
    const QString key = QStringLiteral("SELECT %1 FROM torva_pcp.producao_automatica pa"
                                       "  JOIN torva_pcp.lote_entrada le"
                                       "    ON le.id_lote_entrada = pa.id_lote_entrada"
                                       " WHERE pa.id_pre_etiqueta = :p");
    const QString historyMax = QStringLiteral("SELECT MAX(%1)"
                                              "  FROM torva_pcp.producao_automatica pa"
                                              "  JOIN torva_pcp.lote_entrada le"
                                              "    ON le.id_lote_entrada = pa.id_lote_entrada"
                                              " WHERE pa.id_pre_etiqueta >= ")
                               + History;
    for (const QString &column : {QStringLiteral("pa.id_producao_automatica"),
                                  QStringLiteral("le.id_lote_entrada")})
        QVERIFY2(count(key.arg(column), box) > count(historyMax.arg(column)),
                 qPrintable(column));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM torva_pcp.lote_entrada"
                                  " WHERE numero_caixa = :n"),
                   {{QStringLiteral("n"), ciclo.ultimoNumeroCaixa}}),
             qint64(1));
}

// A day that cannot be written (a lot entry key already taken, in the middle of the fill's
// block) fails the fill; no writer leaves a box without its log row, and the indexes are back.
void TestHistoryFill::aFailedDayLeavesNoHalfBox()
{
    if (!m_db)
        QSKIP("no database");
    Database &db = m_db->database();
    const QString withoutLog = QStringLiteral(
        "SELECT COUNT(*) FROM torva_pcp.lote_entrada le"
        " WHERE NOT EXISTS (SELECT 1 FROM torva_pcp.producao_automatica pa"
        "                    WHERE pa.id_lote_entrada = le.id_lote_entrada)");
    qint64 before = 0, blocker = 0;
    TORVA_VERIFY_DB(before = count(withoutLog));
    TORVA_VERIFY_DB(blocker = count(db.dialect().nextValueSql(
                                  QStringLiteral("torva_pcp.sq_lote_entrada")))
                              + 1000);
    TORVA_VERIFY_DB(exec(QStringLiteral("INSERT INTO torva_pcp.lote_entrada"
                                        " (id_lote_entrada, numero_caixa) VALUES (:id, 'x')"),
                         {{QStringLiteral("id"), blocker}}));
    HistoryOptions o;
    o.boxes = 2000;
    o.days = 8;
    o.lastDay = QDate::currentDate().addDays(-40);
    o.indexes = HistoryOptions::Indexes::SetAside;
    QVERIFY_THROWS_EXCEPTION(DbError, HistoryFill::fill(db, o));
    QCOMPARE(count(withoutLog), before + 1); // the blocker alone
    QCOMPARE(indexes(), m_indexes);
}

QTEST_MAIN(TestHistoryFill)
#include "tst_historyfill.moc"
