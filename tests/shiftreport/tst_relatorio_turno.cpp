// The end-of-shift report of a small shift written as the station writes its rows: its
// figures against what the rows say, the PDF's text (through pdftotext) against the same
// figures, a PDF that cannot be written, and torva-report's command line.

#include "ModalDriver.h"
#include "TestDatabase.h"
#include "TurnoDeTeste.h"

#include "db/DbError.h"
#include "host/serverobjects/SchemaInstaller.h"
#include "shiftreport/FigurasTurno.h"
#include "shiftreport/RelatorioTurno.h"

#include "framework/report/TF_Preview.h"
#include "station/ModeloGradeProducao.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <map>

namespace {

using namespace TurnoDeTeste;

// Weights as the station's grid shows them.
QString kg(double valor)
{
    return ModeloGradeProducao::formatarPeso(valor);
}

// The PDF's text, one line of the page per line, runs of blanks made one.
QStringList textoDoPdf(const QString &pdf)
{
    // With -layout a label and its figure stay on one line, and "-" sends the text to standard
    // output. Once the blanks are squeezed, a table row reads like "Caixas gravadas 6" and can be
    // compared as a whole.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Also false when pdftotext could not be started, so a machine without it yields an empty
    // list.
    if (!p.waitForFinished(60000))
        return {};
    QStringList linhas;
    static const QRegularExpression brancos(QStringLiteral("\\s+"));
    for (const QString &l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        linhas << l.trimmed().replace(brancos, QStringLiteral(" "));
    return linhas;
}

// Where a file cannot be written: below a plain file, in a folder that does not exist, or
// over a folder.
QString caminhoImpossivel(const QTemporaryDir &dir, const QString &tipo)
{
    // Creates the obstacle as well as naming the path, so a caller that lists the folder has to do
    // so afterwards. Any kind other than the first two ends in the folder case.
    if (tipo == QLatin1String("below a file")) {
        // Opening for writing creates the empty file, and the QFile closes it on leaving the
        // block.
        QFile f(dir.filePath(QStringLiteral("arquivo.txt")));
        f.open(QIODevice::WriteOnly);
        return dir.filePath(QStringLiteral("arquivo.txt/turno.pdf"));
    }
    if (tipo == QLatin1String("missing folder"))
        return dir.filePath(QStringLiteral("nao/existe/turno.pdf"));
    QDir(dir.path()).mkdir(QStringLiteral("pasta.pdf"));
    return dir.filePath(QStringLiteral("pasta.pdf"));
}

} // namespace

// Qt Test runs the slots in the order declared, after initTestCase, and a slot ending in _data
// supplies the rows of the test it is named after. The database and the PDF text are prepared once
// and shared; no test here inserts rows, so the order of the tests does not matter.
class TestRelatorioTurno : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void figurasSaoAsDasLinhasDoTurno();
    void pdfTemOsTotais_data();
    void pdfTemOsTotais();
    void pdfNaoGravadoNaoDeixaArquivo_data();
    void pdfNaoGravadoNaoDeixaArquivo();
    void linhaInexistente();
    void visualizarAbreAPrevia();
    void linhaDeComando_data();
    void linhaDeComando();

private:
    // Null when no database could be had; each test then skips itself.
    std::unique_ptr<TestDatabase> m_db;
    ModalDriver m_modal;
    // Holds the PDF files of the shared run and is removed together with the test object.
    QTemporaryDir m_dir;
    QStringList m_pdf; // the report's text, written once
};

