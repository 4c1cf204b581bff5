// Label rendering rules and the printing routes that need no database: ports, the text
// device, the spooler and the message window.
#include "PortaPty.h"

#include "labels/ArquivoTemporarioEtiqueta.h"
#include "labels/ErroEtiqueta.h"
#include "labels/ImpressaoArquivoPorta.h"
#include "labels/ImpressoraAtual.h"
#include "labels/NumeroCaixa.h"
#include "labels/ParametrosEtiqueta.h"
#include "labels/PreenchimentoTemplate.h"
#include "labels/SaidaImpressora.h"
#include "labels/SpoolerCups.h"

#include "devices/DeviceWarnings.h"
#include "devices/PortNameMap.h"
#include "framework/MensagemPadrao.h"
#include "host/LanguageDispatcher.h"
#include "FakeDialogService.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cups/cups.h>
#include <fcntl.h>
#include <future>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// A file that is missing or cannot be opened reads as empty. That lets the spooler tests take a
// starting size of 0 before the first job has created the output file, but a test that cares
// whether a file exists has to ask QFile::exists.
QByteArray Ler(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY only leaves this helper, so after a failed open the calling test is marked as failed but
// still runs on. The bytes reach the disk when f goes out of scope, so the file is complete before
// the code under test reads it.
void Gravar(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// One call of the message callback that the delivery functions take. Tests append each call to a
// list, so the size of the list shows whether the operator was told once or not at all. The
// defaults give QList::value an empty entry to return when no message came.
struct Mensagem
{
    QString texto;
    int fonte = 0;
    bool som = false;
};

} // namespace

// Qt Test runs the slots one after another in a single process, each fed by its _data partner
// where there is one. They share one temporary directory, so a test that needs a fresh output file
// uses a name of its own; ports, dialogs and the current printer are reset in init.
class TestLabelsOutput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void placeholders_data();
    void placeholders();
    void columnNameAsLayoutsKnowIt_data();
    void columnNameAsLayoutsKnowIt();
    void boxNumberPicture_data();
    void boxNumberPicture();
    void parameterNamesMatchWithoutCase();
    void parameterValueMustFitItsType_data();
    void parameterValueMustFitItsType();

    void printFileTakesBoxNumberThenTimestamp();
    void printFileNeverLeavesItsFolder();
    void printFileGivesUpWhenEveryNameIsTaken();
    void printFileFolderIsTheUsersAlone();
    void printFileIsWrittenThroughItsOwnHandle();
    void printFileNeverOpensAPlantedLink();

    void labelTextReachesPortWithOneLineEnd();
    void portMappedToAFileKeepsEveryJob();
    void blankLabelTextSendsNothing();
    void portThatCannotOpenRaisesTheOperatorMessage();
    void portNobodyReadsFailsAfterTheTimeOut_data();
    void portNobodyReadsFailsAfterTheTimeOut();
    void portTimeOutSetting_data();
    void portTimeOutSetting();
    void lowerCaseTsprnIsAFileName();
    void tsprnPrintsOnTheTextDevice();

    void portDeliveryJoinsLinesAndEndsWithOneLineEnd();
    void portDeliveryToAPseudoTerminal();
    void portDeliveryOfMissingFileFailsSilently();
    void portDeliveryFailureShowsItsMessage();

    void messageWindowShowsTrimmedTextWithOkOnly();
    void messageWindowBeepsWhenTheSoundFileIsMissing();
    void englishSessionShowsOperatorMessagesInEnglish();

    void rawTextGoesToFirstMatchingPrinterAndMakesItCurrent();
    void genericPortSendsRawTextWithoutLineEnd();
    void genericPortTheSpoolerRefusesIsAFailure();
    void spoolDeliversTheFileAsWritten();
    void spoolToUnknownPrinterShowsMessageAndCode();
    void spoolOfUnreadableFileReportsTheTransferFailure_data();
    void spoolOfUnreadableFileReportsTheTransferFailure();

private:
    bool cupsDisponivel();
    QByteArray AguardarSaidaCups(const QString &arquivo, qsizetype tamanhoAntes,
                                 qsizetype esperado);

    // Constructed before initTestCase changes TMPDIR, so it lies in the normal temporary directory
    // and everything made later lies inside it. It is deleted with its contents when the test
    // object goes.
    QTemporaryDir m_dir;
    // Installed by pointer as the dialog service of the whole process, so it has to be taken out
    // again in cleanupTestCase before this object is destroyed.
    FakeDialogService m_dialogs;
    // The working directory at the start, needed because one test moves into a temporary folder to
    // try a relative port name.
    QString m_cwd;
};

