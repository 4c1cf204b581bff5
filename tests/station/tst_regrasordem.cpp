// Order item and product rules of a box, run directly against a small plant on the backend
// under test.

#include "db/DbError.h"
#include "db/Query.h"
#include "host/serverobjects/SchemaInstaller.h"
#include "station/ContextoEstacao.h"
#include "station/ErrosEstacao.h"
#include "station/GravacaoCaixa.h"
#include "station/EstadoCaixa.h"
#include "station/RegrasOrdemProduto.h"
#include "station/SeparacaoLote.h"
#include "TestDatabase.h"

#include <QThread>
#include <QtTest>

#include <atomic>

namespace {

// Runs one statement that returns no rows. The Query is given no database here, so it works on the
// one Query picks by itself; a failure is left to the caller, which is why the tests wrap calls in
// TORVA_VERIFY_DB.
void exec(const QString &sql)
{
    Query q;
    q.setSql(sql);
    q.execSQL();
}

// Gives the first column of the first row as an integer, or an invalid QVariant when there is no
// row, so an empty result can be told from a stored 0.
QVariant valor(const QString &sql)
{
    Query q;
    q.setSql(sql);
    q.open();
    return q.isEmpty() ? QVariant() : QVariant(q.field(0).asInteger());
}

// Builds the date literal with its quotes, for example '2026-12-15'. Placeholders filled from it
// must therefore stand unquoted in the SQL text.
QString data(const QDate &d)
{
    return QStringLiteral("'%1'").arg(d.toString(Qt::ISODate));
}

} // namespace

// Qt Test calls init() before each test function and again before each of its data rows, so every
// case starts from the base plant and may change rows without undoing them. The usual path is
// caixa() to build a box, aplicar() to run the rules on it, then checks on the fields the rules
// left in that same box.
class TstRegrasOrdem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_db.reset(); }
    void init();

    void diaProducao_data();
    void diaProducao();
    void limitesPeso_data();
    void limitesPeso();
    void pesoPadrao_data();
    void pesoPadrao();
    void pecas_data();
    void pecas();
    void itemConcluido();
    void semOrdem();
    void controlePecas_data();
    void controlePecas();
    void validade_data();
    void validade();
    void taraSomada();
    void plantaDemo();
    void listaCandidatasPorEstacao();

private:
    void plantaBase();
    // The default of 5 pieces lies inside the 1 to 20 range of the base items, so tests about
    // something else are not refused for their piece count.
    TEstadoCaixa caixa(const QString &produto, double pesoBruto, const QString &pecas = "05");
    // The box is both input and result: a refusal comes back as text in vERRO, not as an
    // exception. TORVA_VERIFY_DB around the call therefore says nothing about whether the box was
    // accepted.
    void aplicar(TEstadoCaixa &c) { ValidarRegrasOrdemProduto(m_ctx, c); }

    // Stays null when no test database could be created; init() then skips the tests. It owns the
    // database that m_ctx.db points to.
    std::unique_ptr<TestDatabase> m_db;
    ContextoEstacao m_ctx;
    // The server time seen by the rules. The clock in m_ctx reads it at the moment of the call, so
    // a test can move the time after init() just by assigning here.
    QDateTime m_agora;
    // A fixed day, so that results do not depend on when the tests run. The base plant's dates are
    // counted from it.
    QDate m_hoje{2026, 12, 15};
};

void TstRegrasOrdem::initTestCase()
{
    // A missing database is not a failure here: the early return leaves m_db null, and installing
    // the schema is not attempted.
    m_db = TestDatabase::create("regrasordem");
    if (!m_db)
        return;
    TORVA_VERIFY_DB(SchemaInstaller::install(m_db->database()));
}

