// Schema installation and the server objects, on the backend of this run.

#include "TestDatabase.h"

#include "db/DbError.h"
#include "host/serverobjects/SchemaInstaller.h"
#include "host/serverobjects/ScriptRunner.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// Installs the schema once, then calls its routines and views over one shared connection and
// checks what they return or leave in tables. Most slots build a call with call(), run it through
// value() or exec(), and both end in valueOn(), which turns an SQL failure into DbError. Qt Test
// runs the slots in the order declared here, and rows, sequence values and session settings stay
// behind for later slots. A new slot therefore needs ids of its own or must delete what it is
// about to insert.
class TestServerObjects : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void installIsIdempotent();
    void installAddsNewColumnsToAnOlderDatabase();
    void failingScriptNamesItselfAndLeavesNothing();
    void applicationRoleKeepsRights();
    void objectsExist_data();
    void objectsExist();
    void demoLoadsTwice();
    void nlsParametersRun();
    void newConnectionSeesOracleFunctions();
    void companyIsPerConnection();
    void nextvalIncrements();
    void missingSequenceIsNamed();
    void errorMessages_data();
    void errorMessages();
    void resolvedLogClearsPending();
    void failedReplayCountsEachOperationOnce();
    void logKeepsKeyKind();
    void screenPermissions_data();
    void screenPermissions();
    void allowedCompanies();
    void allUsersListsRegisteredUsers();
    void cancelledPrintIsRecorded();
    void accountChildren();
    void pendingInconsistencies();
    void shiftVisibility_data();
    void shiftVisibility();
    void scalePortIsStored();
    void layoutUseIsStamped();
    void orderState();
    void grossWeightFallsBackOnProductTare();
    void oracleFunctions_data();
    void oracleFunctions();

private:
    // Dereferences m_db, so it may be used only after initTestCase() has created the database.
    Database &db() { return m_db->database(); }
    // The arguments go in as SQL text, not as values: "?" leaves a placeholder for a bind, "'x'"
    // is a literal and "NULL" is SQL NULL.
    QString call(const QString &oracleName, const QStringList &args = {})
    {
        return QStringLiteral("SELECT ") + db().dialect().functionSql(oracleName, args);
    }
    // First column of the first row; throws DbError.
    QVariant value(const QString &sql, const QVariantList &binds = {});
    // Takes the connection as an argument for the slots that compare two sessions; value() and
    // exec() use the shared one.
    QVariant valueOn(Database &database, const QString &sql, const QVariantList &binds = {});
    void exec(const QString &sql, const QVariantList &binds = {});
    QString user();

    std::unique_ptr<TestDatabase> m_db;
};

// Runs one statement and reads at most one value. A statement without rows, such as an INSERT,
// gives a null QVariant, the same as a row holding NULL, so callers can't tell the two apart.
QVariant TestServerObjects::valueOn(Database &database, const QString &sql,
                                    const QVariantList &binds)
{
    QSqlQuery q(database.connection());
    bool ok = false;
    if (binds.isEmpty()) {
        ok = q.exec(sql); // SET and the like cannot be prepared
    } else {
        // A syntax error or an unknown table may show up here already, before execution, so both
        // steps throw the same kind of error with the statement attached.
        if (!q.prepare(sql))
            throw DbError(q.lastError().text(), sql, q.lastError().text());
        // Binds are positional: their order must be that of the question marks in the statement.
        for (const QVariant &b : binds)
            q.addBindValue(b);
        ok = q.exec();
    }
    if (!ok)
        throw DbError(q.lastError().text(), sql, q.lastError().text());
    return q.next() ? q.value(0) : QVariant();
}

QVariant TestServerObjects::value(const QString &sql, const QVariantList &binds)
{
    return valueOn(db(), sql, binds);
}

// Shares the path of value() and drops the result, so it also serves routines called through
// SELECT.
void TestServerObjects::exec(const QString &sql, const QVariantList &binds)
{
    valueOn(db(), sql, binds);
}

// Gives the login in the form the permission tables and all_users are compared with. SQLite
// functions have no schema, so the name is qualified only on the server.
QString TestServerObjects::user()
{
    return value(db().dialect().isSQLite() ? "SELECT torva_database_user()"
                                           : "SELECT public.torva_database_user()")
        .toString();
}

void TestServerObjects::initTestCase()
{
    m_db = TestDatabase::create(QStringLiteral("serverobjects"));
    // Leaves before db() would dereference the null pointer.
    if (!m_db)
        return;
    TORVA_VERIFY_DB(SchemaInstaller::install(db()));
}

// The schema is already there from initTestCase(), so these are the second and third runs. Seed
// row 1 must be present exactly once: 0 would mean it was lost, 2 that it was inserted again.
void TestServerObjects::installIsIdempotent()
{
    TORVA_VERIFY_DB(SchemaInstaller::install(db()));
    TORVA_VERIFY_DB(SchemaInstaller::install(db()));
    TORVA_VERIFY_DB(QCOMPARE(value("SELECT count(*) FROM torva.erro_mensagem WHERE "
                                   "id_erro_mensagem = 1")
                                 .toInt(),
                             1));
}

void TestServerObjects::installAddsNewColumnsToAnOlderDatabase()
{
    // A database made before the box's label moment was kept.
    TORVA_VERIFY_DB(exec("ALTER TABLE torva_pcp.lote_entrada DROP COLUMN data_envio_etiqueta"));
    // The table still exists, so this run has to add the dropped column to it and not merely
    // create absent tables.
    TORVA_VERIFY_DB(SchemaInstaller::install(db()));
    // The count itself does not matter. Naming the column makes the query fail if it was not
    // added, even when the table is empty.
    TORVA_VERIFY_DB(value("SELECT COUNT(data_envio_etiqueta) FROM torva_pcp.lote_entrada"));
    // Only a column that is there already counts as added; any other failure stays one.
    const ScriptRunner runner(db());
    // The table does not exist, so this ADD COLUMN fails for another reason than a duplicate
    // column and the error must reach the caller.
    QVERIFY_THROWS_EXCEPTION(DbError, runner.run("sql/sqlite/99_nova_coluna.sql",
                                                 "ALTER TABLE torva_pcp.nao_existe"
                                                 " ADD COLUMN x INTEGER;\n"));
}

