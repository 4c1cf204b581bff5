// The board in a real browser: headless Chromium signs in with the token, reads the tiles'
// figures from the page and compares them with figures counted from the rows; a box the
// station records meanwhile shows within two seconds without a reload; the line page lists
// the last boxes and draws its charts; the screenshot is not blank; the wall view puts 24
// lines on one 1080p screen; a restarted board never leaves old figures looking live.

#include "ConsultasQuadro.h"
#include "NavegadorHeadless.h"
#include "PlantaQuadro.h"

#include "db/Query.h"

#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QtTest>

namespace {

// Checks one running board from two sides: counts and sums are taken by SQL from the plant's
// database, and the same figures are read from the page by JavaScript run in the browser. The
// slots share one plant, one browser page and one port, and Qt Test runs them in declaration
// order, so each starts from the view and the rows the earlier ones left. Rows go in through
// executar or the plant helper, and the page is then polled with esperar until they show. The wall
// view comes near the end because it adds lines and enlarges the screen, and the restart comes
// last because it ends the signed-in session.
const QByteArray kToken = QByteArrayLiteral("nAv3gAd0r-5d2eQx7Lp9Wm4Rt8Yk1Zc6Vb0Hs");

// The tiles as the page shows them: line -> figure -> raw value.
const char *const kLerTiles = R"((() => {
  const r = {};
  for (const a of document.querySelectorAll('article.tile')) {
    const f = {estado: a.dataset.estado};
    for (const e of a.querySelectorAll('[data-fig]')) f[e.dataset.fig] = e.dataset.valor;
    f.top = [...a.querySelectorAll('.top li')].map(li =>
      [Number(li.dataset.codigo), Number(li.dataset.quantidade)]);
    r[a.dataset.linha] = f;
  }
  return r;
})())";

// The tile reader returns data attributes, which are strings, so the number is parsed here from
// text with a decimal point. A figure that is absent or not a number comes out as 0.0, not as an
// error.
double numero(const QJsonValue &v)
{
    return v.toString().toDouble();
}

} // namespace

// The checks need the sign-in done by initTestCase; when that slot fails or skips, Qt Test runs
// none of the others. A new slot that changes the view should put location.hash back to empty, as
// the line page tests do, or the next slot starts on the wrong page.
class TestBoardBrowser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void tilesMostramOsNumerosDasLinhas();
    void caixaGravadaApareceEmDoisSegundos();
    void paginaDaLinha();
    void capturaNaoEstaEmBranco();
    void codigoIlegivelNaoViraNumero();
    void paredeDe24LinhasNumaTela();
    void quadroReiniciadoNaoPareceAoVivo();

private:
    QVariant um(const QString &sql);
    void executar(const QString &sql, const QVariantMap &params);
    QDateTime agoraDoQuadro();
    QJsonObject tile(int linha);

    // Declared before the browser, so it is destroyed after it: members go in reverse order of
    // declaration.
    PlantaQuadro m_planta;
    NavegadorHeadless m_navegador;
    // Zero until the board has started. It is kept because the restart test must bring the board
    // back on the same port the open page is using.
    quint16 m_porta = 0;
};

void TestBoardBrowser::initTestCase()
{
    // On a developer's machine a missing browser only skips the tests, but with CI set to exactly
    // "true" it fails them, so a build server can't pass without having run them.
    if (NavegadorHeadless::programa().isEmpty()) {
        if (qgetenv("CI") == "true")
            QFAIL("chromium is not installed");
        QSKIP("chromium is not installed");
    }
    if (!m_planta.preparar(QStringLiteral("board_browser")))
        QFAIL("the plant could not be prepared");
    m_porta = m_planta.iniciarQuadro(kToken);
    QVERIFY2(m_porta != 0, qPrintable(m_planta.saida()));
    // Later checks depend on these arguments: the Portuguese labels on the language, and the limit
    // for the chart's top edge on the window size.
    QVERIFY2(m_navegador.iniciar(QStringLiteral("pt-BR"), 1280, 800),
             qPrintable(m_navegador.erro()));
    // The sign-in form, as a person at a tablet uses it.
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(m_porta);
    QVERIFY(m_navegador.navegar(base));
    // The field must exist before the next script sets its value, since querySelector gives null
    // until the form is in the page.
    QVERIFY(m_navegador.esperar(QStringLiteral("!!document.querySelector('input[name=token]')"),
                                10000));
    // Submitting the form starts a navigation, so the script ends in a plain true as its result
    // and the wait below detects the new page.
    m_navegador.avaliar(QStringLiteral("document.querySelector('input[name=token]').value = '%1';"
                                       " document.forms[0].submit(); true")
                            .arg(QString::fromLatin1(kToken)));
    QVERIFY2(m_navegador.esperar(QStringLiteral("document.querySelectorAll('article.tile').length"
                                                " > 0"),
                                 10000),
             qPrintable(m_planta.saida()));
}