void TstRegrasOrdem::init()
{
    if (!m_db)
        QSKIP("no database");
    // 10:00 is past the 06:00 start of the day, so unless a test changes the time the production
    // day is m_hoje and order 201 applies.
    m_agora = QDateTime(m_hoje, QTime(10, 0));
    m_ctx = ContextoEstacao();
    m_ctx.db = &m_db->database();
    m_ctx.idLinhaSelecionada = 1;
    m_ctx.codigoEmpresa = 1;
    // Captures this and not the time itself; a copied value would leave diaProducao() testing
    // 10:00 in each of its rows.
    m_ctx.relogioServidor = [this] { return m_agora; };
    TORVA_VERIFY_DB(plantaBase());
}

// Company 1 starts its day at 06:00. Line 1 (deboning, storage 5). Product 12: gross 20 kg,
// no tare; 56: standard weight 10 kg +-0.5; 34: classified "CCO" with trolley and hook.
// Order 200 is yesterday's, 201 today's (items of 12, 56 and 34).
void TstRegrasOrdem::plantaBase()
{
    // The rows below use fixed ids and are inserted again before each case, so the tables are
    // emptied first. The list also covers tables that only the tests or the rules fill, such as
    // pesagem_desossa and clausula_in, and it removes demo rows that plantaDemo() loaded into
    // these tables.
    for (const char *t : {"torva_pcp.parametros", "torva_pcp.linha_producao", "torva_ven.linha",
                          "torva_ven.embalagem", "torva_ven.produto", "torva_pcp.tabela_pcp",
                          "torva_pcp.item_tabela_pcp", "torva_pec.destino_abate",
                          "torva_ven.ordem_venda", "torva_pec.pesagem_desossa",
                          "torva_pcp.lote_entrada", "torva_pcp.producao_automatica",
                          "torva.clausula_in"})
        exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    // The company's tares are 0.2 for the trolley and 0.3 for the hook. They differ from product
    // 34's own values, so that taraSomada() can tell which source was used.
    exec("INSERT INTO torva_pcp.parametros (codigo_empresa, id_tabela_pcp, hora_inicio_dia,"
         " utiliza_controle_producao, producao, tara_carretilha, tara_gancheira)"
         " VALUES (1, NULL, '06:00', 0, 10, 0.2, 0.3)");
    exec("INSERT INTO torva_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao,"
         " tipo_processo, codigo_almoxarifado_producao, desativar_controle_pc_produz,"
         " permite_selecionar_op) VALUES (1, 1, 'Desossa', 'D', 5, 0, 0)");
    exec("INSERT INTO torva_ven.linha (codigo_linha, descricao, origem) VALUES (1, 'Cortes', 'P')");
    exec("INSERT INTO torva_ven.embalagem (id_embalagem, peso_embalagem, tara_embalagem,"
         " utiliza_embalagem_plastica, peso_embalagem_plastica) VALUES (1, 0, 0, 0, 0),"
         " (2, 0.5, 0.4, 1, 0.05)");
    // Two numbers identify a product: boxes carry codigo_produto ('12'), while order items refer
    // to sequencial_produto (1). Product 90 gets no item in either order, which semOrdem() relies
    // on.
    exec("INSERT INTO torva_ven.produto (sequencial_produto, codigo_produto, descricao,"
         " codigo_linha, codigo_grupo, id_embalagem, permite_peso_padrao, tipo_peso_padrao,"
         " peso_liquido, peso_bruto, variacao_peso_padrao_minimo, variacao_peso_padrao_maximo,"
         " tipo_classificacao, utiliza_gancheira, tara_gancheira, tara_carretilha,"
         " tara_producao, dias_validade, calcula_validade_sobre) VALUES"
         " (1, '12', 'Picanha', 1, 1, 1, 0, NULL, 18, 20, 0, 0, 'DES', 0, 0, 0, 0, 45, 'E'),"
         " (2, '56', 'Alcatra', 1, 1, 1, 1, 'V', 10, 10.5, 0.5, 0.5, 'DES', 0, 0, 0, 0, 365, 'E'),"
         " (3, '34', 'Costela', 1, 2, 2, 0, NULL, 18, 20, 0, 0, 'CCO', 1, 0, 0.25, 0, 30, 'A'),"
         " (4, '78', 'Fraldinha', 1, 1, 1, 0, NULL, 10, 12, 0, 0, 'DES', 0, 0, 0, 0, 90, 'E'),"
         " (5, '90', 'Sem ordem', 1, 1, 1, 0, NULL, 10, 12, 0, 0, 'DES', 0, 0, 0, 0, 90, 'E')");
    // Both orders are open, on the same line and with the same priority; they differ in the
    // scheduled date, which is what diaProducao() needs to show that the day decides.
    exec(QStringLiteral(
             "INSERT INTO torva_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao,"
             " data_programacao, situacao, prioridade, origem, operacao) VALUES"
             " (200, 1, 1, %1, 'A', 1, 'P', 'P'), (201, 1, 1, %2, 'A', 1, 'P', 'P')")
             .arg(data(m_hoje.addDays(-1)), data(m_hoje)));
    // Product 12 has a matching item in both orders. Weight limits of 0 mean that the item sets
    // none. Item 2013 alone carries its own label date, slaughter date, validity days and tares,
    // for validade() and taraSomada().
    exec(QStringLiteral(
             "INSERT INTO torva_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp,"
             " sequencial_produto, situacao, quantidade, prioridade_producao, data_etiqueta,"
             " data_abate, dias_validade, limite_minimo_peso, limite_maximo_peso,"
             " qtd_minima_pecas, qtd_maxima_pecas, tara_embalagem, tara_op,"
             " fator_rastreabilidade_desossa) VALUES"
             " (2001, 200, 1, 'A', 100, 1, NULL, NULL, NULL, 0, 0, 1, 20, 0, 0, 1),"
             " (2011, 201, 1, 'A', 100, 1, NULL, NULL, NULL, 0, 0, 1, 20, 0, 0, 1),"
             " (2012, 201, 2, 'A', 100, 2, NULL, NULL, NULL, 0, 0, 1, 20, 0, 0, 1),"
             " (2013, 201, 3, 'A', 100, 3, %1, %2, 10, 0, 0, 1, 20, 0.3, 0.2, 1)")
             .arg(data(m_hoje.addDays(-1)), data(m_hoje.addDays(-3))));
}

