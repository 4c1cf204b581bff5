// The board's own statements on rows written for each case: a line's run (last box, start,
// stop) and its state, the last hour, the pending log of an open contingency, and the change
// marker that decides when the pages are told.

#include "TestDatabase.h"

#include "ConsultasQuadro.h"
#include "EstadoLinha.h"
#include "db/Query.h"
#include "host/serverobjects/SchemaInstaller.h"

#include <QtTest>

namespace {

// Writes rows at chosen distances from the server's clock, reads them back through
// ConsultasQuadro, and passes the resulting activity to EstadoLinha for the state shown. The
// database is installed once and shared by the tests; before each case init empties
// producao_automatica and takes a fresh m_agora, from which gravar dates its rows and the tests
// build their windows and expected times. Other tables keep what a test wrote, so a test that
// needs them empty or unchanged sees to it itself. estadoDoDia alone works on a fixed time and no
// rows.
struct Linha
{
    qint64 linha = 0;
    int segundos = 0; // relative to the server's now
    QString mensagem;
    double kg = 0;    // a recorded box's lot entry weight
};

} // namespace

// Lets a test table column hold the list. The macro has to stand at global scope, hence its place
// after the unnamed namespace.
Q_DECLARE_METATYPE(QList<Linha>)

class TestBoardQueries : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void atividade_data();
    void atividade();
    void estadoDoDia_data();
    void estadoDoDia();
    void ultimaHora();
    void pendentesDaContingenciaAberta();
    void assinaturaMudaComUmaCaixa();

private:
    void gravar(const QList<Linha> &linhas);
    void exec(const QString &sql, const QVariantMap &params = {});

    std::unique_ptr<TestDatabase> m_db;
    // One reading serves the whole case, so offsets stay exact however long the statements take.
    QDateTime m_agora;
    // Never reset: init leaves lote_entrada alone, so going back to an earlier number would meet
    // lots from previous cases. The first id used is 7000001.
    qint64 m_chave = 7000000;
};

void TestBoardQueries::initTestCase()
{
    m_db = TestDatabase::create(QStringLiteral("board_queries"));
    // Returning here is not a failure; init then finds m_db null and skips each test.
    if (!m_db)
        return;
    TORVA_VERIFY_DB(SchemaInstaller::install(m_db->database()));
    TORVA_VERIFY_DB(SchemaInstaller::loadDemo(m_db->database()));
}

void TestBoardQueries::init()
{
    if (!m_db)
        QSKIP("no database");
    // Runs before each data row as well as each test, so the rows of one case never count in the
    // next.
    TORVA_VERIFY_DB(exec(QStringLiteral("DELETE FROM torva_pcp.producao_automatica")));
    TORVA_VERIFY_DB(m_agora = ConsultasQuadro(m_db->database()).agora());
}

void TestBoardQueries::exec(const QString &sql, const QVariantMap &params)
{
    Query q(&m_db->database());
    q.setSql(sql);
    // Each key is the parameter's name without the colon, so "id" fills :id.
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.execSQL();
}

void TestBoardQueries::gravar(const QList<Linha> &linhas)
{
    for (const Linha &l : linhas) {
        const qint64 id = ++m_chave;
        QVariant lote;
        // Only this exact message marks a recorded box and gets a lot. For other messages lote
        // stays a null QVariant, the row points to no lot, and kg is ignored.
        if (l.mensagem == QLatin1String("Gerado Lote Entrada")) {
            // The lot and its production row share one id, and the lot is inserted first so that
            // the row can point to it.
            lote = id;
            exec(QStringLiteral("INSERT INTO torva_pcp.lote_entrada (id_lote_entrada, peso)"
                                " VALUES (:id, :peso)"),
                 {{QStringLiteral("id"), id}, {QStringLiteral("peso"), l.kg}});
        }
        exec(QStringLiteral("INSERT INTO torva_pcp.producao_automatica (id_producao_automatica,"
                            " id_linha_producao, id_lote_entrada, data_criacao, mensagem_erro)"
                            " VALUES (:id, :linha, :lote, :quando, :mensagem)"),
             {{QStringLiteral("id"), id}, {QStringLiteral("linha"), l.linha},
              {QStringLiteral("lote"), lote},
              {QStringLiteral("quando"), m_agora.addSecs(l.segundos)},
              {QStringLiteral("mensagem"), l.mensagem}});
    }
}

