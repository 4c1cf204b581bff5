// The shift's figures read from the log rows, lot entries, pre-labels and lots exactly as a
// station leaves them, against the same figures counted here from the fixture's own list.

#include "StationTestHelpers.h"
#include "TestDatabase.h"

#include "host/serverobjects/SchemaInstaller.h"
#include "shift/ConsultasTurno.h"

#include <QtTest>

#include <algorithm>
#include <numeric>

namespace {

// Every moment in the fixture is built from this fixed date, so the expected hours and day limits
// never depend on when the test runs.
const QDate Dia(2026, 3, 9);
constexpr qint64 Linha = 7;
constexpr qint64 OutraLinha = 8;
// The item and lot ids are repeated as plain numbers in the SQL of gravar(), and its expression
// for produto ties 502 to product 72 and anything else to 71. Change an id in both places.
constexpr qint64 ItemVariavel = 501;  // limits 9.5 - 10.5 on the item
constexpr qint64 ItemPadrao = 502;    // standard 12.0, -0.2 / +0.3
constexpr qint64 LoteA = 901;
constexpr qint64 LoteB = 902;

// SemEtiqueta is still a recorded box: it has a lot entry and a weight, and differs from Gravada
// only by a second log row. Only Recusada leaves no lot entry.
enum class Tipo { Gravada, Recusada, SemEtiqueta };

// One row of the station's log, with what the recording left for a recorded box.
struct Caixa
{
    // fixture() fills these fields by position, so reordering them or inserting one in the middle
    // shifts the values of every row there.
    qint64 linha = Linha;
    QDateTime momento;
    Tipo tipo = Tipo::Gravada;
    QString erro;                 // refusal text
    qint64 item = ItemVariavel;
    double peso = 0;              // recorded net weight
    // Left invalid for variable-weight boxes and refusals, which stores NULL in peso_padrao_real
    // where a lot entry exists. The expected figures use isValid() on it to tell standard-weight
    // boxes apart.
    QVariant pesoLido;            // standard weight: the weight read
    // Zero means the box has no lot; gravar() turns it into NULL.
    qint64 lote = 0;
    bool amostra = false;
};

QDateTime as(int h, int m, int s = 0, const QDate &dia = Dia)
{
    return QDateTime(dia, QTime(h, m, s));
}

// The digits after ERROR_ are what the refusal figures group by: this text has to come back as
// code 8, the next ones as 9 and 20.
const QString E8 = QStringLiteral("ERROR_0008: Peso abaixo do permitido");
const QString E9 = QStringLiteral("ERROR_0009: Peso acima do permitido");
const QString E20 = QStringLiteral("ERROR_0020: Caixa selecionada para amostra.");

QVector<Caixa> fixture()
{
    QVector<Caixa> c;
    // Line 7 on the day: variable-weight boxes around the limits, a standard-weight run, two
    // refusal codes (one with a detail after the code), a sample, a failed label.
    c.append({Linha, as(0, 0, 0), Tipo::Gravada, {}, ItemVariavel, 9.5, {}, LoteA});
    // One second before the ten-minute mark, with the next row exactly on it: at 10 minutes this
    // box belongs to the 00:00 interval and the refusal to 00:10.
    c.append({Linha, as(0, 9, 59), Tipo::Gravada, {}, ItemVariavel, 10.0, {}, LoteA});
    c.append({Linha, as(0, 10, 0), Tipo::Recusada, E8, ItemVariavel, 0, {}, 0});
    c.append({Linha, as(0, 10, 1), Tipo::Gravada, {}, ItemVariavel, 10.5, {}, LoteA});
    c.append({Linha, as(6, 31), Tipo::Recusada, E9 + QStringLiteral(" 11,200"), ItemVariavel,
              0, {}, 0});
    c.append({Linha, as(6, 32), Tipo::Recusada, E9, ItemVariavel, 0, {}, 0});
    // A sample is refused and gets no lot entry, but its pre-label keeps lot A. It therefore
    // counts among the lot's boxes and collected samples while adding nothing to the recorded
    // weight.
    c.append({Linha, as(6, 33), Tipo::Recusada, E20, ItemVariavel, 0, {}, LoteA, true});
    // Just under the 9.5 minimum, and the only variable-weight box of the shift outside its
    // limits; 9.5 and 10.5 above sit on the limits and count as inside.
    c.append({Linha, as(6, 34), Tipo::Gravada, {}, ItemVariavel, 9.49, {}, LoteA});
    c.append({Linha, as(13, 0), Tipo::Gravada, {}, ItemPadrao, 12.0, 12.25, LoteB});
    c.append({Linha, as(13, 1), Tipo::Gravada, {}, ItemPadrao, 12.0, 12.1, LoteB});
    c.append({Linha, as(13, 2), Tipo::SemEtiqueta, {}, ItemPadrao, 12.0, 11.9, LoteB});
    // The last second of the day, which must still belong to the shift. At 12.35 read it is also
    // the only standard-weight box above the 12.3 maximum, and it makes item 502 and lot B the
    // line's latest.
    c.append({Linha, as(23, 59, 59), Tipo::Gravada, {}, ItemPadrao, 12.0, 12.35, LoteB});
    // Not the shift's: another line the same day, the line the day before and after.
    c.append({OutraLinha, as(13, 5), Tipo::Gravada, {}, ItemPadrao, 12.0, 12.3, LoteB});
    c.append({OutraLinha, as(13, 6), Tipo::Recusada, E8, ItemPadrao, 0, {}, 0});
    // This row and the next lie one second before the day starts and exactly when the following
    // day starts, so a day range that is too wide at either end changes the counts.
    c.append({Linha, as(23, 59, 59, Dia.addDays(-1)), Tipo::Gravada, {}, ItemVariavel, 10.2,
              {}, 0});
    c.append({Linha, as(0, 0, 0, Dia.addDays(1)), Tipo::Recusada, E9, ItemVariavel, 0, {}, 0});
    return c;
}

bool doTurno(const Caixa &c, const Turno &t)
{
    return c.momento.date() == t.dia && (t.idLinha == 0 || c.linha == t.idLinha);
}

// Writes the fixture as the station does: a pre-label per box, a lot entry and its
// "Gerado Lote Entrada" row per recorded box (and an ERROR_9992 row when its label failed),
// an error row per refusal.
void gravar(const QVector<Caixa> &caixas)
{
    // Product 71 allows no standard weight, so its limits can only come from the item row. Product
    // 72 carries 12 kg with variations of 0.2 and 0.3, giving 11.8 to 12.3, and its item row
    // leaves both limits NULL.
    exec(QStringLiteral(
        "INSERT INTO torva_ven.produto (sequencial_produto, codigo_produto, descricao,"
        " permite_peso_padrao, tipo_peso_padrao, peso_liquido, peso_bruto,"
        " variacao_peso_padrao_minimo, variacao_peso_padrao_maximo)"
        " VALUES (71, '71', 'Variavel', 0, NULL, 10, 10, 0, 0),"
        " (72, '72', 'Padrao', 1, 'V', 12, 12.5, 0.2, 0.3)"));
    exec(QStringLiteral(
        "INSERT INTO torva_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp,"
        " sequencial_produto, limite_minimo_peso, limite_maximo_peso)"
        " VALUES (501, 401, 71, 9.5, 10.5), (502, 401, 72, NULL, NULL)"));
    // The produced weights agree with the fixture: 9.5 + 10 + 10.5 + 9.49 = 39.49 for lot A, and
    // five boxes of 12 kg, one of them from the other line, for lot B. Adding a recorded box to a
    // lot means updating these too.
    exec(QStringLiteral(
        "INSERT INTO torva_pcp.lote_separacao (id_lote_separacao, data_lote, sequencial_produto,"
        " sequencia_lote, peso_limite_lote, peso_produzido, total_amostras)"
        " VALUES (901, :d, 71, 1, 100, 39.49, 2), (902, :d, 72, 2, 60, 60, 1)"),
         {{QStringLiteral("d"), QDateTime(Dia, QTime(0, 0))}});
    qint64 chave = 1000;
    for (const Caixa &c : caixas) {
        ++chave;
        const qint64 produto = c.item == ItemPadrao ? 72 : 71;
        exec(QStringLiteral(
                 "INSERT INTO torva_pcp.pre_etiqueta (id_pre_etiqueta, sequencial_produto,"
                 " id_linha_producao, id_lote_separacao, amostra, peso_liquido)"
                 " VALUES (:k, :p, :l, :lote, :a, :peso)"),
             {{QStringLiteral("k"), chave}, {QStringLiteral("p"), produto},
              {QStringLiteral("l"), c.linha},
              {QStringLiteral("lote"), c.lote ? QVariant(c.lote) : QVariant()},
              {QStringLiteral("a"), c.amostra ? QStringLiteral("S") : QStringLiteral("N")},
              {QStringLiteral("peso"), c.peso}});
        // Stays a null QVariant for a refusal, so its log row has no lot entry to point to.
        QVariant loteEntrada;
        if (c.tipo != Tipo::Recusada) {
            loteEntrada = chave;
            exec(QStringLiteral(
                     "INSERT INTO torva_pcp.lote_entrada (id_lote_entrada, numero_caixa,"
                     " sequencial_produto, peso, peso_padrao_real, id_item_tabela_pcp,"
                     " id_linha_producao, data_criacao)"
                     " VALUES (:k, :n, :p, :peso, :lido, :i, :l, :m)"),
                 {{QStringLiteral("k"), chave}, {QStringLiteral("n"), QString::number(chave)},
                  {QStringLiteral("p"), produto}, {QStringLiteral("peso"), c.peso},
                  {QStringLiteral("lido"), c.pesoLido}, {QStringLiteral("i"), c.item},
                  {QStringLiteral("l"), c.linha}, {QStringLiteral("m"), c.momento}});
        }
        // The id is a parameter because a box with a failed label writes two rows. Both share the
        // pre-label, lot entry and moment, so only the id and the message tell them apart.
        auto log = [&](qint64 id, const QString &mensagem) {
            exec(QStringLiteral(
                     "INSERT INTO torva_pcp.producao_automatica (id_producao_automatica,"
                     " id_linha_producao, id_pre_etiqueta, id_lote_entrada, data_criacao,"
                     " mensagem_erro, origem_automatica) VALUES (:k, :l, :pe, :le, :m, :msg, 1)"),
                 {{QStringLiteral("k"), id}, {QStringLiteral("l"), c.linha},
                  {QStringLiteral("pe"), chave}, {QStringLiteral("le"), loteEntrada},
                  {QStringLiteral("m"), c.momento}, {QStringLiteral("msg"), mensagem}});
        };
        if (c.tipo == Tipo::Recusada) {
            log(chave, c.erro);
        } else {
            log(chave, QStringLiteral("Gerado Lote Entrada"));
            // The offset keeps the second row's id clear of all box keys and above its first
            // row's: box 1011 gets 1011 and 101011. With equal moments, the id is what can order
            // the two.
            if (c.tipo == Tipo::SemEtiqueta)
                log(chave + 100000,
                    QStringLiteral("ERROR_9992: Erro na impressão da etiqueta testeira"));
        }
    }
}

// Counts SemEtiqueta as recorded, since the box exists and was weighed even though its label
// failed.
bool gravada(const Caixa &c)
{
    return c.tipo != Tipo::Recusada;
}

} // namespace