// Builds a box as it is before the rules run. Peso_Gravar goes in as the gross weight and is the
// net or standard weight afterwards. The fields are set after LimparVariaveis() so that clearing
// cannot undo them.
TEstadoCaixa TstRegrasOrdem::caixa(const QString &produto, double pesoBruto, const QString &pecas)
{
    TEstadoCaixa c;
    c.LimparVariaveis();
    c.vLinhaProducao = 1;
    c.vEmpresa = 1;
    c.FCodigoProduto = produto;
    c.FNumeroCaixa = "12345";
    c.FPecas = pecas;
    c.Peso_Gravar = pesoBruto;
    return c;
}

void TstRegrasOrdem::diaProducao_data()
{
    // The order number is expected as text padded to nine digits, so order 200 reads 000000200.
    QTest::addColumn<QTime>("hora");
    QTest::addColumn<QString>("ordem");
    QTest::addColumn<int>("diasAtras");
    QTest::newRow("05:59 is still yesterday") << QTime(5, 59) << "000000200" << 1;
    QTest::newRow("06:00 is today") << QTime(6, 0) << "000000201" << 0;
    QTest::newRow("23:59 is today") << QTime(23, 59) << "000000201" << 0;
}

void TstRegrasOrdem::diaProducao()
{
    QFETCH(QTime, hora);
    QFETCH(QString, ordem);
    QFETCH(int, diasAtras);
    m_agora = QDateTime(m_hoje, hora);
    TEstadoCaixa c = caixa("12", 20);
    TORVA_VERIFY_DB(aplicar(c));
    QCOMPARE(c.vERRO, QString());
    QCOMPARE(c.numero_op, ordem);
    // The production date carries no time of day: a box weighed at 05:59 on the 15th belongs to
    // the 14th at 00:00.
    QCOMPARE(c.data_producao.toDateTime(), QDateTime(m_hoje.addDays(-diasAtras), QTime(0, 0)));
    QCOMPARE(c.Origem, QStringLiteral("P"));
    QCOMPARE(c.codigo_almoxarifado, 5.0);
}