void TestLabelsOutput::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // From here on QDir::tempPath and new QTemporaryDir objects resolve inside m_dir, which keeps
    // stray files out of the real temporary directory.
    qputenv("TMPDIR", m_dir.path().toLocal8Bit());
    QVERIFY(QDir(m_dir.path()).mkdir("xdg"));
    // A runtime directory is expected to be open to its owner only, so the mode is set explicitly
    // and does not depend on the umask.
    QVERIFY(QFile::setPermissions(m_dir.filePath("xdg"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", m_dir.filePath("xdg").toLocal8Bit());
    // Points at a file that is deliberately not created;
    // messageWindowBeepsWhenTheSoundFileIsMissing relies on it to reach the beep.
    qputenv("TORVA_ERROR_SOUND", QByteArray(m_dir.filePath("nao-existe.wav").toLocal8Bit()));
    // With the fake in place, dialogs are recorded and no test waits for somebody to press a
    // button.
    DialogService::install(&m_dialogs);
    m_cwd = QDir::currentPath();
}

void TestLabelsOutput::cleanupTestCase()
{
    DialogService::install(nullptr);
    PortNameMap::clearOverrides();
    QDir::setCurrent(m_cwd);
}

// Runs before every test function and before every data row. A port override, a current printer or
// a PDF target left by one test would otherwise redirect the output of the next.
void TestLabelsOutput::init()
{
    m_dialogs.clear();
    PortNameMap::clearOverrides();
    ImpressoraAtual::definir(QString());
    ImpressoraAtual::definirArquivoPdf(QString());
}

void TestLabelsOutput::placeholders_data()
{
    QTest::addColumn<QString>("modelo");
    QTest::addColumn<QStringList>("colunas");
    QTest::addColumn<QStringList>("valores");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("plain") << "^XA<<CAIXA>>^XZ" << QStringList{"CAIXA"} << QStringList{"123"}
                           << "^XA123^XZ";
    QTest::newRow("every occurrence") << "<<A>>-<<A>>" << QStringList{"A"} << QStringList{"1"}
                                      << "1-1";
    // The exact spelling of the column must occur at least once before anything is replaced. Here
    // only <<peso>> is present for column PESO, so the template comes back unchanged.
    QTest::newRow("lower-case placeholder only: not replaced")
        << "<<peso>>" << QStringList{"PESO"} << QStringList{"1.5"} << "<<peso>>";
    // Once <<PESO>> is found, the replacement itself ignores case, so <<Peso>> becomes 1.5 as
    // well.
    QTest::newRow("exact one present: mixed case replaced too")
        << "<<PESO>> <<Peso>>" << QStringList{"PESO"} << QStringList{"1.5"} << "1.5 1.5";
    // Columns are applied in list order on the text as it stands. A turns <<A>> into x<<B>>, and
    // the pass for B then gives xy.
    QTest::newRow("value brings a later placeholder")
        << "<<A>>" << QStringList{"A", "B"} << QStringList{"x<<B>>", "y"} << "xy";
    // The pass for A finds nothing in <<B>>, then B inserts <<A>>. There is no second round, so
    // that placeholder stays in the result.
    QTest::newRow("value brings an earlier placeholder: stays")
        << "<<B>>" << QStringList{"A", "B"} << QStringList{"1", "<<A>>"} << "<<A>>";
    // The UNICODE prefix belongs to the placeholder, while the column list still says NOME. The
    // value is hex text with four digits per character, low byte first: 4100 is U+0041 and 4200 is
    // U+0042, which gives AB.
    QTest::newRow("unicode") << "[<<UNICODE NOME>>]" << QStringList{"NOME"}
                             << QStringList{"41004200"} << "[AB]";
    QTest::newRow("unicode accented") << "<<UNICODE N>>" << QStringList{"N"}
                                      << QStringList{"E700E300"} << QString::fromUtf8("çã");
    QTest::newRow("unknown placeholder stays") << "<<X>>" << QStringList{"A"}
                                               << QStringList{"1"} << "<<X>>";
    QTest::newRow("empty template") << "" << QStringList{"A"} << QStringList{"1"} << "";
}

void TestLabelsOutput::placeholders()
{
    QFETCH(QString, modelo);
    QFETCH(QStringList, colunas);
    QFETCH(QStringList, valores);
    QFETCH(QString, esperado);
    QCOMPARE(PreencherTemplate(modelo, colunas, valores), esperado);
}

// The driver's name alone cannot settle the result: Peso must become PESO when the alias was
// unquoted and stay Peso when it was quoted. That is why the SQL text is passed along and searched
// for a quoted name.
void TestLabelsOutput::columnNameAsLayoutsKnowIt_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("folded lower") << "peso" << "SELECT 1 AS peso" << "PESO";
    QTest::newRow("upper") << "PESO" << "SELECT 1 AS PESO" << "PESO";
    QTest::newRow("unquoted mixed case folded") << "Peso" << "SELECT 1 AS Peso" << "PESO";
    QTest::newRow("quoted mixed case stays") << "Peso" << "SELECT 1 AS \"Peso\"" << "Peso";
    QTest::newRow("quoted lower case stays") << "peso" << "SELECT 1 AS \"peso\"" << "peso";
    // The quoted name has to match the driver's name in case too. "Peso" occurs in this query, but
    // the driver reported peso, so the name is still folded to upper case.
    QTest::newRow("quoted elsewhere, other case") << "peso"
                                                  << "SELECT \"Peso\" AS peso FROM t" << "PESO";
    // Inside a quoted name two quotes stand for one, so "a""b" in the SQL is the same name as a"b
    // from the driver.
    QTest::newRow("doubled quote inside") << "a\"b" << "SELECT 1 AS \"a\"\"b\"" << "a\"b";
    QTest::newRow("quotes inside a string are no name")
        << "Peso" << "SELECT '\"Peso\"' AS Peso" << "PESO";
    // In an E'' string the backslash escapes the next quote, so the string runs on past "Peso".
    // Ending it at the escaped quote would make "Peso" look like a quoted alias and wrongly keep
    // its case.
    QTest::newRow("quotes inside an escaped string are no name")
        << "Peso" << "SELECT E'\\' \"Peso\"' AS Peso" << "PESO";
    QTest::newRow("quotes inside a comment are no name")
        << "Peso" << "SELECT 1 AS Peso -- not \"Peso\"\n/* nor \"Peso\" */" << "PESO";
    // The name x1_1 appears nowhere in the SQL, as may happen when two columns share an alias.
    // Having no quoted match, it is folded like any unquoted name.
    QTest::newRow("alias with digits") << "x1_1" << "SELECT 1 AS x1, 2 AS x1" << "X1_1";
}

void TestLabelsOutput::columnNameAsLayoutsKnowIt()
{
    QFETCH(QString, driver);
    QFETCH(QString, sql);
    QFETCH(QString, esperado);
    QCOMPARE(NomeColunaEtiqueta(driver, sql), esperado);
}

// In a picture, 0 always yields a digit and # yields one only when the number has it, so 42 gives
// 00000042 with eight zeros but just 42 with six hashes.
void TestLabelsOutput::boxNumberPicture_data()
{
    QTest::addColumn<qlonglong>("numero");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("default") << 42LL << "00000000" << "00000042";
    QTest::newRow("hash") << 42LL << "######" << "42";
    QTest::newRow("mixed") << 7LL << "##000" << "007";
    // Digits fill the picture from the right and other characters stay in place: 1234 takes the
    // four positions after the dash, and the two before it are padded to 00.
    QTest::newRow("literal") << 1234LL << "00-0000" << "00-1234";
    // A number longer than its picture keeps all its digits. Cutting 123456 down to three would
    // print the number of another box.
    QTest::newRow("overflow") << 123456LL << "000" << "123456";
    QTest::newRow("plant code") << 5LL << "000" << "005";
    QTest::newRow("zero") << 0LL << "000" << "000";
}

void TestLabelsOutput::boxNumberPicture()
{
    QFETCH(qlonglong, numero);
    QFETCH(QString, picture);
    QFETCH(QString, esperado);
    QCOMPARE(FormatarNumeroPicture(numero, picture), esperado);
}

// Add returns the index of the new entry and accepts a name that is already there in another case.
// Lookup ignores case and returns the first match, so the value stays 1 although 2 was added
// later. Unknown names and indexes past the end give a null result.
void TestLabelsOutput::parameterNamesMatchWithoutCase()
{
    TParametrosEtiquetaList lista;
    QCOMPARE(lista.Add("numero_caixa", "1", TipoDado::String), 0);
    QCOMPARE(lista.Add("NUMERO_CAIXA", "2", TipoDado::String), 1);
    QVERIFY(lista.GetParam("NUMERO_CAIXA"));
    QCOMPARE(lista.GetParam("Numero_Caixa")->valor.toString(), QString("1"));
    QCOMPARE(lista.Params("numero_caixa"), lista.Items(0));
    QVERIFY(!lista.GetParam("PESO"));
    QVERIFY(!lista.Get(5));
}

// A value fits when it can be converted without loss: 12.0 is accepted as an integer and 12.5 is
// not. Null fits a typed parameter, while an unknown type refuses even a plain 1.
void TestLabelsOutput::parameterValueMustFitItsType_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("cabe");
    QTest::newRow("float text") << QVariant("12.5") << int(TipoDado::Float) << true;
    QTest::newRow("float word") << QVariant("abc") << int(TipoDado::Float) << false;
    QTest::newRow("integer") << QVariant(12.0) << int(TipoDado::Integer) << true;
    QTest::newRow("integer fraction") << QVariant(12.5) << int(TipoDado::Integer) << false;
    QTest::newRow("date") << QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4)))
                          << int(TipoDado::DateTime) << true;
    QTest::newRow("date word") << QVariant("ontem") << int(TipoDado::DateTime) << false;
    QTest::newRow("null float") << QVariant() << int(TipoDado::Float) << true;
    QTest::newRow("unknown type") << QVariant(1) << int(TipoDado::Desconhecido) << false;
}