void TestBoardBrowser::cleanupTestCase()
{
    m_planta.pararQuadro();
}

// Runs a query that gives one value and returns the first column of its first row. It offers the
// fixture line and today's bounds, local midnight up to but not including the next midnight, and
// binds just those the SQL names. That is why a plain count of lines can use it as well as the
// per-day sums.
QVariant TestBoardBrowser::um(const QString &sql)
{
    Query q(&m_planta.db());
    q.setSql(sql);
    const QVariantMap valores = {
        {QStringLiteral("linha"), PlantaQuadro::Linha},
        {QStringLiteral("dia"), QDateTime(QDate::currentDate(), QTime(0, 0))},
        {QStringLiteral("amanha"), QDateTime(QDate::currentDate().addDays(1), QTime(0, 0))}};
    for (auto it = valores.begin(); it != valores.end(); ++it)
        if (q.hasParam(it.key()))
            q.setParam(it.key(), it.value());
    q.open();
    return q.field(0).value();
}

// Reads all tiles afresh on each call and picks one by its line number, which is a text key in the
// JSON. The script takes the data attributes, not the visible text, so number formatting by
// language doesn't affect the comparisons. An unknown line gives an empty object.
QJsonObject TestBoardBrowser::tile(int linha)
{
    return m_navegador.avaliar(QString::fromLatin1(kLerTiles))
        .toObject()[QString::number(linha)]
        .toObject();
}

