// Lot separation and sampling of boxes, run directly inside a box transaction on the backend
// under test; two stations share lots from two threads.

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "host/serverobjects/SchemaInstaller.h"
#include "station/ContextoEstacao.h"
#include "station/ErrosEstacao.h"
#include "station/EstadoCaixa.h"
#include "station/SeparacaoLote.h"
#include "TestDatabase.h"

#include <QThread>
#include <QtTest>

#include <atomic>

namespace {

// Takes finished SQL text with nothing bound, so callers insert their values with arg() and quote
// the dates themselves.
void exec(const QString &sql)
{
    Query q;
    q.setSql(sql);
    q.execSQL();
}

// Reads the first column of the first row. With no row the result is an invalid QVariant, which
// also answers true to isNull() and converts to 0, so a caller that must tell a missing row from a
// NULL column has to count rows instead.
QVariant valor(const QString &sql)
{
    Query q;
    q.setSql(sql);
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

} // namespace

// Most tests follow one path: init() rebuilds the tables and the station state, caixa() makes a
// box, separar() sends it through SepararLote in a transaction, and the assertions then read the
// box, m_lote or the committed rows. Boxes of one test share m_lote, so their order matters. The
// limits, pauses and sampling come from the destination row, which a test changes before its first
// box.
class TstSeparacaoLote : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Also runs when no database could be created; resetting the empty pointer does nothing.
    void cleanupTestCase() { m_db.reset(); }
    void init();

    void primeiroLoteDoDia_data();
    void primeiroLoteDoDia();
    void limiteExato_data();
    void limiteExato();
    void posicoesAleatorias_data();
    void posicoesAleatorias();
    void divisaoImpossivel_data();
    void divisaoImpossivel();
    void pausa_data();
    void pausa();
    void amostras();
    void semColetaAleatoria();
    void ordemCompleta();
    void ordemIncompletaDeOutra();
    void mensagemOpIncompleta_data();
    void mensagemOpIncompleta();
    void ordensAlternadas();
    void duasEstacoes_data();
    void duasEstacoes();

private:
    void planta();
    void destino(const QString &sets);
    // One box through the lot step inside its own transaction, as the cycle runs it.
    TEstadoCaixa caixa(int preEtiqueta, double peso, int ordem = 300);
    // The lot state and context are parameters so that each thread of duasEstacoes() can bring its
    // own; the short form below uses the members.
    void separar(TEstadoCaixa &c, TEstadoLote &lote, ContextoEstacao &ctx);
    void separar(TEstadoCaixa &c) { separar(c, m_lote, m_ctx); }

    // Stays null when no backend is available, and init() then skips the tests.
    std::unique_ptr<TestDatabase> m_db;
    // Its db pointer refers into the database owned by m_db, so it must not be used after
    // cleanupTestCase().
    ContextoEstacao m_ctx;
    // Carried from one box to the next within a test, as a station would keep it. It also exposes
    // the drawn sample positions, which amostras() reads to know which boxes to expect as samples.
    TEstadoLote m_lote;
    // The server time seen by the code under test. Assigning it moves the clock for the next box.
    QDateTime m_agora;
    // A fixed date keeps the lot numbering and order dates independent of the day the tests run.
    QDate m_hoje{2026, 12, 15};
};

void TstSeparacaoLote::initTestCase()
{
    m_db = TestDatabase::create("separacaolote");
    // Returning here without a failure leaves it to init() to report every test as skipped.
    if (!m_db)
        return;
    TORVA_VERIFY_DB(SchemaInstaller::install(m_db->database()));
}

// Runs before each data row as well as each plain test, so no row sees the lots or pre-labels of
// the row before it.
void TstSeparacaoLote::init()
{
    if (!m_db)
        QSKIP("no database");
    m_agora = QDateTime(m_hoje, QTime(10, 0));
    m_ctx = ContextoEstacao();
    m_ctx.db = &m_db->database();
    m_ctx.idLinhaSelecionada = 1;
    m_ctx.codigoEmpresa = 1;
    // A fixed seed makes the sample draws repeatable; tests that depend on particular positions
    // seed again.
    m_ctx.semear(7);
    // The lambda reads m_agora when it is called, not when it is assigned, so a test can change
    // the time later without setting the clock again.
    m_ctx.relogioServidor = [this] { return m_agora; };
    // The lot kept in memory must go together with its row: planta() deletes every lot, and a
    // state left from the previous test would refer to one that no longer exists.
    m_lote = TEstadoLote();
    TORVA_VERIFY_DB(planta());
}