void TestLabelsOutput::parameterValueMustFitItsType()
{
    QFETCH(QVariant, valor);
    QFETCH(int, tipo);
    QFETCH(bool, cabe);
    QVariant convertido;
    QCOMPARE(ConverterValorParametro(valor, TipoDado(tipo), convertido), cabe);
}

// The first file claims the plain name and still exists when the second is requested, so the
// second gets date and time appended, in the form etiqueta_123 followed by 020126_03_04_05. Each
// list entry is written with its own CR LF.
void TestLabelsOutput::printFileTakesBoxNumberThenTimestamp()
{
    ArquivoEtiqueta primeiro = CriarArquivoEtiqueta("123");
    QCOMPARE(primeiro.caminho(), PastaArquivosEtiqueta() + "etiqueta_123");
    QVERIFY(QFile::exists(primeiro.caminho()));
    ArquivoEtiqueta segundo = CriarArquivoEtiqueta("123");
    QVERIFY(QRegularExpression("/TORVA/etiqueta_123\\d{6}_\\d\\d_\\d\\d_\\d\\d$")
                .match(segundo.caminho())
                .hasMatch());
    QVERIFY(GravarArquivoEtiqueta(segundo, {"L1", "L2"}));
    QCOMPARE(Ler(segundo.caminho()), QByteArray("L1\r\nL2\r\n"));
    // The name is copied first, so the check after remover does not depend on what the object
    // reports once its file is gone.
    const QString nome = primeiro.caminho();
    primeiro.remover();
    QVERIFY(!QFile::exists(nome));
}

