/*
 * Holds the library's shared database connection and prepares each session that Database1 opens
 * itself. The constructor sets the parameters and the after-connect hook before loading the grid
 * texts. The hook takes the role where the server needs it, then sets the language settings and
 * the starting company; SetEmpresa changes the company later.
 */
#include "DataModuleLibrary.h"

#include "LanguageDispatcher.h"
#include "RolePassword.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"

TDataModule_Library *DataModule_Library = nullptr;

TDataModule_Library::TDataModule_Library(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1 = new Database(QStringLiteral("Data_Base"), this);
    Database1->setObjectName(QStringLiteral("Database1"));
    Database1->setParams(defaultParams());
    Database1->afterConnect = [this](Database &db) { Database1AfterConnect(db); };
    siLangDispatcher_Main = new LanguageDispatcher(this);
    siLangDispatcher_Main->setObjectName(QStringLiteral("siLangDispatcher_Main"));
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library()
{
    // Closed here by hand, datasets before their connection, because QObject deletes the child
    // objects only after this body has run.
    Database1->closeDatasets();
    Database1->close();
}

QStringList TDataModule_Library::defaultParams()
{
    return {
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("DEFAULT COMPANY=1"),
    };
}

double TDataModule_Library::defaultCompany(const Database &database)
{
    bool ok = false;
    const double company =
        database.param(QStringLiteral("DEFAULT COMPANY")).trimmed().toDouble(&ok);
    return ok ? company : 1.0;
}

void TDataModule_Library::DataModuleCreate()
{
    cxLocalizer.load(GridLocalizer::defaultFilePath());
}

void TDataModule_Library::Database1AfterConnect(Database &database)
{
    Query q(&database);
    if (database.dialect().isPostgreSQL()) {
        // The role takes no password on this server; the setting is still required, so a
        // station that was not given one fails here rather than later.
        if (RolePassword::value().isEmpty())
            throw DbError(QStringLiteral("Senha do papel TORVA_USER não configurada."));
        // Comes before the procedure calls so that they run with this role's privileges.
        q.setSql(QStringLiteral("SET ROLE TORVA_USER"));
        q.execSQL();
    }
    q.setSql(database.dialect().callSql(QStringLiteral("TORVA.SET_NLS_PARAMETERS"), {}));
    q.execSQL();
    q.setSql(database.dialect().callSql(QStringLiteral("TORVA.PKG_TORVA.SET_EMPRESA"),
                                        {QStringLiteral("empresa")}));
    // Bound under the same name that callSql was given above; the two must match.
    q.setParam(QStringLiteral("empresa"), defaultCompany(database));
    q.execSQL();
}

// Builds the same call as Database1AfterConnect, so a change to the procedure or its parameter
// concerns both places.
void TDataModule_Library::SetEmpresa(double codigoEmpresa)
{
    // Part of the session: the reading thread's and the label jobs' connections follow.
    Database1->setSessionStatement(
        QStringLiteral("empresa"),
        Database1->dialect().callSql(QStringLiteral("TORVA.PKG_TORVA.SET_EMPRESA"),
                                     {QStringLiteral("empresa")}),
        {{QStringLiteral("empresa"), codigoEmpresa}});
}