// Qt Test runs initTestCase() first, then each test slot once per row of its _data() slot, if it
// has one. The slots share one database and one fixture list and write nothing themselves after
// the setup, so none relies on another having run.
class TestConsultasTurno : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void resumo_data();
    void resumo();
    void caixasPorIntervalo_data();
    void caixasPorIntervalo();
    void recusasPorCodigoMaioresPrimeiro();
    void pesosDoItem_data();
    void pesosDoItem();
    void histogramaNasBordas_data();
    void histogramaNasBordas();
    void sobrepesoSoDoPesoPadrao();
    void lotesELoteAtual();
    void ultimasCaixasDaMaisNova();
    void diaSemCaixas();

private:
    std::unique_ptr<TestDatabase> m_db;
    QVector<Caixa> m_caixas;
};

void TestConsultasTurno::initTestCase()
{
    m_db = TestDatabase::create(QStringLiteral("turno"));
    if (!m_db)
        return;
    TORVA_VERIFY_DB(SchemaInstaller::install(m_db->database()));
    // The list kept here is the one written to the database, so the expected figures and the
    // stored rows have a single source. The schema has to be installed before the rows go in.
    m_caixas = fixture();
    TORVA_VERIFY_DB(gravar(m_caixas));
}

void TestConsultasTurno::cleanupTestCase()
{
    m_db.reset();
}

