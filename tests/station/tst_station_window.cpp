// The station window offscreen: its states, F10, set-up refusals, closing while running and
// the grid's colours.

#include "FakeDialogService.h"
#include "TestDatabase.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "devices/PortNameMap.h"
#include "framework/WindowRegistry.h"
#include "host/serverobjects/SchemaInstaller.h"
#include "station/ComandosEstacao.h"
#include "station/ErrosEstacao.h"
#include "station/EstacaoProducao.h"
#include "station/ModeloGradeProducao.h"
#include "station/TF_ProducaoAutomatizada.h"
#include "station/TextosCompartilhados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The colour is read back through the frame's "cor" property, so a check does not depend on how
// the panel is painted. The pointer is not tested: renaming pnInicio crashes the tests instead of
// failing them.
QColor corPainel(QWidget *janela)
{
    return janela->findChild<QFrame *>(QStringLiteral("pnInicio"))->property("cor").value<QColor>();
}

} // namespace

// The slots run in the order declared and share one database, one fake dialog service and the port
// overrides. What one slot leaves in the database is there for the next: the trigger of
// falhaSemRegistroParaJanela has to be gone before coresGrade inserts its rows. Apart from
// coresMensagem, which needs no database, the tests skip when m_db is null.
class TestStationWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void estados();
    void recusaPartida_data();
    void recusaPartida();
    void fecharRodando();
    void falhaSemRegistroParaJanela();
    void coresMensagem_data();
    void coresMensagem();
    void coresGrade();

private:
    // Shows a new window for the given station, with the serial line already selected. Callers
    // keep it in a QPointer because closing the window also deletes it.
    TF_ProducaoAutomatizada *abrir(const QString &estacao);

    std::unique_ptr<TestDatabase> m_db;
    FakeDialogService m_dialogs;
    QTemporaryDir m_tmp;
};

void TestStationWindow::initTestCase()
{
    // Set before the database and the windows exist, so that whatever looks up TMPDIR later in
    // this process gets the directory that goes away with the test object.
    qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    m_db = TestDatabase::create(QStringLiteral("stationwindow"));
    if (!m_db)
        return;
    TORVA_VERIFY_DB(SchemaInstaller::install(m_db->database()));
    TORVA_VERIFY_DB(SchemaInstaller::loadDemo(m_db->database()));
    // The service keeps a pointer to a member of this object, so cleanupTestCase has to take it
    // out again before the object dies.
    DialogService::install(&m_dialogs);
    // The station's ports lead nowhere: the reader and scale warnings are answered.
    PortNameMap::setOverride(QStringLiteral("COM5"), m_tmp.filePath(QStringLiteral("nada5")));
    PortNameMap::setOverride(QStringLiteral("COM6"), m_tmp.filePath(QStringLiteral("nada6")));
}

void TestStationWindow::cleanupTestCase()
{
    // Runs even when initTestCase returned early without a database; each of these steps must
    // therefore work with nothing set up.
    DialogService::install(nullptr);
    PortNameMap::clearOverrides();
    m_db.reset();
}

TF_ProducaoAutomatizada *TestStationWindow::abrir(const QString &estacao)
{
    // The station name reaches the window by this variable alone, so it has to be set before the
    // registry creates the window.
    qputenv("ClientName", estacao.toUtf8());
    auto *janela = qobject_cast<TF_ProducaoAutomatizada *>(
        WindowRegistry::create(QStringLiteral("TF_ProducaoAutomatizada")));
    janela->show();
    QCoreApplication::processEvents();
    auto *combo = janela->findChild<QComboBox *>(QStringLiteral("DBLookupComboBox1"));
    // findText gives -1 when the demo data lacks this line. Selecting -1 clears the choice, and
    // the test then sees the grey panel instead of the green one.
    const int serial = combo->findText(QStringLiteral("Linha Serial Balança/Leitor"));
    combo->setCurrentIndex(serial);
    return janela;
}