// Two valid statements come before the broken one, so the check covers work that had already
// succeeded when the script failed.
void TestServerObjects::failingScriptNamesItselfAndLeavesNothing()
{
    const ScriptRunner runner(db());
    try {
        runner.run("sql/sqlite/99_broken.sql",
                   "CREATE TABLE torva.tabela_parcial (a INTEGER);\n"
                   "INSERT INTO torva.tabela_parcial VALUES (1);\n"
                   "SELEC 1;\n");
        QFAIL("a broken script ran");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains("99_broken.sql"), qPrintable(e.message()));
        // The error carries the statement that failed, not the whole script; its first seven
        // characters are enough to tell it from the CREATE and the INSERT.
        QCOMPARE(e.statement().trimmed().left(7), QString("SELEC 1"));
    }
    try {
        // Success here is an exception: the table created by the first statement must be gone,
        // which shows that the script is undone as a whole.
        value("SELECT count(*) FROM torva.tabela_parcial");
        QFAIL("the broken script left its table behind");
    } catch (const DbError &) {
    }
}

// Repeats typical work of the application under the role TORVA_USER. A missing grant on a table,
// view, sequence or routine makes the matching line fail.
void TestServerObjects::applicationRoleKeepsRights()
{
    if (db().dialect().isSQLite())
        QSKIP("roles exist only on the server");
    QString login;
    TORVA_VERIFY_DB(login = user());
    TORVA_VERIFY_DB(exec("SET ROLE TORVA_USER"));
    // The checks below can leave the function early. Without the guard the shared connection would
    // keep the role and later slots would run with its rights.
    auto reset = qScopeGuard([this] { exec("RESET ROLE"); });
    // PostgreSQL folds unquoted names to lower case, so the role set as TORVA_USER is reported as
    // torva_user.
    TORVA_VERIFY_DB(QCOMPARE(value("SELECT current_user").toString(), QString("torva_user")));
    TORVA_VERIFY_DB(QCOMPARE(user(), login)); // the login, not the role
    TORVA_VERIFY_DB(exec(call("TORVA.PKG_TORVA.SET_EMPRESA", {"5"})));
    TORVA_VERIFY_DB(QCOMPARE(value(call("TORVA.PKG_TORVA.GET_EMPRESA")).toInt(), 5));
    TORVA_VERIFY_DB(value(db().dialect().nextValueSql("torva_pcp.sq_lote_entrada")));
    // Key 9 is inserted and removed again, which tests both rights and leaves no row behind.
    TORVA_VERIFY_DB(exec("INSERT INTO torva.clausula_in (chave, numero) VALUES (9, 1)"));
    TORVA_VERIFY_DB(exec("DELETE FROM torva.clausula_in WHERE chave = 9"));
    TORVA_VERIFY_DB(value("SELECT count(*) FROM torva.empresas_permitidas"));
    TORVA_VERIFY_DB(value("SELECT count(*) FROM all_users"));
    TORVA_VERIFY_DB(QCOMPARE(value("SELECT dummy FROM dual").toString(), QString("X")));
    // Nine arguments in the order resource, operation, key and situation, with the contingency
    // last; 0 there means none. The log row stays in the table.
    TORVA_VERIFY_DB(exec(call("torva_mat.pkg_integracao_log.inserir_log",
                              {"9", "'x'", "'1'", "'Offline'", "NULL", "NULL", "NULL", "0",
                               "0"})));
}

// Lists the names that must exist after installation, one row each, so a failure names the object.
// They are in lower case because PostgreSQL stores unquoted names that way and the lookup compares
// exactly.
void TestServerObjects::objectsExist_data()
{
    QTest::addColumn<QString>("schema");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind"); // table (or view), sequence
    const QStringList tables = {
        "torva.clausula_in", "torva.config_torva", "torva.empresas_permitidas",
        "torva.torva_session", "torva_fis.conta_contabil", "torva_fis.empresa",
        "torva_fis.filial", "torva_fis.historico", "torva_fis.inconsistencia_contabilizacao",
        "torva_ger.objeto_custo", "torva_mat.almoxarifado", "torva_mat.endereco_almoxarifado",
        "torva_mat.familia", "torva_mat.grupo", "torva_mat.integracao_api",
        "torva_mat.integracao_log", "torva_mat.integracao_recurso", "torva_mat.material",
        "torva_mat.tipo_movimentacao", "torva_mat.v_almoxarifado", "torva_pcp.balanca",
        "torva_pcp.conta_corrente_lote", "torva_pcp.item_prateleira",
        "torva_pcp.item_tabela_pcp", "torva_pcp.linha_proc_terminal_produto",
        "torva_pcp.linha_producao", "torva_pcp.linha_producao_contabil",
        "torva_pcp.linha_producao_indicador", "torva_pcp.linha_producao_indicador_item",
        "torva_pcp.linha_producao_proc_terminal", "torva_pcp.linha_producao_processo",
        "torva_pcp.lote_entrada", "torva_pcp.lote_separacao", "torva_pcp.maroventapi_contingencia",
        "torva_pcp.parametro_balanca", "torva_pcp.parametro_balanca_item",
        "torva_pcp.parametro_lote", "torva_pcp.parametro_numero_etiqueta",
        "torva_pcp.parametros", "torva_pcp.pre_etiqueta", "torva_pcp.procedencia",
        "torva_pcp.processo", "torva_pcp.producao_automatica",
        "torva_pcp.recepcao_item_rastreado", "torva_pcp.segunda_via", "torva_pcp.tabela_pcp",
        "torva_pcp.turno_producao", "torva_pcp.usuario_linha_producao", "torva_pcp.v_indicador",
        "torva_pec.carcaca_pesagem", "torva_pec.destino_abate",
        "torva_pec.item_nota_fiscal_produtor", "torva_pec.item_recebimento_gado",
        "torva_pec.lote_abate_curral", "torva_pec.nota_fiscal_produtor", "torva_pec.parametros",
        "torva_pec.pesagem_desossa", "torva_pec.pesagem_gado", "torva_pec.recebimento_gado",
        "torva_rh.funcionario", "torva_rh.funcionario_empresa", "torva_ven.embalagem",
        "torva_ven.layout_exp", "torva_ven.linha", "torva_ven.ordem_venda", "torva_ven.produto",
        "torva_ven.recepcao_produto"};
    // The name is split at the dot: torva_pcp.balanca becomes schema torva_pcp and name balanca,
    // while the full name labels the row.
    for (const QString &t : tables)
        QTest::newRow(qPrintable(t)) << t.section('.', 0, 0) << t.section('.', 1) << "table";
    const QStringList sequences = {
        "torva_pcp.sq_linha_producao", "torva_pcp.sq_linha_producao_contabil",
        "torva_pcp.sq_linha_producao_processo", "torva_pcp.sq_linha_producao_proc_term",
        "torva_pcp.sq_linha_proc_terminal_produto", "torva_pcp.sq_linha_producao_indicador",
        "torva_pcp.sq_linha_producao_indicador_it", "torva_pcp.sq_usuario_linha_producao",
        "torva_pcp.sq_lote_entrada", "torva_pcp.sq_producao_automatica",
        "torva_pcp.sq_numero_caixa", "torva_pcp.sq_lote_separacao",
        "torva_pcp.sq_maroventapi_contingencia"};
    for (const QString &s : sequences)
        QTest::newRow(qPrintable(s)) << s.section('.', 0, 0) << s.section('.', 1) << "sequence";
}