void TstRegrasOrdem::limitesPeso_data()
{
    QTest::addColumn<double>("minimo");
    QTest::addColumn<double>("maximo");
    QTest::addColumn<double>("peso");
    QTest::addColumn<QString>("erro");
    // Gross weight 20 kg: without item limits the net may go from 14 to 34 kg.
    QTest::newRow("below 0.7 x gross") << 0.0 << 0.0 << 13.99 << ErroEstacao::ERROR_0008;
    QTest::newRow("exactly 0.7 x gross") << 0.0 << 0.0 << 14.0 << QString();
    QTest::newRow("exactly 1.7 x gross") << 0.0 << 0.0 << 34.0 << QString();
    QTest::newRow("above 1.7 x gross") << 0.0 << 0.0 << 34.01 << ErroEstacao::ERROR_0009;
    // 14.5 kg would pass the general minimum of 14, so the refusal can come only from the item's
    // 15.
    QTest::newRow("item minimum wins") << 15.0 << 0.0 << 14.5 << ErroEstacao::ERROR_0008;
    // 25.5 kg is well under the general maximum of 34, so here it is the item's 25 that refuses
    // the box.
    QTest::newRow("item maximum wins") << 0.0 << 25.0 << 25.5 << ErroEstacao::ERROR_0009;
    QTest::newRow("within item limits") << 15.0 << 25.0 << 25.0 << QString();
}

void TstRegrasOrdem::limitesPeso()
{
    QFETCH(double, minimo);
    QFETCH(double, maximo);
    QFETCH(double, peso);
    QFETCH(QString, erro);
    // Rewrites the limits of today's item for product 12, the one chosen at 10:00. A 0 from the
    // data row keeps the general limit in force on that side.
    TORVA_VERIFY_DB(exec(QStringLiteral("UPDATE torva_pcp.item_tabela_pcp SET limite_minimo_peso"
                                        " = %1, limite_maximo_peso = %2 WHERE id_item_tabela_pcp"
                                        " = 2011").arg(minimo).arg(maximo)));
    TEstadoCaixa c = caixa("12", peso);
    TORVA_VERIFY_DB(aplicar(c));
    QCOMPARE(c.vERRO, erro);
    QCOMPARE(c.Peso_Gravar, peso); // no tare for this product
}

void TstRegrasOrdem::pesoPadrao_data()
{
    QTest::addColumn<double>("peso");
    QTest::addColumn<QString>("erro");
    // Both ends of the range are allowed: 10 - 0.5 = 9.5 and 10 + 0.5 = 10.5. The next rows step
    // 0.01 kg outside it.
    QTest::newRow("lowest variation") << 9.5 << QString();
    QTest::newRow("highest variation") << 10.5 << QString();
    QTest::newRow("below") << 9.49 << ErroEstacao::ERROR_0015;
    QTest::newRow("above") << 10.51 << ErroEstacao::ERROR_0015;
    // 10.9 kg passes the general limits (7.35..17.85) but not the standard weight's.
    QTest::newRow("general limits do not apply") << 10.9 << ErroEstacao::ERROR_0015;
}