void TestConsultasTurno::resumo_data()
{
    QTest::addColumn<qint64>("linha");
    QTest::newRow("a line") << Linha;
    QTest::newRow("another line") << OutraLinha;
    QTest::newRow("every line") << qint64(0);
}

void TestConsultasTurno::resumo()
{
    QFETCH(qint64, linha);
    const Turno turno{linha, Dia};
    ResumoTurno esperado;
    for (const Caixa &c : m_caixas) {
        if (!doTurno(c, turno))
            continue;
        if (gravada(c)) {
            ++esperado.gravadas;
            esperado.kgGravados += c.peso;
        } else {
            ++esperado.recusadas;
        }
        esperado.semEtiqueta += c.tipo == Tipo::SemEtiqueta;
        // First and last moments take in refusals as well as recorded boxes. An invalid time marks
        // that no box has been seen yet.
        if (!esperado.primeira.isValid() || c.momento < esperado.primeira)
            esperado.primeira = c.momento;
        if (!esperado.ultima.isValid() || c.momento > esperado.ultima)
            esperado.ultima = c.momento;
    }
    ResumoTurno r;
    TORVA_VERIFY_DB(r = ConsultasTurno(m_db->database()).resumo(turno));
    QCOMPARE(r.gravadas, esperado.gravadas);
    QCOMPARE(r.recusadas, esperado.recusadas);
    QCOMPARE(r.semEtiqueta, esperado.semEtiqueta);
    QVERIFY(qAbs(r.kgGravados - esperado.kgGravados) < 1e-6);
    QCOMPARE(r.primeira, esperado.primeira);
    QCOMPARE(r.ultima, esperado.ultima);
}