// Offsets are negative seconds from m_agora, in the rows and in the expected times alike. A null
// expectation means that the time must be unset.
void TestBoardQueries::atividade_data()
{
    const QString ok = QStringLiteral("Gerado Lote Entrada");
    const QString pesoAlto = QStringLiteral("ERROR_0009: Peso acima do permitido");
    const QString geral = QStringLiteral("ERROR_9999: Erro geral-conexão perdida");
    const QString tags = QStringLiteral("ERROR_9994: Erro ao buscar nomes da tag's na tabela de "
                                        "parâmetros");
    QTest::addColumn<QList<Linha>>("linhas");
    QTest::addColumn<QVariant>("ultima");  // seconds from now, or null
    QTest::addColumn<QVariant>("parada");
    QTest::addColumn<QVariant>("inicio");
    QTest::addColumn<QString>("estado");
    const QVariant nada;
    QTest::newRow("no row") << QList<Linha>{} << nada << nada << nada << "stopped";
    // A refused box still counts as activity: ultima is the refusal at -30, not the box at -300.
    // It does not stop the line, so parada stays null and the run still starts at -600.
    QTest::newRow("packing, a refusal last")
        << QList<Linha>{{905, -600, ok}, {905, -300, ok}, {905, -30, pesoAlto}}
        << QVariant(-30) << nada << QVariant(-600) << "running";
    // The error at -600 is both the last row and the stop. inicio keeps the start of the run it
    // ended, -900, and the state is stopped although a line merely quiet for 600 seconds is idle.
    QTest::newRow("ended by an unexpected error")
        << QList<Linha>{{905, -900, ok}, {905, -700, ok}, {905, -600, geral}}
        << QVariant(-600) << QVariant(-600) << QVariant(-900) << "stopped";
    // A stop closes the run, and the next row of whatever kind opens a new one: inicio is the
    // refusal at -90, not the box at -60. parada remains set at -600, yet the state is running
    // because later rows came after it.
    QTest::newRow("started again after a failed set-up")
        << QList<Linha>{{905, -900, ok}, {905, -600, tags}, {905, -90, pesoAlto}, {905, -60, ok}}
        << QVariant(-60) << QVariant(-600) << QVariant(-90) << "running";
    // A gap alone does not begin a new run: 900 seconds pass between the two rows and inicio is
    // still -1500.
    QTest::newRow("quiet for ten minutes")
        << QList<Linha>{{905, -1500, ok}, {905, -600, ok}} << QVariant(-600) << nada
        << QVariant(-1500) << "idle";
    // Two hours without a row give stopped even with no stop recorded, so parada stays null.
    QTest::newRow("silent for two hours")
        << QList<Linha>{{905, -7200, ok}} << QVariant(-7200) << nada << QVariant(-7200)
        << "stopped";
    // The error three days back lies outside the window read by the test, so it must not appear as
    // parada.
    QTest::newRow("yesterday evening counts, the day before does not")
        << QList<Linha>{{905, -3 * 86400, geral}, {905, -20 * 3600, ok}}
        << QVariant(-20 * 3600) << nada << QVariant(-20 * 3600) << "stopped";
    QTest::newRow("another line's rows are its own")
        << QList<Linha>{{904, -10, ok}, {905, -900, ok}, {904, -5, geral}}
        << QVariant(-900) << nada << QVariant(-900) << "idle";
}

void TestBoardQueries::atividade()
{
    QFETCH(QList<Linha>, linhas);
    QFETCH(QVariant, ultima);
    QFETCH(QVariant, parada);
    QFETCH(QVariant, inicio);
    QFETCH(QString, estado);
    TORVA_VERIFY_DB(gravar(linhas));
    QHash<qint64, AtividadeDaLinha> a;
    const QDate hoje = m_agora.date();
    // The window runs from yesterday's midnight to tomorrow's, so it takes in the whole of today
    // and yesterday.
    TORVA_VERIFY_DB(a = ConsultasQuadro(m_db->database())
                            .atividade(QDateTime(hoje.addDays(-1), QTime(0, 0)),
                                       QDateTime(hoje.addDays(1), QTime(0, 0))));
    // A line without rows yields a default AtividadeDaLinha, whose unset times match the invalid
    // QDateTime that em returns for null.
    const AtividadeDaLinha l = a.value(905);
    const auto em = [this](const QVariant &s) {
        return s.isNull() ? QDateTime() : m_agora.addSecs(s.toInt());
    };
    // Rows written a day before may fall out of the window when the test runs just after
    // midnight: the case holds only inside it.
    if (QTest::currentDataTag() == QLatin1String("yesterday evening counts, the day before does "
                                                 "not")
        && m_agora.addSecs(-20 * 3600).date() < hoje.addDays(-1))
        QSKIP("too close to midnight for this case");
    QCOMPARE(l.ultimaCaixa, em(ultima));
    QCOMPARE(l.ultimaParada, em(parada));
    QCOMPARE(l.ultimoInicio, em(inicio));
    QCOMPARE(EstadoLinha::estado(l, m_agora), estado);
}