// Looks each object up in the catalogue of the backend, so even an empty table or an unused
// sequence is found without touching it.
void TestServerObjects::objectsExist()
{
    QFETCH(QString, schema);
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QString sql;
    QVariantList binds;
    if (db().dialect().isSQLite()) {
        // SQLite has no sequences; they are rows of torva.sequencia under their full name, for
        // example torva_pcp.sq_lote_entrada.
        if (kind == "sequence") {
            sql = "SELECT count(*) FROM torva.sequencia WHERE nome = ?";
            binds = {schema + '.' + name};
        } else {
            // Each schema is a database with a sqlite_master of its own. A schema name can't be
            // bound as a parameter, so it is joined into the text.
            sql = "SELECT count(*) FROM " + schema
                  + ".sqlite_master WHERE type IN ('table', 'view') AND name = ?";
            binds = {name};
        }
    } else {
        // In pg_class the kind S is a sequence, r an ordinary table and v a view, so an object of
        // the wrong kind counts as 0.
        sql = "SELECT count(*) FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n"
              " ON n.oid = c.relnamespace WHERE n.nspname = ? AND c.relname = ?"
              " AND c.relkind IN ("
              + QString(kind == "sequence" ? "'S'" : "'r', 'v'") + ")";
        binds = {schema, name};
    }
    TORVA_VERIFY_DB(QCOMPARE(value(sql, binds).toInt(), 1));
}

void TestServerObjects::demoLoadsTwice()
{
    if (SchemaInstaller::demoScripts().isEmpty())
        QSKIP("no demo scripts yet");
    TORVA_VERIFY_DB(SchemaInstaller::loadDemo(db()));
    int companies = 0;
    TORVA_VERIFY_DB(companies = value("SELECT count(*) FROM torva_fis.empresa").toInt());
    // Without this check two empty loads would also compare equal below.
    QVERIFY(companies > 0);
    // The second load must neither fail on existing keys nor add companies.
    TORVA_VERIFY_DB(SchemaInstaller::loadDemo(db()));
    TORVA_VERIFY_DB(QCOMPARE(value("SELECT count(*) FROM torva_fis.empresa").toInt(), companies));
    // New keys come after the demo's own.
    qint64 highest = 0;
    TORVA_VERIFY_DB(highest = value("SELECT MAX(id_linha_producao) FROM"
                                    " torva_pcp.linha_producao")
                                  .toLongLong());
    // If the demo rows had the keys 1 to 40 and the sequence still stood at 1, the next new line
    // would collide with one of them.
    TORVA_VERIFY_DB(QVERIFY(value(db().dialect().nextValueSql("torva_pcp.sq_linha_producao"))
                                .toLongLong()
                            > highest));
}

// Passing means that the call raises no error; its effect on the session is not examined.
void TestServerObjects::nlsParametersRun()
{
    TORVA_VERIFY_DB(exec(call("TORVA.SET_NLS_PARAMETERS")));
}

// Opens a second connection with the same parameters after installation, and checks that nvl and
// dual work there too and not just on the connection that installed them.
void TestServerObjects::newConnectionSeesOracleFunctions()
{
    Database other(QStringLiteral("Other_Base"));
    other.setParams(m_db->params());
    TORVA_VERIFY_DB(other.open());
    // The CAST gives the NULL a type, and nvl must then return its second argument.
    TORVA_VERIFY_DB(QCOMPARE(
        valueOn(other, "SELECT nvl(CAST(NULL AS VARCHAR(5)), 'y') FROM dual").toString(),
        QString("y")));
    other.close();
}