// Product 4 (10 kg net). Order 300 of today sells it to destination 2: 100 kg lots, no
// sampling unless a test turns it on. Orders 310 and 311 sell 50 kg each to destination 3,
// which keeps lots per order. Pre-labels 1..200 are unused.
void TstSeparacaoLote::planta()
{
    // The rows below use fixed ids and are inserted again for each test, so the old ones have to
    // go first.
    for (const char *t : {"torva_ven.produto", "torva_pcp.tabela_pcp", "torva_pcp.item_tabela_pcp",
                          "torva_pec.destino_abate", "torva_ven.ordem_venda",
                          "torva_pcp.lote_separacao", "torva_pcp.pre_etiqueta"})
        exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    // The net weight of 10 kg gives the box count of a lot: a 100 kg limit makes 10 boxes. Product
    // 5 is equal in weight and serves the tests that need a second product.
    exec("INSERT INTO torva_ven.produto (sequencial_produto, codigo_produto, peso_liquido,"
         " peso_bruto, codigo_familia) VALUES (4, '78', 10, 12, 1), (5, '90', 10, 12, 1)");
    // Destination 2 has a 100 kg limit and no lots per order; destination 3 has 50 kg with lots
    // per order. Both allow a pause of one day, long enough not to split lots in tests where the
    // clock stands still.
    exec("INSERT INTO torva_pec.destino_abate (id_destino_abate, sigla, utiliza_separacao_lote,"
         " qtde_maxima_kg_lote, controle_lote_por_op, tempo_parada_lote, utiliza_coleta_lote,"
         " coleta_primeira_caixa_lote, coleta_ultima_caixa_lote, coleta_aleatoria_caixa_lote,"
         " qtde_caixa_coleta_lote) VALUES (2, 'UE', 1, 100, 0, 1, 0, 0, 0, 0, 0),"
         " (3, 'CN', 1, 50, 1, 1, 0, 0, 0, 0, 0)");
    // The destination is reached through the sale: the order item names id_ordem_venda, and that
    // row names the destination. Sale 1 leads to destination 2, sale 2 to destination 3.
    exec("INSERT INTO torva_ven.ordem_venda (id_ordem_venda, id_destino_abate) VALUES (1, 2),"
         " (2, 3)");
    const QString hoje = QStringLiteral("'%1'").arg(m_hoje.toString(Qt::ISODate));
    exec(QStringLiteral("INSERT INTO torva_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa,"
                        " id_linha_producao, data_programacao, situacao, prioridade) VALUES"
                        " (300, 1, 1, %1, 'A', 1), (310, 1, 1, %1, 'A', 1),"
                        " (311, 1, 1, %1, 'A', 2)").arg(hoje));
    // Quantities come in two units. Item 3101 asks for 50 kg directly ('P'), while item 3111 asks
    // for 5 units ('U'), which at 10 kg net are also 50 kg.
    exec("INSERT INTO torva_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp,"
         " sequencial_produto, situacao, quantidade, tipo_unidade_medida, id_ordem_venda)"
         " VALUES (3001, 300, 4, 'A', 1000, 'P', 1), (3101, 310, 4, 'A', 50, 'P', 2),"
         " (3111, 311, 4, 'A', 5, 'U', 2)");
    // One transaction: two hundred commits would make every test slow on SQLite.
    m_db->database().startTransaction();
    Query q;
    // amostra_automatica starts as NULL on purpose: primeiroLoteDoDia() checks that the lot step
    // turns it into 0.
    q.setSql("INSERT INTO torva_pcp.pre_etiqueta (id_pre_etiqueta, sequencial_produto,"
             " id_linha_producao, amostra, amostra_automatica, ultima_etiqueta_lote)"
             " VALUES (:id, 4, 1, 'N', NULL, 0)");
    // The highest pre-label used is 140, by the second station of duasEstacoes(), so raising the
    // box counts there may need more rows here.
    for (int i = 1; i <= 200; ++i) {
        q.setParam("id", i);
        q.execSQL();
    }
    m_db->database().commit();
}

// The text becomes the SET clause as it stands, so it may hold several assignments separated by
// commas. Only destination 2 changes, and planta() restores it before the next test.
void TstSeparacaoLote::destino(const QString &sets)
{
    exec("UPDATE torva_pec.destino_abate SET " + sets + " WHERE id_destino_abate = 2");
}

TEstadoCaixa TstSeparacaoLote::caixa(int preEtiqueta, double peso, int ordem)
{
    TEstadoCaixa c;
    // Clearing comes first, since the fields set below would otherwise be at risk of being wiped.
    c.LimparVariaveis();
    c.vLinhaProducao = 1;
    c.vEmpresa = 1;
    c.FNumeroCaixa = QString::number(preEtiqueta);
    c.FSequencialProduto = "4";
    c.FPecas = "05";
    // The order number is padded to nine digits, so 300 becomes "000000300"; the stored
    // id_tabela_pcp is compared with plain 300.
    c.numero_op = QStringLiteral("%1").arg(ordem, 9, 10, QLatin1Char('0'));
    c.Peso_Gravar = peso;
    c.p_tara = 0.5;
    // The production date carries midnight as its time; the moment of weighing comes from the
    // context's clock instead.
    c.data_producao = QDateTime(m_hoje, QTime(0, 0));
    return c;
}