// The order counts: the shift's rows need the schema, and they refer to a line and products that
// gravar does not insert itself and that come with the demo data.
void TestRelatorioTurno::initTestCase()
{
    m_db = TestDatabase::create(QStringLiteral("shiftreport"));
    if (!m_db)
        return;
    TORVA_VERIFY_DB(SchemaInstaller::install(m_db->database()));
    TORVA_VERIFY_DB(SchemaInstaller::loadDemo(m_db->database()));
    TORVA_VERIFY_DB(TurnoDeTeste::gravar(m_db->database()));
    const QString pdf = m_dir.filePath(QStringLiteral("turno.pdf"));
    // An exception leaving a slot would end the whole program. QFAIL reports it instead, and a
    // failure in initTestCase keeps the tests from running on missing data.
    try {
        RelatorioTurno::gravarPdf(m_db->database(), {Linha, Dia}, pdf);
    } catch (const std::exception &e) {
        QFAIL(e.what());
    }
    m_pdf = textoDoPdf(pdf);
    QVERIFY2(!m_pdf.isEmpty(), "pdftotext read nothing");
}

void TestRelatorioTurno::cleanupTestCase()
{
    m_db.reset();
}

void TestRelatorioTurno::figurasSaoAsDasLinhasDoTurno()
{
    if (!m_db)
        QSKIP("no database");
    // Reads the figures without going through a PDF, so a failure here points at the reading of
    // the rows and one in pdfTemOsTotais alone at the layout.
    FigurasTurno f;
    TORVA_VERIFY_DB(f = FigurasTurno::ler(m_db->database(), {Linha, Dia}));
    QCOMPARE(f.nomeLinha, QStringLiteral("Linha Serial Balança/Leitor"));
    // Six recorded boxes of 12 + 11.5 + 13 + 10 + 10 + 12 kg; the other line's box and the
    // day before's do not count.
    QCOMPARE(f.resumo.gravadas, 6);
    // Boxes of product 56 count with their recorded 10 kg, not with the 10.3 and 10.45 kg read.
    QCOMPARE(f.resumo.kgGravados, 68.5);
    QCOMPARE(f.resumo.recusadas, 4); // the failed label's row is no refusal
    QCOMPARE(f.resumo.semEtiqueta, 1);
    // The refusal at 23:59:59 the day before would show up here as the first box if the day's
    // lower bound were off by a second.
    QCOMPARE(f.resumo.primeira, QDateTime(Dia, QTime(8, 5)));
    QCOMPARE(f.resumo.ultima, QDateTime(Dia, QTime(9, 50)));

    // The map compares the counts without regard to order. Codes 9 and 20 occur once each, so
    // their order is left open and only the first place is checked below.
    std::map<int, int> recusas;
    for (const RecusasDoCodigo &r : f.recusas)
        recusas[r.codigo] = r.quantidade;
    QCOMPARE(recusas, (std::map<int, int>{{8, 2}, {9, 1}, {20, 1}}));
    QCOMPARE(f.recusas.first().codigo, 8); // largest first

    // Two standard-weight boxes recorded at 10 kg, read 10.300 and 10.450.
    QCOMPARE(f.sobrepeso.caixas, 2);
    // 10.3 + 10.45. QCOMPARE on doubles allows for the rounding of such sums.
    QCOMPARE(f.sobrepeso.kgLidos, 20.75);
    QCOMPARE(f.sobrepeso.kgGravados, 20.0);
    QVERIFY(qFuzzyCompare(f.sobrepeso.kgDados(), 0.75));

    QCOMPARE(f.lotes.size(), 2);
    // The lots may come in either order; each is matched by its id.
    for (const LoteDoTurno &l : f.lotes) {
        QVERIFY(l.idLote == LoteA || l.idLote == LoteB);
        const bool a = l.idLote == LoteA;
        QCOMPARE(l.sequencia, a ? 1 : 2);
        QCOMPARE(l.codigoProduto, QStringLiteral("78"));
        QCOMPARE(l.pesoProduzido, a ? 36.5 : 12.0);
        QCOMPARE(l.pesoLimite, 100.0);
        // The one sample is the box of 08:40, refused with ERROR_0020 and marked on its pre-label.
        QCOMPARE(l.amostrasColetadas, a ? 1 : 0);
        QCOMPARE(l.amostrasDevidas, 3);
        // Lot A counts the sample beside its recorded boxes: 08:05, 08:15, 08:40 and 09:02.
        QCOMPARE(l.caixas, a ? 4 : 1);
    }

    // Hour 8 has 12 + 11.5 = 23.5 kg and the refusals of 08:20 and 08:40. Hour 9 has 13 + 10 + 10
    // + 12 = 45 kg and the refusals of 09:30 and 09:45; the label failure at 09:10:05 counts as
    // neither recorded nor refused.
    QCOMPARE(f.horas.size(), 2);
    QCOMPARE(f.horas[0].hora, 8);
    QCOMPARE(f.horas[0].gravadas, 2);
    QCOMPARE(f.horas[0].recusadas, 2);
    QCOMPARE(f.horas[0].kgGravados, 23.5);
    QCOMPARE(f.horas[1].hora, 9);
    QCOMPARE(f.horas[1].gravadas, 4);
    QCOMPARE(f.horas[1].recusadas, 2);
    QCOMPARE(f.horas[1].kgGravados, 45.0);
}