// The box number becomes part of a file name, so path separators and .. in it must not lead
// elsewhere. Comparing absolute paths catches an escape that a plain prefix check on the text
// would miss.
void TestLabelsOutput::printFileNeverLeavesItsFolder()
{
    ArquivoEtiqueta arquivo = CriarArquivoEtiqueta("../../x/y");
    QVERIFY(!arquivo.isNull());
    const QFileInfo info(arquivo.caminho());
    QCOMPARE(info.absolutePath(), QDir(PastaArquivosEtiqueta()).absolutePath());
    QVERIFY(info.fileName().startsWith("etiqueta_"));
}

void TestLabelsOutput::printFileGivesUpWhenEveryNameIsTaken()
{
    const QString base = PastaArquivosEtiqueta() + "etiqueta_999";
    QStringList criados{base};
    const QDateTime agora = QDateTime::currentDateTime();
    // Takes the plain name and eleven timestamped ones, from two seconds ago to eight seconds
    // ahead, because the second in which CriarArquivoEtiqueta builds its name is not known here.
    // At 10:00:00 that covers 09_59_58 to 10_00_08. With all of them taken, the result must be
    // null and no existing file reused.
    for (int s = -2; s <= 8; ++s)
        criados << base + agora.addSecs(s).toString("ddMMyy_hh_mm_ss");
    for (const QString &c : criados)
        Gravar(c, "x");
    QVERIFY(CriarArquivoEtiqueta("999").isNull());
    for (const QString &c : criados)
        QFile::remove(c);
}

// The folder must not be the easily guessed TORVA directly below the temporary directory, where
// another user could create it first. It has to be a real directory, owned by the effective user.
void TestLabelsOutput::printFileFolderIsTheUsersAlone()
{
    const QString pasta = PastaArquivosEtiqueta();
    QVERIFY(!pasta.isEmpty());
    QVERIFY(!pasta.startsWith(QDir::tempPath() + "/TORVA"));
    const QFileInfo info(pasta);
    QVERIFY(info.isDir() && !info.isSymLink());
    QCOMPARE(info.ownerId(), uint(::geteuid()));
    // The mask keeps only the group and other bits, so mode 0700 leaves nothing, while 0750 would
    // leave ReadGroup and ExeGroup and fail.
    QCOMPARE(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                   | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());
}

void TestLabelsOutput::printFileIsWrittenThroughItsOwnHandle()
{
    // Someone swaps the claimed file for a link to another file before the label is written:
    // the other file must stay as it was.
    const QString vitima = m_dir.filePath("vitima.txt");
    Gravar(vitima, "intacto");
    ArquivoEtiqueta arquivo = CriarArquivoEtiqueta("troca");
    QVERIFY(!arquivo.isNull());
    QVERIFY(QFile::remove(arquivo.caminho()));
    QVERIFY(QFile::link(vitima, arquivo.caminho()));
    // Succeeds although the path now leads to the other file: the text goes to the file that was
    // opened at creation, which no longer has a name. Reopening by path here would overwrite
    // vitima.
    QVERIFY(GravarArquivoEtiqueta(arquivo, {"L1"}));
    QCOMPARE(Ler(vitima), QByteArray("intacto"));
    // Removing by name may take away the link, but it must not follow it to the target.
    arquivo.remover();
    QVERIFY(QFile::exists(vitima));
}

// The link sits on the very name that box number plantada would get first. Creation has to treat
// that name as taken and move on to another one; opening it would send the label into vitima.
void TestLabelsOutput::printFileNeverOpensAPlantedLink()
{
    const QString vitima = m_dir.filePath("vitima2.txt");
    Gravar(vitima, "intacto");
    const QString plantado = PastaArquivosEtiqueta() + "etiqueta_plantada";
    QVERIFY(QFile::link(vitima, plantado));
    ArquivoEtiqueta arquivo = CriarArquivoEtiqueta("plantada");
    QVERIFY(!arquivo.isNull());
    QVERIFY(arquivo.caminho() != plantado);
    QVERIFY(GravarArquivoEtiqueta(arquivo, {"L1"}));
    QCOMPARE(Ler(vitima), QByteArray("intacto"));
    QFile::remove(plantado);
}

// Text for a mapped port goes out as UTF-8, with one CR LF added after it.
void TestLabelsOutput::labelTextReachesPortWithOneLineEnd()
{
    const QString porta = m_dir.filePath("com5.out");
    PortNameMap::setOverride("COM5", porta);
    EnviarTextoImpressora(QString::fromUtf8("^XAAção^XZ"), "COM5");
    QCOMPARE(Ler(porta), QString::fromUtf8("^XAAção^XZ\r\n").toUtf8());
}

// The file behind a port is appended to. Truncating it on each open would leave only the last
// label.
void TestLabelsOutput::portMappedToAFileKeepsEveryJob()
{
    const QString porta = m_dir.filePath("com5-dois.out");
    PortNameMap::setOverride("COM5", porta);
    EnviarTextoImpressora("^XA1^XZ", "COM5");
    EnviarTextoImpressora("^XA2^XZ", "COM5");
    QCOMPARE(Ler(porta), QByteArray("^XA1^XZ\r\n^XA2^XZ\r\n"));
}

// Text made only of white space is dropped before the port is opened, which is why the file must
// not even exist.
void TestLabelsOutput::blankLabelTextSendsNothing()
{
    const QString porta = m_dir.filePath("branco.out");
    PortNameMap::setOverride("COM5", porta);
    EnviarTextoImpressora(" \r\n\t ", "COM5");
    QVERIFY(!QFile::exists(porta));
}