// A refused box and a failed one end differently. A refusal is only a text in c.vERRO, so
// SepararLote returns and the transaction commits, which is how a sample box keeps its lot and
// marks. An exception rolls everything back and is rethrown for the test to see.
void TstSeparacaoLote::separar(TEstadoCaixa &c, TEstadoLote &lote, ContextoEstacao &ctx)
{
    Database &db = *ctx.db;
    db.startTransaction();
    try {
        SepararLote(ctx, c, lote);
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
}

void TstSeparacaoLote::primeiroLoteDoDia_data()
{
    QTest::addColumn<int>("lotesOutroProduto");
    QTest::addColumn<int>("sequencia");
    QTest::newRow("first lot of the day") << 0 << 1;
    // Product 5 already holds numbers 1 to 3 of the date, so the first lot of product 4 gets 4:
    // numbering runs over all products of a day.
    QTest::newRow("after other products' lots") << 3 << 4;
}

void TstSeparacaoLote::primeiroLoteDoDia()
{
    QFETCH(int, lotesOutroProduto);
    QFETCH(int, sequencia);
    const QString hoje = QStringLiteral("'%1 00:00:00'").arg(m_hoje.toString(Qt::ISODate));
    // Product 5 has lots today; product 4 had one yesterday (another date's numbering).
    for (int i = 1; i <= lotesOutroProduto; ++i)
        TORVA_VERIFY_DB(exec(QStringLiteral(
            "INSERT INTO torva_pcp.lote_separacao (id_lote_separacao, data_lote,"
            " sequencial_produto, sequencia_lote, peso_limite_lote, peso_produzido, situacao)"
            " VALUES (%1, %2, 5, %3, 100, 10, 'A')").arg(900 + i).arg(hoje).arg(i)));
    // Yesterday's lot has number 9. If the date were ignored, the new lot would be numbered 10 or
    // join this one instead of starting at 1 or 4.
    TORVA_VERIFY_DB(exec(QStringLiteral(
        "INSERT INTO torva_pcp.lote_separacao (id_lote_separacao, data_lote, sequencial_produto,"
        " sequencia_lote, peso_limite_lote, peso_produzido, situacao) VALUES (899, '%1', 4, 9,"
        " 100, 10, 'A')").arg(m_hoje.addDays(-1).toString(Qt::ISODate))));

    // A weight other than the product's 10 kg shows that the stored totals come from the scale
    // weight and not from the product's net weight.
    TEstadoCaixa c = caixa(1, 10.2);
    TORVA_VERIFY_DB(separar(c));
    QCOMPARE(c.vERRO, QString());
    QCOMPARE(c.sequencia_etiqueta, 1);
    QVERIFY(c.id_lote_separacao > 0);
    Query q;
    q.setSql("SELECT sequencia_lote, peso_limite_lote, peso_produzido, situacao, codigo_empresa"
             " FROM torva_pcp.lote_separacao WHERE id_lote_separacao = :id");
    q.setParam("id", c.id_lote_separacao);
    TORVA_VERIFY_DB(q.open());
    QCOMPARE(q.value("sequencia_lote").toInt(), sequencia);
    QCOMPARE(q.value("peso_limite_lote").toDouble(), 100.0);
    QCOMPARE(q.value("peso_produzido").toDouble(), 10.2);
    QCOMPARE(q.value("situacao").toString(), QStringLiteral("A"));
    QCOMPARE(q.value("codigo_empresa").toInt(), 1);

    // The same query object is used for the second statement, so the first result is closed before
    // its text is replaced.
    q.close();
    q.setSql("SELECT id_lote_separacao, sequencia_etiqueta, peso_liquido, tara, pecas,"
             " id_tabela_pcp, amostra, amostra_automatica, ultima_etiqueta_lote, data_criacao"
             " FROM torva_pcp.pre_etiqueta WHERE id_pre_etiqueta = 1");
    TORVA_VERIFY_DB(q.open());
    QCOMPARE(q.value("id_lote_separacao").toDouble(), c.id_lote_separacao);
    QCOMPARE(q.value("sequencia_etiqueta").toInt(), 1);
    QCOMPARE(q.value("peso_liquido").toDouble(), 10.2);
    QCOMPARE(q.value("tara").toDouble(), 0.5);
    // The box carries the pieces as the text "05"; the pre-label must hold the number 5.
    QCOMPARE(q.value("pecas").toInt(), 5);
    QCOMPARE(q.value("id_tabela_pcp").toInt(), 300);
    QCOMPARE(q.value("amostra").toString(), QStringLiteral("N"));
    QCOMPARE(q.value("amostra_automatica").toInt(), 0); // null becomes 0
    // The creation time equals the test clock, so it was taken from relogioServidor and not from
    // the machine.
    QCOMPARE(q.value("data_criacao").toDateTime(), m_agora);
}

void TstSeparacaoLote::limiteExato_data()
{
    QTest::addColumn<double>("ultimoPeso");
    QTest::addColumn<bool>("novoLote");
    // Nine boxes of 10 kg hold 90 kg of a 100 kg lot.
    QTest::newRow("stays below the limit") << 9.99 << false;
    // 90 + 10 = 100 already counts as too much: a box that brings the lot exactly to its limit
    // opens a new one, while 90 + 9.99 = 99.99 still fits.
    QTest::newRow("reaches the limit exactly") << 10.0 << true;
}

void TstSeparacaoLote::limiteExato()
{
    QFETCH(double, ultimoPeso);
    QFETCH(bool, novoLote);
    double primeiro = 0;
    for (int i = 1; i <= 9; ++i) {
        TEstadoCaixa c = caixa(i, 10);
        TORVA_VERIFY_DB(separar(c));
        QCOMPARE(c.sequencia_etiqueta, i);
        // The first box opens the lot; its id is the reference for the eight that follow and for
        // the deciding tenth box.
        if (i == 1)
            primeiro = c.id_lote_separacao;
        QCOMPARE(c.id_lote_separacao, primeiro);
    }
    TEstadoCaixa c = caixa(10, ultimoPeso);
    TORVA_VERIFY_DB(separar(c));
    QCOMPARE(c.id_lote_separacao != primeiro, novoLote);
    // A new lot restarts its places at 1; otherwise the tenth box takes place 10.
    QCOMPARE(c.sequencia_etiqueta, novoLote ? 1 : 10);
    // The old lot is closed either way: by the box that would overfill it, or by a last box
    // that leaves no room for another average box.
    QCOMPARE(valor(QStringLiteral("SELECT situacao FROM torva_pcp.lote_separacao"
                                  " WHERE id_lote_separacao = %1").arg(primeiro)).toString(),
             QStringLiteral("F"));
    // The box that opens a new lot must not be added to the old one, which stays at 90 kg.
    QCOMPARE(valor(QStringLiteral("SELECT peso_produzido FROM torva_pcp.lote_separacao"
                                  " WHERE id_lote_separacao = %1").arg(primeiro)).toDouble(),
             novoLote ? 90.0 : 99.99);
    if (novoLote)
        QCOMPARE(valor("SELECT COUNT(*) FROM torva_pcp.lote_separacao").toInt(), 2);
}

// baixo is the lowest position allowed for the first sample and passo the width of the range each
// sample is drawn from. A passo of 0 means nothing is left to chance and the positions are exact.
void TstSeparacaoLote::posicoesAleatorias_data()
{
    QTest::addColumn<double>("limite");
    QTest::addColumn<int>("amostras");
    QTest::addColumn<bool>("primeira");
    QTest::addColumn<int>("baixo");
    QTest::addColumn<int>("passo");
    // 100 kg of 10 kg boxes: 10 boxes, 2 samples, one drawn from each run of 5.
    QTest::newRow("first box sampled too") << 100.0 << 2 << true << 2 << 5;
    // Without the first-box sample the first range is 1..5; with it, box 1 is already taken and
    // the range starts at 2.
    QTest::newRow("random only") << 100.0 << 2 << false << 1 << 5;
    QTest::newRow("one sample in 25 boxes") << 250.0 << 1 << false << 1 << 25;
    // 30 kg hold 3 boxes for 5 samples, so the range width falls to 0. The positions are then
    // fixed at 1, 3, 5, 7 and 9, and still as many as were asked for.
    QTest::newRow("more samples than boxes") << 30.0 << 5 << false << 1 << 0;
    QTest::newRow("no random samples") << 100.0 << 0 << true << 0 << 0;
}

void TstSeparacaoLote::posicoesAleatorias()
{
    QFETCH(double, limite);
    QFETCH(int, amostras);
    QFETCH(bool, primeira);
    QFETCH(int, baixo);
    QFETCH(int, passo);
    QSet<int> vistas;
    // Checking many seeds tests the bounds on every draw and gives the set below enough draws to
    // meet each position of the first range, up to 25 of them.
    for (unsigned semente = 1; semente <= 300; ++semente) {
        m_ctx.semear(semente);
        const QList<int> p = SortearPosicoesAmostra(m_ctx, limite, 10, amostras, primeira);
        QCOMPARE(p.size(), amostras);
        int low = baixo;
        for (int pos : p) {
            if (passo == 0)
                QCOMPARE(pos, low);
            else
                QVERIFY2(pos >= low && pos < low + passo,
                         qPrintable(QStringLiteral("%1 outside %2..%3")
                                        .arg(pos).arg(low).arg(low + passo - 1)));
            // The next range starts two places after the drawn position, so two samples are never
            // neighbours. With a first draw of 3 and a width of 5, the second must lie in 5..9.
            low = pos + 2;
        }
        // The row without samples gives an empty list, on which first() may not be called.
        if (!p.isEmpty())
            vistas.insert(p.first());
    }
    // The seeded generator reaches every position of the first run.
    if (passo > 0 && amostras > 0)
        QCOMPARE(vistas.size(), passo);
    // Seeding twice with the same number must give the same list, which the other tests rely on
    // for repeatable samples.
    m_ctx.semear(42);
    const QList<int> a = SortearPosicoesAmostra(m_ctx, limite, 10, amostras, primeira);
    m_ctx.semear(42);
    QCOMPARE(SortearPosicoesAmostra(m_ctx, limite, 10, amostras, primeira), a);
}

void TstSeparacaoLote::divisaoImpossivel_data()
{
    QTest::addColumn<double>("limite");
    QTest::addColumn<double>("pesoProduto");
    QTest::addColumn<QString>("causa");
    QTest::newRow("lot limit 0") << 0.0 << 10.0 << "limite de peso do lote é 0";
    QTest::newRow("product net weight 0") << 100.0 << 0.0 << "peso líquido do produto é 0";
}

// A new lot that cannot be divided into boxes ends the cycle with a text naming the cause,
// and the box's transaction leaves nothing behind.
void TstSeparacaoLote::divisaoImpossivel()
{
    QFETCH(double, limite);
    QFETCH(double, pesoProduto);
    QFETCH(QString, causa);
    try {
        // The draw is called directly first to check the text of the error; the second half sends
        // a box through the whole step to check the rollback.
        SortearPosicoesAmostra(m_ctx, limite, pesoProduto, 2, false);
        QFAIL("no error");
    } catch (const std::exception &e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(causa), e.what());
    }
    // Either the limit or the weight is 0, depending on the row; the other keeps its normal value,
    // so only one cause is present at a time. The weight is set for all products.
    TORVA_VERIFY_DB(destino(QStringLiteral("qtde_maxima_kg_lote = %1").arg(limite));
                    exec(QStringLiteral("UPDATE torva_ven.produto SET peso_liquido = %1")
                             .arg(pesoProduto)));
    TEstadoCaixa c = caixa(1, 10);
    // separar() rolls back and rethrows, so the counts below read the tables as they were before
    // the box.
    QVERIFY_THROWS_EXCEPTION(std::exception, separar(c));
    QCOMPARE(valor("SELECT COUNT(*) FROM torva_pcp.lote_separacao").toInt(), 0);
    QVERIFY(valor("SELECT id_lote_separacao FROM torva_pcp.pre_etiqueta"
                  " WHERE id_pre_etiqueta = 1").isNull());
}