// Two sessions on one database take turns setting and reading the company, so a value kept in a
// place common to both would show up in the wrong session.
void TestServerObjects::companyIsPerConnection()
{
    Database second(QStringLiteral("Second_Base"));
    second.setParams(m_db->params());
    TORVA_VERIFY_DB(second.open());
    const QString get = call("TORVA.PKG_TORVA.GET_EMPRESA");
    // The company is bound as a double, 12.0, and must read back as 12.
    TORVA_VERIFY_DB(exec(call("TORVA.PKG_TORVA.SET_EMPRESA", {"?"}), {12.0}));
    TORVA_VERIFY_DB(QCOMPARE(value(get).toInt(), 12));
    // A session that has set no company gets NULL, not 0 and not the 12 of the other session.
    TORVA_VERIFY_DB(QVERIFY(valueOn(second, get).isNull()));
    TORVA_VERIFY_DB(valueOn(second, call("TORVA.PKG_TORVA.SET_EMPRESA", {"7"})));
    TORVA_VERIFY_DB(QCOMPARE(valueOn(second, get).toInt(), 7));
    // Read again after the second session has stored 7: a shared value would now be 7.
    TORVA_VERIFY_DB(QCOMPARE(value(get).toInt(), 12));
    second.close();
}

// Compares relative to the first value, because the starting point depends on earlier use. The
// upper-case name must reach the sequence that is listed in lower case in objectsExist_data().
void TestServerObjects::nextvalIncrements()
{
    const QString sql = db().dialect().nextValueSql("TORVA_PCP.SQ_NUMERO_CAIXA");
    qint64 first = 0;
    TORVA_VERIFY_DB(first = value(sql).toLongLong());
    TORVA_VERIFY_DB(QCOMPARE(value(sql).toLongLong(), first + 1));
    TORVA_VERIFY_DB(QCOMPARE(value(sql).toLongLong(), first + 2));
}

void TestServerObjects::missingSequenceIsNamed()
{
    try {
        value(db().dialect().nextValueSql("torva_pcp.sq_nao_existe"));
        QFAIL("a missing sequence gave a value");
    } catch (const DbError &e) {
        // Both backends must use these words and name the sequence, so callers can treat the
        // failure alike.
        QVERIFY2(e.message().contains("does not exist"), qPrintable(e.message()));
        QVERIFY2(e.message().contains("sq_nao_existe"), qPrintable(e.message()));
    }
}

// Error texts of three database systems lead to the same message for the user, and a text that
// matches nothing comes back unchanged.
void TestServerObjects::errorMessages_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("expected");
    const QString duplicate = "Registro já cadastrado. Verifique os dados informados.";
    QTest::newRow("sqlite unique") << "UNIQUE constraint failed: linha_producao.id" << duplicate;
    QTest::newRow("postgres unique")
        << "ERROR:  duplicate key value violates unique constraint \"pk\"" << duplicate;
    // Written in lower case on purpose as data: the code ORA-00001 has to be recognised in this
    // form too.
    QTest::newRow("oracle unique") << "ora-00001: unique constraint violated" << duplicate;
    QTest::newRow("not null") << "NOT NULL constraint failed: t.c"
                              << "Campo obrigatório não informado.";
    QTest::newRow("unknown text") << "Sequence x não existe!" << "Sequence x não existe!";
    // % and _ are wildcards of LIKE. As part of the incoming text they must be plain characters,
    // so the text returns as it was.
    QTest::newRow("wildcard in text") << "100% done_" << "100% done_";
}

void TestServerObjects::errorMessages()
{
    QFETCH(QString, raw);
    QFETCH(QString, expected);
    // The raw text is bound rather than joined into the SQL, so the quotes in it can't end a
    // literal.
    TORVA_VERIFY_DB(QCOMPARE(value(call("torva.pkg_erro.mensagem_erro", {"?"}), {raw}).toString(),
                             expected));
}

// Writes five log entries that differ in resource, key or situation, then checks which ones still
// count as pending. A resolved entry may clear only what has the same resource and the same key.
void TestServerObjects::resolvedLogClearsPending()
{
    const QString log = call("torva_mat.pkg_integracao_log.inserir_log",
                             {"?", "?", "?", "?", "?", "?", "?", "?", "?"});
    // Fixes the operation and contingency 55, so that the rows of this slot can be picked out of a
    // log that other slots write to as well.
    auto write = [&](int resource, const QString &key, const QString &situation) {
        exec(log, {resource, "enviarRecebimento", key, situation, "{}", "", "", 0, 55});
    };
    TORVA_VERIFY_DB(write(1, "15", "Offline"));
    TORVA_VERIFY_DB(write(1, "16", "Offline"));
    TORVA_VERIFY_DB(write(1, "15", "Falha na Execução"));
    TORVA_VERIFY_DB(write(2, "15", "Offline"));
    // Clears 1:15 alone: 1:16 has another key and 2:15 another resource, so both stay pending.
    TORVA_VERIFY_DB(write(1, "15", "Resolvido"));

    QSqlQuery pending(db().connection());
    // A key is stored in one of two columns, so COALESCE reads the one that is filled. Both
    // patterns are without accents, which suits the upper() of SQLite, as by default it changes
    // only ASCII letters.
    QVERIFY(pending.exec("SELECT id_integracao_recurso, COALESCE(chave_caracter, chave)"
                         "  FROM torva_mat.integracao_log"
                         " WHERE id_maroventapi_contingencia = 55"
                         "   AND (upper(situacao) LIKE '%OFFLINE%'"
                         "        OR upper(situacao) LIKE '%FALHA%')"
                         " ORDER BY id_integracao_log"));
    QStringList left;
    while (pending.next())
        left << pending.value(0).toString() + ":" + pending.value(1).toString();
    // The rows come in the order of their log ids, which makes this comparison of lists stable.
    // The parentheses keep the commas of the list from splitting the macro's arguments.
    QCOMPARE(left, QStringList({"1:16", "2:15"}));
    // The highest id belongs to the entry written last, the resolving one, and the row it resolved
    // must point to it.
    TORVA_VERIFY_DB(QCOMPARE(value("SELECT count(*) FROM torva_mat.integracao_log"
                                   " WHERE id_resolve_integracao = (SELECT max(id_integracao_log)"
                                   " FROM torva_mat.integracao_log)")
                                 .toInt(),
                             1)); // the failure; the first offline row was replaced by it
}

