// The station's shift panel on a shift recorded through the real cycle: the charts' series
// and the giveaway and lot labels against the same figures counted here from the rows, a box
// of a second station, the refresh off the window's thread, and the grid filtered by the
// refusal code chosen on the panel.

#include "FakeDialogService.h"
#include "StationTestHelpers.h"
#include "TestDatabase.h"

#include "devices/PortNameMap.h"
#include "framework/WindowRegistry.h"
#include "host/serverobjects/SchemaInstaller.h"
#include "station/AtualizacaoPainelTurno.h"
#include "station/CicloProducao.h"
#include "station/EstacaoProducao.h"
#include "station/FonteCaixaMemoria.h"
#include "station/GraficoCaixasIntervalo.h"
#include "station/GraficoPesos.h"
#include "station/GraficoRecusas.h"
#include "station/PainelTurno.h"
#include "station/SaidaSilenciosa.h"
#include "station/TF_ProducaoAutomatizada.h"

#include <QBarSet>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <cmath>

namespace {

// The rules line of the demo plant: a station of the serial line takes its pre-labels too.
constexpr qint64 Linha = 907;
// The station is opened on this line, while the log rows its boxes leave are read back under
// Linha.
constexpr int LinhaEstacao = 905;

// Product 56 is packed at a standard weight of 10 kg; these pre-labels are copies of the
// plant's own for it.
constexpr qint64 PrimeiraCopia = 9078001;

// One station on the calling thread with readings handed in.
struct Estacao
{
    // fonte and ciclo hold on to this flag, and ciclo also to ctx and saida. Members are destroyed
    // in reverse order, so what is referred to must stay declared before its user.
    std::atomic<bool> parar{false};
    SaidaSilenciosa saida;
    ContextoEstacao ctx;
    FonteCaixaMemoria fonte{parar};
    // A pointer, because the cycle can be built only once the constructor body has filled ctx.
    std::unique_ptr<CicloProducao> ciclo;

    // Any station takes the configuration of DEMO and only then its own name, so a second terminal
    // needs no setup of its own. The name must be set before the cycle is built on ctx.
    Estacao(Database &db, const QString &nome)
    {
        EstacaoProducao::Selecao s;
        s.idLinha = LinhaEstacao;
        s.nomeEstacao = QStringLiteral("DEMO");
        s.data = QDate::currentDate();
        ctx = EstacaoProducao::MontarContexto(db, s);
        ctx.nomeEstacao = nome;
        ctx.semear(7);
        ciclo = std::make_unique<CicloProducao>(ctx, fonte, saida, parar);
    }
    // Hands in one reading and runs one cycle on it to the end, so the rows are written when this
    // returns. The grams are as read on the scale, tare included: 10400 stands for 9.95 kg of
    // product at a tare of 0.45 kg.
    CicloProducao::Desfecho caixa(qint64 preEtiqueta, int produto, int gramas)
    {
        fonte.entregar(leitura(produto, preEtiqueta, 5, gramas));
        return ciclo->ExecutarCiclo();
    }
};

// One log row of the shift as the test reads it back.
struct LinhaLog
{
    // linhasDoTurno fills these fields by position, in the column order of its SELECT.
    qint64 id = 0;
    QDateTime momento;
    QString mensagem;
    QVariant loteEntrada;
    // Both conditions are needed: a row for a failed label also holds a lot entry, but has an
    // error text, and is then neither recorded nor refused.
    bool gravada() const
    {
        return !loteEntrada.isNull() && mensagem == QLatin1String("Gerado Lote Entrada");
    }
    bool recusada() const
    {
        return loteEntrada.isNull() && mensagem.startsWith(QLatin1String("ERROR_"));
    }
    // Takes the four digits after "ERROR_", so "ERROR_0008: ..." gives 8. Other texts give no
    // meaningful number, so call recusada first.
    int codigo() const { return mensagem.mid(6, 4).toInt(); }
};

// Returns the rows by ascending id, the order in which the boxes were handled; conferir relies on
// it to find the newest box and the newest lot.
QVector<LinhaLog> linhasDoTurno(const QDate &dia)
{
    Query q;
    q.setSql(QStringLiteral("SELECT id_producao_automatica, data_criacao, mensagem_erro,"
                            " id_lote_entrada FROM torva_pcp.producao_automatica"
                            " WHERE id_linha_producao = :l ORDER BY id_producao_automatica"));
    q.setParam(QStringLiteral("l"), Linha);
    q.open();
    QVector<LinhaLog> linhas;
    for (q.first(); !q.eof(); q.next()) {
        LinhaLog l{q.field(0).asLargeInt(), q.field(1).asDateTime(), q.field(2).asString(),
                 q.field(3).value()};
        // The day is compared here and not in the SQL, which keeps this count independent of how
        // the panel selects its shift.
        if (l.momento.date() == dia)
            linhas.append(l);
    }
    return linhas;
}

QString kg(double v)
{
    return QLocale().toString(v, 'f', 3) + QStringLiteral(" kg");
}

} // namespace

