// The global database functions against a real database of each backend.

#include "TestDatabase.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "framework/GlobalFunctions.h"
#include "host/serverobjects/SchemaInstaller.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

// One database, filled once by initTestCase, serves all the tests here. They lean on its rows:
// companies 1 and 2, the users ANA (active) and BETO (inactive), and a single configuration row. A
// test that changes shared rows must put them back or work under keys of its own, such as key 9 of
// clausula_in or layout 31. Qt runs the slots in the order they are declared, and the last trace
// test reads rows that the one before it inserted.
class TestGlobalFunctions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void nomeEmpresa_data();
    void nomeEmpresa();
    void logotipoEmpresa_followsSessionCompany();
    void empresaAtual_readsSessionCompany();
    void usuarioBanco_isNotEmpty();
    void dataHoraServidor_hasTimeOfDay();
    void buscaValor_data();
    void buscaValor();
    void buscaValor_injectedKeyRunsNothing();
    void valorConfiguracao();
    void valorConfiguracao_refusesNonIdentifier();
    void proximoSequencial_trimsAndCounts();
    void proximoSequencial_errors_data();
    void proximoSequencial_errors();
    void insereClausulaIn_data();
    void insereClausulaIn();
    void insereClausulaIn_invalidTypeWritesNothing_data();
    void insereClausulaIn_invalidTypeWritesNothing();
    void limpaClausulaIn_clearsOnlyItsKey();
    void setarDataUtilizacaoLayout_stampsLayout();
    void registroAlterado_editState();
    void registroAlterado_insertState();
    void registroAlterado_noRecord();
    void integrationFlags_data();
    void integrationFlags();
    void buscaRastreioOrigem_balance();
    void buscaRastreioOrigem_missingItemGivesZeros();

private:
    QVariant scalar(const QString &sql);
    void exec(const QString &sql);
    void setCompany(int company);
    void insertTraceRows();

    std::unique_ptr<TestDatabase> m_db;
};