void TestRelatorioTurno::pdfTemOsTotais_data()
{
    // Each value is one complete line of the page as textoDoPdf returns it, with single blanks
    // between the columns.
    QTest::addColumn<QString>("linha");
    // Counted from the fixture's rows, as the comment of TurnoDeTeste lists them.
    QTest::newRow("line") << QStringLiteral("Linha: 905 - Linha Serial Balança/Leitor");
    QTest::newRow("day") << QStringLiteral("Data de produção: 10/03/2026");
    QTest::newRow("recorded") << QStringLiteral("Caixas gravadas 6");
    QTest::newRow("kg recorded") << QStringLiteral("Kg gravados ") + kg(68.5);
    QTest::newRow("refused") << QStringLiteral("Caixas recusadas 4");
    QTest::newRow("no label") << QStringLiteral("Caixas sem etiqueta impressa 1");
    QTest::newRow("first box") << QStringLiteral("Primeira caixa 08:05:00");
    QTest::newRow("last box") << QStringLiteral("Última caixa 09:50:00");
    QTest::newRow("ERROR_0008") << QStringLiteral("ERROR_0008: Peso abaixo do permitido 2");
    QTest::newRow("ERROR_0009") << QStringLiteral("ERROR_0009: Peso acima do permitido 1");
    QTest::newRow("sample") << QStringLiteral("ERROR_0020: Caixa selecionada para amostra. 1");
    QTest::newRow("standard boxes") << QStringLiteral("Caixas de peso padrão 2");
    QTest::newRow("kg read") << QStringLiteral("Kg lidos na balança ") + kg(20.75);
    QTest::newRow("kg standard") << QStringLiteral("Kg gravados (peso padrão) ") + kg(20);
    QTest::newRow("given away") << QStringLiteral("Kg dados ") + kg(0.75);
    // 0.75 kg over the two standard-weight boxes.
    QTest::newRow("given a box") << QStringLiteral("Kg dados por caixa ") + kg(0.375);
    // The base is the recorded weight: 0.75 / 20 is 3.75 %, whereas the weight read, 20.75, would
    // give 3.61 %.
    QTest::newRow("given %") << QStringLiteral("Percentual do peso gravado ")
                                    + QLocale().toString(3.75, 'f', 2) + QStringLiteral(" %");
    // The columns are the lot with its sequence, the product code, the weight produced, the limit,
    // the samples taken of those due, and the boxes.
    QTest::newRow("lot A") << QStringLiteral("990001 (1) 78 %1 %2 1/3 4")
                                  .arg(kg(36.5), kg(100));
    QTest::newRow("lot B") << QStringLiteral("990002 (2) 78 %1 %2 0/3 1")
                                  .arg(kg(12), kg(100));
    // After the hour come the recorded boxes, the refused ones and the kilograms recorded.
    QTest::newRow("08:00") << QStringLiteral("08:00 2 2 ") + kg(23.5);
    QTest::newRow("09:00") << QStringLiteral("09:00 4 2 ") + kg(45);
}

