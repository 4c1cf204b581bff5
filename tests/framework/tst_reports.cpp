// Listings, the inconsistency report and the preview, rendered to PDF and read back with
// pdftotext.

#include "FrameworkFixture.h"
#include "ModalDriver.h"
#include "WarehouseWindows.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/QueryModel.h"
#include "framework/ServerFunctions.h"
#include "framework/TNumEdit.h"
#include "framework/report/TF_Listagem5.h"
#include "framework/report/TF_Preview.h"
#include "framework/report/TF_ProcessarContabilizacaoInconsistencia.h"

#include <QDir>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <csignal>
#include <sys/resource.h>

// A window's grid goes into a report, the report into a PDF in a temporary folder, and command
// line tools turn that PDF back into text that the tests search. Modal windows are driven by a
// callback that must be registered before the call that opens them, because that call blocks until
// the window closes. The init slot resets the data before each test, so a test may add or delete
// rows freely.
class TestReports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void listingOfGrid();
    void wideGridTurnsLandscapeAndDropsWhatDoesNotFit();
    void emptyListingPrintsFrame();
    void previewOpensOnListing();
    void printCommandPreviewsListing();
    void inconsistencyReport();
    void pdfOnFullDiskLeavesNoHalfReport_data();
    void pdfOnFullDiskLeavesNoHalfReport();

private:
    QString pdfText(const QString &pdf);
    QString pageSize(const QString &pdf);

    FrameworkFixture m_fx;
    ModalDriver m_modal;
    QTemporaryDir m_dir;
};

void TestReports::initTestCase()
{
    // The return sits inside the macro's argument and leaves initTestCase when there is no
    // database; init then skips the tests one by one.
    TORVA_VERIFY_DB(if (!m_fx.setUp(QStringLiteral("reports"))) return);
}

void TestReports::cleanupTestCase()
{
    m_fx.tearDown();
}

void TestReports::init()
{
    if (!m_fx.db)
        QSKIP("no database");
    TORVA_VERIFY_DB(m_fx.resetData());
}

// The -layout option keeps the columns side by side as on the page, and "-" sends the text to
// standard output. If the tool cannot start, the text is empty and the searches for expected words
// fail.
QString TestReports::pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// From a line such as "Page size: 595 x 842 pts (A4)" this takes what follows the colon and keeps
// its first three words, "595 x 842". Without such a line the result is empty.
QString TestReports::pageSize(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished();
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QLatin1String("Page size:")))
            return line.section(':', 1).trimmed().section(' ', 0, 2);
    return {};
}