void TestLabelsOutput::portThatCannotOpenRaisesTheOperatorMessage()
{
    // The parent folders do not exist, so the open fails. The message must name COM6, the port the
    // operator knows, and not the path it is mapped to.
    PortNameMap::setOverride("COM6", m_dir.filePath("sem/pasta/porta"));
    try {
        EnviarTextoImpressora("X", "COM6");
        QFAIL("no error raised");
    } catch (const ErroEtiqueta &e) {
        QCOMPARE(e.mensagem(),
                 QString::fromUtf8("Problemas ao abrir conexão com a porta COM6 da impressora !"));
    }
}

void TestLabelsOutput::portNobodyReadsFailsAfterTheTimeOut_data()
{
    QTest::addColumn<QString>("porta");
    QTest::addColumn<int>("falha");
    // Opening a pipe for writing has no partner until a reader comes, so this row must run into
    // the time limit while still opening the port.
    QTest::newRow("pipe without its reader") << "fifo" << int(FalhaPorta::Abrir);
    // Far more than the terminal holds, and nobody reads its other side.
    QTest::newRow("terminal nobody reads") << "pty" << int(FalhaPorta::Enviar);
}

// A port that stalls has to give up at the configured limit and report the stage it was in:
// opening for the pipe, sending for the terminal.
void TestLabelsOutput::portNobodyReadsFailsAfterTheTimeOut()
{
    QFETCH(QString, porta);
    QFETCH(int, falha);
    int mestre = -1;
    int escravo = -1;
    QString caminho = m_dir.filePath(porta);
    if (porta == QLatin1String("fifo")) {
        QFile::remove(caminho);
        QCOMPARE(::mkfifo(QFile::encodeName(caminho).constData(), 0600), 0);
    } else {
        char nome[256] = {};
        QCOMPARE(::openpty(&mestre, &escravo, nome, nullptr, nullptr), 0);
        // Raw mode stops the terminal from translating or echoing what is written, so the only
        // thing that can stall the write is its full buffer.
        termios modo{};
        ::tcgetattr(escravo, &modo);
        ::cfmakeraw(&modo);
        ::tcsetattr(escravo, TCSANOW, &modo);
        caminho = QString::fromLocal8Bit(nome);
    }
    PortNameMap::setOverride("LPT1", caminho);
    qputenv("TORVA_PRINT_TIMEOUT_MS", "600");
    // On its own thread, so that a write that hangs fails the test instead of holding it.
    auto resultado = std::make_shared<std::promise<FalhaPorta>>();
    std::future<FalhaPorta> futuro = resultado->get_future();
    QElapsedTimer relogio;
    relogio.start();
    std::thread([resultado] {
        // 4 << 20 is 4194304 bytes, so the write cannot finish by fitting into the terminal's
        // buffer.
        resultado->set_value(EscreverNaPorta("LPT1", QByteArray(4 << 20, 'X')));
    }).detach();
    const bool terminou = futuro.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    const qint64 ms = relogio.elapsed();
    // Cleared before the first check, because a failing QVERIFY2 returns at once and would leave
    // the 600 ms limit set for later tests.
    qunsetenv("TORVA_PRINT_TIMEOUT_MS");
    QVERIFY2(terminou, "the write to the port still hangs");
    // Both ends stay open until the write has ended. Closing the master earlier would hang up the
    // terminal and produce an immediate error in place of a stall.
    if (escravo >= 0)
        ::close(escravo);
    if (mestre >= 0)
        ::close(mestre);
    QCOMPARE(int(futuro.get()), falha);
    // At least 500 ms shows that the port was really given its time and did not fail at once. Less
    // than 2000 ms shows that the setting of 600 was used, since the default of 3000 would exceed
    // it.
    QVERIFY2(ms >= 500 && ms < 2000, qPrintable(QString::number(ms)));
}

// A null value means the variable is not set. Text such as 3s is rejected as a whole and not read
// as 3, and a limit as small as 5 also falls back to 3000.
void TestLabelsOutput::portTimeOutSetting_data()
{
    QTest::addColumn<QByteArray>("valor");
    QTest::addColumn<int>("ms");
    QTest::newRow("not set") << QByteArray() << 3000;
    QTest::newRow("set") << QByteArray("1500") << 1500;
    QTest::newRow("not a number") << QByteArray("3s") << 3000;
    QTest::newRow("too short to print anything") << QByteArray("5") << 3000;
}

void TestLabelsOutput::portTimeOutSetting()
{
    QFETCH(QByteArray, valor);
    QFETCH(int, ms);
    if (valor.isNull())
        qunsetenv("TORVA_PRINT_TIMEOUT_MS");
    else
        qputenv("TORVA_PRINT_TIMEOUT_MS", valor);
    // The result is stored and the variable cleared before comparing, so a failed row does not
    // pass its setting on.
    const int prazo = prazoEscritaPortaMs();
    qunsetenv("TORVA_PRINT_TIMEOUT_MS");
    QCOMPARE(prazo, ms);
}

// Only the upper-case TSPRN selects the text device. In lower case it is a relative path, so the
// test works in a folder of its own and goes back to m_cwd before that folder is deleted.
void TestLabelsOutput::lowerCaseTsprnIsAFileName()
{
    QTemporaryDir pasta;
    QDir::setCurrent(pasta.path());
    EnviarTextoImpressora("ABC", "tsprn");
    QDir::setCurrent(m_cwd);
    QCOMPARE(Ler(pasta.filePath("tsprn")), QByteArray("ABC\r\n"));
}