void TstSeparacaoLote::pausa_data()
{
    QTest::addColumn<QTime>("hora");
    QTest::addColumn<bool>("novoLote");
    // Longest pause 0.5 day after a box made at 08:00.
    QTest::newRow("within the pause") << QTime(19, 59) << false;
    // Half a day after 08:00 is 20:00. At 19:59 the pause is one minute short of the limit and the
    // lot goes on; at 20:01 it has passed and a new lot starts.
    QTest::newRow("longer than the pause") << QTime(20, 1) << true;
}

void TstSeparacaoLote::pausa()
{
    QFETCH(QTime, hora);
    QFETCH(bool, novoLote);
    TORVA_VERIFY_DB(destino("tempo_parada_lote = 0.5"));
    // The clock must be set before the first box, because the pause is measured from the time that
    // box is made.
    m_agora = QDateTime(m_hoje, QTime(8, 0));
    TEstadoCaixa a = caixa(1, 10);
    TORVA_VERIFY_DB(separar(a));
    m_agora = QDateTime(m_hoje, hora);
    TEstadoCaixa b = caixa(2, 10);
    TORVA_VERIFY_DB(separar(b));
    QCOMPARE(b.id_lote_separacao != a.id_lote_separacao, novoLote);
    QCOMPARE(b.sequencia_etiqueta, novoLote ? 1 : 2);
}

