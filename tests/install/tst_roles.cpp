// The roles torva-dbinit --roles makes, on a PostgreSQL demo plant: what each role is refused
// (structure, configuration, any write for reports), and that the station records boxes
// under the station role and the line windows save under the office role.

#include "FrameworkFixture.h"
#include "ModalDriver.h"
#include "StationRun.h"

#include "db/DbError.h"
#include "host/serverobjects/SchemaInstaller.h"
#include "lines/TF_LinhaProducao.h"
#include "lines/TF_LinhaProducaoDetalhe.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace {

// Logins of the test server that hold one role each; "operador" is the demo plant's operator
// of the serial line.
const char *const stationLogin = "operador";
// Made by initTestCase() when the server does not have it yet. Roles belong to the whole
// PostgreSQL server, not to one database, so this login can outlive the test database.
const char *const reportLogin = "torva_t_report";

} // namespace

// Qt Test runs the slots in the order declared here, and they share one database, so the order
// matters. The office test comes last because it switches the fixture's own connection to
// torva_office; up to then that connection prepares the data and reads the results with the rights
// it was opened with.
class TestRoles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void refused_data();
    void refused();
    void stationRecordsUnderItsRole();
    void lineWindowsSaveUnderTheOfficeRole();

private:
    QSqlDatabase connectAs(const QString &login);

    FrameworkFixture m_fx;
    ModalDriver m_modal;
    StationRun m_station;
};

void TestRoles::initTestCase()
{
    // A failed setUp() is no test failure here: each test looks at m_fx.db itself and skips when
    // it is null.
    if (!m_fx.setUp(QStringLiteral("roles")))
        return;
    TORVA_VERIFY_DB(SchemaInstaller::loadDemo(m_fx.db->database()));
    // Written through the fixture's login, since the station's role is itself refused an update of
    // this table (see refused_data()).
    TORVA_VERIFY_DB(m_fx.exec("UPDATE torva_pcp.linha_producao SET timeout_pesagem = 300"
                              " WHERE id_linha_producao = 905"));
    // A line with a user and a process for the office to delete.
    TORVA_VERIFY_DB({
        m_fx.exec("INSERT INTO torva_pcp.linha_producao (id_linha_producao, descricao,"
                  " codigo_empresa, codigo_fabrica, ativa)"
                  " VALUES (88100, 'Linha a excluir', 1, '9', 1)");
        m_fx.exec("INSERT INTO torva_pcp.usuario_linha_producao (id_usuario_linha_producao,"
                  " id_linha_producao, usuario) VALUES (88101, 88100, 'OPERADOR')");
        m_fx.exec("INSERT INTO torva_pcp.linha_producao_processo (id_linha_producao_processo,"
                  " id_linha_producao, id_processo) VALUES (88102, 88100, 1)");
    });

    // The roles through the program an administrator runs.
    QProcess dbinit;
    dbinit.start(QStringLiteral(TORVA_DBINIT_BIN),
                 {QStringLiteral("--db"), StationRun::urlOf(m_fx.db->params()),
                  QStringLiteral("--roles")});
    QVERIFY(dbinit.waitForFinished(120000));
    QVERIFY2(dbinit.exitCode() == 0, dbinit.readAllStandardError().constData());

    QSqlQuery admin(m_fx.db->database().connection());
    for (const auto &[login, role] : {std::pair{stationLogin, "torva_station"},
                                      std::pair{reportLogin, "torva_report"}}) {
        // The result is left unchecked because the login may exist already, and CREATE ROLE then
        // fails. The GRANT after it is checked, and it fails if either role is missing, so a login
        // that could not be made still shows.
        admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(QLatin1String(login)));
        QVERIFY2(admin.exec(QStringLiteral("GRANT %1 TO %2")
                                .arg(QLatin1String(role), QLatin1String(login))),
                 qPrintable(admin.lastError().text()));
    }
    QVERIFY(m_station.prepare());
}

void TestRoles::cleanupTestCase()
{
    // The station and the as_ connections end before the fixture does, since PostgreSQL does not
    // drop a database while other sessions are connected to it. connectionNames() returns a list
    // of its own, so removing connections inside the loop does not disturb it.
    m_station.end();
    for (const QString &name : QSqlDatabase::connectionNames())
        if (name.startsWith(QLatin1String("as_")))
            QSqlDatabase::removeDatabase(name);
    m_fx.tearDown();
}