// One shift is recorded in initTestCase and shared by the tests, which run in the order declared.
// caixaDeOutraEstacao leaves its box in the shift, while pedidosDuranteLeitura deletes its row
// again. For that reason the expected figures are counted from the rows each time and not written
// down as numbers.
class TestPainelTurno : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void figurasDoTurno();
    void caixaDeOutraEstacao();
    void pedidosDuranteLeitura();
    void fecharDuranteLeitura();
    void filtroPorRecusa();

private:
    // Compares every figure the panel shows with the rows of the shift.
    void conferir(PainelTurno &painel);
    // Refreshes the panel and waits for the figures.
    bool atualizar(PainelTurno &painel);

    std::unique_ptr<TestDatabase> m_db;
    // Installed for the whole program by address, so it must be uninstalled before this object
    // goes.
    FakeDialogService m_dialogs;
    QTemporaryDir m_tmp;
    // The day of the recorded rows, kept so that the tests do not ask the clock again.
    QDate m_dia;
};

void TestPainelTurno::initTestCase()
{
    // Set before the database is made; on Unix, temporary files asked for from here on go below
    // m_tmp and disappear with it.
    qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    m_db = TestDatabase::create(QStringLiteral("painelturno"));
    if (!m_db)
        return;
    TORVA_VERIFY_DB(SchemaInstaller::install(m_db->database()));
    TORVA_VERIFY_DB(SchemaInstaller::loadDemo(m_db->database()));
    DialogService::install(&m_dialogs);
    // Print output goes to a file in the temporary folder. The two COM names point to files that
    // this test does not create, as readings are handed in through FonteCaixaMemoria.
    PortNameMap::setOverride(QStringLiteral("LPT1"), m_tmp.filePath(QStringLiteral("LPT1.prn")));
    PortNameMap::setOverride(QStringLiteral("COM5"), m_tmp.filePath(QStringLiteral("nada5")));
    PortNameMap::setOverride(QStringLiteral("COM6"), m_tmp.filePath(QStringLiteral("nada6")));
    // Makes pre-labels 9078001 to 9078006, alike but for the id. The first five are used below;
    // the sixth is kept unused for caixaDeOutraEstacao.
    for (int i = 0; i < 6; ++i)
        TORVA_VERIFY_DB(exec(QStringLiteral(
            "INSERT INTO torva_pcp.pre_etiqueta (id_pre_etiqueta, id_alfa, sequencial_produto,"
            " id_tabela_pcp, id_item_tabela_pcp, id_linha_producao, amostra,"
            " amostra_automatica, ultima_etiqueta_lote, data_impressao, usuario_criacao)"
            " SELECT :novo, id_alfa, sequencial_produto, id_tabela_pcp, id_item_tabela_pcp,"
            " id_linha_producao, amostra, amostra_automatica, ultima_etiqueta_lote,"
            " data_impressao, usuario_criacao FROM torva_pcp.pre_etiqueta"
            " WHERE id_pre_etiqueta = 9070061"),
                             {{QStringLiteral("novo"), PrimeiraCopia + i}}));

    // Boxes of every kind the rules line gives (the plant's script says which is which), and
    // standard-weight boxes read around their 10 kg (the tare is 0.45 kg).
    Estacao estacao(m_db->database(), QStringLiteral("DEMO"));
    // The weights include the tare, so 10450 g is exactly 10 kg and 10000 g is 9.55 kg. Some
    // pre-labels come more than once; 9070001 is presented three times. The order matters, because
    // the panel takes its weight chart from the item of the newest recorded box.
    const struct
    {
        qint64 preEtiqueta;
        int produto;
        int gramas;
    } caixas[] = {{9070001, 91, 15000}, {9070011, 92, 15000}, {9070021, 93, 15000},
                  {9070031, 94, 10450}, {9070041, 95, 10450}, {9070042, 95, 10450},
                  {9070043, 95, 10450}, {9070051, 96, 10000}, {9070061, 56, 10600},
                  {9070062, 56, 11500}, {PrimeiraCopia, 56, 10000},
                  {PrimeiraCopia + 1, 56, 10900}, {PrimeiraCopia + 2, 56, 10500},
                  {PrimeiraCopia + 3, 56, 10300}, {PrimeiraCopia + 4, 56, 10700},
                  {9070001, 91, 15000}, {9070012, 92, 15000}, {9070061, 56, 10600},
                  {9070001, 91, 15000}, {9070022, 93, 15000}};
    for (const auto &c : caixas)
        TORVA_VERIFY_DB(estacao.caixa(c.preEtiqueta, c.produto, c.gramas));

    // Spread over the morning, with a quiet half hour, in the order they were handled.
    const QVector<LinhaLog> linhas = linhasDoTurno(QDate::currentDate());
    // At least one row per box; a box whose label fails can leave a second one.
    QVERIFY(linhas.size() >= int(std::size(caixas)));
    m_dia = linhas.constFirst().momento.date();
    // Minutes after 06:00. The jump from 20 to 55 leaves the intervals of 06:30 and 06:40 empty,
    // which the chart must show as zeros.
    const int minutos[] = {0,  3,  9,  10, 14, 19, 20, 55, 58, 61, 62,
                           70, 75, 76, 80, 81, 82, 90, 91, 93, 99, 104};
    // Adding i seconds keeps the times in the order of the ids, even for rows beyond the 22
    // entries, which share the last minute. That last minute is 07:44, so the rows later tests
    // place at 07:45 and 07:50 come after them.
    for (int i = 0; i < linhas.size(); ++i)
        TORVA_VERIFY_DB(exec(
            QStringLiteral("UPDATE torva_pcp.producao_automatica SET data_criacao = :m"
                           " WHERE id_producao_automatica = :k"),
            {{QStringLiteral("m"),
              QDateTime(m_dia, QTime(6, 0)).addSecs(60 * minutos[qMin(i, 21)] + i)},
             {QStringLiteral("k"), linhas.at(i).id}}));
    // The product's variations narrowed since: some boxes now lie outside.
    TORVA_VERIFY_DB(exec(QStringLiteral(
        "UPDATE torva_ven.produto SET variacao_peso_padrao_minimo = 0.3,"
        " variacao_peso_padrao_maximo = 0.3 WHERE codigo_produto = '56'")));
}