void TestLabelsOutput::tsprnPrintsOnTheTextDevice()
{
    const QString pdf = m_dir.filePath("tsprn.pdf");
    // With a PDF file set, the text device prints into it, so no real printer is needed.
    ImpressoraAtual::definirArquivoPdf(pdf);
    EnviarTextoImpressora("ETIQUETA TESTE 4711", "TSPRN");
    const QByteArray conteudo = Ler(pdf);
    QVERIFY(conteudo.startsWith("%PDF"));
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    // Without pdftotext the test settles for the PDF header; with it, the label text must also be
    // found in the page.
    if (pdftotext.isEmpty())
        return;
    QProcess p;
    p.start(pdftotext, {pdf, "-"});
    QVERIFY(p.waitForFinished(10000));
    QVERIFY2(p.readAllStandardOutput().contains("ETIQUETA TESTE 4711"), "text not in the PDF");
}

// The result is true on failure, hence the negation. Line ends in the file are removed and a
// single one is sent at the end: ^XA, ^FDum and ^XZ arrive as ^XA^FDum^XZ plus CR LF.
void TestLabelsOutput::portDeliveryJoinsLinesAndEndsWithOneLineEnd()
{
    const QString arquivo = m_dir.filePath("tres.prn");
    Gravar(arquivo, "^XA\r\n^FDum\r\n^XZ\r\n");
    const QString porta = m_dir.filePath("lpt1.out");
    PortNameMap::setOverride("LPT1", porta);
    QList<Mensagem> mensagens;
    const bool falhou = ImprimirArquivoPorta(arquivo, "LPT1", [&](auto t, int f, bool s) {
        mensagens << Mensagem{t, f, s};
    });
    QVERIFY(!falhou);
    QVERIFY(mensagens.isEmpty());
    QCOMPARE(Ler(porta), QByteArray("^XA^FDum^XZ\r\n"));
}

void TestLabelsOutput::portDeliveryToAPseudoTerminal()
{
    PortaPty pty;
    QVERIFY(pty.ok());
    PortNameMap::setOverride("COM7", pty.caminho());
    const QString arquivo = m_dir.filePath("pty.prn");
    Gravar(arquivo, "A\r\nB\r\n");
    QVERIFY(!ImprimirArquivoPorta(arquivo, "COM7", {}));
    // Four bytes are awaited: A, B, CR and LF. They are read from the other side of a real
    // terminal, which a plain file as port does not exercise.
    QCOMPARE(pty.aguardar(4), QByteArray("AB\r\n"));
}

// A label file that is not there counts as a failure, but the operator gets no message, unlike a
// port that cannot be opened.
void TestLabelsOutput::portDeliveryOfMissingFileFailsSilently()
{
    QList<Mensagem> mensagens;
    QVERIFY(ImprimirArquivoPorta(m_dir.filePath("nada.prn"), "LPT1",
                                 [&](auto t, int f, bool s) { mensagens << Mensagem{t, f, s}; }));
    QVERIFY(mensagens.isEmpty());
}

// This route reports through the callback and returns true, where EnviarTextoImpressora throws
// ErroEtiqueta with a slightly different text. Exactly one message is expected, with sound.
void TestLabelsOutput::portDeliveryFailureShowsItsMessage()
{
    const QString arquivo = m_dir.filePath("falha.prn");
    Gravar(arquivo, "X\r\n");
    PortNameMap::setOverride("COM9", m_dir.filePath("sem/pasta/com9"));
    QList<Mensagem> mensagens;
    QVERIFY(ImprimirArquivoPorta(arquivo, "COM9",
                                 [&](auto t, int f, bool s) { mensagens << Mensagem{t, f, s}; }));
    QCOMPARE(mensagens.size(), 1);
    QCOMPARE(mensagens[0].texto, QString("Problemas ao abrir a porta COM9 da impressora !"));
    QCOMPARE(mensagens[0].fonte, 20);
    QVERIFY(mensagens[0].som);
}

void TestLabelsOutput::messageWindowShowsTrimmedTextWithOkOnly()
{
    ExibeMensagemPadrao("  Linha 1\rLinha 2  ", 20, false);
    QCOMPARE(m_dialogs.shown().size(), 1);
    const auto mostrado = m_dialogs.shown().constFirst();
    QCOMPARE(mostrado.objectName, QString("F_MensagemPadrao"));
    QCOMPARE(mostrado.caption, QString("Mensagem"));
    // Callers separate lines with a bare CR, which the window must turn into a line feed to show
    // two lines.
    QVERIFY2(mostrado.text.contains("Linha 1\nLinha 2"), qPrintable(mostrado.text));
}

// The flag is set before show because showing the window is what triggers the sound. With the
// configured file absent, the error must still be heard as a beep.
void TestLabelsOutput::messageWindowBeepsWhenTheSoundFileIsMissing()
{
    TF_MensagemPadrao janela;
    QCOMPARE(janela.PlayerErro.FileName, m_dir.filePath("nao-existe.wav"));
    janela.DisparaSomErro = true;
    janela.show();
    QVERIFY(janela.somTocado());
    QCOMPARE(janela.ultimoSom(), TSomErro::Resultado::Beep);
    janela.close();
}