// Keeps one named connection per login, so the rows of refused_data() share two connections
// instead of opening one each. A failed open is not reported here: the caller must check isOpen().
// On a later call QSqlDatabase::database() tries again to open a closed connection.
QSqlDatabase TestRoles::connectAs(const QString &login)
{
    const QString name = QStringLiteral("as_") + login;
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    const QUrl url(StationRun::urlOf(m_fx.db->params(), login));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(url.host());
    // 5432 is used when the URL names no port. No password is set, as the CREATE ROLE in
    // initTestCase() gives none.
    db.setPort(url.port(5432));
    db.setUserName(url.userName());
    // The URL's path is "/name"; mid(1) drops the slash.
    db.setDatabaseName(url.path().mid(1));
    db.open();
    return db;
}

// Each row is one statement that its login must not be able to run. PostgreSQL checks the rights
// on a table before it touches rows, so an UPDATE or DELETE is refused whether or not a row
// matches.
void TestRoles::refused_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("statement");
    const QString station = QString::fromLatin1(stationLogin);
    const QString report = QString::fromLatin1(reportLogin);
    QTest::newRow("station drops a table") << station << "DROP TABLE torva_pcp.lote_entrada";
    QTest::newRow("station alters a table")
        << station << "ALTER TABLE torva_pcp.producao_automatica ADD COLUMN x integer";
    QTest::newRow("station makes a table") << station << "CREATE TABLE torva_pcp.x (x integer)";
    // Older PostgreSQL servers let every role create tables in public by default, so a refusal in
    // torva_pcp says nothing about this schema.
    QTest::newRow("station makes a table in public")
        << station << "CREATE TABLE public.x (x integer)";
    // TRUNCATE is a right apart from DELETE, which has its own row below.
    QTest::newRow("station empties the log")
        << station << "TRUNCATE torva_pcp.producao_automatica";
    QTest::newRow("station deletes a line")
        << station << "DELETE FROM torva_pcp.linha_producao WHERE id_linha_producao = 906";
    QTest::newRow("station writes the line")
        << station << "UPDATE torva_pcp.linha_producao SET timeout_pesagem = 1";
    QTest::newRow("station assigns itself a line")
        << station << "INSERT INTO torva_pcp.usuario_linha_producao"
                      " (id_usuario_linha_producao, id_linha_producao, usuario)"
                      " VALUES (88199, 906, 'OPERADOR')";
    QTest::newRow("station deletes a label layout")
        << station << "DELETE FROM torva_ven.layout_exp";
    QTest::newRow("station moves a scale item to another station")
        << station << "UPDATE torva_pcp.parametro_balanca_item SET id_parametro_balanca = 0";
    QTest::newRow("station deletes its log")
        << station << "DELETE FROM torva_pcp.producao_automatica";
    QTest::newRow("report records a log row")
        << report << "INSERT INTO torva_pcp.producao_automatica (id_producao_automatica)"
                     " VALUES (-1)";
    // Setting a column to itself still needs the UPDATE right, yet would leave the values as they
    // are if it were allowed.
    QTest::newRow("report uses a pre-label")
        << report << "UPDATE torva_pcp.pre_etiqueta SET pecas = pecas";
    QTest::newRow("report deletes a lot entry") << report << "DELETE FROM torva_pcp.lote_entrada";
    // nextval() writes although it is called from a SELECT: it advances the sequence, and the
    // right to read the sequence is not enough for it.
    QTest::newRow("report takes a key")
        << report << "SELECT nextval('torva_pcp.sq_lote_entrada')";
    QTest::newRow("report writes the line")
        << report << "UPDATE torva_pcp.linha_producao SET descricao = descricao";
    QTest::newRow("report stamps a layout")
        << report << "UPDATE torva_ven.layout_exp SET data_utilizacao = data_utilizacao";
    QTest::newRow("report drops a table") << report << "DROP TABLE torva_pcp.pre_etiqueta";
    QTest::newRow("report makes a table") << report << "CREATE TABLE torva.x (x integer)";
}

// Runs once per row of refused_data(). The connection is checked first, because on a closed one
// exec() would fail too and look like a refusal.
void TestRoles::refused()
{
    if (!m_fx.db)
        QSKIP("no database");
    QFETCH(QString, login);
    QFETCH(QString, statement);
    QSqlDatabase db = connectAs(login);
    QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
    QSqlQuery q(db);
    // No transaction is open around the statement, so its failure leaves the shared connection
    // usable for the next row.
    QVERIFY2(!q.exec(statement), "the statement was allowed");
    // Refused for want of a right, not for another reason the statement might have.
    QCOMPARE(q.lastError().nativeErrorCode(), QStringLiteral("42501"));
}