void TestPainelTurno::cleanupTestCase()
{
    // The service pointer is cleared while m_dialogs still exists.
    DialogService::install(nullptr);
    PortNameMap::clearOverrides();
    m_db.reset();
}

// True once figures have arrived and nothing is left to read. False if none came within ten
// seconds or if any read failed, even when another one delivered figures.
bool TestPainelTurno::atualizar(PainelTurno &painel)
{
    // Both spies are connected before the request so that no signal is missed.
    QSignalSpy spy(&painel.atualizacao(), &AtualizacaoPainelTurno::atualizado);
    QSignalSpy falhas(&painel.atualizacao(), &AtualizacaoPainelTurno::falhou);
    // The last read starts after this request, whether it runs now or after the one under way.
    painel.atualizacao().pedir();
    QElapsedTimer espera;
    espera.start();
    // One signal is not enough: it may come from a read begun before the request. Waiting for idle
    // as well covers the read queued behind it.
    while (!(painel.atualizacao().ocioso() && !spy.isEmpty()) && espera.elapsed() < 10000)
        QTest::qWait(20);
    if (spy.isEmpty() || !falhas.isEmpty()) {
        qWarning() << "no figures:" << falhas;
        return false;
    }
    return true;
}

// Recounts everything with its own queries and compares that with what the charts and labels hold,
// so the panel must have finished refreshing. A failed check returns from this function only, not
// from the test that called it; callers therefore use it as their last step.
void TestPainelTurno::conferir(PainelTurno &painel)
{
    const QVector<LinhaLog> linhas = linhasDoTurno(m_dia);
    QVERIFY(!linhas.isEmpty());

    // Boxes per 10 minutes, from the first box's interval to the last's, quiet ones as 0.
    QMap<int, QPair<int, int>> porIntervalo;
    for (const LinhaLog &l : linhas) {
        // The number of the interval within the day: 06:55 is minute 415 and falls into interval
        // 41.
        const int i = (l.momento.time().hour() * 60 + l.momento.time().minute()) / 10;
        // Indexing creates the interval even when the row counts as neither, so a failed label
        // alone can still widen the range of the chart.
        porIntervalo[i].first += l.gravada() ? 1 : 0;
        porIntervalo[i].second += l.recusada() ? 1 : 0;
    }
    const int primeiro = porIntervalo.firstKey(), ultimo = porIntervalo.lastKey();
    GraficoCaixasIntervalo *caixas = painel.graficoCaixas();
    // Counts the quiet intervals too: boxes in intervals 36 and 41 only would still need six bars.
    QCOMPARE(caixas->gravadas()->count(), ultimo - primeiro + 1);
    QCOMPARE(caixas->recusadas()->count(), ultimo - primeiro + 1);
    for (int i = primeiro; i <= ultimo; ++i) {
        const int barra = i - primeiro;
        // Turns the interval back into its starting time: 41 is minute 410, shown as 06:50.
        QCOMPARE(caixas->categorias().at(barra),
                 QTime(i * 10 / 60, i * 10 % 60).toString("HH:mm"));
        // value returns zeros for an interval without rows and, unlike indexing, does not add it
        // to the map.
        QCOMPARE(int(caixas->gravadas()->at(barra)), porIntervalo.value(i).first);
        QCOMPARE(int(caixas->recusadas()->at(barra)), porIntervalo.value(i).second);
    }

    // Refusals by code, largest first.
    QMap<int, int> porCodigo;
    for (const LinhaLog &l : linhas)
        if (l.recusada())
            ++porCodigo[l.codigo()];
    GraficoRecusas *recusas = painel.graficoRecusas();
    QCOMPARE(recusas->codigos().size(), porCodigo.size());
    for (int i = 0; i < recusas->codigos().size(); ++i) {
        // Counts are looked up by code and then only required not to grow from bar to bar, so
        // codes with equal counts may stand in either order.
        QCOMPARE(int(recusas->quantidades()->at(i)), porCodigo.value(recusas->codigos().at(i)));
        if (i > 0)
            QVERIFY(recusas->quantidades()->at(i) <= recusas->quantidades()->at(i - 1));
    }

    // The item of the newest recorded box: the weights read on it against the product's
    // standard weight and variations.
    LinhaLog ultimaGravada;
    // With >= a later id wins when two boxes share a time.
    for (const LinhaLog &l : linhas)
        if (l.gravada()
            && (!ultimaGravada.momento.isValid() || l.momento >= ultimaGravada.momento))
            ultimaGravada = l;
    const QVariant item = valor(QStringLiteral("SELECT id_item_tabela_pcp"
                                               " FROM torva_pcp.lote_entrada"
                                               " WHERE id_lote_entrada = :k"),
                                {{QStringLiteral("k"), ultimaGravada.loteEntrada}});
    Query produto;
    produto.setSql(QStringLiteral(
        "SELECT pr.peso_liquido, pr.variacao_peso_padrao_minimo, pr.variacao_peso_padrao_maximo"
        "  FROM torva_pcp.item_tabela_pcp i JOIN torva_ven.produto pr"
        "    ON pr.sequencial_produto = i.sequencial_produto WHERE i.id_item_tabela_pcp = :i"));
    produto.setParam(QStringLiteral("i"), item);
    produto.open();
    const double alvo = produto.field(0).asFloat();
    // With the variations cut to 0.3 the limits are 9.7 and 10.3 kg. A box read at 10000 g holds
    // 9.55 kg and falls below them, one at 10900 g holds 10.45 kg and falls above.
    const double minimo = alvo - produto.field(1).asFloat();
    const double maximo = alvo + produto.field(2).asFloat();
    // Makes sure that the newest recorded box is of the 10 kg product with the narrowed variation.
    // If the boxes are reordered so that another product comes last, the test stops here.
    QCOMPARE(minimo, 9.7);
    QVector<double> pesos;
    double lidos = 0, gravados = 0;
    int padrao = 0;
    // Two tallies in one pass: the giveaway takes in all recorded boxes with a standard weight,
    // the histogram only the boxes of the chosen item.
    for (const LinhaLog &l : linhas) {
        if (!l.gravada())
            continue;
        Query le;
        le.setSql(QStringLiteral("SELECT peso, peso_padrao_real, id_item_tabela_pcp"
                                 " FROM torva_pcp.lote_entrada WHERE id_lote_entrada = :k"));
        le.setParam(QStringLiteral("k"), l.loteEntrada);
        le.open();
        const double peso = le.field(0).asFloat();
        const QVariant real = le.field(1).value();
        // Set only for a box packed at standard weight, where it holds the weight read while peso
        // holds the standard weight recorded.
        if (!real.isNull()) {
            ++padrao;
            lidos += real.toDouble();
            gravados += peso;
        }
        // The chart is about real weights, so the weight read is preferred to the recorded one,
        // which would be the same 10 kg for each standard-weight box.
        if (le.field(2).asLargeInt() == item.toLongLong())
            pesos.append(real.isNull() ? peso : real.toDouble());
    }
    QVERIFY2(pesos.size() >= 5, "the standard-weight boxes were recorded");
    // Bin 0 lies below the limits, bin 19 above them, and bins 1 to 18 share the range between.
    const int faixas = 20;
    QVector<int> esperado(faixas, 0);
    int fora = 0;
    for (const double p : pesos) {
        // The first and last bins hold what lies outside; the others split the limits.
        int i = 0;
        // The small tolerance keeps a weight exactly on a limit inside despite rounding. Between
        // 9.7 and 10.3 a bin is 0.0333 kg wide: 10.05 kg is 10.5 widths up and goes to bin 11. At
        // 10.3 the quotient reaches 18, and qMin holds it in bin 18 instead of the outer one.
        if (p > maximo + 1e-9)
            i = faixas - 1;
        else if (p >= minimo - 1e-9)
            i = 1 + qMin(faixas - 3, int(std::floor((p - minimo) / ((maximo - minimo) / 18))));
        ++esperado[i];
        fora += (i == 0 || i == faixas - 1) ? 1 : 0;
    }
    // Without a box outside the limits the outer bins would go untested.
    QVERIFY(fora > 0);
    GraficoPesos *grafico = painel.graficoPesos();
    QCOMPARE(grafico->faixas()->count(), faixas);
    for (int i = 0; i < faixas; ++i)
        QCOMPARE(int(grafico->faixas()->at(i)), esperado.at(i));
    // The limits lie on the edges of the outer bins, the target where it falls between them.
    QCOMPARE(grafico->minimo()->at(0).x(), 0.5);
    // A bar is centred on its index and reaches half a unit to each side, so the edge between bins
    // 18 and 19 lies at 18.5.
    QCOMPARE(grafico->maximo()->at(0).x(), faixas - 1.5);
    // The target is placed in proportion to the limits; 10 kg midway between 9.7 and 10.3 gives
    // 0.5 + 9 = 9.5.
    QVERIFY(std::abs(grafico->alvo()->at(0).x() - (0.5 + 18 * (alvo - minimo) / (maximo - minimo)))
            < 1e-9);
    int abaixo = 0;
    for (const double p : pesos)
        abaixo += p < minimo ? 1 : 0;
    QCOMPARE(painel.findChild<QLabel *>(QStringLiteral("lblForaLimites"))->text(),
             QStringLiteral("Fora dos limites: %1 (abaixo %2, acima %3)")
                 .arg(fora)
                 .arg(abaixo)
                 .arg(fora - abaixo));

    // Giveaway on the standard-weight boxes: read minus recorded.
    QVERIFY(padrao > 0);
    QCOMPARE(painel.findChild<QLabel *>(QStringLiteral("lblSobrepeso"))->text(),
             kg(lidos - gravados));
    QCOMPARE(painel.findChild<QLabel *>(QStringLiteral("lblSobrepesoPorCaixa"))->text(),
             kg((lidos - gravados) / padrao));
    // The percentage is taken of the recorded weight, not of the weight read.
    QCOMPARE(painel.findChild<QLabel *>(QStringLiteral("lblSobrepesoPercentual"))->text(),
             QLocale().toString(100 * (lidos - gravados) / gravados, 'f', 2)
                 + QStringLiteral(" %"));

    // The lot of the newest box that went into one: its weight and samples.
    QVariant lote;
    // The lot is found through the pre-label and not the lot entry, so a refused box or a sample
    // that was given a lot counts as well. The last row with one wins, the rows being in id order.
    for (const LinhaLog &l : linhas) {
        const QVariant deste = valor(
            QStringLiteral("SELECT pe.id_lote_separacao FROM torva_pcp.producao_automatica pa"
                           " JOIN torva_pcp.pre_etiqueta pe"
                           "   ON pe.id_pre_etiqueta = pa.id_pre_etiqueta"
                           " WHERE pa.id_producao_automatica = :k"),
            {{QStringLiteral("k"), l.id}});
        if (deste.isValid() && !deste.isNull())
            lote = deste;
    }
    QVERIFY2(lote.isValid() && !lote.isNull(), "a box of the shift went into a lot");
    Query separacao;
    separacao.setSql(QStringLiteral("SELECT peso_produzido, peso_limite_lote, total_amostras"
                                    " FROM torva_pcp.lote_separacao"
                                    " WHERE id_lote_separacao = :l"));
    separacao.setParam(QStringLiteral("l"), lote);
    separacao.open();
    // Counts the samples of the whole lot, including any taken outside this shift; total_amostras
    // is the number they are set against.
    const int amostras = valor(QStringLiteral("SELECT COUNT(*) FROM torva_pcp.pre_etiqueta"
                                              " WHERE id_lote_separacao = :l AND amostra = 'S'"),
                               {{QStringLiteral("l"), lote}})
                             .toInt();
    QCOMPARE(painel.findChild<QLabel *>(QStringLiteral("lblLotePeso"))->text(),
             QStringLiteral("%1 de %2 kg")
                 .arg(QLocale().toString(separacao.field(0).asFloat(), 'f', 3),
                      QLocale().toString(separacao.field(1).asFloat(), 'f', 3)));
    QCOMPARE(painel.findChild<QLabel *>(QStringLiteral("lblLoteAmostras"))->text(),
             QStringLiteral("%1 de %2").arg(amostras).arg(separacao.field(2).asInteger()));
}