void TestBoardBrowser::tilesMostramOsNumerosDasLinhas()
{
    // Shared tail of the counting queries: one line, one day, end excluded so a row at midnight
    // belongs to one day only. Its placeholders are those um can bind, and the alias p is what the
    // appended conditions rely on.
    const QString doDia = QStringLiteral(
        " FROM torva_pcp.producao_automatica p WHERE p.id_linha_producao = :linha"
        " AND p.data_criacao >= :dia AND p.data_criacao < :amanha");
    // A recorded box needs both the success message and a lot id; the refusals counted further
    // down need an ERROR text and no lot id, so no row falls in both counts.
    const int gravadas = um(QStringLiteral("SELECT COUNT(*)") + doDia
                            + QStringLiteral(" AND p.mensagem_erro = 'Gerado Lote Entrada'"
                                             " AND p.id_lote_entrada IS NOT NULL"))
                             .toInt();
    const double kg = um(QStringLiteral("SELECT SUM(le.peso) FROM torva_pcp.producao_automatica p"
                                        " JOIN torva_pcp.lote_entrada le"
                                        "   ON le.id_lote_entrada = p.id_lote_entrada"
                                        " WHERE p.id_linha_producao = :linha"
                                        " AND p.data_criacao >= :dia AND p.data_criacao < :amanha"
                                        " AND p.mensagem_erro = 'Gerado Lote Entrada'"))
                          .toDouble();
    const int recusadas =
        um(QStringLiteral("SELECT COUNT(*)") + doDia
           + QStringLiteral(" AND p.mensagem_erro LIKE 'ERROR%'"
                          " AND p.id_lote_entrada IS NULL"))
            .toInt();
    // With no boxes at all the refusal rate would divide by zero, and a zero count would also
    // match a figure missing from the tile, since numero reads that as 0.
    QVERIFY2(gravadas > 0 && recusadas > 0, "the fixture handles good and refused boxes");

    const QJsonObject t = tile(PlantaQuadro::Linha);
    QCOMPARE(t[QStringLiteral("estado")].toString(), QStringLiteral("running"));
    QCOMPARE(numero(t[QStringLiteral("caixas")]), double(gravadas));
    // Compared as whole grams, so 12.3456 and 12.3457 differ by one but tiny floating-point
    // differences between the two sums don't matter.
    QCOMPARE(qRound(numero(t[QStringLiteral("kg")]) * 1000), qRound(kg * 1000));
    // Every box was handled within the last minutes.
    QCOMPARE(numero(t[QStringLiteral("caixasHora")]), double(gravadas));
    // The page gives a percentage, compared here in tenths of a percent. With 45 recorded and 5
    // refused, the right side is 1000 * 5 / 50 = 100, and the tile must read 10, which times ten
    // is also 100.
    QCOMPARE(qRound(numero(t[QStringLiteral("taxaRecusa")]) * 10),
             qRound(1000.0 * recusadas / (gravadas + recusadas)));
    QCOMPARE(t[QStringLiteral("modo")].toString(), QStringLiteral("online"));
    QVERIFY(!t[QStringLiteral("ultimaCaixa")].toString().isEmpty());
    QVERIFY(!t[QStringLiteral("ultimoInicio")].toString().isEmpty());

    // The top codes: each count as the rows have it, the largest ones, at most three.
    Query codigos(&m_planta.db());
    codigos.setSql(QStringLiteral("SELECT p.mensagem_erro") + doDia
                   + QStringLiteral(" AND p.mensagem_erro LIKE 'ERROR%'"
                          " AND p.id_lote_entrada IS NULL"));
    codigos.setParam(QStringLiteral("linha"), PlantaQuadro::Linha);
    codigos.setParam(QStringLiteral("dia"), QDateTime(QDate::currentDate(), QTime(0, 0)));
    codigos.setParam(QStringLiteral("amanha"),
                     QDateTime(QDate::currentDate().addDays(1), QTime(0, 0)));
    codigos.open();
    QHash<int, int> porCodigo;
    // The code is the four characters after "ERROR_": "ERROR_0009: Peso" gives "0009" and so 9.
    // Text that isn't a number there is counted under 0.
    for (; !codigos.eof(); codigos.next())
        ++porCodigo[codigos.field(0).asString().mid(6, 4).toInt()];
    QList<int> contagens = porCodigo.values();
    // Largest first, so position i holds the count that the tile's entry i must have.
    std::sort(contagens.begin(), contagens.end(), std::greater<>());
    const QJsonArray top = t[QStringLiteral("top")].toArray();
    // This must hold before the loop: a failed QCOMPARE leaves the function, so contagens[i] below
    // can't run past the end.
    QCOMPARE(top.size(), qMin(3, int(porCodigo.size())));
    for (int i = 0; i < top.size(); ++i) {
        const QJsonArray par = top[i].toArray();
        // The first check ties the count to its code, the second to its rank. Counts of 4, 2 and 2
        // pass with the two tied codes in either order, because only the counts are compared by
        // position.
        QCOMPARE(par[1].toInt(), porCodigo.value(par[0].toInt()));
        QCOMPARE(par[1].toInt(), contagens[i]);
    }

    // Standard-weight giveaway: read minus recorded, over the boxes that have it.
    const double dado = um(QStringLiteral(
                               "SELECT SUM(le.peso_padrao_real - le.peso)"
                               " FROM torva_pcp.producao_automatica p"
                               " JOIN torva_pcp.lote_entrada le"
                               "   ON le.id_lote_entrada = p.id_lote_entrada"
                               " WHERE p.id_linha_producao = :linha"
                               " AND p.data_criacao >= :dia AND p.data_criacao < :amanha"
                               " AND le.peso_padrao_real IS NOT NULL"))
                            .toDouble();
    // Boxes without a standard weight are left out of the sum by the query, and the result is
    // compared in whole grams like the kilos above.
    QCOMPARE(qRound(numero(t[QStringLiteral("sobrepesoKg")]) * 1000), qRound(dado * 1000));

    // Every line of the company has its tile; a line that never ran is not started and empty.
    const QJsonObject todos = m_navegador.avaliar(QString::fromLatin1(kLerTiles)).toObject();
    // This count has none of the day or line placeholders, which um allows by asking hasParam
    // before binding.
    QCOMPARE(todos.size(), um(QStringLiteral("SELECT COUNT(*) FROM torva_pcp.linha_producao"
                                             " WHERE codigo_empresa = 1"))
                               .toInt());
    const QJsonObject parada = todos[QStringLiteral("901")].toObject();
    QCOMPARE(parada[QStringLiteral("estado")].toString(), QStringLiteral("notStarted"));
    QCOMPARE(numero(parada[QStringLiteral("caixas")]), 0.0);
}

