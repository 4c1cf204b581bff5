// The board in a real browser: headless Chromium signs in with the token, reads the tiles'
// figures from the page and compares them with figures counted from the rows; a box the
// station records meanwhile shows within two seconds without a reload; the line page lists
// the last boxes and draws its charts; the screenshot is not blank.

#include "NavegadorHeadless.h"
#include "PlantaQuadro.h"

#include "db/Query.h"

#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QtTest>

namespace {

const QByteArray kToken = QByteArrayLiteral("quadro-navegador-5d2e");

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

double numero(const QJsonValue &v)
{
    return v.toString().toDouble();
}

} // namespace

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

private:
    QVariant um(const QString &sql);
    QJsonObject tile(int linha);

    PlantaQuadro m_planta;
    NavegadorHeadless m_navegador;
    quint16 m_porta = 0;
};

void TestBoardBrowser::initTestCase()
{
    if (NavegadorHeadless::programa().isEmpty()) {
        if (qgetenv("CI") == "true")
            QFAIL("chromium is not installed");
        QSKIP("chromium is not installed");
    }
    if (!m_planta.preparar(QStringLiteral("board_browser")))
        QFAIL("the plant could not be prepared");
    m_porta = m_planta.iniciarQuadro(kToken);
    QVERIFY2(m_porta != 0, qPrintable(m_planta.saida()));
    QVERIFY2(m_navegador.iniciar(QStringLiteral("pt-BR"), 1280, 800),
             qPrintable(m_navegador.erro()));
    // The sign-in form, as a person at a tablet uses it.
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(m_porta);
    QVERIFY(m_navegador.navegar(base));
    QVERIFY(m_navegador.esperar(QStringLiteral("!!document.querySelector('input[name=token]')"),
                                10000));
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

QJsonObject TestBoardBrowser::tile(int linha)
{
    return m_navegador.avaliar(QString::fromLatin1(kLerTiles))
        .toObject()[QString::number(linha)]
        .toObject();
}

void TestBoardBrowser::tilesMostramOsNumerosDasLinhas()
{
    const QString doDia = QStringLiteral(
        " FROM torva_pcp.producao_automatica p WHERE p.id_linha_producao = :linha"
        " AND p.data_criacao >= :dia AND p.data_criacao < :amanha");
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
    QVERIFY2(gravadas > 0 && recusadas > 0, "the fixture handles good and refused boxes");

    const QJsonObject t = tile(PlantaQuadro::Linha);
    QCOMPARE(t[QStringLiteral("estado")].toString(), QStringLiteral("running"));
    QCOMPARE(numero(t[QStringLiteral("caixas")]), double(gravadas));
    QCOMPARE(qRound(numero(t[QStringLiteral("kg")]) * 1000), qRound(kg * 1000));
    // Every box was handled within the last minutes.
    QCOMPARE(numero(t[QStringLiteral("caixasHora")]), double(gravadas));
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
    for (; !codigos.eof(); codigos.next())
        ++porCodigo[codigos.field(0).asString().mid(6, 4).toInt()];
    QList<int> contagens = porCodigo.values();
    std::sort(contagens.begin(), contagens.end(), std::greater<>());
    const QJsonArray top = t[QStringLiteral("top")].toArray();
    QCOMPARE(top.size(), qMin(3, int(porCodigo.size())));
    for (int i = 0; i < top.size(); ++i) {
        const QJsonArray par = top[i].toArray();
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
    QCOMPARE(qRound(numero(t[QStringLiteral("sobrepesoKg")]) * 1000), qRound(dado * 1000));

    // Every line of the company has its tile; a line that never ran is stopped and empty.
    const QJsonObject todos = m_navegador.avaliar(QString::fromLatin1(kLerTiles)).toObject();
    QCOMPARE(todos.size(), um(QStringLiteral("SELECT COUNT(*) FROM torva_pcp.linha_producao"
                                             " WHERE codigo_empresa = 1"))
                               .toInt());
    const QJsonObject parada = todos[QStringLiteral("901")].toObject();
    QCOMPARE(parada[QStringLiteral("estado")].toString(), QStringLiteral("stopped"));
    QCOMPARE(numero(parada[QStringLiteral("caixas")]), 0.0);
}

void TestBoardBrowser::caixaGravadaApareceEmDoisSegundos()
{
    const double antes = numero(tile(PlantaQuadro::Linha)[QStringLiteral("caixas")]);
    QVERIFY(m_planta.gravarCaixaReservada());
    QElapsedTimer relogio;
    relogio.start();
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
    m_navegador.avaliar(QStringLiteral("location.hash = '#/line/%1'; true").arg(PlantaQuadro::Linha));
    const int tratadas = um(QStringLiteral("SELECT COUNT(*) FROM torva_pcp.producao_automatica p"
                                           " WHERE p.id_linha_producao = :linha"
                                           " AND p.data_criacao >= :dia"
                                           " AND p.data_criacao < :amanha"))
                             .toInt();
    QVERIFY(m_navegador.esperar(QStringLiteral("document.querySelectorAll('#ultimas tbody tr')"
                                               ".length === %1")
                                    .arg(qMin(50, tratadas)),
                                5000));
    QVERIFY(m_navegador.avaliar(QStringLiteral("document.querySelectorAll('#g-intervalos rect')"
                                               ".length > 0"))
                .toBool());
    QVERIFY(m_navegador.avaliar(QStringLiteral("document.querySelectorAll('#g-recusas rect')"
                                               ".length > 0"))
                .toBool());
    // Portuguese by default: the browser asked for pt-BR.
    QCOMPARE(m_navegador.avaliar(QStringLiteral("document.querySelector('[data-t=ultimasCaixas]')"
                                                ".textContent"))
                 .toString(),
             QStringLiteral("Últimas 50 caixas"));
    m_navegador.avaliar(QStringLiteral("location.hash = ''; true"));
    QVERIFY(m_navegador.esperar(QStringLiteral("!document.getElementById('planta').hidden"), 3000));
}

void TestBoardBrowser::capturaNaoEstaEmBranco()
{
    const QByteArray png = m_navegador.capturarPng();
    const QImage imagem = QImage::fromData(png, "PNG");
    QVERIFY2(!imagem.isNull(), qPrintable(m_navegador.erro()));
    QSet<QRgb> cores;
    for (int y = 0; y < imagem.height(); y += 4)
        for (int x = 0; x < imagem.width(); x += 4)
            cores.insert(imagem.pixel(x, y) & 0xF0F0F0);
    QVERIFY2(cores.size() >= 6, qPrintable(QString::number(cores.size())));
    // For the README: TORVA_BOARD_SCREENSHOT names where the picture goes.
    if (const QByteArray destino = qgetenv("TORVA_BOARD_SCREENSHOT"); !destino.isEmpty())
        QVERIFY(imagem.save(QString::fromLocal8Bit(destino)));
}

QTEST_MAIN(TestBoardBrowser)
#include "tst_board_browser.moc"