// Takes one window through its panel colours: green when it can start, grey without a line, red
// while running, then stopped again. Key presses and clicks are handled before the call returns,
// so the checks that follow need no waiting.
void TestStationWindow::estados()
{
    if (!m_db)
        QSKIP("no database");
    QPointer<TF_ProducaoAutomatizada> janela = abrir(QStringLiteral("DEMO"));
    auto *btn = janela->findChild<QPushButton *>(QStringLiteral("btnInicio"));
    auto *combo = janela->findChild<QComboBox *>(QStringLiteral("DBLookupComboBox1"));
    auto *status = janela->findChild<QLineEdit *>(QStringLiteral("edtprogresso"));
    QVERIFY(combo->findText(QStringLiteral("TODAS")) >= 0);
    QCOMPARE(janela->windowTitle(),
             QStringLiteral("Produção Automática - Conexão Balança/Leitor Serial"));
    QCOMPARE(status->text(), QStringLiteral("Aguardando iniciar o processo..."));

    // Stopped.
    QCOMPARE(btn->text(), QStringLiteral("Iniciar"));
    QCOMPARE(corPainel(janela), QColor(0, 128, 0));

    // Not allowed: F10 on a grey panel does nothing.
    combo->setCurrentIndex(-1);
    QCOMPARE(corPainel(janela), QColor(128, 128, 128));
    QTest::keyClick(janela, Qt::Key_F10);
    QVERIFY(!janela->rodando());
    QCOMPARE(btn->text(), QStringLiteral("Iniciar"));

    // Running, by F10.
    combo->setCurrentIndex(combo->findText(QStringLiteral("Linha Serial Balança/Leitor")));
    QTest::keyClick(janela, Qt::Key_F10);
    QVERIFY(janela->rodando());
    QCOMPARE(btn->text(), QStringLiteral("Parar"));
    QCOMPARE(corPainel(janela), QColor(204, 0, 0));
    // The line cannot be changed during a run, and the title bar loses its close button. close()
    // called from code still works, which fecharRodando relies on.
    QVERIFY(!combo->isEnabled());
    QVERIFY(!(janela->windowFlags() & Qt::WindowCloseButtonHint));

    // Stopped again.
    btn->click();
    // The button and the status change with the click, but the reading thread ends later. Hence
    // the bounded wait for the thread below, and the retried check of rodando() before the window
    // is closed.
    QCOMPARE(btn->text(), QStringLiteral("Iniciar"));
    QCOMPARE(status->text(), QStringLiteral("Parado"));
    QCOMPARE(status->palette().color(QPalette::Text), QColor(Qt::red));
    QVERIFY(combo->isEnabled());
    QVERIFY(janela->estacao().AguardarFim(5000));
    QTRY_VERIFY(!janela->rodando());
    janela->close();
}

// QtTest stores a plain literal in a QString column as UTF-8 text, so the accented messages
// compare equal to the window's own.
void TestStationWindow::recusaPartida_data()
{
    QTest::addColumn<QString>("estacao");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("no scale items") << "SEM_BALANCA"
                                    << "ATENÇÃO! Não existem balanças parametrizadas. Por favor "
                                       "verifique.";
    QTest::newRow("no serial port") << "DEMO_SEM_SERIAL"
                                    << "ATENÇÃO! Terminal sem porta serial configurada. Por favor "
                                       "verifique.";
}

void TestStationWindow::recusaPartida()
{
    if (!m_db)
        QSKIP("no database");
    QFETCH(QString, estacao);
    QFETCH(QString, mensagem);
    if (estacao == QLatin1String("DEMO_SEM_SERIAL")) {
        // A copy of the demo station marked as a terminal without serial port.
        Query q;
        // The NOT EXISTS condition on id 77 lets the insert run again without a duplicate. The %1
        // takes whatever the dialect needs in a select that reads no table.
        q.setSql(QStringLiteral(
            "INSERT INTO torva_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa,"
            " estacao, porta, porta_leitor, terminal_sem_porta_serial)"
            " SELECT 77, 1, 'DEMO_SEM_SERIAL', 'COM5', 'COM6', 1 %1"
            " WHERE NOT EXISTS (SELECT 1 FROM torva_pcp.parametro_balanca"
            " WHERE id_parametro_balanca = 77)")
                     .arg(m_db->database().dialect().fromDual()));
        TORVA_VERIFY_DB(q.execSQL());
        // Gives station 77 a scale item, so the start gets past the missing-scales refusal and
        // stops at the serial port flag set above.
        q.setSql(QStringLiteral(
            "INSERT INTO torva_pcp.parametro_balanca_item (id_parametro_balanca_item,"
            " id_parametro_balanca, id_balanca, padrao, comunicacao, porta)"
            " SELECT 77, 77, 1, 1, 'S', 'COM5' %1 WHERE NOT EXISTS (SELECT 1 FROM"
            " torva_pcp.parametro_balanca_item WHERE id_parametro_balanca_item = 77)")
                     .arg(m_db->database().dialect().fromDual()));
        TORVA_VERIFY_DB(q.execSQL());
    }
    // The fake service is shared by the whole class: a message left from an earlier test could
    // satisfy the check below. Clearing it before the window opens also keeps the texts shown
    // during opening.
    m_dialogs.clear();
    QPointer<TF_ProducaoAutomatizada> janela = abrir(estacao);
    auto *btn = janela->findChild<QPushButton *>(QStringLiteral("btnInicio"));
    btn->click();
    QVERIFY(m_dialogs.texts().contains(mensagem));
    QVERIFY(!janela->rodando());
    QCOMPARE(btn->text(), QStringLiteral("Iniciar"));
    QCOMPARE(corPainel(janela), QColor(0, 128, 0));
    janela->close();
}