void TestRelatorioTurno::pdfTemOsTotais()
{
    if (!m_db)
        QSKIP("no database");
    QFETCH(QString, linha);
    // contains compares whole list entries, so "Caixas gravadas 6" is not satisfied by a line
    // ending in 60. A failure prints the full text of the PDF.
    QVERIFY2(m_pdf.contains(linha), qPrintable(linha + QStringLiteral("\nnot in:\n")
                                               + m_pdf.join(QLatin1Char('\n'))));
}

void TestRelatorioTurno::pdfNaoGravadoNaoDeixaArquivo_data()
{
    QTest::addColumn<QString>("onde");
    // The values must match the words caminhoImpossivel compares with; "over a folder" is its last
    // case.
    QTest::newRow("below a file") << QStringLiteral("below a file");
    QTest::newRow("missing folder") << QStringLiteral("missing folder");
    QTest::newRow("over a folder") << QStringLiteral("over a folder");
}

void TestRelatorioTurno::pdfNaoGravadoNaoDeixaArquivo()
{
    if (!m_db)
        QSKIP("no database");
    QFETCH(QString, onde);
    QTemporaryDir dir;
    const QString pdf = caminhoImpossivel(dir, onde);
    // Listed after the obstacle was made, so the comparison at the end shows only what the attempt
    // to write added.
    const QStringList antes = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QString mensagem;
    // If nothing is thrown, mensagem stays empty and the check for the path in it fails.
    try {
        RelatorioTurno::gravarPdf(m_db->database(), {Linha, Dia}, pdf);
    } catch (const std::runtime_error &e) {
        mensagem = QString::fromStdString(e.what());
    }
    QVERIFY2(mensagem.contains(pdf), qPrintable(mensagem));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), antes);
}

void TestRelatorioTurno::linhaInexistente()
{
    if (!m_db)
        QSKIP("no database");
    const QString pdf = m_dir.filePath(QStringLiteral("linha777.pdf"));
    QString mensagem;
    try {
        RelatorioTurno::gravarPdf(m_db->database(), {777, Dia}, pdf);
    } catch (const std::runtime_error &e) {
        mensagem = QString::fromStdString(e.what());
    }
    // The message is compared in full, and the line is refused without leaving a PDF behind.
    QCOMPARE(mensagem, QStringLiteral("A linha de produção 777 não existe."));
    QVERIFY(!QFile::exists(pdf));
}

void TestRelatorioTurno::visualizarAbreAPrevia()
{
    if (!m_db)
        QSKIP("no database");
    QString janela;
    int paginas = 0;
    // The handler has to be in place before visualizar, which does not return until the preview is
    // closed; the click on B_Sair closes it. The name is taken before the cast, so a different
    // window shows up by name in the failure.
    m_modal.whenModal([&](QWidget *w) {
        janela = w->objectName();
        if (auto *preview = qobject_cast<TF_Preview *>(w)) {
            paginas = preview->pageCount();
            preview->B_Sair->click();
        }
    });
    TORVA_VERIFY_DB(RelatorioTurno::visualizar(nullptr, m_db->database(), {Linha, Dia}));
    QVERIFY(!m_modal.timedOut());
    QCOMPARE(janela, QStringLiteral("TF_Preview"));
    QCOMPARE(paginas, 1);
}