void TestReports::listingOfGrid()
{
    TF_Almoxarifado list;
    list.show();
    TF_Listagem5 listing;
    listing.CriaRelatorio(list.grdAlmoxarifado);
    listing.setTitle(QStringLiteral("Listagem ") + list.windowTitle());
    QCOMPARE(listing.columnTitles(), (QStringList{"Código", "Nome", "Empresa", "Ativo"}));
    const QString pdf = m_dir.filePath("listing.pdf");
    QVERIFY(listing.exportPdf(pdf));
    const QString text = pdfText(pdf);
    for (const char *expected : {"Listagem Almoxarifado", "Código", "Nome", "Central",
                                 "Expedição", "Almox. Sul", "Filial Sul",
                                 "TORVA - Sistemas Corporativos",
                                 "Emissão:", "Página:"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    // A4 upright, in points.
    QCOMPARE(pageSize(pdf), QStringLiteral("595 x 842"));
    QCOMPARE(listing.pageCount(), 1);
}

void TestReports::wideGridTurnsLandscapeAndDropsWhatDoesNotFit()
{
    TF_Almoxarifado list;
    list.show();
    // Grid columns are measured in pixels but the page in millimetres. At 96 dpi, 120 mm come to
    // 453 pixels.
    const double pxPerMm = list.grdAlmoxarifado->logicalDpiX() / 25.4;
    list.grdAlmoxarifado->setColumnWidth(0, int(120 * pxPerMm));
    list.grdAlmoxarifado->setColumnWidth(1, int(120 * pxPerMm));
    list.grdAlmoxarifado->setColumnWidth(2, int(60 * pxPerMm)); // does not fit in 277 mm
    list.grdAlmoxarifado->setColumnWidth(3, int(20 * pxPerMm));
    TF_Listagem5 listing;
    listing.CriaRelatorio(list.grdAlmoxarifado);
    // The first two columns take 240 mm, too much for an upright A4 page, so the listing turns the
    // page by itself.
    QCOMPARE(listing.orientation, QPageLayout::Landscape);
    // The third column would bring 240 mm to 300 and is left out. The fourth is still tried and
    // fits, with 260 of 277 mm, so one column that is too wide does not end the search.
    QCOMPARE(listing.columnTitles(), (QStringList{"Código", "Nome", "Ativo"}));
    const QString pdf = m_dir.filePath("wide.pdf");
    QVERIFY(listing.exportPdf(pdf));
    QCOMPARE(pageSize(pdf), QStringLiteral("842 x 595"));
    // The column must be missing from the printed page too, not just from the list of titles.
    QVERIFY(!pdfText(pdf).contains(QStringLiteral("Empresa")));
}

void TestReports::emptyListingPrintsFrame()
{
    TORVA_VERIFY_DB(m_fx.exec("DELETE FROM torva_mat.almoxarifado"));
    TF_Almoxarifado list;
    list.show();
    TF_Listagem5 listing;
    listing.CriaRelatorio(list.grdAlmoxarifado);
    listing.setTitle(QStringLiteral("Listagem vazia"));
    const QString pdf = m_dir.filePath("empty.pdf");
    QVERIFY(listing.exportPdf(pdf));
    // Without rows there is still one page, with the title and the page number.
    QCOMPARE(listing.pageCount(), 1);
    const QString text = pdfText(pdf);
    QVERIFY(text.contains(QStringLiteral("Listagem vazia")));
    QVERIFY(text.contains(QStringLiteral("Página:")));
    QVERIFY(!text.contains(QStringLiteral("Central")));
}

void TestReports::previewOpensOnListing()
{
    // Another 120 rows push the listing to three pages or more, so that last and previous lead to
    // different pages.
    TORVA_VERIFY_DB({
        for (int i = 10; i < 130; ++i)
            m_fx.exec(QStringLiteral("INSERT INTO torva_mat.almoxarifado"
                                     " (codigo_almoxarifado, nome) VALUES (%1, 'Depósito %1')")
                          .arg(i));
    });
    TF_Almoxarifado list;
    list.show();
    TF_Listagem5 listing;
    listing.CriaRelatorio(list.grdAlmoxarifado);
    TF_Preview preview;
    int pages = 0, afterLast = 0, afterPrevious = 0, typed = 0, beyondInt = 0;
    // Runs while Execute blocks. It just collects the page numbers; they are compared after the
    // window has closed, since a failed check in here would leave the lambda early and the preview
    // open.
    m_modal.whenModal([&](QWidget *) {
        pages = preview.pageCount();
        preview.B_Ultima->click();
        afterLast = preview.currentPage();
        preview.B_Anterior->click();
        afterPrevious = preview.currentPage();
        preview.edtPagina->setFocus();
        // 99999999999 is far above 2147483647, the largest int, so a plain conversion would
        // overflow; the preview must stop at the last page instead.
        preview.edtPagina->setText(QStringLiteral("99999999999")); // beyond int: the last page
        QTest::keyClick(preview.edtPagina, Qt::Key_Return);
        beyondInt = preview.currentPage();
        preview.edtPagina->setValue(1);
        QTest::keyClick(preview.edtPagina, Qt::Key_Return);
        typed = preview.currentPage();
        // Closes the preview, which lets Execute return.
        preview.B_Sair->click();
    });
    preview.Execute(&listing);
    QVERIFY(!m_modal.timedOut());
    QVERIFY(pages >= 3);
    QCOMPARE(afterLast, pages);
    QCOMPARE(afterPrevious, pages - 1);
    QCOMPARE(typed, 1);
    QCOMPARE(beyondInt, pages);
}

void TestReports::printCommandPreviewsListing()
{
    TF_Almoxarifado list;
    list.show();
    int pages = 0;
    QString title;
    m_modal.whenModal([&](QWidget *w) {
        auto *preview = qobject_cast<TF_Preview *>(w);
        QVERIFY(preview);
        pages = preview->pageCount();
        title = preview->windowTitle();
        // The click on B_Print below returns once the preview is closed.
        preview->close();
    });
    list.B_Print->click();
    QVERIFY(!m_modal.timedOut());
    // With the data as init resets it, the listing fits on one page.
    QCOMPARE(pages, 1);
    QCOMPARE(title, QStringLiteral("Visualização"));
}

void TestReports::inconsistencyReport()
{
    // The sentence is repeated six times so that the description cannot fit on one line. The
    // values with dates and accents go in as parameters, which avoids the backends' different
    // literals.
    TORVA_VERIFY_DB({
        Query q;
        q.setSql("INSERT INTO torva_fis.inconsistencia_contabilizacao"
                 " (id_inconsistencia_contabilizacao, codigo_empresa, data, chave, especie,"
                 " documento, descricao_erro, usuario)"
                 " VALUES (:id, 1, :data, :chave, 'NF', '4455', :descricao, 'X')");
        q.setParam("id", 1);
        q.setParam("data", QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
        q.setParam("chave", "K-1");
        q.setParam("descricao", QString("Histórico contábil não cadastrado para a espécie. ")
                                    .repeated(6));
        q.execSQL();
        m_fx.exec("DELETE FROM torva.usuario_empresa");
    });
    TF_ProcessarContabilizacaoInconsistencia window;
    window.Q_Inconsistencia->open();
    QCOMPARE(window.lblTotal->text(), QStringLiteral("Total: 1"));
    const QString pdf = m_dir.filePath("inconsistencias.pdf");
    QVERIFY(window.Relatorio().exportPdf(pdf));
    const QString text = pdfText(pdf);
    // The test sets no period, so the report must cover today at both ends. The date comes from
    // the server, as the local clock might differ.
    const QString today = DataHoraServidor().date().toString("dd/MM/yyyy");
    for (const QString &expected :
         {QStringLiteral("Relação Inconsistências Contabilização"), QStringLiteral("Período:"),
          today + " a " + today, QStringLiteral("Empresa:"), QStringLiteral("Espécie"),
          QStringLiteral("K-1"), QStringLiteral("4455"), QStringLiteral("01/12/2026"),
          QStringLiteral("Torva - Sistemas Corporativos - RB"), QStringLiteral("Pag.:")})
        QVERIFY2(text.contains(expected), qPrintable(expected));
    // The description is a memo: every word reaches the page, over several lines.
    QCOMPARE(text.count(QStringLiteral("espécie.")), 6);
}

// Either way the failed export must leave the folder as it was: empty, or with the older report
// unchanged.
void TestReports::pdfOnFullDiskLeavesNoHalfReport_data()
{
    QTest::addColumn<QByteArray>("before"); // the file's content before; empty: no file
    QTest::newRow("new file") << QByteArray();
    QTest::newRow("over an older report") << QByteArray("%PDF-1.4 the report of yesterday");
}

void TestReports::pdfOnFullDiskLeavesNoHalfReport()
{
    QFETCH(QByteArray, before);
    // A folder of its own, so that the list of files at the end shows nothing from the other
    // tests.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    if (!before.isEmpty()) {
        // The file closes at the end of this block, so the old content is on disk before the
        // export starts.
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(before);
    }
    TF_Relatorio_Default5 report;
    report.setTitle(QStringLiteral("Disco cheio"));
    // A disk that takes 2 KB and no more: the write fails with an error, no signal kills us.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Only the soft limit is lowered. The hard one stays, because an ordinary process could not
    // raise it again afterwards.
    const rlimit full{2048, limit.rlim_max};
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &full), 0);
    QString error;
    const bool written = report.exportPdf(pdf, &error);
    // The limit and the signal handler are restored before any result is checked: a failed check
    // returns at once and would leave the 2 KB limit on for whatever runs next.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    // Lists every visible file in the folder, so a leftover under another name would be noticed
    // too.
    const QStringList left = QDir(dir.path()).entryList(QDir::Files);
    if (before.isEmpty()) {
        QCOMPARE(left, QStringList());
    } else {
        QCOMPARE(left, QStringList{QStringLiteral("report.pdf")});
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::ReadOnly));
        // The older report must be intact byte for byte, so the export may not have cut or
        // overwritten it before it failed.
        QCOMPARE(old.readAll(), before);
    }
}

QTEST_MAIN(TestReports)
#include "tst_reports.moc"
