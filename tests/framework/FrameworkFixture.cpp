/*
 * Builds and takes down the environment that the framework's database tests run in. setUp creates
 * the database and its schema first, since the seeding statements run against them, then installs
 * the dialog service and the error handling and fills in companies and warehouses. Tests can call
 * resetData to return to the same rows, and the static helpers run single statements through
 * Query. tearDown detaches the global hooks before the objects behind them go away.
 */
#include "FrameworkFixture.h"

#include "db/Query.h"
#include "framework/ApplicationErrorHandler.h"
#include "framework/LibrarySettings.h"
#include "framework/ServerFunctions.h"
#include "framework/TF_Erro.h"
#include "host/serverobjects/SchemaInstaller.h"

bool FrameworkFixture::setUp(const QString &label)
{
    db = TestDatabase::create(label);
    if (!db)
        return false;
    SchemaInstaller::install(db->database());
    DialogService::install(&dialogs);
    LibrarySettings::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    if (!F_Erro)
        F_Erro = new TF_Erro;
    // The lambda reads the global F_Erro when an error arrives, so the object must exist for as
    // long as this translator is set.
    ApplicationErrorHandler::setTranslator([](const std::exception &e) { F_Erro->Translate(e); });
    ApplicationErrorHandler::install();
    exec("DELETE FROM torva_fis.empresa");
    exec("INSERT INTO torva_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Matriz')");
    exec("INSERT INTO torva_fis.empresa (codigo_empresa, razao_social) VALUES (2, 'Filial Sul')");
    resetData();
    return true;
}

void FrameworkFixture::tearDown()
{
    // The translator goes first, because it would otherwise use F_Erro after the delete.
    ApplicationErrorHandler::setTranslator(nullptr);
    delete F_Erro;
    F_Erro = nullptr;
    DialogService::install(nullptr);
    db.reset();
}

void FrameworkFixture::resetData()
{
    exec("DELETE FROM torva_mat.almoxarifado");
    exec("INSERT INTO torva_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa, ativo)"
         " VALUES (1, 'Central', 1, 1)");
    exec("INSERT INTO torva_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa, ativo)"
         " VALUES (2, 'Expedição', 1, 1)");
    exec("INSERT INTO torva_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa, ativo)"
         " VALUES (3, 'Almox. Sul', 2, 0)");
    exec("DELETE FROM torva.permissao_tela");
    dialogs.clear();
}

QVariant FrameworkFixture::scalar(const QString &sql)
{
    Query q;
    q.setSql(sql);
    q.open();
    // No row gives an invalid QVariant, which count() turns into 0 through toInt().
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

void FrameworkFixture::exec(const QString &sql)
{
    Query q;
    q.setSql(sql);
    q.execSQL();
}

int FrameworkFixture::count(const QString &table)
{
    return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

void FrameworkFixture::setPermissions(const QVariant &noInsert, const QVariant &noUpdate,
                                      const QVariant &noDelete)
{
    // Earlier rows are removed for all users, so exactly one permission row is in force after the
    // call.
    exec("DELETE FROM torva.permissao_tela");
    Query q;
    q.setSql("INSERT INTO torva.permissao_tela (usuario, tela, no_insert, no_update, no_delete)"
             " VALUES (:usuario, '*', :no_insert, :no_update, :no_delete)");
    q.setParam("usuario", UsuarioBanco().toUpper());
    q.setParam("no_insert", noInsert);
    q.setParam("no_update", noUpdate);
    q.setParam("no_delete", noDelete);
    q.execSQL();
}