void TestConsultasTurno::caixasPorIntervalo_data()
{
    QTest::addColumn<int>("minutos");
    QTest::newRow("10 minutes") << 10;
    QTest::newRow("an hour") << 60;
    QTest::newRow("a minute") << 1;
}

// Groups the boxes by interval start in a QMap, whose key order gives the ascending order the
// query must return. Intervals without boxes never enter the map, so the query must leave them out
// too.
void TestConsultasTurno::caixasPorIntervalo()
{
    QFETCH(int, minutos);
    const Turno turno{Linha, Dia};
    QMap<QDateTime, QPair<int, int>> esperado;
    for (const Caixa &c : m_caixas) {
        if (!doTurno(c, turno))
            continue;
        const int minuto = c.momento.time().hour() * 60 + c.momento.time().minute();
        // Integer division drops the remainder: 06:34 is minute 394, and 394 / 10 * 10 = 390,
        // which is 06:30.
        const int inicio = minuto / minutos * minutos;
        // Indexing the map creates a missing pair as 0 and 0, so the first box of an interval
        // needs no special case.
        auto &par = esperado[QDateTime(Dia, QTime(inicio / 60, inicio % 60))];
        (gravada(c) ? par.first : par.second) += 1;
    }
    QVector<CaixasNoIntervalo> lidos;
    TORVA_VERIFY_DB(lidos = ConsultasTurno(m_db->database()).caixasPorIntervalo(turno, minutos));
    QCOMPARE(lidos.size(), esperado.size());
    int i = 0;
    for (auto it = esperado.begin(); it != esperado.end(); ++it, ++i) {
        QCOMPARE(lidos[i].inicio, it.key());
        QCOMPARE(lidos[i].gravadas, it.value().first);
        QCOMPARE(lidos[i].recusadas, it.value().second);
    }
    // The hourly figures must hold the same four hours as 60-minute intervals: 0, 6, 13 and 23.
    if (minutos == 60) {
        const QVector<HoraDoTurno> horas = ConsultasTurno(m_db->database()).porHora(turno);
        QCOMPARE(horas.size(), lidos.size());
        QCOMPARE(horas.first().hora, 0);
        QCOMPARE(horas.last().hora, 23);
    }
}

void TestConsultasTurno::recusasPorCodigoMaioresPrimeiro()
{
    QVector<RecusasDoCodigo> r;
    TORVA_VERIFY_DB(r = ConsultasTurno(m_db->database()).recusasPorCodigo({Linha, Dia}));
    // Two ERROR_0009 (one text with a detail), one 0008, one 0020; the failed label is a
    // recorded box's second row, not a refusal.
    QCOMPARE(r.size(), 3);
    QCOMPARE(r[0].codigo, 9);
    QCOMPARE(r[0].quantidade, 2);
    QVERIFY(r[0].texto.startsWith(QLatin1String("ERROR_0009")));
    // Codes 8 and 20 have one refusal each, so their relative order is left open and they are
    // compared as a set.
    QCOMPARE(r[1].quantidade + r[2].quantidade, 2);
    QCOMPARE(QSet<int>({r[1].codigo, r[2].codigo}), QSet<int>({8, 20}));
}