// Everything is produced and collected while English is active, and the checks come after the
// switch back to Portuguese. A check that failed in between would return early and leave later
// tests comparing Portuguese texts with English ones.
void TestLabelsOutput::englishSessionShowsOperatorMessagesInEnglish()
{
    LanguageDispatcher idiomas;
    idiomas.setActiveLanguage(LanguageDispatcher::English);
    // A label the printer port refuses.
    const QString arquivo = m_dir.filePath("ingles.prn");
    Gravar(arquivo, "X\r\n");
    PortNameMap::setOverride("COM9", m_dir.filePath("sem/pasta/com9"));
    QList<Mensagem> mensagens;
    ImprimirArquivoPorta(arquivo, "COM9",
                         [&](auto t, int f, bool s) { mensagens << Mensagem{t, f, s}; });
    // A device warning, and the operator's message window.
    DeviceWarnings::mostrar(DeviceWarnings::portaInexistente("COM7"));
    ExibeMensagemPadrao("Label", 20, false);
    QStringList botoes;
    {
        TF_MensagemPadrao janela;
        // The window is created after the language change and never shown, so its captions can be
        // read without adding a third entry to m_dialogs.
        for (const QPushButton *b : {janela.btnOk, janela.btnSim, janela.btnNao})
            botoes << b->text();
    }
    idiomas.setActiveLanguage(LanguageDispatcher::Portuguese);

    // value(0) gives an empty entry when no message was collected, so the comparison fails in the
    // normal way where an index would be out of range.
    QCOMPARE(mensagens.value(0).texto, QString("Problems opening printer port COM9!"));
    QCOMPARE(m_dialogs.shown().size(), 2);
    QCOMPARE(m_dialogs.shown().at(0).caption, QString(".:: Warning ::."));
    QCOMPARE(m_dialogs.shown().at(0).text,
             QString("The configured communication port \"COM7\" does not exist or is "
                     "unavailable."));
    QCOMPARE(m_dialogs.shown().at(1).caption, QString("Message"));
    QCOMPARE(botoes, (QStringList{"Ok", "&Yes", "&No"}));
}

// Both variables are needed: one leads the CUPS client to the test daemon, the other names the
// folder where the queues leave their output.
bool TestLabelsOutput::cupsDisponivel()
{
    return !qEnvironmentVariableIsEmpty("CUPS_SERVER")
           && !qEnvironmentVariableIsEmpty("TORVA_CUPS_OUT");
}

// A macro because QFAIL and QSKIP return from the function they stand in; inside a helper they
// would leave only the helper. On CI a missing daemon is a failure, so these tests cannot drop out
// unnoticed.
#define REQUIRE_CUPS()                                                                         \
    do {                                                                                       \
        if (!cupsDisponivel()) {                                                               \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                           \
                QFAIL("CUPS_SERVER is not set: the test CUPS daemon did not start");          \
            QSKIP("CUPS_SERVER is not set (tools/cups/cupsd-test.sh start)");                  \
        }                                                                                      \
    } while (0)

// The spooler delivers in the background, so the file is polled for up to 15 seconds. Queue files
// grow from job to job: with 100 bytes before and 4 expected, it waits for 104 and returns what
// follows byte 100. The caller must measure the old size before sending. On a time-out the partial
// output is returned, and the caller's comparison shows it.
QByteArray TestLabelsOutput::AguardarSaidaCups(const QString &arquivo, qsizetype tamanhoAntes,
                                               qsizetype esperado)
{
    const QString caminho = qEnvironmentVariable("TORVA_CUPS_OUT") + "/" + arquivo;
    QElapsedTimer relogio;
    relogio.start();
    QByteArray tudo = Ler(caminho);
    while (tudo.size() < tamanhoAntes + esperado && relogio.elapsed() < 15000) {
        QTest::qWait(50);
        tudo = Ler(caminho);
    }
    return tudo.mid(tamanhoAntes);
}

// The name given is matched without regard to case and may be just part of the printer's name:
// generic finds GENERIC_TEXTO, which then becomes the current printer. init has cleared that
// before, so the value can only come from this call.
void TestLabelsOutput::rawTextGoesToFirstMatchingPrinterAndMakesItCurrent()
{
    REQUIRE_CUPS();
    const qsizetype antes = Ler(qEnvironmentVariable("TORVA_CUPS_OUT") + "/generic.prn").size();
    ImprimirTextoRaw("generic", QString::fromUtf8("^XAç^XZ"));
    QCOMPARE(ImpressoraAtual::nome(), QString("GENERIC_TEXTO"));
    QCOMPARE(AguardarSaidaCups("generic.prn", antes, 7), QString::fromUtf8("^XAç^XZ").toUtf8());
}

void TestLabelsOutput::genericPortSendsRawTextWithoutLineEnd()
{
    REQUIRE_CUPS();
    const qsizetype antes = Ler(qEnvironmentVariable("TORVA_CUPS_OUT") + "/generic.prn").size();
    // The port name is accepted in mixed case here, unlike TSPRN. The text goes to the spooler as
    // it is, so four bytes are expected and no CR LF.
    EnviarTextoImpressora("RAW1", "Generic");
    QCOMPARE(AguardarSaidaCups("generic.prn", antes, 4), QByteArray("RAW1"));
}