// Gives the first column of the first row, or an invalid QVariant when there is no row. The
// toInt() of an invalid QVariant is 0, so the checks for zero rows select COUNT(*), which yields a
// row even when nothing matches.
QVariant TestGlobalFunctions::scalar(const QString &sql)
{
    Query q;
    q.setSql(sql);
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

// Takes no parameters: the values are part of the SQL text, so callers must write them as finished
// literals.
void TestGlobalFunctions::exec(const QString &sql)
{
    Query q;
    q.setSql(sql);
    q.execSQL();
}

// Calls the procedure through the dialect, so the same test works whatever call syntax the backend
// has. The name in the argument list and the one given to setParam must match. The number need not
// belong to a stored company: the tests also set 7 and 42.
void TestGlobalFunctions::setCompany(int company)
{
    Query q;
    q.setSql(m_db->database().dialect().callSql(QStringLiteral("TORVA.PKG_TORVA.SET_EMPRESA"),
                                                {QStringLiteral("empresa")}));
    q.setParam(QStringLiteral("empresa"), double(company));
    q.execSQL();
}

void TestGlobalFunctions::initTestCase()
{
    m_db = TestDatabase::create(QStringLiteral("globals"));
    if (!m_db)
        return;
    // The schema comes first because the inserts below need its tables.
    TORVA_VERIFY_DB(SchemaInstaller::install(m_db->database()));
    // One active and one inactive user let a condition on ativo tell them apart. The configuration
    // table is emptied before its insert, so that it holds one row whatever the installation put
    // there.
    TORVA_VERIFY_DB({
        exec("INSERT INTO torva_fis.empresa (codigo_empresa, razao_social) VALUES "
             "(1, 'Frigorífico São João ltda')");
        exec("INSERT INTO torva_fis.empresa (codigo_empresa, razao_social) VALUES "
             "(2, 'Sem Logo')");
        exec("INSERT INTO torva.usuario (usuario, nome, ativo) VALUES ('ANA', 'Ana Souza', 1)");
        exec("INSERT INTO torva.usuario (usuario, nome, ativo) VALUES ('BETO', 'Beto', 0)");
        exec("DELETE FROM torva.config_torva");
        exec("INSERT INTO torva.config_torva (id_config_torva, utiliza_rendimento) "
             "VALUES (1, 1)");
    });
    // A small logo for company 1.
    QImage logo(4, 3, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    logo.fill(Qt::red);
    QByteArray png;
    // The buffer writes straight into png, which holds the encoded image once save() returns.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(logo.save(&buffer, "PNG"));
    // The bytes go in as a parameter, since PNG data cannot be written into the SQL text as it is.
    // Company 2 gets no logo, which the logo test needs.
    TORVA_VERIFY_DB({
        Query q;
        q.setSql("UPDATE torva_fis.empresa SET logotipo = :logo WHERE codigo_empresa = 1");
        q.setParam("logo", png);
        q.execSQL();
    });
}

// Resetting an empty pointer does nothing, so this also works when initTestCase returned early.
void TestGlobalFunctions::cleanupTestCase()
{
    m_db.reset();
}

// Zero and negative codes stand for all companies and give a fixed text, while an unknown positive
// code gives an empty name.
void TestGlobalFunctions::nomeEmpresa_data()
{
    QTest::addColumn<double>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("all: zero") << 0.0 << QStringLiteral("<Todas>");
    QTest::newRow("all: negative") << -1.0 << QStringLiteral("<Todas>");
    // Only a to z are upper-cased; accented letters stay as stored.
    QTest::newRow("company 1") << 1.0 << QStringLiteral("FRIGORíFICO SãO JOãO LTDA");
    // QCOMPARE treats a null and an empty QString as equal, so this row accepts either.
    QTest::newRow("no such company") << 99.0 << QString();
}

void TestGlobalFunctions::nomeEmpresa()
{
    QFETCH(double, code);
    QFETCH(QString, name);
    TORVA_VERIFY_DB(QCOMPARE(NomeEmpresa(code), name));
}

// Company 1 goes first on purpose: if the function kept the image of an earlier call, the two null
// checks that follow would fail.
void TestGlobalFunctions::logotipoEmpresa_followsSessionCompany()
{
    TORVA_VERIFY_DB(setCompany(1));
    const QImage logo = LogotipoEmpresa();
    QVERIFY(!logo.isNull());
    // The size of the image stored by initTestCase, which shows that the PNG was read and decoded
    // whole.
    QCOMPARE(logo.size(), QSize(4, 3));
    TORVA_VERIFY_DB(setCompany(2));
    QVERIFY(LogotipoEmpresa().isNull());
    // Company 2 has a row with a NULL logo and 42 has no row; both must end in a null image, not
    // in an error.
    TORVA_VERIFY_DB(setCompany(42)); // no such company
    QVERIFY(LogotipoEmpresa().isNull());
}

// Company 7 is not among the rows of initTestCase, so the number must come from the session and
// not from the company table.
void TestGlobalFunctions::empresaAtual_readsSessionCompany()
{
    TORVA_VERIFY_DB(setCompany(7));
    QVariant company;
    TORVA_VERIFY_DB(company = EmpresaAtual());
    // The number was set as a double and backends differ in their numeric types, so the type is
    // checked as well as the value.
    QCOMPARE(company.metaType().id(), QMetaType::Int);
    QCOMPARE(company.toInt(), 7);
}

void TestGlobalFunctions::usuarioBanco_isNotEmpty()
{
    QString user;
    TORVA_VERIFY_DB(user = UsuarioBanco());
    QVERIFY(!user.trimmed().isEmpty());
}

void TestGlobalFunctions::dataHoraServidor_hasTimeOfDay()
{
    QDateTime now;
    TORVA_VERIFY_DB(now = DataHoraServidor());
    QVERIFY(now.isValid());
    // Same machine: the server's wall clock is the local one.
    const QDateTime local = QDateTime::currentDateTime();
    // Rebuilding the value from its date and time drops any time zone it carries; otherwise
    // secsTo() would convert between zones and hide or invent a difference.
    const QDateTime wall(now.date(), now.time());
    // An answer with the date alone would read as midnight and miss the 60 seconds at nearly any
    // time of day.
    QVERIFY2(qAbs(wall.secsTo(local)) < 60, qPrintable(now.toString(Qt::ISODateWithMs)));
}

// A null QVariant as the expected value means that nothing is found.
void TestGlobalFunctions::buscaValor_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("keyColumn");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<QVariant>("expected");
    const QString t = QStringLiteral("torva.usuario");
    const QVariant ana = QStringLiteral("Ana Souza");
    QTest::newRow("text key") << t << "nome" << "usuario" << "" << QVariant("ANA") << ana;
    // The key column is used as an SQL expression, not just as a name: lower(usuario) turns ANA
    // into ana, which equals the key.
    QTest::newRow("key expression") << t << "nome" << "lower(usuario)" << ""
                                    << QVariant("ana") << ana;
    QTest::newRow("condition holds") << t << "nome" << "usuario" << "ativo = 1"
                                     << QVariant("ANA") << ana;
    QTest::newRow("condition fails") << t << "nome" << "usuario" << "ativo = 0"
                                     << QVariant("ANA") << QVariant();
    // The condition must be put in brackets. AND binds tighter than OR, so "usuario = key AND
    // ativo = 0 OR 1 = 1" would match every user, while "usuario = key AND (ativo = 0 OR 1 = 1)"
    // matches none for NOBODY.
    QTest::newRow("condition with OR stays grouped")
        << t << "nome" << "usuario" << "ativo = 0 OR 1 = 1" << QVariant("NOBODY") << QVariant();
    QTest::newRow("no row") << t << "nome" << "usuario" << "" << QVariant("ZECA") << QVariant();
    // A null key and an empty one both find nothing and raise no error.
    QTest::newRow("null key") << t << "nome" << "usuario" << "" << QVariant() << QVariant();
    QTest::newRow("empty key") << t << "nome" << "usuario" << "" << QVariant("") << QVariant();
    QTest::newRow("numeric key") << "TORVA_FIS.EMPRESA" << "razao_social" << "codigo_empresa"
                                 << "" << QVariant(2) << QVariant("Sem Logo");
    // Bound as a parameter, the key is one odd user name that nobody has. Pasted between quotes it
    // would read usuario = 'ANA' OR 'a' = 'a' and return a name.
    QTest::newRow("quotes in key") << t << "nome" << "usuario" << ""
                                   << QVariant("ANA' OR 'a' = 'a") << QVariant();
}

void TestGlobalFunctions::buscaValor()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, keyColumn);
    QFETCH(QString, condition);
    QFETCH(QVariant, key);
    QFETCH(QVariant, expected);
    QVariant value;
    TORVA_VERIFY_DB(value = BuscaValor(table, column, keyColumn, condition, key));
    // Nullness is compared first because toString() of a null value is empty, which would make
    // null look the same as an empty text.
    QCOMPARE(value.isNull(), expected.isNull());
    if (!expected.isNull())
        QCOMPARE(value.toString(), expected.toString());
}