// Here the offsets are positive and count backwards, unlike those of atividade_data.
void TestBoardQueries::estadoDoDia_data()
{
    // Seconds before a fixed morning; null: no row.
    QTest::addColumn<QVariant>("ultima");
    QTest::addColumn<QVariant>("parada");
    QTest::addColumn<QString>("estado");
    const QVariant nada;
    QTest::newRow("no row since yesterday") << nada << nada << "notStarted";
    // Ten hours before 06:00 is 20:00 on the day before. A line with nothing since midnight has
    // not started, however it ended yesterday; the next row shows that a fault then changes
    // nothing.
    QTest::newRow("last row yesterday evening") << QVariant(10 * 3600) << nada << "notStarted";
    QTest::newRow("stopped by a fault yesterday") << QVariant(10 * 3600) << QVariant(10 * 3600)
                                                  << "notStarted";
    // 600 seconds before 06:00 is 05:50 today, so this fault counts. Without it the same silence
    // is idle, as in the last row.
    QTest::newRow("stopped by a fault this morning") << QVariant(600) << QVariant(600)
                                                     << "stopped";
    // The last row is at 03:00 today: the line did start, and three hours of silence make it
    // stopped rather than notStarted.
    QTest::newRow("silent since early this morning") << QVariant(3 * 3600) << nada << "stopped";
    QTest::newRow("packing") << QVariant(30) << nada << "running";
    QTest::newRow("quiet") << QVariant(600) << nada << "idle";
}

void TestBoardQueries::estadoDoDia()
{
    QFETCH(QVariant, ultima);
    QFETCH(QVariant, parada);
    QFETCH(QString, estado);
    // A fixed time keeps the distance to midnight the same on every run, which the rows on either
    // side of it depend on.
    const QDateTime agora(QDate(2026, 3, 10), QTime(6, 0));
    const auto antes = [&](const QVariant &s) {
        return s.isNull() ? QDateTime() : agora.addSecs(-s.toInt());
    };
    AtividadeDaLinha a;
    a.ultimaCaixa = antes(ultima);
    a.ultimaParada = antes(parada);
    QCOMPARE(EstadoLinha::estadoDoDia(a, agora), estado);
}

void TestBoardQueries::ultimaHora()
{
    const QString ok = QStringLiteral("Gerado Lote Entrada");
    // The rows at 59 and 61 minutes stand on either side of the limit. The refusal is inside the
    // hour but has no lot, so it must add neither a box nor weight.
    TORVA_VERIFY_DB(gravar({{905, -30 * 60, ok, 10.5},
                            {905, -59 * 60, ok, 4.25},
                            {905, -61 * 60, ok, 7},
                            {905, -10 * 60, QStringLiteral("ERROR_0008: Peso abaixo do permitido")},
                            {904, -5 * 60, ok, 3}}));
    QHash<qint64, UltimaHora> h;
    TORVA_VERIFY_DB(h = ConsultasQuadro(m_db->database()).ultimaHora(m_agora));
    QCOMPARE(h.value(905).caixas, 2);
    // 10.5 + 4.25; the 7 kg box from 61 minutes ago is left out.
    QCOMPARE(h.value(905).kg, 14.75);
    QCOMPARE(h.value(904).caixas, 1);
    QCOMPARE(h.value(904).kg, 3.0);
    // A line with no box in the hour has no entry at all, rather than one with zeros.
    QVERIFY(!h.contains(903));
}