// The station writes as its own login while the counts are read over the fixture's connection, so
// what the station's role may read does not affect the checks.
void TestRoles::stationRecordsUnderItsRole()
{
    if (!m_fx.db)
        QSKIP("no database");
    m_station.start(QStringLiteral(TORVA_STATION_BIN),
                    StationRun::urlOf(m_fx.db->params(), QString::fromLatin1(stationLogin)));
    for (qint64 pre = 9050001; pre <= 9050003; ++pre)
        QVERIFY2(m_station.box(pre, [] { return recordedBoxes(); }),
                 qPrintable(m_station.output()));
    // A used pre-label is refused with its row, as under any login.
    QVERIFY2(m_station.box(9050001, [this] {
        // box() waits for this count to grow. A refused pre-label adds a log row but no recorded
        // box: recordedBoxes() would stay at 3 and the wait would time out.
        return m_fx.count("torva_pcp.producao_automatica");
    }), qPrintable(m_station.output()));
    QVERIFY2(m_station.stop(), qPrintable(m_station.output()));
    QCOMPARE(recordedBoxes(), 3);
    QCOMPARE(incompleteBoxes(), QString());
    QCOMPARE(m_fx.scalar("SELECT count(*) FROM torva_pcp.producao_automatica"
                         " WHERE mensagem_erro LIKE 'ERROR_0005%'").toInt(), 1);
}

void TestRoles::lineWindowsSaveUnderTheOfficeRole()
{
    if (!m_fx.db)
        QSKIP("no database");
    // The windows' connection, and every one this database opens, works as the office role.
    m_fx.db->database().setSessionStatement(QStringLiteral("role"),
                                            QStringLiteral("SET ROLE torva_office"));
    // SET ROLE changes current_user. Without this check the saves below could pass on the rights
    // of the fixture's login and prove nothing about the office role.
    QCOMPARE(m_fx.scalar("SELECT current_user").toString(), QStringLiteral("torva_office"));
    TF_LinhaProducao list;
    list.show();
    QVERIFY(list.MainTable->locate({QStringLiteral("ID_LINHA_PRODUCAO")}, {906}));
    // Set up before the click on B_Altera, because a modal window holds that click until it
    // closes.
    m_modal.whenModal([this](QWidget *w) {
        auto *editor = qobject_cast<TF_LinhaProducaoDetalhe *>(w);
        QVERIFY(editor);
        editor->edtDescricao->selectAll();
        typeText(editor->edtDescricao, QStringLiteral("Desossa Sul (escritório)"));
        editor->B_Grava->click();
        // Still visible means that the save did not close the editor. It has to be closed here or
        // the click on B_Altera would not return; the No is queued beforehand for a question on
        // leaving.
        if (editor->isVisible()) {
            m_fx.dialogs.queueAnswer(DialogService::No);
            editor->B_Sair->click();
        }
    });
    list.B_Altera->click();
    QVERIFY(!m_modal.timedOut());
    // Any dialog up to here fails the test, such as an error message from the save.
    QCOMPARE(m_fx.dialogs.texts(), QStringList());
    QCOMPARE(m_fx.scalar("SELECT descricao FROM torva_pcp.linha_producao"
                         " WHERE id_linha_producao = 906").toString(),
             QStringLiteral("Desossa Sul (escritório)"));

    QVERIFY(list.MainTable->locate({QStringLiteral("ID_LINHA_PRODUCAO")}, {88100}));
    // The answer must be waiting before the click, which asks for confirmation.
    m_fx.dialogs.queueAnswer(DialogService::Yes);
    list.B_Exclui->click();
    // The confirmation's own text is expected here, so only texts with "rro" count, which matches
    // both "Erro" and "erro".
    QCOMPARE(m_fx.dialogs.texts().filter(QStringLiteral("rro")), QStringList());
    QCOMPARE(m_fx.count("torva_pcp.linha_producao WHERE id_linha_producao = 88100"), 0);
    // Row 88101 from initTestCase() must be gone along with its line. These counts also run as
    // torva_office, as the session still has that role.
    QCOMPARE(m_fx.count("torva_pcp.usuario_linha_producao WHERE id_linha_producao = 88100"), 0);
}

QTEST_MAIN(TestRoles)
#include "tst_roles.moc"