void TestPainelTurno::figurasDoTurno()
{
    if (!m_db)
        QSKIP("no database");
    PainelTurno painel(m_db->database());
    painel.resize(500, 900);
    painel.show();
    // Connected before the shift is set, because setting it on the shown panel is enough to start
    // a read; no request is made here.
    QSignalSpy spy(&painel.atualizacao(), &AtualizacaoPainelTurno::atualizado);
    painel.definirTurno({Linha, m_dia});
    QVERIFY(spy.wait(10000));
    conferir(painel);
}

void TestPainelTurno::caixaDeOutraEstacao()
{
    if (!m_db)
        QSKIP("no database");
    PainelTurno painel(m_db->database());
    painel.show();
    painel.definirTurno({Linha, m_dia});
    QVERIFY(atualizar(painel));
    // Taken from the panel, not from the rows, so the later check proves that the refresh itself
    // brought in the new box.
    const int antes = painel.figuras().resumo.gravadas;

    // Another terminal of the line records a box: the panel shows it after its refresh.
    Estacao outra(m_db->database(), QStringLiteral("OUTRA"));
    // Uses the copy left over from initTestCase. 10400 g less the tare is 9.95 kg, inside the
    // narrowed limits, so the box must be recorded.
    QCOMPARE(outra.caixa(PrimeiraCopia + 5, 56, 10400), CicloProducao::Desfecho::Gravada);
    // The highest id is the entry just made; its terminal name shows that the box came from the
    // second station.
    QCOMPARE(valor(QStringLiteral("SELECT nome_terminal FROM torva_pcp.lote_entrada"
                                  " WHERE id_lote_entrada = (SELECT MAX(id_lote_entrada)"
                                  " FROM torva_pcp.lote_entrada)"))
                 .toString(),
             QStringLiteral("OUTRA"));
    // Moves the new row from the present time to just after the last box of the morning. It
    // becomes the newest box of the shift, and the chart does not stretch to the hour at which the
    // test happens to run.
    TORVA_VERIFY_DB(exec(QStringLiteral(
        "UPDATE torva_pcp.producao_automatica SET data_criacao = :m WHERE id_producao_automatica"
        " = (SELECT MAX(id_producao_automatica) FROM torva_pcp.producao_automatica)"),
                         {{QStringLiteral("m"), QDateTime(m_dia, QTime(7, 45))}}));
    QVERIFY(atualizar(painel));
    QCOMPARE(painel.figuras().resumo.gravadas, antes + 1);
    conferir(painel);
}