// If the key were pasted into the statement, its quote would end the literal, the DELETE would
// follow and the dashes would hide the rest. As a bound value it matches no user, and both users
// from initTestCase are still there.
void TestGlobalFunctions::buscaValor_injectedKeyRunsNothing()
{
    const QString key = QStringLiteral("x'; DELETE FROM torva.usuario; --");
    QVariant value;
    TORVA_VERIFY_DB(value = BuscaValor("torva.usuario", "nome", "usuario", "", key));
    QVERIFY(value.isNull());
    QCOMPARE(scalar("SELECT COUNT(*) FROM torva.usuario").toInt(), 2);
}

// The column name works in either case, and an empty configuration table gives null instead of an
// error.
void TestGlobalFunctions::valorConfiguracao()
{
    TORVA_VERIFY_DB(QCOMPARE(ValorConfiguracao("utiliza_rendimento").toInt(), 1));
    TORVA_VERIFY_DB(QCOMPARE(ValorConfiguracao("UTILIZA_RENDIMENTO").toInt(), 1));
    TORVA_VERIFY_DB(exec("DELETE FROM torva.config_torva"));
    // Starts as 5 so that the null checked below can only have come from the call.
    QVariant value = 5;
    TORVA_VERIFY_DB(value = ValorConfiguracao("utiliza_rendimento"));
    QVERIFY(value.isNull());
    // Puts back the shared row that the test removed.
    TORVA_VERIFY_DB(exec("INSERT INTO torva.config_torva (id_config_torva, utiliza_rendimento) "
                         "VALUES (1, 1)"));
}