// First-box and random sampling: the sample boxes are refused with ERROR_0020 and their
// pre-labels carry the lot, the sequence and the sample marks; the others pass.
void TstSeparacaoLote::amostras()
{
    // One first-box sample and two random ones give the three samples expected for the lot.
    TORVA_VERIFY_DB(destino("utiliza_coleta_lote = 1, coleta_primeira_caixa_lote = 1,"
                            " coleta_aleatoria_caixa_lote = 1, qtde_caixa_coleta_lote = 2"));
    // Both random positions have to fall within the nine boxes weighed here, or the final count of
    // three samples fails. Another seed may draw the second one later.
    m_ctx.semear(3);
    QList<int> amostrasVistas;
    for (int i = 1; i <= 9; ++i) {
        TEstadoCaixa c = caixa(i, 10);
        TORVA_VERIFY_DB(separar(c));
        QCOMPARE(c.sequencia_etiqueta, i);
        if (i == 1) {
            // The positions are drawn when the lot opens, so they are known after the first box
            // and hold for the rest of the loop.
            QCOMPARE(m_lote.posicoesAleatorias.size(), 2);
            QCOMPARE(valor("SELECT total_amostras FROM torva_pcp.lote_separacao").toInt(), 3);
        }
        const bool amostra = i == 1 || m_lote.posicoesAleatorias.contains(i);
        QCOMPARE(c.vERRO, amostra ? ErroEstacao::ERROR_0020 : QString());
        // The closing mark stays off while the lot still waits for samples (counted before
        // this box) and has room.
        const int marca = amostrasVistas.size() < 3 ? 0 : 1;
        // Added only after marca is worked out, so the third sample itself still expects 0 and the
        // box after it expects 1.
        if (amostra)
            amostrasVistas << i;

        Query q;
        q.setSql("SELECT amostra, amostra_automatica, user_separacao_amostra, ultima_etiqueta_lote,"
                 " data_separacao_amostra, id_lote_separacao, sequencia_etiqueta"
                 " FROM torva_pcp.pre_etiqueta WHERE id_pre_etiqueta = :id");
        q.setParam("id", i);
        TORVA_VERIFY_DB(q.open());
        QCOMPARE(q.value("amostra").toString(),
                 amostra ? QStringLiteral("S") : QStringLiteral("N"));
        QCOMPARE(q.value("amostra_automatica").toInt(), amostra ? 1 : 0);
        // The user of the separation is written for sample boxes only and stays NULL on the
        // others.
        QCOMPARE(q.value("user_separacao_amostra").isNull(), !amostra);
        if (amostra)
            QCOMPARE(q.value("data_separacao_amostra").toDateTime(), m_agora);
        QCOMPARE(q.value("id_lote_separacao").toDouble(), c.id_lote_separacao);
        QCOMPARE(q.value("sequencia_etiqueta").toInt(), i);
        QCOMPARE(q.value("ultima_etiqueta_lote").toInt(), marca);
    }
    QCOMPARE(amostrasVistas.size(), 3);
    QCOMPARE(valor("SELECT COUNT(*) FROM torva_pcp.pre_etiqueta WHERE amostra = 'S'").toInt(), 3);
}