void TstRegrasOrdem::pesoPadrao()
{
    QFETCH(double, peso);
    QFETCH(QString, erro);
    TEstadoCaixa c = caixa("56", peso);
    TORVA_VERIFY_DB(aplicar(c));
    QCOMPARE(c.vERRO, erro);
    // The weight read is kept even when the box is refused, so this check comes before the early
    // return.
    QCOMPARE(c.vPesoPadraoReal, peso);
    // A refused box ends here; only accepted ones go on to be recorded.
    if (!erro.isEmpty())
        return;
    QCOMPARE(c.Peso_Gravar, 10.0);
    // Recorded at the standard weight, with the weight read beside it.
    c.vLinhaProducao = 1;
    m_ctx.codigoSIF = QStringLiteral("0");
    // Recording continues with the same box the rules filled in, and the id of the new row is read
    // back from it for the query below.
    GravacaoCaixa gravacao(m_ctx, c);
    TORVA_VERIFY_DB(gravacao.GravarCaixa());
    Query q;
    q.setSql(QStringLiteral("SELECT peso, peso_padrao_real FROM torva_pcp.lote_entrada"
                            " WHERE id_lote_entrada = :id"));
    q.setParam(QStringLiteral("id"), qlonglong(c.vIdLoteEntrada));
    TORVA_VERIFY_DB(q.open());
    QVERIFY(!q.isEmpty());
    QCOMPARE(q.fieldByName(QStringLiteral("peso")).asFloat(), 10.0);
    QCOMPARE(q.fieldByName(QStringLiteral("peso_padrao_real")).asFloat(), peso);
}

void TstRegrasOrdem::pecas_data()
{
    QTest::addColumn<QString>("pecas");
    QTest::addColumn<QString>("erro");
    QTest::newRow("below minimum") << "01" << ErroEstacao::ERROR_0011;
    QTest::newRow("minimum") << "02" << QString();
    QTest::newRow("maximum") << "10" << QString();
    QTest::newRow("above maximum") << "11" << ErroEstacao::ERROR_0012;
}

// At 20 kg the weight is within 14 to 34, which leaves the piece count as the only thing that
// varies between rows.
void TstRegrasOrdem::pecas()
{
    QFETCH(QString, pecas);
    QFETCH(QString, erro);
    // Narrows the base range of 1 to 20, under which both 01 and 11 would be accepted.
    TORVA_VERIFY_DB(exec("UPDATE torva_pcp.item_tabela_pcp SET qtd_minima_pecas = 2,"
                         " qtd_maxima_pecas = 10 WHERE id_item_tabela_pcp = 2011"));
    TEstadoCaixa c = caixa("12", 20, pecas);
    TORVA_VERIFY_DB(aplicar(c));
    QCOMPARE(c.vERRO, erro);
}

// The order is open and has an open item of the product, but the line gives the order's
// first item, which is complete.
void TstRegrasOrdem::itemConcluido()
{
    // Item 2009 has the same order, product and priority as the open item 2011 but a lower id,
    // which puts it first.
    TORVA_VERIFY_DB(exec("INSERT INTO torva_pcp.item_tabela_pcp (id_item_tabela_pcp,"
                         " id_tabela_pcp, sequencial_produto, situacao, quantidade,"
                         " prioridade_producao, qtd_minima_pecas, qtd_maxima_pecas)"
                         " VALUES (2009, 201, 1, 'C', 100, 1, 1, 20)"));
    TEstadoCaixa c = caixa("12", 20);
    TORVA_VERIFY_DB(aplicar(c));
    QCOMPARE(c.vERRO, ErroEstacao::ERROR_0016);
    // The refused box still holds the item that was chosen, which proves that the rules stopped at
    // the complete one and did not move on to 2011.
    QCOMPARE(c.ordemProducao.numero("id_item_tabela_pcp"), 2009.0);
}

void TstRegrasOrdem::semOrdem()
{
    TEstadoCaixa c = caixa("90", 10);
    TORVA_VERIFY_DB(aplicar(c));
    QCOMPARE(c.vERRO, ErroEstacao::ERROR_0006);

    // A paused item of a scheduled order is no order either.
    TORVA_VERIFY_DB(exec("UPDATE torva_pcp.item_tabela_pcp SET situacao = 'P'"
                         " WHERE sequencial_produto = 1"));
    // The update above filters by product, so it paused the items in both order 200 and order 201
    // and neither can be picked. A new box is used so that the error left in c cannot satisfy the
    // check.
    TEstadoCaixa d = caixa("12", 20);
    TORVA_VERIFY_DB(aplicar(d));
    QCOMPARE(d.vERRO, ErroEstacao::ERROR_0006);
}