// A column name cannot be bound as a parameter, so the function has to refuse text that is not an
// identifier. This text would complete the select and add a DELETE; the user count shows that it
// never ran.
void TestGlobalFunctions::valorConfiguracao_refusesNonIdentifier()
{
    const QString column = QStringLiteral("1 FROM torva.usuario; DELETE FROM torva.usuario; --");
    QVERIFY_THROWS_EXCEPTION(DbError, ValorConfiguracao(column));
    QCOMPARE(scalar("SELECT COUNT(*) FROM torva.usuario").toInt(), 2);
}

// Both spellings must reach the same sequence, with outer spaces and letter case ignored. The
// first number is not fixed, as the sequence may have been used before; what counts is the step of
// one.
void TestGlobalFunctions::proximoSequencial_trimsAndCounts()
{
    double first = 0;
    double second = 0;
    TORVA_VERIFY_DB(first = ProximoSequencial("  torva_pcp.sq_linha_producao  "));
    TORVA_VERIFY_DB(second = ProximoSequencial("TORVA_PCP.SQ_LINHA_PRODUCAO"));
    QVERIFY(first >= 1);
    QCOMPARE(second, first + 1);
}

void TestGlobalFunctions::proximoSequencial_errors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // The message carries the name without its outer spaces but in the case it was given.
    QTest::newRow("missing") << " torva_pcp.sq_nao_existe "
                             << "Sequence torva_pcp.sq_nao_existe não existe!";
    QTest::newRow("not a name") << "torva_pcp.sq_linha_producao'); DELETE FROM torva.usuario; --"
                                << "Sequence torva_pcp.sq_linha_producao'); DELETE FROM "
                                   "torva.usuario; -- não existe!";
    // Trimming leaves nothing of the name, hence the two spaces in a row in the message.
    QTest::newRow("empty") << "   " << "Sequence  não existe!";
}

void TestGlobalFunctions::proximoSequencial_errors()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    try {
        ProximoSequencial(name);
        // Reached when the call returns normally, so a bad name that goes unnoticed fails the
        // test.
        QFAIL("no error raised");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), message);
    }
    // The "not a name" row carries a DELETE on this table; two users left means it was not run.
    QCOMPARE(scalar("SELECT COUNT(*) FROM torva.usuario").toInt(), 2);
}

// "column" names the one value column that must be filled, and "stored" is the expected content as
// text, which the test converts to the type of that column.
void TestGlobalFunctions::insereClausulaIn_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");
    QTest::newRow("int") << QVariant(42) << "numero" << "42";
    QTest::newRow("short") << QVariant::fromValue<short>(7) << "numero" << "7";
    // 200 does not fit in a signed byte, where it would turn into -56.
    QTest::newRow("byte") << QVariant::fromValue<uchar>(200) << "numero" << "200";
    // 12.5 and 0.25 have exact binary forms, so the trip through the database needs no allowance
    // for rounding.
    QTest::newRow("double") << QVariant(12.5) << "numero" << "12.5";
    QTest::newRow("float") << QVariant(0.25f) << "numero" << "0.25";
    // More than 32 bits can hold (4294967295 at most), so a cast to int on the way would show.
    QTest::newRow("64-bit from a field") << QVariant(qlonglong(9000000001)) << "numero"
                                         << "9000000001";
    QTest::newRow("text") << QVariant(QStringLiteral("São Paulo")) << "caracter" << "São Paulo";
    QTest::newRow("text with quote") << QVariant(QStringLiteral("d'Ávila")) << "caracter"
                                     << "d'Ávila";
    // A byte array counts as text and must land in caracter.
    QTest::newRow("8-bit text") << QVariant(QByteArray("ABC")) << "caracter" << "ABC";
    QTest::newRow("date-time") << QVariant(QDateTime(QDate(2026, 12, 15), QTime(8, 30)))
                               << "data" << "2026-12-15T08:30:00";
}