// Sampling without random boxes: a box that is not a sample is refused as not sampled, and
// its pre-label still gets its lot.
void TstSeparacaoLote::semColetaAleatoria()
{
    TORVA_VERIFY_DB(destino("utiliza_coleta_lote = 1, coleta_primeira_caixa_lote = 1"));
    TEstadoCaixa a = caixa(1, 10);
    TORVA_VERIFY_DB(separar(a));
    QCOMPARE(a.vERRO, ErroEstacao::ERROR_0020);
    TEstadoCaixa b = caixa(2, 10);
    TORVA_VERIFY_DB(separar(b));
    // Box 2 is neither the first box nor a random sample, so it gets a different error from box 1.
    // Both are refusals without an exception, and their pre-labels are committed.
    QCOMPARE(b.vERRO, ErroEstacao::ERROR_0018);
    QCOMPARE(valor("SELECT sequencia_etiqueta FROM torva_pcp.pre_etiqueta"
                   " WHERE id_pre_etiqueta = 2").toInt(), 2);
}

// Lots per order: order 310 may take 50 kg; a box beyond that is refused and its pre-label
// stays untouched.
void TstSeparacaoLote::ordemCompleta()
{
    // Four boxes bring the order to 40 of its 50 kg.
    for (int i = 1; i <= 4; ++i) {
        TEstadoCaixa c = caixa(i, 10, 310);
        TORVA_VERIFY_DB(separar(c));
        QCOMPARE(c.vERRO, QString());
    }
    QCOMPARE(valor("SELECT peso_limite_lote FROM torva_pcp.lote_separacao").toDouble(), 50.0);
    // 40 + 10.5 = 50.5 kg is more than the 50 kg ordered. The box is refused before it gets a lot,
    // so its id stays 0, unlike a sample box, which is refused but numbered.
    TEstadoCaixa c = caixa(5, 10.5, 310);
    TORVA_VERIFY_DB(separar(c));
    QCOMPARE(c.vERRO, ErroEstacao::ERROR_0021);
    QVERIFY(valor("SELECT id_lote_separacao FROM torva_pcp.pre_etiqueta"
                  " WHERE id_pre_etiqueta = 5").isNull());
    QCOMPARE(c.id_lote_separacao, 0.0);
}

// Order 311 may not start while order 310 of the same day, line, product and destination
// still lacks weight. (The lot waits for its closing-box sample, so 310's boxes are not
// marked as the lot's last.)
void TstSeparacaoLote::ordemIncompletaDeOutra()
{
    // destino() changes destination 2 only, so destination 3 is updated directly.
    TORVA_VERIFY_DB(exec("UPDATE torva_pec.destino_abate SET utiliza_coleta_lote = 1,"
                         " coleta_ultima_caixa_lote = 1, coleta_aleatoria_caixa_lote = 1"
                         " WHERE id_destino_abate = 3"));
    // Two boxes give order 310 20 of its 50 kg, which leaves the 30,00 kg named in the message
    // below.
    for (int i = 1; i <= 2; ++i) {
        TEstadoCaixa c = caixa(i, 10, 310);
        TORVA_VERIFY_DB(separar(c));
    }
    QCOMPARE(valor("SELECT COUNT(*) FROM torva_pcp.pre_etiqueta"
                   " WHERE ultima_etiqueta_lote = 1").toInt(), 0);
    // Order 311 comes after 310 in priority on the same day.
    TEstadoCaixa c = caixa(3, 10, 311);
    TORVA_VERIFY_DB(separar(c));
    // The order appears without its leading zeros, and the weight has two decimals after a comma.
    QCOMPARE(c.vERRO, QStringLiteral("ERROR_0022: Operação não permitida! A O.P ( 310 ), falta "
                                     "pesar 30,00 Kg, é necessário concluir a mesma!"));
}