// Two operations go offline and then fail on replay. The count of pending rows must stay 2, not 4,
// because a failure takes the place of the offline row with the same key and contingency.
void TestServerObjects::failedReplayCountsEachOperationOnce()
{
    const QString log = call("torva_mat.pkg_integracao_log.inserir_log",
                             {"?", "?", "?", "?", "?", "?", "?", "?", "?"});
    auto write = [&](const QString &key, const QString &situation, int contingency) {
        // Resource and operation are the same for all five entries, so key and contingency alone
        // tell them apart.
        exec(log, {1, "enviarEscalaAbate (Data Abate)", key, situation, "{}", "", "", 0,
                   contingency});
    };
    TORVA_VERIFY_DB(write("20/03/2024", "Offline", 77));
    TORVA_VERIFY_DB(write("21/03/2024", "Offline", 77));
    TORVA_VERIFY_DB(write("20/03/2024", "Falha na Execução", 77));
    TORVA_VERIFY_DB(write("21/03/2024", "Falha na Execução", 77));
    TORVA_VERIFY_DB(write("20/03/2024", "Offline", 78)); // another contingency stays apart
    const QString pending = "SELECT count(*) FROM torva_mat.integracao_log"
                            " WHERE id_maroventapi_contingencia = ?"
                            "   AND (upper(situacao) LIKE '%OFFLINE%'"
                            "        OR upper(situacao) LIKE '%FALHA%')";
    TORVA_VERIFY_DB(QCOMPARE(value(pending, {77}).toInt(), 2));
    // The key 20/03/2024 was also used under contingency 77; this entry must neither replace that
    // one nor be merged into it.
    TORVA_VERIFY_DB(QCOMPARE(value(pending, {78}).toInt(), 1));
}

// A key that is not a number, such as 15/03/2024, goes to the text column and leaves the numeric
// one NULL. Resource 3 is not logged by the other slots, so the query finds this entry.
void TestServerObjects::logKeepsKeyKind()
{
    const QString log = call("torva_mat.pkg_integracao_log.inserir_log",
                             {"?", "?", "?", "?", "?", "?", "?", "?", "?"});
    TORVA_VERIFY_DB(exec(log, {3, "enviarEscalaAbate (Data Abate)", "15/03/2024", "Executada",
                               "{}", "{}", "ok", 0, 0}));
    QSqlQuery q(db().connection());
    QVERIFY(q.exec("SELECT chave, chave_caracter, id_maroventapi_contingencia, timestamp_log"
                   "  FROM torva_mat.integracao_log WHERE id_integracao_recurso = 3"));
    QVERIFY(q.next());
    QVERIFY(q.value(0).isNull());
    QCOMPARE(q.value(1).toString(), QString("15/03/2024"));
    // The contingency was passed as 0 and must be stored as NULL.
    QVERIFY(q.value(2).isNull()); // no contingency
    // The moment is kept as text with the day first; parsing it with exactly this picture checks
    // the form without knowing the time.
    QVERIFY2(QDateTime::fromString(q.value(3).toString(), "dd/MM/yyyy hh:mm:ss").isValid(),
             qPrintable(q.value(3).toString()));
}

// The flags are no insert, no update and no delete, so 1 forbids. They are checked against the
// permission rows that screenPermissions() writes.
void TestServerObjects::screenPermissions_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QList<int>>("flags");
    QTest::newRow("no screen") << "" << QList<int>{0, 0, 1};
    // The row of the screen replaces the * row and is not combined with it: delete is 0 here
    // although * has 1. The screen name also matches despite its different case.
    QTest::newRow("own row") << "TF_LinhaProducao" << QList<int>{1, 0, 0};
    // The row for TF_OUTRA belongs to another user, so the * row of the current user applies: 0,
    // 0, 1.
    QTest::newRow("other screen") << "TF_Outra" << QList<int>{0, 0, 1};
}

void TestServerObjects::screenPermissions()
{
    QFETCH(QString, screen);
    QFETCH(QList<int>, flags);
    // The slot runs once for each data row, so the permissions of the previous run have to go
    // before the same ones are inserted again.
    TORVA_VERIFY_DB(exec("DELETE FROM torva.permissao_tela"));
    QString me;
    TORVA_VERIFY_DB(me = user());
    TORVA_VERIFY_DB(exec("INSERT INTO torva.permissao_tela VALUES (?, '*', 0, 0, 1)", {me}));
    TORVA_VERIFY_DB(
        exec("INSERT INTO torva.permissao_tela VALUES (?, 'TF_LINHAPRODUCAO', 1, 0, 0)", {me}));
    TORVA_VERIFY_DB(
        exec("INSERT INTO torva.permissao_tela VALUES ('OUTRO', 'TF_OUTRA', 1, 1, 1)"));
    // The screen is session state: the three getters take no argument and answer for the screen
    // set here.
    TORVA_VERIFY_DB(exec(call("TORVA.PKG_TORVA.SET_TELA", {"?"}), {screen}));
    // Asks for the three flags in one row; value() would return just the first column, so the
    // query is run directly.
    const QString sql =
        "SELECT " + db().dialect().functionSql("torva.pkg_torva.get_NO_INSERT", {}) + ", "
        + db().dialect().functionSql("torva.pkg_torva.get_NO_UPDATE", {}) + ", "
        + db().dialect().functionSql("torva.pkg_torva.get_NO_DELETE", {});
    QSqlQuery q(db().connection());
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    QVERIFY(q.next());
    QCOMPARE((QList<int>{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()}), flags);
}