void TestBoardBrowser::caixaGravadaApareceEmDoisSegundos()
{
    // Read before the new box is written, because the expected value is this one plus one.
    const double antes = numero(tile(PlantaQuadro::Linha)[QStringLiteral("caixas")]);
    QVERIFY(m_planta.gravarCaixaReservada());
    QElapsedTimer relogio;
    // Started after the write has returned, so the time spent recording the box doesn't count
    // against the page.
    relogio.start();
    // The wait is longer than the two-second limit so that a late figure is reported with its
    // milliseconds, and one that never comes fails separately with the board's output. The
    // comparison is between strings: 12 + 1 is formatted as "13", with no decimals, which is what
    // the attribute must hold.
    const bool apareceu = m_navegador.esperar(
        QStringLiteral("document.querySelector('article.tile[data-linha=\"%1\"]"
                       " [data-fig=caixas]').dataset.valor === '%2'")
            .arg(PlantaQuadro::Linha)
            .arg(antes + 1),
        5000);
    const qint64 ms = relogio.elapsed();
    QVERIFY2(apareceu, qPrintable(m_planta.saida()));
    QVERIFY2(ms <= 2000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
}

void TestBoardBrowser::paginaDaLinha()
{
    // Changing only the hash keeps the same document and its session, so the line page opens
    // without another sign-in.
    m_navegador.avaliar(QStringLiteral("location.hash = '#/line/%1'; true").arg(PlantaQuadro::Linha));
    // Counts good and refused boxes together, as there is no condition on the message.
    const int tratadas = um(QStringLiteral("SELECT COUNT(*) FROM torva_pcp.producao_automatica p"
                                           " WHERE p.id_linha_producao = :linha"
                                           " AND p.data_criacao >= :dia"
                                           " AND p.data_criacao < :amanha"))
                             .toInt();
    // The list stops at 50 rows: 37 handled boxes must give 37 rows, and 120 must give 50.
    QVERIFY(m_navegador.esperar(QStringLiteral("document.querySelectorAll('#ultimas tbody tr')"
                                               ".length === %1")
                                    .arg(qMin(50, tratadas)),
                                5000));
    // Read once, without a wait, so the charts must already be drawn when the list has its rows.
    QVERIFY(m_navegador.avaliar(QStringLiteral("document.querySelectorAll('#g-intervalos rect')"
                                               ".length > 0"))
                .toBool());
    // The plant's tiles are gone, and the line's charts start on the first screen.
    QCOMPARE(m_navegador.avaliar(QStringLiteral("getComputedStyle(document.getElementById("
                                                "'planta')).display"))
                 .toString(),
             QStringLiteral("none"));
    // Measured from the top of the visible window, in CSS pixels, so it also depends on the page
    // not being scrolled.
    const double topo = m_navegador.avaliar(QStringLiteral(
        "document.getElementById('g-intervalos').getBoundingClientRect().top")).toDouble();
    QVERIFY2(topo < 300, qPrintable(QString::number(topo)));
    QVERIFY(m_navegador.avaliar(QStringLiteral("document.querySelectorAll('#g-recusas rect')"
                                               ".length > 0"))
                .toBool());
    // Portuguese by default: the browser asked for pt-BR.
    QCOMPARE(m_navegador.avaliar(QStringLiteral("document.querySelector('[data-t=ultimasCaixas]')"
                                                ".textContent"))
                 .toString(),
             QStringLiteral("Últimas 50 caixas"));
    // Back to the plant view, where the following test takes its screenshot.
    m_navegador.avaliar(QStringLiteral("location.hash = ''; true"));
    QVERIFY(m_navegador.esperar(QStringLiteral("!document.getElementById('planta').hidden"), 3000));
}

void TestBoardBrowser::capturaNaoEstaEmBranco()
{
    const QByteArray png = m_navegador.capturarPng();
    const QImage imagem = QImage::fromData(png, "PNG");
    QVERIFY2(!imagem.isNull(), qPrintable(m_navegador.erro()));
    QSet<QRgb> cores;
    // Every fourth pixel in each direction is enough: a 1280 by 800 picture gives 320 * 200 =
    // 64000 samples. The mask drops alpha and the low four bits of each channel, so 0xF4F5F7 and
    // 0xFFFFFF both become 0xF0F0F0 and faint shades of one background count as a single colour.
    for (int y = 0; y < imagem.height(); y += 4)
        for (int x = 0; x < imagem.width(); x += 4)
            cores.insert(imagem.pixel(x, y) & 0xF0F0F0);
    QVERIFY2(cores.size() >= 6, qPrintable(QString::number(cores.size())));
    // For the README: TORVA_BOARD_SCREENSHOT names where the picture goes.
    if (const QByteArray destino = qgetenv("TORVA_BOARD_SCREENSHOT"); !destino.isEmpty())
        QVERIFY(imagem.save(QString::fromLocal8Bit(destino)));
}

// Binds every entry of the map without the hasParam check that um makes, so the map and the
// statement must name the same parameters.
void TestBoardBrowser::executar(const QString &sql, const QVariantMap &params)
{
    Query q(&m_planta.db());
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.execSQL();
}

// Rows the tests insert are dated from here, so they follow the time ConsultasQuadro reports for
// this database and not a separate reading of the clock in each test.
QDateTime TestBoardBrowser::agoraDoQuadro()
{
    return ConsultasQuadro(m_planta.db()).agora();
}

void TestBoardBrowser::codigoIlegivelNaoViraNumero()
{
    // A refusal whose text carries no code.
    executar(QStringLiteral("INSERT INTO torva_pcp.producao_automatica (id_producao_automatica,"
                            " id_linha_producao, data_criacao, mensagem_erro)"
                            " VALUES (8800001, :linha, :quando, 'ERROR_??: leitura sem código')"),
             {{QStringLiteral("linha"), PlantaQuadro::Linha},
              {QStringLiteral("quando"), agoraDoQuadro()}});
    m_navegador.avaliar(QStringLiteral("location.hash = '#/line/%1'; true").arg(PlantaQuadro::Linha));
    // This wait comes first because the check after it looks for text that must be absent, and
    // that would pass trivially on a chart not yet updated.
    QVERIFY(m_navegador.esperar(QStringLiteral("[...document.querySelectorAll('#g-recusas text')]"
                                               ".some(e => e.textContent === 'código ilegível')"),
                                15000));
    // "00-1" is what -1 looks like when padded on the left with zeros to four characters, so this
    // catches a marker for "no code" being printed as if it were a code.
    QVERIFY(!m_navegador.avaliar(QStringLiteral("document.getElementById('g-recusas')"
                                                ".textContent.includes('ERROR_00-1')"))
                 .toBool());
    m_navegador.avaliar(QStringLiteral("location.hash = ''; true"));
}

void TestBoardBrowser::paredeDe24LinhasNumaTela()
{
    // The plant grows to 24 lines: copies of a demo line, one of them with a name far too
    // long for a tile, one stopped by a fault after a refusal, one with a single box.
    const int existentes = um(QStringLiteral("SELECT COUNT(*) FROM torva_pcp.linha_producao"
                                             " WHERE codigo_empresa = 1")).toInt();
    Query modelo(&m_planta.db());
    modelo.setSql(QStringLiteral("SELECT * FROM torva_pcp.linha_producao"
                                 " WHERE id_linha_producao = 901"));
    modelo.open();
    const QStringList colunas = modelo.fieldNames();
    QVariantMap valores;
    for (const QString &c : colunas)
        valores.insert(c, modelo.fieldByName(c).value());
    QStringList marcadores;
    // Each placeholder has the name of its column, which lets the map of copied values serve
    // directly as the parameters.
    for (const QString &c : colunas)
        marcadores << QLatin1Char(':') + c;
    // The phrase has 48 characters; three of them make 144, cut to 100.
    const QString nomeLongo = QStringLiteral("Linha de desossa de dianteiro com nome comprido ")
                                  .repeated(3).left(100);
    for (int i = 0; existentes + i < 24; ++i) {
        // Only the id and the description change from copy to copy. With 2 existing lines, i runs
        // from 0 to 21 and the ids from 9101 to 9122.
        valores[QStringLiteral("id_linha_producao")] = 9101 + i;
        valores[QStringLiteral("descricao")] = i == 0 ? nomeLongo
                                                      : QStringLiteral("Linha %1").arg(9101 + i);
        executar(QStringLiteral("INSERT INTO torva_pcp.linha_producao (%1) VALUES (%2)")
                     .arg(colunas.join(QLatin1Char(',')), marcadores.join(QLatin1Char(','))),
                 valores);
    }
    const QDateTime agora = agoraDoQuadro();
    const QString linhaLog = QStringLiteral(
        "INSERT INTO torva_pcp.producao_automatica (id_producao_automatica, id_linha_producao,"
        " id_lote_entrada, data_criacao, mensagem_erro) VALUES (:id, :linha, :lote, :quando,"
        " :mensagem)");
    // The earlier refusal, with an empty QVariant as its lot. It is there so that the tile has to
    // choose: it must show the later ERROR_9999, not this one.
    executar(linhaLog, {{QStringLiteral("id"), 8800011}, {QStringLiteral("linha"), 9102},
                        {QStringLiteral("lote"), QVariant()},
                        {QStringLiteral("quando"), agora.addSecs(-2)},
                        {QStringLiteral("mensagem"),
                         QStringLiteral("ERROR_0009: Peso acima do permitido")}});
    executar(linhaLog, {{QStringLiteral("id"), 8800012}, {QStringLiteral("linha"), 9102},
                        {QStringLiteral("lote"), QVariant()},
                        {QStringLiteral("quando"), agora.addSecs(-1)},
                        {QStringLiteral("mensagem"),
                         QStringLiteral("ERROR_9999: Erro geral-conexão perdida")}});
    // The lot goes in before the production row that refers to it, so that row never points to a
    // lot that doesn't exist.
    executar(QStringLiteral("INSERT INTO torva_pcp.lote_entrada (id_lote_entrada, peso)"
                            " VALUES (8800013, 12.5)"),
             {});
    executar(linhaLog, {{QStringLiteral("id"), 8800013}, {QStringLiteral("linha"), 9103},
                        {QStringLiteral("lote"), 8800013},
                        {QStringLiteral("quando"), agora.addSecs(-1)},
                        {QStringLiteral("mensagem"), QStringLiteral("Gerado Lote Entrada")}});

    // A scale factor of 1 makes one CSS pixel one screen pixel, so the measured font sizes are
    // those of a real 1080p screen. The override is not lifted afterwards, and the last test runs
    // at this size too.
    QJsonObject tamanho{{QStringLiteral("width"), 1920}, {QStringLiteral("height"), 1080},
                        {QStringLiteral("deviceScaleFactor"), 1},
                        {QStringLiteral("mobile"), false}};
    m_navegador.comando(QStringLiteral("Emulation.setDeviceMetricsOverride"), tamanho);
    m_navegador.avaliar(QStringLiteral("location.hash = '#/wall'; true"));
    QVERIFY2(m_navegador.esperar(
                 QStringLiteral("document.querySelectorAll('body.parede article.tile').length"
                                " === 24 && !!document.querySelector("
                                "'article.tile[data-linha=\"9103\"] [data-fig=caixas]"
                                "[data-valor=\"1\"]')"),
                 20000),
             qPrintable(m_planta.saida()));

    // Every tile on the screen, every figure inside its tile and big enough to read afar.
    const QJsonObject medidas = m_navegador.avaliar(QStringLiteral(R"((() => {
      const r = {fora: [], pequenos: [], cortados: [], menor: 1e9};
      const dentro = (a, b) => a.left >= b.left - 0.5 && a.right <= b.right + 0.5 &&
                               a.top >= b.top - 0.5 && a.bottom <= b.bottom + 0.5;
      const tela = {left: 0, top: 0, right: innerWidth, bottom: innerHeight};
      for (const a of document.querySelectorAll('article.tile')) {
        const caixa = a.getBoundingClientRect();
        if (!dentro(caixa, tela)) r.fora.push(a.dataset.linha);
        for (const v of a.querySelectorAll('.valor')) {
          const px = parseFloat(getComputedStyle(v).fontSize);
          r.menor = Math.min(r.menor, px);
          if (px < 32) r.pequenos.push(`${a.dataset.linha}:${v.dataset.fig}:${px}`);
          if (!dentro(v.getBoundingClientRect(), caixa))
            r.cortados.push(`${a.dataset.linha}:${v.dataset.fig}`);
        }
      }
      return r;
    })())")).toObject();
    // The script collects offenders instead of stopping at the first, and a failure prints them
    // all: an entry like "9102:kg:28" names the line, the figure and its size in pixels. Positions
    // get half a pixel of tolerance for fractional layout, and the smallest size allowed is 32
    // pixels.
    QVERIFY2(medidas[QStringLiteral("fora")].toArray().isEmpty(),
             QJsonDocument(medidas).toJson().constData());
    QVERIFY2(medidas[QStringLiteral("pequenos")].toArray().isEmpty(),
             QJsonDocument(medidas).toJson().constData());
    QVERIFY2(medidas[QStringLiteral("cortados")].toArray().isEmpty(),
             QJsonDocument(medidas).toJson().constData());
    qInfo("wall at 1920x1080: smallest figure %g px",
          medidas[QStringLiteral("menor")].toDouble());

    // The long name is cut with an ellipsis inside its own tile.
    const QJsonObject nome = m_navegador.avaliar(QStringLiteral(R"((() => {
      const a = document.querySelector('article.tile[data-linha="9101"]');
      const n = a.querySelector('.nome');
      const outra = document.querySelector('article.tile[data-linha="9104"]');
      return {corta: n.scrollWidth > n.clientWidth,
              reticencias: getComputedStyle(n).textOverflow,
              largura: a.getBoundingClientRect().width,
              outra: outra.getBoundingClientRect().width};
    })())")).toObject();
    // scrollWidth above clientWidth means the text is wider than its box, so the name really is
    // being cut and the ellipsis style has an effect.
    QVERIFY(nome[QStringLiteral("corta")].toBool());
    QCOMPARE(nome[QStringLiteral("reticencias")].toString(), QStringLiteral("ellipsis"));
    QCOMPARE(qRound(nome[QStringLiteral("largura")].toDouble()),
             qRound(nome[QStringLiteral("outra")].toDouble()));

    // Not started today is grey, stopped is red and tells its last refusal.
    const auto estado = [this](int linha) {
        // Reads the state attribute, the visible text and the computed colour together from one
        // tile. The browser reports computed colours in rgb() form however the style sheet writes
        // them, hence the form of the expected values.
        return m_navegador.avaliar(QStringLiteral(
            "(() => { const a = document.querySelector('article.tile[data-linha=\"%1\"]');"
            " const e = a.querySelector('[data-fig=estado]');"
            " return {estado: a.dataset.estado, texto: e.textContent,"
            " cor: getComputedStyle(e).backgroundColor,"
            " recusa: a.querySelector('.ultima-recusa').textContent}; })()").arg(linha))
            .toObject();
    };
    const QJsonObject naoIniciada = estado(901);
    const QJsonObject parada = estado(9102);
    QCOMPARE(naoIniciada[QStringLiteral("estado")].toString(), QStringLiteral("notStarted"));
    QCOMPARE(naoIniciada[QStringLiteral("texto")].toString(), QStringLiteral("Não iniciada hoje"));
    QCOMPARE(naoIniciada[QStringLiteral("cor")].toString(), QStringLiteral("rgb(138, 144, 153)"));
    QCOMPARE(parada[QStringLiteral("estado")].toString(), QStringLiteral("stopped"));
    QCOMPARE(parada[QStringLiteral("cor")].toString(), QStringLiteral("rgb(179, 38, 30)"));
    QVERIFY2(parada[QStringLiteral("recusa")].toString().startsWith(QLatin1String("ERROR_9999")),
             qPrintable(parada[QStringLiteral("recusa")].toString()));
    // One box is one "caixa"; none are "0 caixas".
    const QString unidade = QStringLiteral(
        "document.querySelector('article.tile[data-linha=\"%1\"] [data-fig=caixas]')"
        ".nextElementSibling.textContent.trim()");
    QCOMPARE(m_navegador.avaliar(unidade.arg(9103)).toString(), QStringLiteral("caixa"));
    QCOMPARE(m_navegador.avaliar(unidade.arg(901)).toString(), QStringLiteral("caixas"));

    // For the README: TORVA_BOARD_WALL_SCREENSHOT names where the picture goes.
    if (const QByteArray destino = qgetenv("TORVA_BOARD_WALL_SCREENSHOT"); !destino.isEmpty()) {
        // Taken while the 1920 by 1080 override is in force, so the picture shows the whole wall.
        const QImage imagem = QImage::fromData(m_navegador.capturarPng(), "PNG");
        QVERIFY(imagem.save(QString::fromLocal8Bit(destino)));
    }
}

