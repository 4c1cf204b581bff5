// Refused boxes and what makes them visible: the error label of the box's log row at the
// printer port, and the error table report in PDF and in the preview opened from the window.

#include "../framework/ModalDriver.h"
#include "FakeDialogService.h"
#include "StationTestHelpers.h"
#include "TestDatabase.h"

#include "db/Query.h"
#include "devices/PortNameMap.h"
#include "framework/report/TF_Preview.h"
#include "host/serverobjects/SchemaInstaller.h"
#include "station/CicloProducao.h"
#include "station/ErrosEstacao.h"
#include "station/EstacaoProducao.h"
#include "station/FonteCaixaMemoria.h"
#include "station/ImpressaoErro.h"
#include "station/RelatorioErros.h"
#include "station/SaidaEstacao.h"
#include "station/TF_ProducaoAutomatizada.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Goes both to the ClientName environment variable and into the contexts built by hand, so the
// window and the cycles run under one station name.
const QString Estacao = QStringLiteral("DEMO");

// Keeps monitor and error lines together in arrival order, so that a failed label check can show
// what the cycle reported; status texts and grid refreshes are dropped.
struct SemSaida : SaidaEstacao
{
    QStringList linhas;
    void status(const QString &) override {}
    void monitorar(const QString &t) override { linhas << t; }
    void atualizarGrade() override {}
    void erro(const QString &t) override { linhas << t; }
};

// The trailing "-" makes pdftotext write to standard output instead of a file, and -layout keeps
// words where they stand on the page. If the tool cannot be started the result is empty, so the
// caller's text checks fail rather than being skipped.
QString textoPdf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Takes the first three words after the colon: "Page size:      612 x 792 pts (letter)" gives "612
// x 792". The unit is the point, 72 to the inch, so that is 8.5 by 11 inches.
QString tamanhoPagina(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished();
    for (const QString &l : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (l.startsWith(QLatin1String("Page size:")))
            return l.section(':', 1).trimmed().section(' ', 0, 2);
    return {};
}

} // namespace

// The tests share one database, one fake dialog service and one file standing in for the printer
// port, all prepared by initTestCase. A test that looks at dialogs or port output therefore clears
// them first, and each test skips itself when there is no database.
class TestStationErrorLabel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void etiquetaDaCaixaRecusada_data();
    void etiquetaDaCaixaRecusada();
    void pedidoDaEtiqueta_data();
    void pedidoDaEtiqueta();
    void tabelaDeErrosEmPdf();
    void botaoAbreAVisualizacao();

private:
    QByteArray lerPorta() const;

    // Null when no test database could be created; every test checks this before touching it.
    std::unique_ptr<TestDatabase> m_db;
    FakeDialogService m_dialogs;
    ModalDriver m_modal;
    QTemporaryDir m_tmp;
    QString m_porta;
};

// The environment is set before anything that could read it is built. Without a database it
// returns without failing, leaving the tests to skip.
void TestStationErrorLabel::initTestCase()
{
    qputenv("ClientName", Estacao.toUtf8());
    qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    // Names a file these tests never create.
    qputenv("TORVA_ERROR_SOUND", QByteArray(m_tmp.filePath("sem-som.wav").toLocal8Bit()));
    m_db = TestDatabase::create(QStringLiteral("errorlabel"));
    if (!m_db)
        return;
    // The tables must exist before the demo rows can be loaded into them.
    TORVA_VERIFY_DB(SchemaInstaller::install(m_db->database()));
    TORVA_VERIFY_DB(SchemaInstaller::loadDemo(m_db->database()));
    DialogService::install(&m_dialogs);
    m_porta = m_tmp.filePath(QStringLiteral("LPT1.prn"));
    // Sends what is printed on LPT1 to an ordinary file, which lerPorta reads back.
    PortNameMap::setOverride(QStringLiteral("LPT1"), m_porta);
    // COM5 and COM6 lead to paths nothing here creates, so no real serial port of the machine is
    // opened under those names.
    PortNameMap::setOverride(QStringLiteral("COM5"), m_tmp.filePath(QStringLiteral("nada5")));
    PortNameMap::setOverride(QStringLiteral("COM6"), m_tmp.filePath(QStringLiteral("nada6")));
}

// The dialog service was given the address of a member, so it is detached before this object goes
// away. This also runs when initTestCase returned early.
void TestStationErrorLabel::cleanupTestCase()
{
    DialogService::install(nullptr);
    PortNameMap::clearOverrides();
    m_db.reset();
}