void TestGlobalFunctions::insereClausulaIn()
{
    QFETCH(QVariant, value);
    QFETCH(QString, column);
    QFETCH(QString, stored);
    // The data rows all use key 9; without this, the second one would find two records and fail
    // the count below.
    TORVA_VERIFY_DB(LimpaClausulaIn(9));
    TORVA_VERIFY_DB(InsereClausulaIn(9, value));
    Query q;
    q.setSql("SELECT numero, caracter, data FROM torva.clausula_in WHERE chave = 9");
    TORVA_VERIFY_DB(q.open());
    QCOMPARE(q.recordCount(), 1);
    // Exactly one of the three columns may be filled: the expected one is not null and the other
    // two are.
    for (const QString &c : {QStringLiteral("numero"), QStringLiteral("caracter"),
                             QStringLiteral("data")})
        QCOMPARE(q.fieldByName(c).isNull(), c != column);
    const Field &f = q.fieldByName(column);
    if (column == QLatin1String("numero"))
        QCOMPARE(f.asFloat(), stored.toDouble());
    else if (column == QLatin1String("data"))
        QCOMPARE(f.asDateTime(), QDateTime::fromString(stored, Qt::ISODate));
    else
        QCOMPARE(f.asString(), stored);
}

// These values must be refused although QVariant could convert some of them; true, for one, would
// become 1. The typed null knows its type but has no value, so looking at the type alone would let
// it through. A list is refused too: the values go in one per call.
void TestGlobalFunctions::insereClausulaIn_invalidTypeWritesNothing_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("boolean") << QVariant(true);
    QTest::newRow("null") << QVariant();
    QTest::newRow("typed null") << QVariant(QMetaType::fromType<int>());
    QTest::newRow("character") << QVariant(QChar('x'));
    QTest::newRow("list") << QVariant(QVariantList{1, 2});
}

void TestGlobalFunctions::insereClausulaIn_invalidTypeWritesNothing()
{
    QFETCH(QVariant, value);
    // Removes what earlier tests left under key 9, so that the zero at the end speaks for this
    // call.
    TORVA_VERIFY_DB(LimpaClausulaIn(9));
    try {
        InsereClausulaIn(9, value);
        QFAIL("no error raised");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), QStringLiteral("Tipo de dado inválido!"));
    }
    QCOMPARE(scalar("SELECT COUNT(*) FROM torva.clausula_in WHERE chave = 9").toInt(), 0);
}

void TestGlobalFunctions::limpaClausulaIn_clearsOnlyItsKey()
{
    // Key 10 is the control: its one row must survive when key 9 is cleared of two.
    TORVA_VERIFY_DB({
        LimpaClausulaIn(9);
        LimpaClausulaIn(10);
        InsereClausulaIn(9, 1);
        InsereClausulaIn(9, 2);
        InsereClausulaIn(10, 3);
        LimpaClausulaIn(9);
    });
    QCOMPARE(scalar("SELECT COUNT(*) FROM torva.clausula_in WHERE chave = 9").toInt(), 0);
    QCOMPARE(scalar("SELECT COUNT(*) FROM torva.clausula_in WHERE chave = 10").toInt(), 1);
    // The list works as the sub-select of an IN clause.
    TORVA_VERIFY_DB(InsereClausulaIn(9, 1));
    // The list holds just the value 1, and of the two users ANA alone has ativo = 1.
    QCOMPARE(scalar("SELECT COUNT(*) FROM torva.usuario WHERE ativo IN "
                    "(select numero from torva.clausula_in where chave = 9)").toInt(), 1);
}