void TestConsultasTurno::pesosDoItem_data()
{
    QTest::addColumn<qint64>("item");
    QTest::addColumn<bool>("padrao");
    QTest::addColumn<double>("minimo");
    QTest::addColumn<double>("maximo");
    QTest::newRow("variable weight, item limits") << ItemVariavel << false << 9.5 << 10.5;
    QTest::newRow("standard weight") << ItemPadrao << true << 11.8 << 12.3;
}

void TestConsultasTurno::pesosDoItem()
{
    QFETCH(qint64, item);
    QFETCH(bool, padrao);
    QFETCH(double, minimo);
    QFETCH(double, maximo);
    QVector<double> esperados;
    int fora = 0;
    for (const Caixa &c : m_caixas) {
        if (!doTurno(c, {Linha, Dia}) || !gravada(c) || c.item != item)
            continue;
        // A standard-weight box is recorded at its nominal 12.0, so the weight read is the one
        // that shows whether it was within limits; a variable-weight box has only the recorded
        // weight.
        const double p = c.pesoLido.isValid() ? c.pesoLido.toDouble() : c.peso;
        esperados.append(p);
        // The small margin keeps a weight lying on a limit from counting as outside through
        // floating-point rounding.
        fora += p < minimo - 1e-9 || p > maximo + 1e-9;
    }
    PesosDoItem p;
    TORVA_VERIFY_DB(p = ConsultasTurno(m_db->database()).pesosDoItem({Linha, Dia}, item));
    QCOMPARE(p.pesoPadrao, padrao);
    QCOMPARE(p.minimo, minimo);
    QCOMPARE(p.maximo, maximo);
    QCOMPARE(p.alvo.isNull(), !padrao);
    QCOMPARE(p.pesos.size(), esperados.size());
    // Compared position by position, so the query must return the weights in time order, as the
    // fixture lists them.
    for (int i = 0; i < esperados.size(); ++i)
        QVERIFY2(qAbs(p.pesos[i] - esperados[i]) < 1e-6, qPrintable(QString::number(i)));
    QCOMPARE(p.abaixo + p.acima, fora);
    // Makes sure the fixture really has a weight outside the limits for each item; without one,
    // the comparison above could pass with both sides at zero.
    QVERIFY(fora > 0);
}

void TestConsultasTurno::histogramaNasBordas_data()
{
    QTest::addColumn<double>("peso");
    QTest::addColumn<int>("faixa");
    // 10 bins: below, 8 of 0.125 kg over 9.5-10.5, above.
    QTest::newRow("below the minimum") << 9.49 << 0;
    QTest::newRow("on the minimum") << 9.5 << 1;
    QTest::newRow("inside") << 10.01 << 5;
    // Plain division would give (10.5 - 9.375) / 0.125 = 9, the bin for weights above. The maximum
    // is still an allowed weight, so it must fall in the last inner bin, 8.
    QTest::newRow("on the maximum") << 10.5 << 8;
    QTest::newRow("above the maximum") << 10.51 << 9;
    QTest::newRow("far above") << 99.0 << 9;
}

// Two of the ten bins are kept for weights outside the limits, so the width is (10.5 - 9.5) / 8 =
// 0.125 and the first bin starts one width below the minimum, at 9.375.
void TestConsultasTurno::histogramaNasBordas()
{
    QFETCH(double, peso);
    QFETCH(int, faixa);
    PesosDoItem p;
    p.minimo = 9.5;
    p.maximo = 10.5;
    p.pesos = {peso};
    const HistogramaPesos h = ConsultasTurno::histograma(p, 10);
    QCOMPARE(h.faixas.size(), 10);
    QCOMPARE(h.largura, 0.125);
    QCOMPARE(h.inicio, 9.375);
    QCOMPARE(h.faixas[faixa], 1);
    // With one weight given, a total of 1 shows that it landed in a single bin and that the
    // far-off 99.0 was not dropped.
    QCOMPARE(std::accumulate(h.faixas.begin(), h.faixas.end(), 0), 1);
}