void TestStationWindow::fecharRodando()
{
    if (!m_db)
        QSKIP("no database");
    QPointer<TF_ProducaoAutomatizada> janela = abrir(QStringLiteral("DEMO"));
    janela->findChild<QPushButton *>(QStringLiteral("btnInicio"))->click();
    QVERIFY(janela->rodando());
    // The QPointer turns null if the thread object is deleted along with the window, so the last
    // check accepts either a deleted thread or a finished one.
    QPointer<TThreadLeitura> thread = janela->estacao().thread();
    QVERIFY(thread);
    janela->close();
    // Retried with the event loop running, because the window's deletion may come only after
    // close() has returned.
    QTRY_VERIFY(!janela);
    QVERIFY(!thread || thread->isFinished());
}

void TestStationWindow::falhaSemRegistroParaJanela()
{
    if (!m_db)
        QSKIP("no database");
    // No log row can be written: the reading thread ends, the window goes back to stopped and
    // the row's text is in the monitor.
    const bool sqlite = m_db->database().dialect().isSQLite();
    Query q;
    if (sqlite) {
        // SQLite wants the schema on the trigger's name and the table unqualified; PostgreSQL, in
        // the other branch, wants the opposite and needs a function to raise the error.
        q.setSql(QStringLiteral("CREATE TRIGGER torva_pcp.trg_sem_log BEFORE INSERT ON"
                                " producao_automatica BEGIN SELECT RAISE(ABORT, 'banco fora'); END"));
        TORVA_VERIFY_DB(q.execSQL());
    } else {
        q.setSql(QStringLiteral("CREATE OR REPLACE FUNCTION torva_pcp.sem_log() RETURNS trigger"
                                " LANGUAGE plpgsql AS $f$ BEGIN RAISE EXCEPTION 'banco fora'; END $f$"));
        TORVA_VERIFY_DB(q.execSQL());
        q.setSql(QStringLiteral("CREATE TRIGGER trg_sem_log BEFORE INSERT ON"
                                " torva_pcp.producao_automatica FOR EACH ROW EXECUTE FUNCTION"
                                " torva_pcp.sem_log()"));
        TORVA_VERIFY_DB(q.execSQL());
    }
    QPointer<TF_ProducaoAutomatizada> janela = abrir(QStringLiteral("DEMO"));
    auto *btn = janela->findChild<QPushButton *>(QStringLiteral("btnInicio"));
    btn->click();
    QVERIFY(janela->rodando());
    // The reader's text as its port would deliver it: a pre-label that does not exist.
    QTest::qWait(100);
    // Stands in for the port, which leads nowhere here. The text is 000000012, then the pre-label
    // in ten digits, 0009999999, then R1005%: pre-label 9999999.
    janela->estacao().textos().definir(TextosCompartilhados::vRetornoComPortLeitor,
                                       QStringLiteral("0000000120009999999R1005%"));
    // The button goes back without a click, so this wait covers the reading, the refused insert
    // and the end of the thread.
    QTRY_COMPARE_WITH_TIMEOUT(btn->text(), QStringLiteral("Iniciar"), 10000);
    QVERIFY(!janela->rodando());
    auto *status = janela->findChild<QLineEdit *>(QStringLiteral("edtprogresso"));
    QCOMPARE(status->text(), QStringLiteral("Parado"));
    const QString monitor =
        janela->findChild<QPlainTextEdit *>(QStringLiteral("mmMonitorar"))->toPlainText();
    // The code and the trigger's own text are looked for separately, as the database driver may
    // put words of its own between them.
    QVERIFY2(monitor.contains(ErroEstacao::ERROR_9999 + QStringLiteral("-")), qPrintable(monitor));
    QVERIFY(monitor.contains(QStringLiteral("banco fora")));
    janela->close();
    // PostgreSQL drops a trigger by its table, SQLite by its name alone. While the trigger exists
    // every insert into producao_automatica fails, including those of coresGrade.
    q.setSql(sqlite ? QStringLiteral("DROP TRIGGER torva_pcp.trg_sem_log")
                    : QStringLiteral("DROP TRIGGER trg_sem_log ON torva_pcp.producao_automatica"));
    TORVA_VERIFY_DB(q.execSQL());
}