void TstSeparacaoLote::mensagemOpIncompleta_data()
{
    QTest::addColumn<double>("restante");
    QTest::addColumn<QString>("texto");
    QTest::newRow("thousands") << 1234.5 << "1.234,50";
    // Half a hundredth is rounded up, so a small remainder does not read as 0,00.
    QTest::newRow("rounded") << 0.005 << "0,01";
    QTest::newRow("millions") << 1234567.0 << "1.234.567,00";
}

void TstSeparacaoLote::mensagemOpIncompleta()
{
    QFETCH(double, restante);
    QFETCH(QString, texto);
    QCOMPARE(MensagemErroOpIncompleta("77", restante),
             "ERROR_0022: Operação não permitida! A O.P ( 77 ), falta pesar " + texto
                 + " Kg, é necessário concluir a mesma!");
}

// Two orders of the same product and destination take turns: a box of the first order after
// the second order opened a lot must not be numbered from the first order's old lot.
void TstSeparacaoLote::ordensAlternadas()
{
    const QString hoje = QStringLiteral("'%1'").arg(m_hoje.toString(Qt::ISODate));
    // Order 301 matches 300 in day, line and product, and through sale 1 in destination, so only
    // the order number tells them apart.
    TORVA_VERIFY_DB(
        exec(QStringLiteral("INSERT INTO torva_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa,"
                            " id_linha_producao, data_programacao, situacao, prioridade)"
                            " VALUES (301, 1, 1, %1, 'A', 1)").arg(hoje));
        exec("INSERT INTO torva_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp,"
             " sequencial_produto, situacao, quantidade, tipo_unidade_medida, id_ordem_venda)"
             " VALUES (3011, 301, 4, 'A', 1000, 'P', 1)"));
    // Order 300 opens a lot, 301 takes three boxes, then 300 returns for two. The fifth box is the
    // critical one, as the lot last used by its order is no longer the latest.
    const QList<int> ordens = {300, 301, 301, 301, 300, 300};
    for (int i = 0; i < ordens.size(); ++i) {
        TEstadoCaixa c = caixa(i + 1, 10, ordens.at(i));
        TORVA_VERIFY_DB(separar(c));
        QCOMPARE(c.vERRO, QString());
    }
    // Counts the places held by more than one box of the same lot; any such pair means a box was
    // numbered from an outdated lot.
    QCOMPARE(valor("SELECT COUNT(*) FROM (SELECT id_lote_separacao, sequencia_etiqueta"
                   " FROM torva_pcp.pre_etiqueta WHERE id_lote_separacao IS NOT NULL"
                   " GROUP BY id_lote_separacao, sequencia_etiqueta"
                   " HAVING COUNT(*) > 1) x").toInt(), 0);
    // Every box weighs 10 kg, so the sums are whole numbers and can be compared exactly.
    QCOMPARE(valor("SELECT COUNT(*) FROM torva_pcp.lote_separacao l"
                   " WHERE l.peso_produzido <> (SELECT SUM(pe.peso_liquido)"
                   "   FROM torva_pcp.pre_etiqueta pe"
                   "  WHERE pe.id_lote_separacao = l.id_lote_separacao)").toInt(), 0);
    // The last two boxes of order 300 share the lot the first of them opened.
    QCOMPARE(valor("SELECT COUNT(DISTINCT id_lote_separacao) FROM torva_pcp.pre_etiqueta"
                   " WHERE id_pre_etiqueta IN (5, 6)").toInt(), 1);
}

void TstSeparacaoLote::duasEstacoes_data()
{
    QTest::addColumn<QString>("produtoB");
    QTest::newRow("same product") << QStringLiteral("4");
    // Lots of different products are decided side by side; their numbers still count over
    // every product of the date.
    QTest::newRow("two products") << QStringLiteral("5");
}