void TestServerObjects::allowedCompanies()
{
    QString me;
    TORVA_VERIFY_DB(me = user());
    // Removes the user's own companies first, so that the count of 1 below does not depend on what
    // was loaded before.
    TORVA_VERIFY_DB(exec("DELETE FROM torva.usuario_empresa WHERE usuario = ?", {me}));
    TORVA_VERIFY_DB(exec("INSERT INTO torva.usuario_empresa VALUES (?, 3)", {me}));
    // Company 4 belongs to another user. It must not appear in the view, and permissao_empresa
    // must answer 0 for it.
    TORVA_VERIFY_DB(exec("INSERT INTO torva.usuario_empresa VALUES ('ALGUEM', 4)"));
    TORVA_VERIFY_DB(QCOMPARE(value("SELECT count(*) FROM torva.empresas_permitidas").toInt(), 1));
    TORVA_VERIFY_DB(
        QCOMPARE(value("SELECT codigo_empresa FROM torva.empresas_permitidas").toInt(), 3));
    TORVA_VERIFY_DB(QCOMPARE(value(call("torva.permissao_empresa", {"3"})).toInt(), 1));
    TORVA_VERIFY_DB(QCOMPARE(value(call("torva.permissao_empresa", {"4"})).toInt(), 0));
}

// A registered user is listed in upper case, joao.silva as JOAO.SILVA, and the connected login
// must appear exactly once.
void TestServerObjects::allUsersListsRegisteredUsers()
{
    TORVA_VERIFY_DB(exec("INSERT INTO torva.usuario (usuario, nome, ativo)"
                         " VALUES ('joao.silva', 'João', 1)"));
    TORVA_VERIFY_DB(QCOMPARE(value("SELECT count(*) FROM all_users"
                                   " WHERE username = 'JOAO.SILVA'")
                                 .toInt(),
                             1));
    QString me;
    TORVA_VERIFY_DB(me = user());
    TORVA_VERIFY_DB(
        QCOMPARE(value("SELECT count(*) FROM all_users WHERE username = ?", {me}).toInt(), 1));
}

// Deletes one box while the cancelling flag is set and one after it is cleared. The reason is not
// part of the DELETE; it comes from session state, so flag and reason must be set before the row
// is removed.
void TestServerObjects::cancelledPrintIsRecorded()
{
    const QString insert = "INSERT INTO torva_pcp.lote_entrada (id_lote_entrada, numero_caixa,"
                           " peso, nome_terminal) VALUES (?, ?, 10.5, 'EST1')";
    const QString remove = "DELETE FROM torva_pcp.lote_entrada WHERE id_lote_entrada = ?";
    TORVA_VERIFY_DB(exec(insert, {9001, "00000001"}));
    TORVA_VERIFY_DB(exec(insert, {9002, "00000002"}));
    TORVA_VERIFY_DB(exec(call("torva_pcp.pkg_lote_entrada.set_v_cancelando_impressao", {"1"})));
    TORVA_VERIFY_DB(exec(call("torva_pcp.pkg_lote_entrada.set_v_motivo_nao_impressao", {"?"}),
                         {"04-Falha na impressão"}));
    TORVA_VERIFY_DB(exec(remove, {9001}));
    // Clears the flag for the second delete and also for later slots, which use the same session.
    TORVA_VERIFY_DB(exec(call("torva_pcp.pkg_lote_entrada.set_v_cancelando_impressao", {"0"})));
    TORVA_VERIFY_DB(exec(remove, {9002}));

    QSqlQuery q(db().connection());
    QVERIFY(q.exec("SELECT id_lote_entrada, numero_caixa, motivo, nome_terminal"
                   "  FROM torva_pcp.impressao_cancelada WHERE id_lote_entrada IN (9001, 9002)"));
    // Box 9001 must have been recorded with number, reason and terminal, copied from a row that no
    // longer exists.
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 9001);
    QCOMPARE(q.value(1).toString(), QString("00000001"));
    QCOMPARE(q.value(2).toString(), QString("04-Falha na impressão"));
    QCOMPARE(q.value(3).toString(), QString("EST1"));
    QVERIFY(!q.next()); // deleted while not cancelling: no record
}

// Account 501 names 500 as its parent, so 500 has children and gives 1, while 501 has none and
// gives 0.
void TestServerObjects::accountChildren()
{
    TORVA_VERIFY_DB(exec("INSERT INTO torva_fis.conta_contabil (codigo_conta_contabil,"
                         " codigo_conta_contabil_pai) VALUES (500, NULL), (501, 500)"));
    const QString sql = call("TORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS", {"?"});
    TORVA_VERIFY_DB(QCOMPARE(value(sql, {500}).toInt(), 1));
    TORVA_VERIFY_DB(QCOMPARE(value(sql, {501}).toInt(), 0));
}

// Pending rows belong to a user. Saving moves the current user's rows to the final table, clearing
// discards them, and neither may touch the row of OUTRO.
void TestServerObjects::pendingInconsistencies()
{
    QString me;
    TORVA_VERIFY_DB(me = user());
    const QString pending = "INSERT INTO torva_fis.inconsistencia_pendente"
                            " (id_inconsistencia_pendente, codigo_empresa, descricao_erro,"
                            "  usuario)"
                            " VALUES (?, 1, ?, ?)";
    TORVA_VERIFY_DB(exec(pending, {1, "Conta sem histórico", me}));
    TORVA_VERIFY_DB(exec(pending, {2, "De outro usuário", "OUTRO"}));
    TORVA_VERIFY_DB(exec(call("TORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia")));
    // Reads the first row without a filter, so the final table is expected to hold nothing but the
    // row just moved.
    TORVA_VERIFY_DB(QCOMPARE(value("SELECT descricao_erro FROM"
                                   " torva_fis.inconsistencia_contabilizacao")
                                 .toString(),
                             QString("Conta sem histórico")));
    // The one row left is that of the other user: the user's own row was moved, not copied.
    TORVA_VERIFY_DB(QCOMPARE(value("SELECT count(*) FROM torva_fis.inconsistencia_pendente")
                                 .toInt(),
                             1));
    TORVA_VERIFY_DB(exec(pending, {3, "Outra", me}));
    TORVA_VERIFY_DB(exec(call("TORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia")));
    // Filtered by user, as the row of OUTRO is still in the table.
    TORVA_VERIFY_DB(QCOMPARE(value("SELECT count(*) FROM torva_fis.inconsistencia_pendente"
                                   " WHERE usuario = ?",
                                   {me})
                                 .toInt(),
                             0));
}