void TestConsultasTurno::sobrepesoSoDoPesoPadrao()
{
    Sobrepeso esperado;
    for (const Caixa &c : m_caixas) {
        if (!doTurno(c, {Linha, Dia}) || !gravada(c) || !c.pesoLido.isValid())
            continue;
        ++esperado.caixas;
        esperado.kgLidos += c.pesoLido.toDouble();
        esperado.kgGravados += c.peso;
    }
    Sobrepeso s;
    TORVA_VERIFY_DB(s = ConsultasTurno(m_db->database()).sobrepeso({Linha, Dia}));
    QCOMPARE(s.caixas, esperado.caixas);
    QVERIFY(qAbs(s.kgDados() - esperado.kgDados()) < 1e-6);
    // The expected side above uses the same kgDados() method, so this literal is the check that
    // does not depend on it. The percentage is taken over the recorded 4 x 12 = 48 kg, which gives
    // 1.25.
    QVERIFY(qAbs(s.kgDados() - 0.6) < 1e-6); // 0.25 + 0.1 - 0.1 + 0.35
    QVERIFY(qAbs(s.percentual() - 100 * 0.6 / 48) < 1e-6);
}

void TestConsultasTurno::lotesELoteAtual()
{
    QVector<LoteDoTurno> lotes;
    TORVA_VERIFY_DB(lotes = ConsultasTurno(m_db->database()).lotes({Linha, Dia}));
    QCOMPARE(lotes.size(), 2);
    QCOMPARE(lotes[0].idLote, LoteA);
    QCOMPARE(lotes[0].pesoLimite, 100.0);
    QCOMPARE(lotes[0].amostrasDevidas, 2);
    QCOMPARE(lotes[0].amostrasColetadas, 1);
    // Four recorded boxes and the refused sample: every pre-label that carries the lot counts.
    QCOMPARE(lotes[0].caixas, 5);
    QCOMPARE(lotes[0].codigoProduto, QStringLiteral("71"));
    QCOMPARE(lotes[1].idLote, LoteB);
    // Lot B also holds the other line's box: a lot is the product's, not the line's.
    QCOMPARE(lotes[1].caixas, 5);
    const LoteDoTurno atual = ConsultasTurno(m_db->database()).loteAtual({Linha, Dia});
    QCOMPARE(atual.idLote, LoteB);
    QCOMPARE(atual.pesoProduzido, 60.0);
    // The line's latest box on the day, at 23:59:59, is of item 502 in lot B, which decides both
    // the current lot and the current item.
    QCOMPARE(ConsultasTurno(m_db->database()).itemAtual({Linha, Dia}), ItemPadrao);
}

void TestConsultasTurno::ultimasCaixasDaMaisNova()
{
    QVector<CaixaDoTurno> c;
    TORVA_VERIFY_DB(c = ConsultasTurno(m_db->database()).ultimasCaixas({Linha, Dia}, 3));
    QCOMPARE(c.size(), 3);
    QCOMPARE(c[0].momento, as(23, 59, 59));
    QCOMPARE(c[0].codigoErro, -1);
    QCOMPARE(c[0].codigoProduto, QStringLiteral("72"));
    // The failed label's second row comes after its box's row at the same moment.
    QCOMPARE(c[1].codigoErro, 9992);
    QCOMPARE(c[2].momento, as(13, 2));
    QCOMPARE(c[2].numeroCaixa, c[1].numeroCaixa);
    QVERIFY(std::is_sorted(c.begin(), c.end(),
                           [](const auto &a, const auto &b) { return a.momento > b.momento; }));
}

// A day without rows must give zeros, null times and empty lists. The percentage has no recorded
// weight to divide by and must come out as 0.
void TestConsultasTurno::diaSemCaixas()
{
    ConsultasTurno consultas(m_db->database());
    const Turno vazio{Linha, Dia.addDays(10)};
    QCOMPARE(consultas.resumo(vazio).gravadas, 0);
    QVERIFY(consultas.resumo(vazio).primeira.isNull());
    QVERIFY(consultas.caixasPorIntervalo(vazio).isEmpty());
    QVERIFY(consultas.recusasPorCodigo(vazio).isEmpty());
    QCOMPARE(consultas.itemAtual(vazio), qint64(0));
    QCOMPARE(consultas.sobrepeso(vazio).percentual(), 0.0);
    QCOMPARE(consultas.loteAtual(vazio).idLote, qint64(0));
    QVERIFY(consultas.ultimasCaixas(vazio).isEmpty());
}

// Provides a main() with no GUI application. The .moc include below is needed because the Q_OBJECT
// class is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestConsultasTurno)
#include "tst_consultasturno.moc"