void TestGlobalFunctions::setarDataUtilizacaoLayout_stampsLayout()
{
    // The insert leaves data_utilizacao out, so the stamp found below comes from the call.
    TORVA_VERIFY_DB(exec("INSERT INTO torva_ven.layout_exp (id_layout_exp, descricao) "
                         "VALUES (31, 'Caixa')"));
    TORVA_VERIFY_DB(SetarDataUtilizacaoLayout(QStringLiteral("Data_Base"), 31));
    QVERIFY(!scalar("SELECT data_utilizacao FROM torva_ven.layout_exp WHERE id_layout_exp = 31")
                 .isNull());
    // The first argument names a database, and an unknown one must raise an error rather than
    // stamp nothing in silence.
    QVERIFY_THROWS_EXCEPTION(DbError, SetarDataUtilizacaoLayout("Base_Que_Nao_Existe", 31));
}

// The answer comes from comparing values with those first read, not from a flag set by any write:
// a change that is undone counts as no change.
void TestGlobalFunctions::registroAlterado_editState()
{
    Query q;
    q.setSql("SELECT usuario, nome, ativo FROM torva.usuario WHERE usuario = 'BETO'");
    TORVA_VERIFY_DB(q.open());
    QVERIFY(!RegistroAlterado(&q)); // browse
    q.edit();
    QVERIFY(!RegistroAlterado(&q));
    q.fieldByName("nome").setValue(QStringLiteral("Roberto"));
    QVERIFY(RegistroAlterado(&q));
    q.fieldByName("nome").setValue(QStringLiteral("Beto")); // undone
    QVERIFY(!RegistroAlterado(&q));
    // The field was read as a number and now gets the text "0"; the comparison must see the same
    // value in both.
    q.fieldByName("ativo").setValue(QStringLiteral("0")); // same text, other type
    QVERIFY(!RegistroAlterado(&q));
    // Drops the edit, so BETO stays as he was for the other tests.
    q.cancel();
}

void TestGlobalFunctions::registroAlterado_insertState()
{
    Query q;
    q.setSql("SELECT usuario, nome, ativo FROM torva.usuario");
    TORVA_VERIFY_DB(q.open());
    q.append();
    QVERIFY(!RegistroAlterado(&q)); // nothing filled in
    q.cancel();
    // Set after the first append, so that one really began with blank fields. From here on
    // append() fills ativo with 1, and that value counts as a change although nobody typed it.
    q.afterInsert = [](Query &d) { d.fieldByName("ativo").setValue(1); };
    q.append();
    QVERIFY(RegistroAlterado(&q)); // a default counts
    q.cancel();
}

// A null pointer, a query that is not open and an open one without records must all answer false,
// so callers need not check first.
void TestGlobalFunctions::registroAlterado_noRecord()
{
    QVERIFY(!RegistroAlterado(nullptr));
    Query closed;
    closed.setSql("SELECT usuario FROM torva.usuario");
    QVERIFY(!RegistroAlterado(&closed));
    Query empty;
    empty.setSql("SELECT usuario FROM torva.usuario WHERE 1 = 0");
    TORVA_VERIFY_DB(empty.open());
    QVERIFY(!RegistroAlterado(&empty));
}

// Only 1 switches the integration on: 2 counts as off, and so does null. The mode is read on its
// own, so it is 3 even where the flag is 0, and null reads as 0.
void TestGlobalFunctions::integrationFlags_data()
{
    QTest::addColumn<QString>("select");
    QTest::addColumn<bool>("uses");
    QTest::addColumn<int>("mode");
    QTest::newRow("on, mode 2") << "1, 2" << true << 2;
    QTest::newRow("nulls") << "CAST(NULL AS INTEGER), CAST(NULL AS INTEGER)" << false << 0;
    QTest::newRow("other value") << "2, 1" << false << 1;
    QTest::newRow("off") << "0, 3" << false << 3;
}

void TestGlobalFunctions::integrationFlags()
{
    QFETCH(QString, select);
    QFETCH(bool, uses);
    QFETCH(int, mode);
    // Splitting at comma and space gives two parts because neither CAST contains a comma.
    const QStringList parts = select.split(QStringLiteral(", "));
    Query q;
    // The aliases matter: they are the field names under which the two functions look for their
    // values.
    q.setSql(QStringLiteral("SELECT %1 utiliza_integ_api_marovent, %2 modo_operacao_integracao")
                 .arg(parts.at(0), parts.at(1)));
    TORVA_VERIFY_DB(q.open());
    QCOMPARE(UtilizaIntegracaoApi(q), uses);
    QCOMPARE(ModoOperacaoIntegracao(q), mode);
}