void TestPainelTurno::pedidosDuranteLeitura()
{
    if (!m_db)
        QSKIP("no database");
    // Uses the refresher without a panel, so the requests made here are the only ones counted.
    AtualizacaoPainelTurno atualizacao(m_db->database());
    QSignalSpy spy(&atualizacao, &AtualizacaoPainelTurno::atualizado);
    atualizacao.definirTurno({Linha, m_dia});
    atualizacao.pedir();
    // The statements run elsewhere: the caller is back before they end.
    QVERIFY(atualizacao.lendo());
    // Counted before the insert, so the last read has to come out one higher.
    const int antes = linhasDoTurno(m_dia).size();
    // A refused box recorded while the panel reads, then a burst of requests.
    TORVA_VERIFY_DB(exec(
        QStringLiteral("INSERT INTO torva_pcp.producao_automatica (id_producao_automatica,"
                       " id_linha_producao, data_criacao, mensagem_erro, origem_automatica)"
                       " VALUES (990001, :l, :m, 'ERROR_0002: Peso zerado', 1)"),
        {{QStringLiteral("l"), Linha}, {QStringLiteral("m"), QDateTime(m_dia, QTime(7, 50))}}));
    for (int i = 0; i < 5; ++i)
        atualizacao.pedir();
    // The five requests made during the read end in a single further one, giving two signals and
    // not six.
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 10000);
    QVERIFY(!atualizacao.lendo());
    QCOMPARE(atualizacao.leituras(), 2);
    // Each row counts under exactly one of the three kinds, so their sum is the number of rows.
    // That it includes the new row shows that the second read began after the insert.
    const auto ultima = spy.last().first().value<FigurasPainelTurno>();
    QCOMPARE(ultima.resumo.gravadas + ultima.resumo.recusadas + ultima.resumo.semEtiqueta,
             antes + 1);

    // Right after a read, a request waits for its second instead of reading at once.
    atualizacao.pedir();
    // No events are processed between the request and this check, so a read started at once would
    // be seen here.
    QVERIFY(!atualizacao.lendo());
    QCOMPARE(atualizacao.leituras(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 3, 10000);
    // Takes the made-up refusal out again, so that the following tests find the shift as it was.
    TORVA_VERIFY_DB(exec(QStringLiteral(
        "DELETE FROM torva_pcp.producao_automatica WHERE id_producao_automatica = 990001")));
}

