/*
 * Opens the database for reading only, by one of two routes chosen by the BACKEND parameter.
 * PostgreSQL gets its limits from a hook run on connecting; otherwise an SQLite connection is
 * opened with read-only flags and handed to the Database.
 */
#include "ConexaoQuadro.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QSqlError>

namespace {

// Takes everything after the first '=', so "KEY=a=b" gives "a=b". An absent name gives an empty
// string.
QString parametro(const QStringList &parametros, const QString &nome)
{
    for (const QString &linha : parametros)
        if (linha.section(QLatin1Char('='), 0, 0).trimmed().compare(nome, Qt::CaseInsensitive)
            == 0)
            return linha.section(QLatin1Char('='), 1);
    return {};
}

void executar(Database &db, const QString &sql)
{
    Query q(&db);
    q.setSql(sql);
    q.execSQL();
}

void assumirPapelDeLeitura(Database &db)
{
    Query existe(&db);
    // The roles belong to the whole server; they are this plant's once its schemas were
    // granted to them (torva-dbinit --roles on this database).
    existe.setSql(QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles r WHERE r.rolname = :papel"
                                 " AND has_schema_privilege(r.oid, 'torva_pcp', 'USAGE')"));
    existe.setParam(QStringLiteral("papel"), QString::fromLatin1(ConexaoQuadro::PapelLeitura));
    existe.open();
    // If the role exists but may not be taken, the error leaves this function instead of the
    // session going on with its login's rights.
    if (!existe.isEmpty())
        executar(db, QStringLiteral("SET ROLE %1").arg(QLatin1String(ConexaoQuadro::PapelLeitura)));
    executar(db, QStringLiteral("SET default_transaction_read_only = on"));
}

} // namespace

void ConexaoQuadro::abrir(Database &db, const QStringList &parametros)
{
    if (parametro(parametros, QStringLiteral("BACKEND")).compare(QLatin1String("postgres"),
                                                                 Qt::CaseInsensitive)
        == 0) {
        db.setParams(parametros);
        // Set before open(), so that the connection made there already passes through it.
        db.afterConnect = assumirPapelDeLeitura;
        db.open();
        return;
    }
    // The schema files are attached with the main file's flags: read-only as well.
    const QString nome = QStringLiteral("torva_board_readonly");
    QSqlDatabase conexao = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
    conexao.setDatabaseName(parametro(parametros, QStringLiteral("DATABASE")));
    conexao.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!conexao.open()) {
        const QString porque = conexao.lastError().text();
        // The handle must let go of the connection before removeDatabase(), or Qt warns that it is
        // still in use. The error text is read before that, while the connection still exists.
        conexao = QSqlDatabase();
        QSqlDatabase::removeDatabase(nome);
        throw DbError(QStringLiteral("Cannot open database: %1").arg(porque), {}, porque);
    }
    db.attach(conexao);
}