void TestLabelsOutput::genericPortTheSpoolerRefusesIsAFailure()
{
    // A label the spooler never took is a failed label (the station then records that the
    // box's label was not printed), on both ways a label reaches the "GENERIC" port.
    REQUIRE_CUPS();
    const QString arquivo = m_dir.filePath("generic-recusado.prn");
    Gravar(arquivo, "^XA^FDx^XZ\r\n");
    const QByteArray semSpooler = QFile::encodeName(m_dir.filePath("sem-cups.sock"));
    // A socket path that does not exist makes each connection to the spooler fail, as if the
    // daemon were down.
    cupsSetServer(semSpooler.constData());
    QList<Mensagem> mensagens;
    const bool falhou = ImprimirArquivoPorta(
        arquivo, "GENERIC", [&](auto t, int f, bool s) { mensagens << Mensagem{t, f, s}; });
    // Stays empty if nothing is thrown, so a refusal that passes unnoticed fails the last
    // comparison.
    QString direto;
    try {
        EnviarTextoImpressora("RAW2", "GENERIC");
    } catch (const ErroEtiqueta &e) {
        direto = e.mensagem();
    }
    // Returns the client to its default server before any check can leave the function; otherwise
    // the remaining spooler tests would also talk to the dead socket.
    cupsSetServer(nullptr);
    QVERIFY(falhou);
    QCOMPARE(mensagens.size(), 1);
    QCOMPARE(mensagens[0].texto, QString("Problemas ao abrir a porta GENERIC da impressora !"));
    QCOMPARE(mensagens[0].fonte, 20);
    QCOMPARE(direto, QString("Problemas ao abrir conexão com a porta GENERIC da impressora !"));
}

// The spool route keeps the line ends that port delivery strips. The 19 bytes awaited are 5 for
// the first line, 9 for the second and 5 for the third, each counted with its CR LF. The return
// value is an error code, so 0 means success.
void TestLabelsOutput::spoolDeliversTheFileAsWritten()
{
    REQUIRE_CUPS();
    const QString arquivo = m_dir.filePath("spool.prn");
    Gravar(arquivo, "^XA\r\n^FDdois\r\n^XZ\r\n");
    const qsizetype antes = Ler(qEnvironmentVariable("TORVA_CUPS_OUT") + "/zebra.prn").size();
    QList<Mensagem> mensagens;
    QCOMPARE(ImprimirArquivoSpool(arquivo, "ZEBRA_TESTE",
                                  [&](auto t, int f, bool s) { mensagens << Mensagem{t, f, s}; }),
             0);
    QVERIFY(mensagens.isEmpty());
    QCOMPARE(AguardarSaidaCups("zebra.prn", antes, 19), QByteArray("^XA\r\n^FDdois\r\n^XZ\r\n"));
}

void TestLabelsOutput::spoolToUnknownPrinterShowsMessageAndCode()
{
    REQUIRE_CUPS();
    const QString arquivo = m_dir.filePath("spool2.prn");
    Gravar(arquivo, "X\r\n");
    QList<Mensagem> mensagens;
    QVERIFY(ImprimirArquivoSpool(arquivo, "NAO_EXISTE",
                                 [&](auto t, int f, bool s) { mensagens << Mensagem{t, f, s}; })
            != 0);
    QCOMPARE(mensagens.size(), 1);
    // Only the start of the text is fixed, up to the CR that separates it from what follows, since
    // the code for an unknown printer is not pinned down here.
    QVERIFY(
        mensagens[0].texto.startsWith(QString::fromUtf8("Impressora Padrão não localizada !\r")));
    QCOMPARE(mensagens[0].fonte, 9);
    QVERIFY(mensagens[0].som);
}

// The two rows fail at different points: a missing file cannot be opened, while a folder can be
// opened for reading on Linux and fails only when it is read.
void TestLabelsOutput::spoolOfUnreadableFileReportsTheTransferFailure_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("codigo");
    QTest::newRow("missing file") << "nao_existe.prn" << ENOENT;
    QTest::newRow("a folder") << "pasta.prn" << EISDIR;
}

void TestLabelsOutput::spoolOfUnreadableFileReportsTheTransferFailure()
{
    QFETCH(QString, nome);
    QFETCH(int, codigo);
    REQUIRE_CUPS();
    // mkpath also succeeds when the folder is already there, which matters because this runs once
    // for each row.
    QVERIFY(QDir(m_dir.path()).mkpath("pasta.prn"));
    QList<Mensagem> mensagens;
    // The system error number must come back unchanged and also stand at the end of the message,
    // so a missing file reads => 2 on Linux.
    QCOMPARE(ImprimirArquivoSpool(m_dir.filePath(nome), "ZEBRA_TESTE",
                                  [&](auto t, int f, bool s) { mensagens << Mensagem{t, f, s}; }),
             codigo);
    QCOMPARE(mensagens.size(), 1);
    QCOMPARE(mensagens[0].texto,
             QString::fromUtf8("Problemas ao transferir dados da impressão para fila de "
                               "Impressão!\r\rCódigo Técnico do Erro => ")
                 + QString::number(codigo));
    QCOMPARE(mensagens[0].fonte, 9);
    QVERIFY(mensagens[0].som);
    // The job made for the file was withdrawn, not left to print nothing.
    cups_job_t *jobs = nullptr;
    // The 0 asks for the jobs of all users, and the active filter covers waiting and held jobs as
    // well as printing ones. Any other job still active in this queue would count too. A failed
    // query returns a negative number, so it cannot pass as an empty queue.
    const int ativos = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "ZEBRA_TESTE", 0,
                                    CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(ativos, jobs);
    QCOMPARE(ativos, 0);
}

// Creates the application object before the tests run, which the message window needs as a widget.
// The moc file is included after it because the Q_OBJECT class is defined in a source file and not
// in a header.
QTEST_MAIN(TestLabelsOutput)
#include "tst_labels_output.moc"