void TestPainelTurno::fecharDuranteLeitura()
{
    if (!m_db)
        QSKIP("no database");
    QPointer<PainelTurno> painel = new PainelTurno(m_db->database());
    painel->show();
    painel->definirTurno({Linha, m_dia});
    // Ensures that a read really is under way; otherwise deleting the panel would prove nothing.
    QVERIFY(painel->atualizacao().lendo());
    delete painel;
    // The read that was under way ends without reaching the panel.
    QTest::qWait(300);
    QVERIFY(!painel);
}

void TestPainelTurno::filtroPorRecusa()
{
    if (!m_db)
        QSKIP("no database");
    qputenv("ClientName", "DEMO");
    QPointer<TF_ProducaoAutomatizada> janela = qobject_cast<TF_ProducaoAutomatizada *>(
        WindowRegistry::create(QStringLiteral("TF_ProducaoAutomatizada")));
    janela->show();
    QCoreApplication::processEvents();
    auto *combo = janela->findChild<QComboBox *>(QStringLiteral("DBLookupComboBox1"));
    combo->setCurrentIndex(combo->findText(QStringLiteral("TODAS")));
    auto *datas = janela->findChild<QDateEdit *>(QStringLiteral("cxDateEdit1"));
    datas->setDate(m_dia);
    // setChecked does not emit clicked, so the handler is called by hand on the next line.
    janela->findChild<QCheckBox *>(QStringLiteral("cbMonitorar"))->setChecked(false);
    janela->cbMonitorarClick();

    auto *painel = janela->findChild<PainelTurno *>();
    QVERIFY(painel);
    // The panel starts hidden and is opened with its button further down.
    QVERIFY(!painel->isVisible());
    QSignalSpy spy(&painel->atualizacao(), &AtualizacaoPainelTurno::atualizado);
    janela->findChild<QToolButton *>(QStringLiteral("btnPainelTurno"))->click();
    QVERIFY(painel->isVisible());
    janela->btnatualizarClick();
    // Waits for a finished read with no other running, so the bars do not change while they are
    // used below.
    QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty() && !painel->atualizacao().lendo(), 10000);

    auto *grade = janela->findChild<QTableView *>(QStringLiteral("cxGrid1"));
    QAbstractItemModel *m = grade->model();
    // The column is addressed by number; the header check after it catches a change in the order
    // of the columns.
    const int mensagem = 10;
    QCOMPARE(m->headerData(mensagem, Qt::Horizontal).toString(), QStringLiteral("Mensagem"));
    // Counts the rows the grid shows by refusal code, with -1 for those that are no error.
    // Comparing the whole map therefore also proves that recorded boxes are gone while a filter is
    // on.
    auto codigos = [&] {
        QMap<int, int> c;
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString t = m->index(r, mensagem).data().toString().trimmed();
            ++c[t.startsWith(QLatin1String("ERROR_")) ? t.mid(6, 4).toInt() : -1];
        }
        return c;
    };
    const QMap<int, int> todas = codigos();
    GraficoRecusas *recusas = painel->graficoRecusas();
    QVERIFY(recusas->codigos().size() >= 2);
    // A code other than the first, so the order of the bars matters.
    const int indice = 1;
    const int codigo = recusas->codigos().at(indice);
    QVERIFY(todas.value(codigo) > 0);

    // Emits the bar's own signal in place of a mouse click. The index is a position in codigos(),
    // which is sorted by count, and not the code itself.
    emit recusas->quantidades()->clicked(indice);
    // Only the chosen code remains, with as many rows as before the filter.
    QCOMPARE(codigos(), (QMap<int, int>{{codigo, todas.value(codigo)}}));
    // The same code again: every row.
    emit recusas->quantidades()->clicked(indice);
    QCOMPARE(codigos(), todas);
    // Another code, then "Todos".
    emit recusas->quantidades()->clicked(0);
    QCOMPARE(codigos(), (QMap<int, int>{{recusas->codigos().at(0),
                                         todas.value(recusas->codigos().at(0))}}));
    // The button must clear the filter while a code is still chosen, unlike the second click on
    // the same bar above.
    janela->findChild<QPushButton *>(QStringLiteral("btnTodasRecusas"))->click();
    QCOMPARE(codigos(), todas);

    // A code chosen on a day, then a day without refusals: the choice does not follow.
    emit recusas->quantidades()->clicked(indice);
    // Emptied so that the wait below is met only by a read that ends after the date has changed.
    spy.clear();
    // No box was recorded three days earlier, so the chosen code has no bar there.
    datas->setDate(m_dia.addDays(-3));
    janela->btnatualizarClick();
    QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty() && painel->atualizacao().ocioso(), 10000);
    // -1 means that no code is chosen.
    QCOMPARE(recusas->codigoEscolhido(), -1);
    spy.clear();
    datas->setDate(m_dia);
    janela->btnatualizarClick();
    QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty() && painel->atualizacao().ocioso(), 10000);
    // Back on the first day the grid shows every row again, so the old choice was dropped and not
    // merely hidden.
    QCOMPARE(codigos(), todas);

    // Hidden again: the grid keeps its place and width.
    janela->findChild<QToolButton *>(QStringLiteral("btnPainelTurno"))->click();
    // Closing the panel must leave the grid beside it in view.
    QVERIFY(!painel->isVisible());
    QVERIFY(grade->isVisible());
    janela->close();
}

QTEST_MAIN(TestPainelTurno)
#include "tst_painel_turno.moc"