void TestServerObjects::shiftVisibility_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("expected");
    QTest::newRow("line without shifts") << 801 << 71 << 1;
    QTest::newRow("order without shifts") << 800 << 72 << 1;
    QTest::newRow("order of my shift") << 801 << 72 << 1;
    QTest::newRow("order of another shift") << 802 << 72 << 0;
    QTest::newRow("manager sees all") << 802 << 73 << 1;
}

void TestServerObjects::shiftVisibility()
{
    QFETCH(int, order);
    QFETCH(int, line);
    QFETCH(int, expected);
    QString me;
    TORVA_VERIFY_DB(me = user());
    // The set-up is repeated for each data row, so its lines are removed first. The two link
    // tables are emptied completely, as other assignments could change the answer.
    TORVA_VERIFY_DB(exec("DELETE FROM torva_pcp.linha_producao WHERE id_linha_producao"
                         " IN (71, 72, 73)"));
    TORVA_VERIFY_DB(exec("DELETE FROM torva_pcp.usuario_linha_producao"));
    TORVA_VERIFY_DB(exec("DELETE FROM torva_pcp.tabela_pcp_turno"));
    TORVA_VERIFY_DB(exec("INSERT INTO torva_pcp.linha_producao (id_linha_producao,"
                         " utiliza_turno_producao) VALUES (71, 0), (72, 1), (73, 1)"));
    // The four turno columns are flags, and only turno2 is set, so the user belongs to shift 2 on
    // both lines.
    const QString userRow = "INSERT INTO torva_pcp.usuario_linha_producao"
                            " (id_usuario_linha_producao, id_linha_producao, usuario, turno1,"
                            " turno2, turno3, turno4, tipo_usuario)"
                            " VALUES (?, ?, ?, 0, 1, 0, 0, ?)";
    TORVA_VERIFY_DB(exec(userRow, {1, 72, me, "O"}));
    TORVA_VERIFY_DB(exec(userRow, {2, 73, me, "G"}));
    // Order and shift number: 801 is in shift 2, 802 in shift 3.
    TORVA_VERIFY_DB(exec("INSERT INTO torva_pcp.tabela_pcp_turno VALUES (801, 2), (802, 3)"));
    const QString sql = call("torva_pcp.pkg_linha_producao.visualizaOpTurno", {"?", "?", "'I'"});
    TORVA_VERIFY_DB(QCOMPARE(value(sql, {order, line}).toInt(), expected));
}

void TestServerObjects::scalePortIsStored()
{
    TORVA_VERIFY_DB(exec("INSERT INTO torva_pcp.parametro_balanca_item"
                         " (id_parametro_balanca_item, id_parametro_balanca) VALUES (4401, 1)"));
    // The id is bound as a double, 4401.0, and must still find the row with the integer key 4401.
    TORVA_VERIFY_DB(exec(call("torva_pcp.pkg_parametro_balanca_item.setar_porta_serial_balanca",
                              {"?", "?"}),
                         {4401.0, "COM7"}));
    TORVA_VERIFY_DB(QCOMPARE(value("SELECT porta FROM torva_pcp.parametro_balanca_item"
                                   " WHERE id_parametro_balanca_item = 4401")
                                 .toString(),
                             QString("COM7")));
}

void TestServerObjects::layoutUseIsStamped()
{
    // The insert gives no date of use, so the date read later is to come from the routine.
    TORVA_VERIFY_DB(exec("INSERT INTO torva_ven.layout_exp (id_layout_exp) VALUES (6601)"));
    TORVA_VERIFY_DB(exec(call("torva_ven.pkg_layout_exp.setar_data_utilizacao", {"?"}), {6601.0}));
    QVariant stamped;
    TORVA_VERIFY_DB(stamped = value("SELECT data_utilizacao FROM torva_ven.layout_exp"
                                    " WHERE id_layout_exp = 6601"));
    QDateTime when = stamped.toDateTime();
    if (!when.isValid()) // SQLite hands the stored text back
        when = QDateTime::fromString(stamped.toString(), "yyyy-MM-dd hh:mm:ss");
    QVERIFY2(qAbs(when.secsTo(QDateTime::currentDateTime())) < 120,
             qPrintable(stamped.toString()));
}

// An order can have several history rows, and the latest decides: row 2 with Iniciada and A wins
// over row 1 with Pausada and S.
void TestServerObjects::orderState()
{
    const QString history = "INSERT INTO torva_pcp.historico_horas_tabela_pcp"
                            " (id_historico_horas_tabela_pcp, id_tabela_pcp, situacao,"
                            " situacao_historico) VALUES (?, ?, ?, ?)";
    TORVA_VERIFY_DB(exec(history, {1, 900, "Pausada", "S"}));
    TORVA_VERIFY_DB(exec(history, {2, 900, "Iniciada", "A"}));
    const QString state = call("TORVA_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.situacao_tabela_pcp",
                               {"?"});
    const QString historyState =
        call("TORVA_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.situacao_historico", {"?"});
    TORVA_VERIFY_DB(QCOMPARE(value(state, {900}).toString(), QString("Iniciada")));
    TORVA_VERIFY_DB(QCOMPARE(value(historyState, {900}).toString(), QString("A")));
    // No history gives NULL, not an empty text and not the state of another order.
    TORVA_VERIFY_DB(QVERIFY(value(state, {901}).isNull())); // an order without history
}

