/*
 * Builds the database from SQL scripts compiled into the library and fills it with demo rows.
 * Script paths are listed first, then each script is read and handed to ScriptRunner; demo text
 * passes through date substitution on the way. Installing and loading each open a transaction only
 * when the caller holds none, and end only the one they opened, so the runner joins it instead of
 * committing script by script. The demo needs the schema in place, and its load ends by moving the
 * sequences past the keys it wrote.
 */
#include "SchemaInstaller.h"

#include "ScriptRunner.h"
#include "ServerObjects.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

// The scripts live in a static library: their resource must be registered by hand.
static void initSqlResources()
{
    // The macro declares a function at global scope, so this call has to stay outside the
    // anonymous namespace below. Repeated calls do no harm.
    Q_INIT_RESOURCE(torva_sql);
}

namespace {

QStringList scriptsIn(const QString &folder)
{
    QStringList paths;
    const QDir dir(QStringLiteral(":/sql/") + folder);
    // Sorting by name fixes the run order of the demo scripts. A folder absent from the resources
    // gives an empty list, not an error.
    for (const QString &name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

QString readScript(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("cannot read script %1").arg(path));
    return QString::fromUtf8(file.readAll());
}

QString scriptName(const QString &resourcePath)
{
    // ":/sql/demo/a.sql" becomes "sql/demo/a.sql", the form that error texts show.
    return resourcePath.startsWith(QLatin1String(":/")) ? resourcePath.mid(2) : resourcePath;
}

QString backendFolder(const Database &db)
{
    return db.dialect().isSQLite() ? QStringLiteral("sqlite") : QStringLiteral("postgres");
}

// Sequences whose keys the demo writes itself: after loading, each hands out numbers above
// the demo's, so a new line or lot entry does not collide with a demo row.
struct KeySequence
{
    const char *sequence;
    const char *table;
    const char *column;
};

// The names go into the SQL unquoted, so they must stay fixed identifiers. A demo script that
// starts writing keys of another sequence needs a row here.
const KeySequence keySequences[] = {
    {"torva_pcp.sq_linha_producao", "torva_pcp.linha_producao", "id_linha_producao"},
    {"torva_pcp.sq_linha_producao_contabil", "torva_pcp.linha_producao_contabil",
     "id_linha_producao_contabil"},
    {"torva_pcp.sq_linha_producao_processo", "torva_pcp.linha_producao_processo",
     "id_linha_producao_processo"},
    {"torva_pcp.sq_linha_producao_proc_term", "torva_pcp.linha_producao_proc_terminal",
     "id_linha_producao_proc_term"},
    {"torva_pcp.sq_linha_proc_terminal_produto", "torva_pcp.linha_proc_terminal_produto",
     "id_linha_proc_terminal_produto"},
    {"torva_pcp.sq_linha_producao_indicador", "torva_pcp.linha_producao_indicador",
     "id_linha_producao_indicador"},
    {"torva_pcp.sq_linha_producao_indicador_it", "torva_pcp.linha_producao_indicador_item",
     "id_linha_producao_indicador_it"},
    {"torva_pcp.sq_usuario_linha_producao", "torva_pcp.usuario_linha_producao",
     "id_usuario_linha_producao"},
    {"torva_pcp.sq_lote_entrada", "torva_pcp.lote_entrada", "id_lote_entrada"},
    {"torva_pcp.sq_producao_automatica", "torva_pcp.producao_automatica",
     "id_producao_automatica"},
    {"torva_pcp.sq_lote_separacao", "torva_pcp.lote_separacao", "id_lote_separacao"},
    {"torva_pcp.sq_maroventapi_contingencia", "torva_pcp.maroventapi_contingencia",
     "id_maroventapi_contingencia"},
    {"torva_mat.sq_integracao_log", "torva_mat.integracao_log", "id_integracao_log"},
};

void advanceSequencesPastKeys(Database &db)
{
    QSqlQuery query(db.connection());
    for (const KeySequence &k : keySequences) {
        const QString highest = QStringLiteral("(SELECT COALESCE(MAX(%1), 0) FROM %2)")
                                    .arg(QLatin1String(k.column), QLatin1String(k.table));
        // Neither form lowers a sequence: with a highest key of 12, a value of 5 becomes 12 and a
        // value of 20 stays. In SQLite the two-argument MAX is a plain function, not an aggregate.
        // On PostgreSQL setval marks the value as used, so the next number is 13; the WHERE skips
        // empty tables, as otherwise a fresh sequence would lose its first number.
        const QString sql =
            db.dialect().isSQLite()
                ? QStringLiteral("UPDATE torva.sequencia SET valor = MAX(valor, %1)"
                                 " WHERE nome = '%2'")
                      .arg(highest, QLatin1String(k.sequence))
                : QStringLiteral("SELECT setval('%1', GREATEST(%2, s.last_value)) FROM %1 s"
                                 " WHERE %2 > 0")
                      .arg(QLatin1String(k.sequence), highest);
        if (!query.exec(sql))
            throw DbError(QStringLiteral("cannot advance %1: %2")
                              .arg(QLatin1String(k.sequence), query.lastError().text()),
                          sql, query.lastError().text());
    }
}

QDateTime serverNow(Database &db)
{
    QSqlQuery query(db.connection());
    const QString sql = db.dialect().serverTimeSql();
    if (!query.exec(sql) || !query.next())
        throw DbError(QStringLiteral("cannot read the server time"), sql);
    const QVariant v = query.value(0);
    QDateTime now = v.toDateTime();
    if (!now.isValid()) // SQLite hands back text
        now = QDateTime::fromString(v.toString().left(19).replace(QLatin1Char(' '),
                                                                   QLatin1Char('T')),
                                    Qt::ISODate);
    // If the answer cannot be read as a date-time, this machine's clock stands in.
    return now.isValid() ? now : QDateTime::currentDateTime();
}

} // namespace

QStringList SchemaInstaller::schemaScripts(const QString &backend)
{
    initSqlResources();
    QStringList paths = scriptsIn(QStringLiteral("common")) + scriptsIn(backend);
    // By file name across both folders; the common script first on equal names.
    std::stable_sort(paths.begin(), paths.end(), [](const QString &a, const QString &b) {
        // Only the file name counts, not the folder: sqlite/010_a.sql runs before
        // common/020_b.sql. A backend script can thus be placed between two common ones.
        return QFileInfo(a).fileName() < QFileInfo(b).fileName();
    });
    return paths;
}

QStringList SchemaInstaller::demoScripts()
{
    initSqlResources();
    return scriptsIn(QStringLiteral("demo"));
}

void SchemaInstaller::install(Database &db)
{
    ServerObjects::registerSqliteFunctions();
    QSqlDatabase connection = db.connection();
    // The registration above reaches connections opened later. This one may already be open, so it
    // is prepared directly, before any script can use the server functions.
    ServerObjects::setUpConnection(connection);

    // One transaction for the whole schema: all or nothing, and one commit instead of one per
    // script (on SQLite each commit syncs every attached file).
    const bool ownTransaction = !db.inTransaction();
    if (ownTransaction)
        db.startTransaction();
    try {
        const ScriptRunner runner(db);
        for (const QString &path : schemaScripts(backendFolder(db)))
            runner.run(scriptName(path), readScript(path));
    } catch (...) {
        // A caller's own transaction is left open for the caller to roll back; the exception tells
        // it to.
        if (ownTransaction)
            db.rollback();
        throw;
    }
    if (ownTransaction)
        db.commit();
    // Objects the scripts created per database (the search path on PostgreSQL) take effect on
    // new connections; bring this one up to date as well.
    ServerObjects::setUpConnection(connection);
}

void SchemaInstaller::loadDemo(Database &db)
{
    // Read once, before the first script, so that all demo dates share one base even if the load
    // runs past midnight.
    const QDateTime now = serverNow(db);
    const bool ownTransaction = !db.inTransaction();
    if (ownTransaction)
        db.startTransaction();
    try {
        const ScriptRunner runner(db);
        for (const QString &path : demoScripts())
            runner.run(scriptName(path), substituteDates(readScript(path), now));
        // Runs after the last script, when the highest keys are known, and before the commit, so a
        // failure here also discards the demo rows.
        advanceSequencesPastKeys(db);
    } catch (...) {
        if (ownTransaction)
            db.rollback();
        throw;
    }
    if (ownTransaction)
        db.commit();
}

QString SchemaInstaller::substituteDates(const QString &sql, const QDateTime &now)
{
    static const QRegularExpression placeholder(
        QStringLiteral("\\{\\{(TODAY|NOW)(?:([+-])(\\d+))?\\}\\}"));
    QString out;
    qsizetype last = 0;
    int quotesBefore = 0;
    auto it = placeholder.globalMatch(sql);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString before = sql.mid(last, m.capturedStart() - last);
        // Only the parity matters: an odd count means a literal is open. A doubled quote inside a
        // literal adds two and changes nothing, and the quotes added to the output are not counted
        // because the count reads the source text.
        quotesBefore += before.count(QLatin1Char('\''));
        out += before;
        int days = m.captured(3).toInt();
        if (m.captured(2) == QLatin1String("-"))
            days = -days;
        // Without an offset the third group is empty and days is 0. The time of day is kept:
        // {{NOW-1}} at 2024-03-01 08:00:00 gives 2024-02-29 08:00:00.
        const QDateTime when = now.addDays(days);
        const QString value = m.captured(1) == QLatin1String("NOW")
                                  ? when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                  : when.date().toString(QStringLiteral("yyyy-MM-dd"));
        // Inside a literal ('{{TODAY}} 06:00:00') the bare value, elsewhere a literal of its own.
        const bool insideLiteral = quotesBefore % 2 == 1;
        out += insideLiteral ? value : QLatin1Char('\'') + value + QLatin1Char('\'');
        last = m.capturedEnd();
    }
    // The rest after the last placeholder, or the whole script when it has none.
    out += sql.mid(last);
    return out;
}