void TestBoardQueries::pendentesDaContingenciaAberta()
{
    // Both tables are emptied first, log entries before the contingencies they point to, so that
    // only the rows below are counted.
    TORVA_VERIFY_DB({
        exec(QStringLiteral("DELETE FROM torva_mat.integracao_log"));
        exec(QStringLiteral("DELETE FROM torva_pcp.maroventapi_contingencia"));
        // 905: open, with offline and failed entries pending, one resolved.
        // 904: its contingency closed, the entries it left count no more.
        // 903: an old one never closed, but a newer one closed it for good.
        const QString c = QStringLiteral(
            "INSERT INTO torva_pcp.maroventapi_contingencia (id_maroventapi_contingencia,"
            " id_linha_producao, data_inicio, data_fim) VALUES (:id, :linha, :inicio, :fim)");
        const QDateTime ontem = m_agora.addDays(-1);
        exec(c, {{"id", 11}, {"linha", 905}, {"inicio", ontem}, {"fim", QVariant()}});
        exec(c, {{"id", 12}, {"linha", 904}, {"inicio", ontem}, {"fim", m_agora}});
        exec(c, {{"id", 13}, {"linha", 903}, {"inicio", ontem}, {"fim", QVariant()}});
        exec(c, {{"id", 14}, {"linha", 903}, {"inicio", ontem}, {"fim", m_agora}});
        const QString g = QStringLiteral(
            "INSERT INTO torva_mat.integracao_log (id_integracao_log, situacao,"
            " id_maroventapi_contingencia) VALUES (:id, :situacao, :c)");
        exec(g, {{"id", 1}, {"situacao", "Offline"}, {"c", 11}});
        exec(g, {{"id", 2}, {"situacao", "OFFLINE"}, {"c", 11}});
        exec(g, {{"id", 3}, {"situacao", "Falha"}, {"c", 11}});
        exec(g, {{"id", 4}, {"situacao", "Resolvido"}, {"c", 11}});
        exec(g, {{"id", 5}, {"situacao", "Offline"}, {"c", 12}});
        exec(g, {{"id", 6}, {"situacao", "Offline"}, {"c", 13}});
    });
    QHash<qint64, int> p;
    TORVA_VERIFY_DB(p = ConsultasQuadro(m_db->database()).pendentes(1));
    // Entries 1, 2 and 3 count: the case of Offline does not matter, and Falha is pending too.
    // Entry 4 is resolved. The default of -1 tells a missing line from a count of zero.
    QCOMPARE(p.value(905, -1), 3);
    QVERIFY(!p.contains(904));
    // Contingency 13 has no end, but 14 on the same line does. Both start at the same moment, so
    // the start time cannot tell which is newer; the higher id can.
    QVERIFY(!p.contains(903));
}

void TestBoardQueries::assinaturaMudaComUmaCaixa()
{
    ConsultasQuadro c(m_db->database());
    // The same start for all four readings, so a difference can come only from the data.
    const QDateTime desde(m_agora.date().addDays(-1), QTime(0, 0));
    AssinaturaQuadro antes;
    AssinaturaQuadro igual;
    TORVA_VERIFY_DB(antes = c.assinatura(1, desde));
    TORVA_VERIFY_DB(igual = c.assinatura(1, desde));
    // Two readings with nothing written between them must be equal; otherwise the inequalities
    // below would prove nothing.
    QVERIFY(antes == igual);
    // A refusal without a lot is enough: the marker has to follow production rows, not only
    // recorded boxes.
    TORVA_VERIFY_DB(gravar({{905, -1, QStringLiteral("ERROR_0001: Não leitura de pré-etiqueta na "
                                                     "balança")}}));
    AssinaturaQuadro depois;
    TORVA_VERIFY_DB(depois = c.assinatura(1, desde));
    QVERIFY(!(antes == depois));
    TORVA_VERIFY_DB(exec(QStringLiteral("UPDATE torva_pcp.linha_producao"
                                        " SET modo_operacao_integracao = '1'"
                                        " WHERE id_linha_producao = 905")));
    AssinaturaQuadro contingencia;
    TORVA_VERIFY_DB(contingencia = c.assinatura(1, desde));
    // Compared with depois, not antes, so that the box written earlier cannot account for the
    // difference.
    QVERIFY(!(depois == contingencia));
    // Puts the mode back, because init does not touch linha_producao and the database is shared.
    TORVA_VERIFY_DB(exec(QStringLiteral("UPDATE torva_pcp.linha_producao"
                                        " SET modo_operacao_integracao = '0'"
                                        " WHERE id_linha_producao = 905")));
}

QTEST_GUILESS_MAIN(TestBoardQueries)
#include "tst_board_queries.moc"