void TstRegrasOrdem::controlePecas_data()
{
    QTest::addColumn<QString>("pecas");
    QTest::addColumn<int>("desativada");
    QTest::addColumn<QString>("erro");
    // 3 heads entered deboning, 2 pieces per head, 2 pieces already produced: 4 remain.
    QTest::newRow("all that remains") << "04" << 0 << QString();
    QTest::newRow("more than remains") << "05" << 0 << ErroEstacao::ERROR_0017;
    QTest::newRow("line switches it off") << "05" << 1 << QString();
}

void TstRegrasOrdem::controlePecas()
{
    QFETCH(QString, pecas);
    QFETCH(int, desativada);
    QFETCH(QString, erro);
    // The two weighings of order 201 give 2 + 1 = 3 heads, times the factor 2 is 6 pieces, less
    // the 2 already recorded leaves 4. The 7 pieces recorded under order 200 must not count: they
    // would bring the remainder to 6 - 9 = -3 and refuse even the row with 4.
    TORVA_VERIFY_DB(
        exec("INSERT INTO torva_pec.destino_abate (id_destino_abate, mercado_interno,"
             " tipo_destino, utiliza_controle_peca) VALUES (1, 1, 'D', 1)");
        exec("UPDATE torva_pcp.item_tabela_pcp SET fator_rastreabilidade_desossa = 2"
             " WHERE id_item_tabela_pcp = 2011");
        exec("INSERT INTO torva_pec.pesagem_desossa (id_pesagem_desossa, id_tabela_pcp,"
             " quantidade) VALUES (1, 201, 2), (2, 201, 1)");
        exec("INSERT INTO torva_pcp.lote_entrada (id_lote_entrada, id_tabela_pcp,"
             " sequencial_produto, quantidade) VALUES (1, 201, 1, 2), (2, 200, 1, 7)");
        exec(QStringLiteral("UPDATE torva_pcp.linha_producao SET desativar_controle_pc_produz"
                            " = %1").arg(desativada)));
    TEstadoCaixa c = caixa("12", 20, pecas);
    TORVA_VERIFY_DB(aplicar(c));
    // Checks the switch as well as the result, so that the 5 pieces accepted on the switched-off
    // line are known to pass because the control did not apply.
    QCOMPARE(c.utilizaControlePC, desativada == 0);
    QCOMPARE(c.vERRO, erro);
}

// Worked out from 15 December 2026: product 12 gives 29 January 2027. Product 34 gives 12 December
// + 10 = 22 December; its item's 10 days take the place of the product's own 30.
void TstRegrasOrdem::validade_data()
{
    QTest::addColumn<QString>("produto");
    QTest::addColumn<QDate>("validade");
    // Product 12: no item date, no item days: production day + the product's 45 days.
    QTest::newRow("product days") << "12" << m_hoje.addDays(45);
    // Product 34 validates on the slaughter date (3 days ago) + the item's 10 days.
    QTest::newRow("item slaughter date") << "34" << m_hoje.addDays(7);
}

void TstRegrasOrdem::validade()
{
    QFETCH(QString, produto);
    QFETCH(QDate, validade);
    TEstadoCaixa c = caixa(produto, 20);
    TORVA_VERIFY_DB(aplicar(c));
    QCOMPARE(c.data_Validade.toDateTime().date(), validade);
}