void TestGlobalFunctions::insertTraceRows()
{
    exec("INSERT INTO torva_ven.produto (sequencial_produto, codigo_produto, descricao, "
         "codigo_unidade_medida) VALUES (501, 'P501', 'Dianteiro', 'KG')");
    exec("INSERT INTO torva_ven.recepcao_produto (id_recepcao_produto, data_recepcao) "
         "VALUES (77, '2026-12-01 06:00:00')");
    exec("INSERT INTO torva_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado, "
         "id_recepcao_produto, sequencial_produto, ignorar_recepcao) VALUES (900, 77, 501, 0)");
    // Item 901 has the same reception and product as 900 and differs in ignorar_recepcao = 1.
    exec("INSERT INTO torva_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado, "
         "id_recepcao_produto, sequencial_produto, ignorar_recepcao) VALUES (901, 77, 501, 1)");
    // Received 100 + 50; produced 30 (with an order); a return (20) and an entry without an
    // order (10) do not count as produced; the ignored item's entry counts nowhere.
    const char *rows[] = {
        "(1, 100, 900, 5, NULL, NULL)", "(2, 50, 900, 6, NULL, NULL)",
        "(3, 30, 900, NULL, 11, NULL)", "(4, 20, 900, NULL, 11, 8)",
        "(5, 10, 900, NULL, NULL, NULL)", "(6, 99, 901, NULL, 11, NULL)"};
    // The values follow the column list below: the first row is entry 1 with weight 100, origin
    // 900 and reception item 5, with no order and no return.
    for (const char *row : rows)
        exec(QStringLiteral("INSERT INTO torva_pcp.lote_entrada (id_lote_entrada, peso, "
                            "id_rastreio_origem, id_item_recepcao_produto, id_tabela_pcp, "
                            "id_item_lote_devolucao) VALUES %1").arg(QLatin1String(row)));
}

void TestGlobalFunctions::buscaRastreioOrigem_balance()
{
    // These rows stay in the database and the next test needs item 901 from them. The ids are
    // fixed, so the rows can be inserted just once.
    TORVA_VERIFY_DB(insertTraceRows());
    TRastreioOrigem r;
    TORVA_VERIFY_DB(r = BuscaRastreioOrigem(900));
    QCOMPARE(r.idRastreioOrigem, 900.0);
    QCOMPARE(r.idOrdemRecebimento, 77.0);
    QCOMPARE(r.dataRecebimento, QDateTime(QDate(2026, 12, 1), QTime(6, 0)));
    QCOMPARE(r.pesoRecepcionado, 150.0);
    QCOMPARE(r.pesoProduzido, 30.0);
    // 150 received less 30 produced. Counting the return as well would leave 100, and counting the
    // entry without an order would leave 110.
    QCOMPARE(r.saldoProduzir, 120.0);
    QCOMPARE(r.unidadeMedida, QStringLiteral("KG"));
}

void TestGlobalFunctions::buscaRastreioOrigem_missingItemGivesZeros()
{
    // Item 901 does have an entry of weight 99, so its zeros show that the ignore flag is
    // respected; 12345 has no row at all.
    for (double id : {901.0 /* ignored */, 12345.0 /* missing */}) {
        TRastreioOrigem r;
        TORVA_VERIFY_DB(r = BuscaRastreioOrigem(id));
        QCOMPARE(r.idRastreioOrigem, 0.0);
        QCOMPARE(r.pesoRecepcionado, 0.0);
        QCOMPARE(r.saldoProduzir, 0.0);
        QVERIFY(r.unidadeMedida.isEmpty());
        QVERIFY(!r.dataRecebimento.isValid());
    }
}

QTEST_MAIN(TestGlobalFunctions)
#include "tst_globalfunctions.moc"