// With NULL as the tare the routine takes tara_producao of the product: 10.0 + 2 * 0.4 = 10.8. The
// 4 does not enter into this result.
void TestServerObjects::grossWeightFallsBackOnProductTare()
{
    TORVA_VERIFY_DB(exec("INSERT INTO torva_ven.produto (sequencial_produto, codigo_produto,"
                         " tara_producao) VALUES (7701, '7701', 0.4)"));
    const QString gross = call("TORVA_VEN.PESO_BRUTO_PRODUTO", {"'7701'", "?", "?", "?", "NULL"});
    TORVA_VERIFY_DB(QCOMPARE(value(gross, {10.0, 4, 2}).toDouble(), 10.8));
}

// Several rows repeat cases of TestOracleFormat as SQL, so a change to a picture rule has to hold
// in both tests.
void TestServerObjects::oracleFunctions_data()
{
    // Each expression gives the same text on both backends.
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    QTest::newRow("to_char sign slot") << "to_char(5, '9990.00')" << "    5.00";
    QTest::newRow("to_char fill") << "to_char(1234.5, 'FM999G990D000')" << "1,234.500";
    QTest::newRow("to_char nls")
        << "to_char(1234.5, 'FM999G990D000', 'NLS_NUMERIC_CHARACTERS='',.''')" << "1.234,500";
    QTest::newRow("to_char negative") << "to_char(-3.456, 'FM990.00')" << "-3.46";
    QTest::newRow("to_char leading zero") << "to_char(0.5, '990.99')" << "   0.50";
    QTest::newRow("to_char box number") << "to_char(123, 'FM00000000')" << "00000123";
    QTest::newRow("to_char groups") << "to_char(1234567.891, '9G999G990D00')" << " 1,234,567.89";
    QTest::newRow("to_char overflow") << "to_char(123456, '9G999D00')" << " #,###.##";
    QTest::newRow("to_char no leading zero") << "to_char(0.5, '999.99')" << "    .50";
    // 5 March 2024 was a Tuesday. D counts from Sunday as 1, so it gives 3, and the case of Mon
    // and DY carries over to Mar and TUE.
    QTest::newRow("to_char month") << "to_char(to_date('05/03/2024', 'DD/MM/YYYY'), 'Mon DY D')"
                                   << "Mar TUE 3";
    QTest::newRow("rpad") << "rpad('AB', 5, '*')" << "AB***";
    // The length is also a maximum: six letters are cut to three.
    QTest::newRow("rpad cuts") << "rpad('ABCDEF', 3)" << "ABC";
    QTest::newRow("lpad") << "lpad('7', 3, '0')" << "007";
    QTest::newRow("to_date and back")
        << "to_char(to_date('15/03/2024 13:45:10', 'DD/MM/YYYY HH24:MI:SS'),"
           " 'YYYYMMDD HH24:MI:SS')"
        << "20240315 13:45:10";
    QTest::newRow("to_date short year")
        << "to_char(to_date('05/01/24', 'DD/MM/YY'), 'DD/MM/YYYY')" << "05/01/2024";
    QTest::newRow("date picture") << "to_char(to_date('2024-03-05', 'YYYY-MM-DD'), 'DD/MM/YY')"
                                  << "05/03/24";
    QTest::newRow("nvl") << "nvl(CAST(NULL AS VARCHAR(5)), 'x')" << "x";
    // After the first argument come pairs of search value and result. 2 matches the second pair;
    // an odd argument at the end is the default, used by the next row.
    QTest::newRow("decode") << "decode(2, 1, 'um', 2, 'dois', 'outro')" << "dois";
    QTest::newRow("decode default") << "decode(9, 1, 'um', 2, 'dois', 'outro')" << "outro";
    // Searches from position 1 for the second colon. The first is at 5, the one before the port at
    // 12, counted from 1.
    QTest::newRow("instr occurrence") << "instr('http://host:8080', ':', 1, 2)" << "12";
    QTest::newRow("to_number") << "to_number('12.5') * 2" << "25";
    QTest::newRow("so_numero") << "SO_NUMERO('12.345.678/0001-90')" << "12345678000190";
    QTest::newRow("lot number")
        << "PKG_LOTE_SEPARACAO.ETIQUETA_LOTE(to_date('15/03/2024', 'DD/MM/YYYY'), '123', 7,"
           " 'YYMMDD-PPPPP-SSS')"
        << "240315-00123-007";
    // NULL selects the default format, which holds date and sequence but no product: 12 becomes
    // 012.
    QTest::newRow("lot number default")
        << "PKG_LOTE_SEPARACAO.ETIQUETA_LOTE(to_date('15/03/2024', 'DD/MM/YYYY'), '1', 12, NULL)"
        << "240315-012";
    // A tare that is passed in is used directly: 0 + 1 * 0.75, with no product row needed.
    QTest::newRow("gross weight") << "PESO_BRUTO_PRODUTO('1', 0, 4, 1, 0.75)" << "0.75";
}

void TestServerObjects::oracleFunctions()
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    // Package functions are written without schema in the table; each lives in its own.
    static const QHash<QString, QString> schemas = {
        {"SO_NUMERO(", "TORVA.SO_NUMERO"},
        {"PKG_LOTE_SEPARACAO.ETIQUETA_LOTE(", "TORVA_PCP.PKG_LOTE_SEPARACAO.ETIQUETA_LOTE"},
        {"PESO_BRUTO_PRODUTO(", "TORVA_VEN.PESO_BRUTO_PRODUTO"}};
    for (auto it = schemas.begin(); it != schemas.end(); ++it) {
        // The key includes the opening parenthesis, so a longer function name can't match by its
        // beginning. The parenthesis is cut off with the key and therefore added again after the
        // backend's name.
        if (expression.startsWith(it.key()))
            expression = db().dialect().routineName(it.value()) + "("
                         + expression.mid(it.key().size());
    }
    QString text;
    // The result is read as text, so number and string expressions can share one expected column.
    TORVA_VERIFY_DB(text = value("SELECT " + expression).toString());
    QCOMPARE(text, expected);
}

QTEST_GUILESS_MAIN(TestServerObjects)
#include "tst_serverobjects.moc"