// Product 34: plastic packaging, item packaging tare 0.3 + order tare 0.2, the company's
// hook tare 0.3 and the product's own trolley tare 0.25.
void TstRegrasOrdem::taraSomada()
{
    TEstadoCaixa c = caixa("34", 20);
    TORVA_VERIFY_DB(aplicar(c));
    QCOMPARE(c.vERRO, QString());
    QCOMPARE(c.peso_embalagem_externa, 0.2); // the order tare replaces the box weight
    QCOMPARE(c.peso_embalagem_agregado, 0.05);
    QCOMPARE(c.taraAgregada, 0.2);
    // The product's own 0.25 is used before the company's 0.2.
    QCOMPARE(c.p_pesoCarretilha, 0.25);
    // Product 34 uses a hook but has 0 as its own hook tare, so the company's 0.3 applies.
    QCOMPARE(c.p_pesoGancheira, 0.3);
    // 0.5 - (0.2 - 0.05) + 0.25 + 0.3
    QVERIFY(qAbs(c.p_tara - 0.9) < 1e-9);
    // 20 - 0.9 = 19.1. These decimals have no exact binary form, so the sums are compared within a
    // small tolerance.
    QVERIFY(qAbs(c.Peso_Gravar - 19.1) < 1e-9);
    // the slaughter and printed dates come from the item
    QCOMPARE(c.data_abate.toDateTime().date(), m_hoje.addDays(-3));
    // The printed date is the item's label date, yesterday, and not the production day.
    QCOMPARE(c.data_impressa.toDateTime().date(), m_hoje.addDays(-1));
}

// The demo plant reaches the rules: each of its rule pre-labels ends as documented in the
// plant's script, boxes taken in order through the rules and the lot step with the server's
// own clock.
void TstRegrasOrdem::plantaDemo()
{
    // The demo rows are added on top of the base plant that init() has just written.
    TORVA_VERIFY_DB(SchemaInstaller::loadDemo(m_db->database()));
    m_ctx.relogioServidor = nullptr;
    m_ctx.idLinhaSelecionada = 905;

    struct Caixa
    {
        qint64 preEtiqueta;
        const char *produto;
        double bruto;
        // The start of the expected vERRO; an empty string means that the box must be accepted.
        const char *erro;
    };
    // The order of the entries matters. Product 95 comes three times with the same weight: the
    // first two boxes pass and the third is refused, so its result depends on what the earlier
    // ones left behind.
    const QList<Caixa> caixas = {
        {9070001, "91", 15.0, ""},
        {9070011, "92", 15.0, "ERROR_0016"},
        {9070021, "93", 15.0, "ERROR_0017"},
        {9070031, "94", 10.45, "ERROR_0022"},
        {9070041, "95", 10.45, ""},
        {9070042, "95", 10.45, ""},
        {9070043, "95", 10.45, "ERROR_0021"},
        {9070051, "96", 10.0, "ERROR_0006"},
        {9070061, "56", 10.6, ""},
        {9070062, "56", 11.5, "ERROR_0015"},
    };
    // Declared outside the loop so that the lot state carries over from one box to the next, while
    // each box starts from a new TEstadoCaixa.
    TEstadoLote lote;
    for (const Caixa &k : caixas) {
        TEstadoCaixa c;
        c.LimparVariaveis();
        c.vLinhaProducao = 907;
        c.vEmpresa = 1;
        c.FCodigoProduto = QString::fromLatin1(k.produto);
        c.FNumeroCaixa = QString::number(k.preEtiqueta);
        c.FPecas = "05";
        c.Peso_Gravar = k.bruto;
        Database &base = m_db->database();
        try {
            ValidarRegrasOrdemProduto(m_ctx, c);
            // The rules run before the transaction; only the lot step is inside it. The commit
            // ends it for this box, so the next one begins its own and finds the lot rows already
            // stored.
            base.startTransaction();
            SepararLote(m_ctx, c, lote);
            base.commit();
        } catch (const std::exception &e) {
            // The exception may come from the rules, before any transaction was started, hence the
            // test. An open one must be closed here because QFAIL leaves the function and later
            // tests use the same database.
            if (base.inTransaction())
                base.rollback();
            QFAIL(qPrintable(QStringLiteral("%1: %2").arg(k.preEtiqueta).arg(e.what())));
        }
        // Compares only the beginning of the message, since the table holds the error code and
        // vERRO may go on after it.
        QVERIFY2(k.erro[0] ? c.vERRO.startsWith(QLatin1String(k.erro)) : c.vERRO.isEmpty(),
                 qPrintable(QStringLiteral("%1: \"%2\"").arg(k.preEtiqueta).arg(c.vERRO)));
    }
}