void TestStationWindow::coresMensagem_data()
{
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QColor>("cor");
    // Two colours are expected: yellow for a used pre-label and light red for the other errors. An
    // invalid QColor() means that the message gets no colour.
    const QColor geral(255, 117, 117), usada(255, 255, 128);
    QTest::newRow("recorded") << "Gerado Lote Entrada" << QColor();
    QTest::newRow("used") << ErroEstacao::ERROR_0005 << usada;
    QTest::newRow("first") << ErroEstacao::ERROR_0001 << geral;
    QTest::newRow("four") << ErroEstacao::ERROR_0004 << geral;
    QTest::newRow("six") << ErroEstacao::ERROR_0006 << geral;
    QTest::newRow("label") << ErroEstacao::ERROR_9992 << geral;
    QTest::newRow("general with text") << ErroEstacao::ERROR_9999 + "-falha" << geral;
    // The prefix alone is not enough: this row and the next expect no colour for a zero code or
    // one that is not a number. The last row expects leading blanks to be skipped, so "
    // ERROR_0005: x" is still yellow.
    QTest::newRow("code 0") << "ERROR_0000: nada" << QColor();
    QTest::newRow("not a number") << "ERROR_ABCD: nada" << QColor();
    QTest::newRow("leading blanks") << "  ERROR_0005: x" << usada;
}

void TestStationWindow::coresMensagem()
{
    QFETCH(QString, mensagem);
    QFETCH(QColor, cor);
    QCOMPARE(ModeloGradeProducao::corDaMensagem(mensagem), cor);
}

void TestStationWindow::coresGrade()
{
    if (!m_db)
        QSKIP("no database");
    // One row for each colour: ERROR_0005 gives the yellow, ERROR_0002 the light red. They are
    // inserted before the window opens, and the refresh below loads them.
    for (const QString &m : {ErroEstacao::ERROR_0005, ErroEstacao::ERROR_0002}) {
        ComandosEstacao::RegistroProducaoAutomatica r;
        r.idLinhaProducao = 905;
        r.idPreEtiqueta = 9050020;
        r.mensagemErro = m;
        TORVA_VERIFY_DB(ComandosEstacao::InserirProducaoAutomatica(m_db->database(), r));
    }
    QPointer<TF_ProducaoAutomatizada> janela = abrir(QStringLiteral("DEMO"));
    auto *monitor = janela->findChild<QCheckBox *>(QStringLiteral("cbMonitorar"));
    monitor->click();
    janela->btnatualizarClick();
    auto *grade = janela->findChild<QTableView *>(QStringLiteral("cxGrid1"));
    QVERIFY(grade->isVisible());
    QAbstractItemModel *m = grade->model();
    QCOMPARE(m->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Peso Bruto"));
    // At least two, since the table may hold other rows as well. On failure the monitor's text is
    // printed to help find the cause.
    QVERIFY2(m->rowCount() >= 2,
             qPrintable(janela->findChild<QPlainTextEdit *>(QStringLiteral("mmMonitorar"))
                            ->toPlainText()));
    // Only the presence of both colours is checked, not which row has them. A cell without a
    // background adds "#000000", which matches neither.
    QSet<QString> cores;
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            cores.insert(m->index(r, c).data(Qt::BackgroundRole).value<QColor>().name());
    QVERIFY(cores.contains(QColor(255, 255, 128).name()));
    QVERIFY(cores.contains(QColor(255, 117, 117).name()));
    janela->close();
}

// The windows need a QApplication, which this macro creates before the test object.
QTEST_MAIN(TestStationWindow)
#include "tst_station_window.moc"