void TestBoardBrowser::quadroReiniciadoNaoPareceAoVivo()
{
    // Without a running tile at the start, the later check that none reads as running would prove
    // nothing. It also shows that there are tiles, as every() is true of an empty list.
    QVERIFY(m_navegador.esperar(QStringLiteral("document.querySelectorAll("
                                               "'article.tile[data-estado=running]').length > 0"),
                                5000));
    // The board goes away: within a few seconds past the limit every tile says its figures
    // are old, and none still reads as running.
    m_planta.pararQuadro();
    // The page has to notice the silence by itself, since the test does nothing to it after the
    // board stops. All tiles must change, not just those that were running.
    QVERIFY2(m_navegador.esperar(QStringLiteral(
                 "[...document.querySelectorAll('article.tile')].every(a =>"
                 " a.classList.contains('sem-dados') &&"
                 " a.querySelector('[data-fig=estado]').textContent.startsWith('sem dados desde '))"),
                 15000),
             qPrintable(m_navegador.avaliar(QStringLiteral("document.body.innerText.slice(0, 400)"))
                            .toString()));
    QVERIFY(!m_navegador.avaliar(QStringLiteral("document.getElementById('planta').innerText"
                                                ".includes('Produzindo')"))
                 .toBool());
    // Back on the same address without the old sessions: the page asks to sign in again.
    QVERIFY2(m_planta.iniciarQuadro(kToken, {}, m_porta) == m_porta, qPrintable(m_planta.saida()));
    // The test doesn't navigate here, so the form appears only if the page itself reaches the new
    // board and finds that it is no longer signed in.
    QVERIFY2(m_navegador.esperar(QStringLiteral("!!document.querySelector('input[name=token]')"),
                                 20000),
             qPrintable(m_navegador.avaliar(QStringLiteral("document.body.innerText.slice(0, 400)"))
                            .toString()));
}

// Supplies main, which creates the application and runs the slots. The moc output is included
// below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestBoardBrowser)
#include "tst_board_browser.moc"