// Two stations choose orders for the same product on two lines at the same time. The
// candidate list is one table for everybody; each station must still get its own line's order.
void TstRegrasOrdem::listaCandidatasPorEstacao()
{
    TORVA_VERIFY_DB(
        exec("INSERT INTO torva_pcp.linha_producao (id_linha_producao, codigo_empresa,"
             " descricao, tipo_processo, codigo_almoxarifado_producao,"
             " desativar_controle_pc_produz, permite_selecionar_op)"
             " VALUES (2, 1, 'Desossa 2', 'D', 6, 0, 0)");
        exec(QStringLiteral("INSERT INTO torva_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa,"
                            " id_linha_producao, data_programacao, situacao, prioridade,"
                            " origem, operacao) VALUES (202, 1, 2, '%1', 'A', 1, 'P', 'P')")
                 .arg(m_hoje.toString(Qt::ISODate)));
        exec("INSERT INTO torva_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp,"
             " sequencial_produto, situacao, quantidade, prioridade_producao,"
             " qtd_minima_pecas, qtd_maxima_pecas) VALUES (2021, 202, 1, 'A', 100, 1, 1, 20)"));
    // Both stations read the test's clock: the orders above are scheduled for its day.
    const auto relogio = m_ctx.relogioServidor;
    // Counted from both threads, so it has to be atomic; the list of messages below is guarded by
    // a mutex for the same reason.
    std::atomic<int> erradas{0};
    QStringList falhas;
    QMutex falhasMutex;
    // The body of one station. Context and box are local to each thread, as at two real stations;
    // the threads share the database, the clock and the failure records.
    auto estacao = [&](int linha, const QString &ordem) {
        ContextoEstacao ctx;
        ctx.db = m_ctx.db;
        ctx.idLinhaSelecionada = linha;
        ctx.codigoEmpresa = 1;
        ctx.relogioServidor = relogio;
        // One pass could easily miss the other thread; forty rounds make it likely that the two
        // choices overlap.
        for (int i = 0; i < 40; ++i) {
            TEstadoCaixa c = caixa("12", 20);
            c.vLinhaProducao = linha;
            try {
                // Runs just the steps up to the choice of the order, not the whole rule set, which
                // keeps the rounds short and close together.
                RegrasOrdemProduto regras(ctx, c);
                regras.DefinirOrigem();
                regras.SelecionarOrdemProducao(c.FCodigoProduto);
                if (c.ordemProducao.texto("id_tabela_pcp") != ordem || !c.vERRO.isEmpty())
                    ++erradas;
            } catch (const std::exception &e) {
                // An exception must not leave a thread function, as that would end the whole
                // program. Its text is stored and checked on the main thread instead.
                QMutexLocker l(&falhasMutex);
                falhas << QString::fromUtf8(e.what());
            }
        }
    };
    QThread *a = QThread::create(estacao, 1, QStringLiteral("000000201"));
    QThread *b = QThread::create(estacao, 2, QStringLiteral("000000202"));
    a->start();
    b->start();
    // Waiting for both threads comes before reading the results, so falhas can then be read
    // without the lock. The limit of two minutes turns a deadlock into a failed test instead of an
    // endless run.
    QVERIFY(a->wait(120000));
    QVERIFY(b->wait(120000));
    // QThread::create leaves ownership with the caller, and a thread object may be deleted only
    // once it has finished.
    delete a;
    delete b;
    // Checked before the counter so that a database error is reported with its text.
    QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join('\n')));
    QCOMPARE(erradas.load(), 0);
    // The list leaves nothing behind for the next reader.
    QCOMPARE(valor("SELECT COUNT(*) FROM torva.clausula_in WHERE chave = 9"), QVariant(0));
}

// Needs no display, since the main function it creates uses a QCoreApplication. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstRegrasOrdem)
#include "tst_regrasordem.moc"