// Two stations, each with its own thread and connection, weigh boxes of one date at the same
// time: no lot is overfilled, lot sequences of the date are unique and every box is in
// exactly one lot at its own place.
void TstSeparacaoLote::duasEstacoes()
{
    QFETCH(QString, produtoB);
    // The base data sells only product 4 in order 300; this item lets station B weigh product 5
    // under the same order.
    exec("INSERT INTO torva_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp,"
         " sequencial_produto, situacao, quantidade, tipo_unidade_medida, id_ordem_venda)"
         " VALUES (3002, 300, 5, 'A', 1000, 'P', 1)");
    // The stations use pre-labels 1..40 and 101..140, so they compete for lots but never for a
    // pre-label.
    const int porEstacao = 40;
    m_ctx.relogioServidor = nullptr; // real server time: both stations share one clock
    std::atomic<int> falhas{0};
    QStringList erros;
    QMutex errosMutex;
    // The locals are captured by reference and shared by both threads; the context, lot state and
    // boxes are created inside and belong to one thread each.
    auto estacao = [&](int primeiraEtiqueta, unsigned semente, QString produto) {
        ContextoEstacao ctx;
        ctx.db = m_ctx.db;
        ctx.codigoEmpresa = 1;
        ctx.semear(semente);
        TEstadoLote lote;
        for (int i = 0; i < porEstacao; ++i) {
            // Weights run from 7.0 to 12.9 kg in tenths. With seed 11 the first box is 7.0 + 1.1 =
            // 8.1 kg and the second, from (37 + 11) % 60 = 48, is 11.8 kg. Varied weights make the
            // lots fill at uneven points.
            TEstadoCaixa c = caixa(primeiraEtiqueta + i, 7.0 + (i * 37 + semente) % 60 / 10.0);
            // caixa() fills in product 4, so the product has to be replaced afterwards.
            c.FSequencialProduto = produto;
            c.data_producao = QDateTime(m_hoje, QTime(0, 0));
            // An exception must not leave the thread function, as that would end the program. It
            // is collected here and reported by the main thread.
            try {
                separar(c, lote, ctx);
            } catch (const std::exception &e) {
                ++falhas;
                // Both threads may append at once, and QStringList has no locking of its own.
                QMutexLocker l(&errosMutex);
                erros << QString::fromUtf8(e.what());
            }
        }
    };
    QThread *a = QThread::create(estacao, 1, 11u, QStringLiteral("4"));
    QThread *b = QThread::create(estacao, 101, 23u, produtoB);
    a->start();
    b->start();
    // The time limit turns a deadlock between the stations into a failed test instead of a run
    // that never ends.
    QVERIFY(a->wait(120000));
    QVERIFY(b->wait(120000));
    delete a;
    delete b;
    // Read only after both threads have finished, so the count and the texts are complete.
    QVERIFY2(falhas == 0, qPrintable(erros.join('\n')));

    QCOMPARE(valor("SELECT COUNT(*) FROM torva_pcp.pre_etiqueta"
                   " WHERE id_lote_separacao IS NOT NULL").toInt(), 2 * porEstacao);
    QCOMPARE(valor("SELECT COUNT(*) FROM torva_pcp.pre_etiqueta pe"
                   " WHERE pe.id_lote_separacao IS NOT NULL AND NOT EXISTS (SELECT 1"
                   " FROM torva_pcp.lote_separacao l"
                   " WHERE l.id_lote_separacao = pe.id_lote_separacao)").toInt(), 0);
    // The difference is 0 only if no two lots share a number, across both products.
    QCOMPARE(valor("SELECT COUNT(*) - COUNT(DISTINCT sequencia_lote)"
                   " FROM torva_pcp.lote_separacao").toInt(), 0);
    // Sums the boxes themselves instead of trusting the lot's running total, which is checked
    // separately below.
    QCOMPARE(valor("SELECT COUNT(*) FROM torva_pcp.lote_separacao l"
                   " WHERE (SELECT SUM(pe.peso_liquido) FROM torva_pcp.pre_etiqueta pe"
                   "         WHERE pe.id_lote_separacao = l.id_lote_separacao)"
                   "       > l.peso_limite_lote").toInt(), 0);
    // The lot's own running total agrees with its boxes, and the places in a lot are 1..n.
    Query q;
    // For each lot, as many different places as boxes means no place is used twice; a highest
    // place equal to the box count means there is no gap. Places 1, 2, 2 give 2 different ones for
    // 3 boxes, and 1, 2, 4 give a highest of 4.
    q.setSql("SELECT l.id_lote_separacao, l.peso_produzido,"
             "       SUM(pe.peso_liquido) soma, COUNT(*) caixas,"
             "       COUNT(DISTINCT pe.sequencia_etiqueta) lugares,"
             "       MAX(pe.sequencia_etiqueta) ultimo"
             "  FROM torva_pcp.lote_separacao l"
             "  JOIN torva_pcp.pre_etiqueta pe ON pe.id_lote_separacao = l.id_lote_separacao"
             " GROUP BY l.id_lote_separacao, l.peso_produzido");
    TORVA_VERIFY_DB(q.open());
    // 80 boxes of at least 7 kg weigh 560 kg or more, so lots of at most 100 kg cannot be fewer
    // than 5. It also keeps the loop from passing on an empty result.
    QVERIFY(q.recordCount() >= 2 * porEstacao * 7 / 100);
    for (q.first(); !q.eof(); q.next()) {
        // Tenths of a kilogram are not exact in binary and the two totals may be added up in
        // different orders, so a tiny difference is allowed.
        QVERIFY(qAbs(q.value("peso_produzido").toDouble() - q.value("soma").toDouble()) < 1e-6);
        QCOMPARE(q.value("lugares").toInt(), q.value("caixas").toInt());
        QCOMPARE(q.value("ultimo").toInt(), q.value("caixas").toInt());
    }
}

// The tests run with a core application and need no display.
QTEST_GUILESS_MAIN(TstSeparacaoLote)
#include "tst_separacaolote.moc"