QByteArray TestStationErrorLabel::lerPorta() const
{
    QFile f(m_porta);
    // A missing file reads as empty, which is what the row with labels switched off expects.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void TestStationErrorLabel::etiquetaDaCaixaRecusada_data()
{
    QTest::addColumn<QString>("leitura");
    QTest::addColumn<int>("linha");
    QTest::addColumn<int>("imprimeEtiquetaErro");
    QTest::addColumn<QString>("erro");
    // Refused by the reading's own checks, and by the order rules further on.
    QTest::newRow("zero weight") << leitura(12, 9050021, 5, 0) << 905 << 1
                                 << ErroEstacao::ERROR_0002;
    QTest::newRow("no production order") << leitura(96, 9070051, 5, 10000) << 907 << 1
                                         << ErroEstacao::ERROR_0006;
    // Same refusal as the first row with another box number, so the line's flag is what makes the
    // difference.
    QTest::newRow("line prints no error labels") << leitura(12, 9050022, 5, 0) << 905 << 0
                                                 << ErroEstacao::ERROR_0002;
}

void TestStationErrorLabel::etiquetaDaCaixaRecusada()
{
    if (!m_db)
        QSKIP("no database");
    QFETCH(QString, leitura);
    QFETCH(int, linha);
    QFETCH(int, imprimeEtiquetaErro);
    QFETCH(QString, erro);
    m_dialogs.clear();
    // Written for each row, so no row depends on the flag left by the one before.
    TORVA_VERIFY_DB(exec(QStringLiteral("UPDATE torva_pcp.linha_producao"
                                        " SET imprime_etiqueta_erro = :i"
                                        " WHERE id_linha_producao = :l"),
                         {{QStringLiteral("i"), imprimeEtiquetaErro},
                          {QStringLiteral("l"), linha}}));
    // Otherwise the previous row's label could satisfy the checks, or spoil the row that expects
    // no output.
    QFile::remove(m_porta);

    std::atomic<bool> parar{false};
    SemSaida saida;
    ContextoEstacao ctx;
    EstacaoProducao::Selecao s;
    s.idLinha = 905;
    s.nomeEstacao = Estacao;
    s.data = QDate::currentDate();
    TORVA_VERIFY_DB(ctx = EstacaoProducao::MontarContexto(m_db->database(), s));
    // Set after MontarContexto, whose assignment replaces the whole context, and before the cycle
    // is built from it. The lambda refers to saida, which is declared earlier and so outlives ctx.
    ctx.monitor = [&saida](const QString &t) { saida.linhas << t; };
    FonteCaixaMemoria fonte(parar);
    CicloProducao ciclo(ctx, fonte, saida, parar);
    // The reading must be waiting before ExecutarCiclo, since nothing else in this test delivers
    // one.
    fonte.entregar(leitura);
    CicloProducao::Desfecho desfecho = CicloProducao::Desfecho::SemCaixa;
    TORVA_VERIFY_DB(desfecho = ciclo.ExecutarCiclo());
    QCOMPARE(desfecho, CicloProducao::Desfecho::Recusada);
    QCOMPARE(ciclo.estado.vERRO, erro);

    // The newest key is taken as this box's row. Consecutive rows expect different codes (0002,
    // 0006, 0002), so a row left by the previous run would fail the message check.
    const qlonglong chave = valor(QStringLiteral("SELECT MAX(id_producao_automatica)"
                                                 " FROM torva_pcp.producao_automatica"))
                                .toLongLong();
    QCOMPARE(valor(QStringLiteral("SELECT mensagem_erro FROM torva_pcp.producao_automatica"
                                  " WHERE id_producao_automatica = :k"),
                   {{QStringLiteral("k"), chave}})
                 .toString(),
             erro);
    const QString impresso = QString::fromUtf8(lerPorta());
    // With the flag off the refusal is still logged, as checked above, but nothing may reach the
    // port.
    if (imprimeEtiquetaErro == 0) {
        QVERIFY2(impresso.isEmpty(), qPrintable(impresso));
        return;
    }
    // The line's error layout, filled from the committed log row found by its key.
    QVERIFY2(impresso.contains(QStringLiteral("CAIXA RECUSADA")),
             qPrintable(impresso + " | " + saida.linhas.join(" | ")));
    // In ZPL ^FD opens a field and ^FS closes it, so the key must fill the whole field: 41 would
    // not match inside 412. The error code below is checked without ^FS, as more text may follow
    // it.
    QVERIFY2(impresso.contains(QStringLiteral("^FD%1^FS").arg(chave)), qPrintable(impresso));
    QVERIFY2(impresso.contains(QStringLiteral("^FD") + erro), qPrintable(impresso));
    QVERIFY2(impresso.contains(QStringLiteral("Leitura: ") + leitura), qPrintable(impresso));
    // ^XZ ends a ZPL label, so one occurrence means exactly one label.
    QCOMPARE(impresso.count(QStringLiteral("^XZ")), 1);
    QVERIFY(m_dialogs.texts().isEmpty());
}

// Language 0 stands for an item without one and must become 14; any set language, such as 2, is
// passed through.
void TestStationErrorLabel::pedidoDaEtiqueta_data()
{
    QTest::addColumn<double>("idioma");
    QTest::addColumn<int>("idiomaPedido");
    QTest::newRow("item without language") << 0.0 << 14;
    QTest::newRow("item in Spanish") << 2.0 << 2;
}

void TestStationErrorLabel::pedidoDaEtiqueta()
{
    if (!m_db)
        QSKIP("no database");
    QFETCH(double, idioma);
    QFETCH(int, idiomaPedido);
    ContextoEstacao ctx;
    ctx.db = &m_db->database();
    ctx.nomeEstacao = Estacao;
    // The blanks are deliberate: the request must carry the trimmed name "LPT1".
    ctx.parametrosProducao.insert(QStringLiteral("porta_impressora_1"), QStringLiteral(" LPT1 "));
    ImpressaoErro impressao(ctx);
    double layout = 0;
    TORVA_VERIFY_DB(layout = impressao.LayoutErroDaLinha(907));
    QCOMPARE(layout, 3.0);
    TEtiqueta e;
    TORVA_VERIFY_DB(e = impressao.MontarEtiqueta(1, QStringLiteral("4711"), idioma, layout));
    QCOMPARE(e.idIdioma.toInt(), idiomaPedido);
    QCOMPARE(e.portaImpressora, QStringLiteral("LPT1"));
    QCOMPARE(e.numeroCaixa, QStringLiteral("4711"));
    QCOMPARE(e.qtdEtiquetas, 1);
    QCOMPARE(e.idLayoutImpressao, 3.0);
    QCOMPARE(e.idLayoutImpressaoSecundaria, 0.0);
    // Nothing of the box may be created or checked again for an error label.
    QVERIFY(e.imprimeTesteira);
    QVERIFY(!e.geraLoteEntrada && !e.validaTesteira && !e.atualizaPrateleira && !e.validaPeso);
}

void TestStationErrorLabel::tabelaDeErrosEmPdf()
{
    if (!m_db)
        QSKIP("no database");
    RelatorioErros relatorio(&m_db->database());
    const QString pdf = m_tmp.filePath(QStringLiteral("erros.pdf"));
    bool gravou = false;
    TORVA_VERIFY_DB(gravou = relatorio.ppRListError().exportPdf(pdf));
    QVERIFY(gravou);
    // The dataset is still readable after the export and must hold one record per entry of the
    // fixed table.
    QCOMPARE(relatorio.Q_ListError->recordCount(), RelatorioErros::tabela().size());
    // Letter paper.
    QCOMPARE(tamanhoPagina(pdf), QStringLiteral("612 x 792"));
    const QString texto = textoPdf(pdf);
    QStringList esperados = {QStringLiteral("Tabela de Erros do PLC / ERP"),
                             QStringLiteral("Código DataMatrix"),
                             QStringLiteral("Descrição do Erro"),
                             QStringLiteral("Torva - Sistemas Corporativos - RB"),
                             QStringLiteral("Página:"),
                             QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")),
                             QStringLiteral("Não leitura de pré-etiqueta na balança"),
                             QStringLiteral("CB1_Balanza = 0000000000000000000000 Peso = 12345g"),
                             QStringLiteral("CCCCCCCCCSSSSSSSSSST00%12345g"),
                             QStringLiteral("tag's divergente"),
                             QStringLiteral("Erro geral")};
    // Codes come from the table itself, so an entry added there is looked for in the PDF without
    // changing this test.
    for (const RelatorioErros::LinhaErro &l : RelatorioErros::tabela())
        esperados << QString::fromUtf8(l.codigo);
    for (const QString &e : esperados)
        QVERIFY2(texto.contains(e), qPrintable(e + "\n" + texto));
    // The conveyor suppliers' own codes are not part of the table.
    QVERIFY(!texto.contains(QStringLiteral("ERROR_0023")));
}

// The click runs the preview modally and does not return until it closes, so the handler that
// drives and closes it is registered first. Results are carried out in locals and checked after
// the click; the preview's release is polled, as it may need further turns of the event loop.
void TestStationErrorLabel::botaoAbreAVisualizacao()
{
    if (!m_db)
        QSKIP("no database");
    m_dialogs.clear();
    TF_ProducaoAutomatizada janela;
    janela.show();
    QCoreApplication::processEvents();
    auto *botao = janela.findChild<QToolButton *>(QStringLiteral("btnTabelaErros"));
    QVERIFY(botao && botao->isEnabled());
    int paginas = 0;
    int paginaAntes = 0;
    int paginaDepois = 0;
    QWidget *dono = nullptr;
    // A failed QVERIFY in here leaves only the lambda. The test then goes on with paginas at 0,
    // which the check for two pages rejects.
    m_modal.whenModal([&](QWidget *w) {
        auto *preview = qobject_cast<TF_Preview *>(w);
        QVERIFY(preview);
        paginas = preview->pageCount();
        // Kept only to compare addresses once the preview has closed.
        dono = preview->parentWidget();
        paginaAntes = preview->currentPage();
        preview->B_Ultima->click();
        paginaDepois = preview->currentPage();
        preview->B_Sair->click();
    });
    botao->click();
    QVERIFY(!m_modal.timedOut());
    // With a single page, going to the last one would prove nothing.
    QVERIFY(paginas >= 2);
    QCOMPARE(paginaAntes, 1);
    QCOMPARE(paginaDepois, paginas);
    QCOMPARE(dono, &janela);
    // Released once closed.
    QTRY_VERIFY(janela.findChildren<TF_Preview *>().isEmpty());
    QVERIFY(m_dialogs.texts().isEmpty());
}

// Creates the application object the window test needs. The moc file is included below because the
// Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestStationErrorLabel)
#include "tst_station_errorlabel.moc"