void TestRelatorioTurno::linhaDeComando_data()
{
    QTest::addColumn<QStringList>("argumentos"); // %db and %pdf stand for the test's own
    QTest::addColumn<int>("saida");
    QTest::addColumn<QString>("mensagem");       // in the standard error; empty for none
    const QString db = QStringLiteral("%db");
    const QString pdf = QStringLiteral("%pdf");
    // Builds a valid command line and then applies pairs of option and new value, so each row
    // states only what it breaks. The option named must be one of --db, --line, --date and --pdf,
    // since its position is used without a check.
    const auto com = [&](QStringList trocar) {
        QStringList a{QStringLiteral("shift"), QStringLiteral("--db"), db};
        a << QStringLiteral("--line") << QStringLiteral("905") << QStringLiteral("--date")
          << QStringLiteral("2026-03-10") << QStringLiteral("--pdf") << pdf;
        for (int i = 0; i + 1 < trocar.size(); i += 2) {
            const int at = int(a.indexOf(trocar[i]));
            // A null string removes the option together with its value; an empty string that is
            // not null would be passed on as the value.
            if (trocar[i + 1].isNull())
                a.remove(at, 2);
            else
                a[at + 1] = trocar[i + 1];
        }
        return a;
    };
    // The exit code is 0 for a written report, 2 when the arguments are refused, and 1 when they
    // are accepted but the report fails.
    QTest::newRow("written") << com({}) << 0 << QString();
    // mid(1) drops the word "shift", so the options come first.
    QTest::newRow("no report named") << com({}).mid(1) << 2 << "which report?";
    QTest::newRow("unknown report") << (QStringList{"turno"} + com({}).mid(1)) << 2
                                    << "unknown report \"turno\"";
    QTest::newRow("no --db") << com({"--db", QString()}) << 2 << "--db is required";
    QTest::newRow("no --line") << com({"--line", QString()}) << 2 << "--line is required";
    QTest::newRow("no --date") << com({"--date", QString()}) << 2 << "--date is required";
    QTest::newRow("no --pdf") << com({"--pdf", QString()}) << 2 << "--pdf is required";
    // The form is right but the day does not exist, so checking the pattern alone would let it
    // through.
    QTest::newRow("31 February") << com({"--date", "2026-02-31"}) << 2
                                 << "--date takes a date YYYY-MM-DD, not \"2026-02-31\"";
    QTest::newRow("day first") << com({"--date", "10/03/2026"}) << 2 << "--date takes";
    QTest::newRow("line not a number") << com({"--line", "L905"}) << 2 << "--line takes";
    QTest::newRow("line below 0") << com({"--line", "-1"}) << 2 << "--line takes";
    // The path is relative and resolves in the temporary folder set as the program's working
    // directory. SQLite creates a missing file on opening, which the folder listing at the end
    // would reveal.
    QTest::newRow("missing database file") << com({"--db", "sqlite:nao-existe.db"}) << 2
                                           << "does not exist";
    QTest::newRow("unknown line") << com({"--line", "777"}) << 1
                                  << "A linha de produção 777 não existe.";
    QTest::newRow("unwritable pdf") << com({"--pdf", "%file/turno.pdf"}) << 1
                                    << "Não foi possível gravar o relatório em";
}

void TestRelatorioTurno::linhaDeComando()
{
    if (!m_db)
        QSKIP("no database");
    QFETCH(QStringList, argumentos);
    QFETCH(int, saida);
    QFETCH(QString, mensagem);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("turno.pdf"));
    // Serves as the plain file behind %file, and is the one entry expected in the folder after a
    // failed run.
    QFile arquivo(dir.filePath(QStringLiteral("arquivo")));
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    // The rows are built before this folder exists, so they carry placeholders that are filled in
    // here.
    for (QString &a : argumentos) {
        a.replace(QStringLiteral("%db"), m_db->url());
        a.replace(QStringLiteral("%pdf"), pdf);
        a.replace(QStringLiteral("%file"), arquivo.fileName());
    }
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(TORVA_REPORT_PROGRAM), argumentos);
    QVERIFY(p.waitForFinished(120000));
    const QString erro = QString::fromLocal8Bit(p.readAllStandardError());
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == saida, qPrintable(QStringLiteral("exit %1: %2")
                                                    .arg(p.exitCode()).arg(erro)));
    if (!mensagem.isEmpty())
        QVERIFY2(erro.contains(mensagem), qPrintable(erro));
    if (saida == 0) {
        const QStringList texto = textoDoPdf(pdf);
        QVERIFY2(texto.contains(QStringLiteral("Caixas gravadas 6")),
                 qPrintable(texto.join(QLatin1Char('\n'))));
    } else {
        // Nothing is left behind under the report's name, nor a database file created.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("arquivo")});
    }
}

// Supplies main with an application object, which the preview test needs for its widgets.
QTEST_MAIN(TestRelatorioTurno)
#include "tst_relatorio_turno.moc"
