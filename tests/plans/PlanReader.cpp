/*
 * Has the server explain a traced statement and turns what reads a watched table whole in that
 * plan into FullScan records. fullScans lets text without a plan go and picks the PostgreSQL or
 * SQLite path by the kind recorded with the statement. The PostgreSQL path explains the text as it
 * stands, walks the JSON plan tree and asks the catalogue which table and leading column an index
 * has. The SQLite path binds the traced values and matches the plan's detail lines, turning
 * aliases back into table names. Both use the connection of the Database given to the constructor,
 * and a refused EXPLAIN surfaces as DbError.
 */
#include "PlanReader.h"

#include "db/DbError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>

namespace {

// Judges by the first word, whatever its case: "  with x as" passes, while BEGIN or SET fails and
// is never sent to EXPLAIN.
bool hasPlan(const QString &text)
{
    static const QRegularExpression planned(
        QStringLiteral("^\\s*(SELECT|WITH|INSERT|UPDATE|DELETE)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return planned.match(text).hasMatch();
}

// Table names and the aliases that stand for them in a statement's text.
QHash<QString, QString> aliases(const QString &text, const QStringList &watched)
{
    static const QStringList keywords = {
        QStringLiteral("on"),    QStringLiteral("where"), QStringLiteral("join"),
        QStringLiteral("left"),  QStringLiteral("inner"), QStringLiteral("cross"),
        QStringLiteral("set"),   QStringLiteral("group"), QStringLiteral("order"),
        QStringLiteral("values"), QStringLiteral("union"), QStringLiteral("limit"),
        QStringLiteral("and"),   QStringLiteral("or"),    QStringLiteral("select")};
    QHash<QString, QString> map;
    for (const QString &t : watched) {
        // A table also stands for itself, so a plan line that uses the bare name resolves through
        // the same map.
        map.insert(t, t);
        // The word after the table name is taken as its alias: "torva_pcp.lote_entrada AS le" maps
        // le to lote_entrada. In "lote_entrada WHERE" the captured word is "where", which the
        // keyword list turns away.
        const QRegularExpression re(QStringLiteral("\\b(?:\\w+\\.)?%1\\b(?:\\s+(?:AS\\s+)?(\\w+))?")
                                        .arg(t),
                                    QRegularExpression::CaseInsensitiveOption);
        for (auto it = re.globalMatch(text); it.hasNext();) {
            const QString alias = it.next().captured(1).toLower();
            if (!alias.isEmpty() && !keywords.contains(alias))
                map.insert(alias, t);
        }
    }
    return map;
}

// Both fields are empty when the catalogue look-up finds nothing; walk then reports nothing for
// that index, as an empty name is not a watched table.
struct IndiceInfo
{
    QString table;
    QString firstColumn;
};

// Appends to scans and recurses into the child plans. One node can add several entries: a
// sequential scan whose filter also converts a column adds two.
void walk(const QJsonObject &node, const QStringList &watched,
          const std::function<IndiceInfo(const QString &)> &indice,
          QList<PlanReader::FullScan> &scans)
{
    const QString type = node.value(QStringLiteral("Node Type")).toString();
    const QString relation = node.value(QStringLiteral("Relation Name")).toString().toLower();
    const QString filter = node.value(QStringLiteral("Filter")).toString();
    if (type == QLatin1String("Seq Scan") && watched.contains(relation))
        scans.append({relation, QStringLiteral("Seq Scan on %1, filter: %2").arg(relation, filter)});
    // A date column cut to its day, or a key written as text, in the filter is checked row
    // by row on whatever the index let through: no index can serve that condition.
    static const QRegularExpression colunaConvertida(
        QStringLiteral("\\((\\w+\\.)?\\w+\\)::(date|timestamp|character varying)"));
    if (watched.contains(relation) && colunaConvertida.match(filter).hasMatch())
        scans.append({relation, QStringLiteral("%1 on %2 converts a column in its filter: %3")
                                    .arg(type, relation, filter)});
    const QString indexName = node.value(QStringLiteral("Index Name")).toString();
    if (!indexName.isEmpty()) {
        // An index serves a filter only through its leading column; a condition on a later
        // column alone still walks the whole index.
        const IndiceInfo info = indice(indexName);
        const QString cond = node.value(QStringLiteral("Index Cond")).toString();
        // The word boundaries keep a leading column id_lote from being found inside
        // id_lote_entrada, since the underscore counts as a word character.
        const QRegularExpression lead(QStringLiteral("\\b%1\\b")
                                          .arg(QRegularExpression::escape(info.firstColumn)));
        // The table comes from the catalogue because a Bitmap Index Scan node names its index but
        // not its relation. Without an index condition, cond is empty and the leading column
        // cannot be found in it.
        if (watched.contains(info.table) && !lead.match(cond).hasMatch())
            scans.append({info.table, QStringLiteral("%1 using %2 (leads with %3), index cond: "
                                                     "%4, filter: %5")
                                          .arg(type, indexName, info.firstColumn, cond, filter)});
    }
    for (const QJsonValue &child : node.value(QStringLiteral("Plans")).toArray())
        walk(child.toObject(), watched, indice, scans);
}

} // namespace

PlanReader::PlanReader(Database &db, const QStringList &watchedTables) : m_db(db)
{
    // Plan and catalogue names are lower-cased before they are compared with this list, so it must
    // be lower case too.
    for (const QString &t : watchedTables)
        m_watched << t.toLower();
}

QString PlanReader::shape(const TracedStatement &statement)
{
    // Quoted text is tried first and a doubled quote stays inside it: "id = 12 AND nome =
    // 'd''agua'" becomes "id = ? AND nome = ?". The digit in a name such as t1 is kept, as no word
    // boundary precedes it.
    static const QRegularExpression literal(
        QStringLiteral("'(?:[^']|'')*'|\\b\\d+(?:\\.\\d+)?\\b"));
    QString s = statement.text;
    return s.replace(literal, QStringLiteral("?")).simplified();
}

QList<PlanReader::FullScan> PlanReader::fullScans(const TracedStatement &statement)
{
    if (!hasPlan(statement.text))
        return {};
    return statement.kind == Dialect::Kind::PostgreSQL ? postgresScans(statement.text)
                                                       : sqliteScans(statement);
}

QList<PlanReader::FullScan> PlanReader::postgresScans(const QString &text)
{
    QSqlQuery q(m_db.connection());
    // The setting belongs to the session, so it has to be made on the connection that runs the
    // EXPLAIN.
    if (!q.exec(QStringLiteral("SET enable_seqscan = off")))
        throw DbError(q.lastError().text(), QStringLiteral("SET enable_seqscan = off"));
    // Without ANALYZE the statement is planned but not run, so an INSERT or DELETE changes no rows
    // here.
    const bool ok = q.exec(QStringLiteral("EXPLAIN (FORMAT JSON) ") + text);
    const QString error = q.lastError().text();
    // Sent before ok is tested, so a refused statement does not throw past it. A query object of
    // its own leaves q's result readable below.
    QSqlQuery(m_db.connection()).exec(QStringLiteral("RESET enable_seqscan"));
    if (!ok)
        throw DbError(error, text);
    QList<FullScan> scans;
    if (!q.next())
        return scans;
    const QJsonArray plans = QJsonDocument::fromJson(q.value(0).toString().toUtf8()).array();
    const auto indice = [this](const QString &name) {
        QSqlQuery i(m_db.connection());
        // indkey counts from zero, so indkey[0] is the leading column. An index that leads with an
        // expression holds 0 there, matches no attribute and yields an empty IndiceInfo.
        i.prepare(QStringLiteral(
            "SELECT t.relname, a.attname FROM pg_index x"
            "  JOIN pg_class c ON c.oid = x.indexrelid"
            "  JOIN pg_class t ON t.oid = x.indrelid"
            "  JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum = x.indkey[0]"
            " WHERE c.relname = ?"));
        i.addBindValue(name);
        if (!i.exec() || !i.next())
            return IndiceInfo{};
        return IndiceInfo{i.value(0).toString().toLower(), i.value(1).toString().toLower()};
    };
    for (const QJsonValue &p : plans)
        walk(p.toObject().value(QStringLiteral("Plan")).toObject(), m_watched, indice, scans);
    return scans;
}

QList<PlanReader::FullScan> PlanReader::sqliteScans(const TracedStatement &statement)
{
    QSqlQuery q(m_db.connection());
    if (!q.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + statement.text))
        throw DbError(q.lastError().text(), statement.text);
    // Values are bound by position from 0, in the order the trace recorded them.
    for (qsizetype i = 0; i < statement.values.size(); ++i)
        q.bindValue(int(i), statement.values.at(i));
    if (!q.exec())
        throw DbError(q.lastError().text(), statement.text);
    // SQLite names an aliased table by its alias in the plan, so "SCAN le" has to be led back to
    // lote_entrada.
    const QHash<QString, QString> names = aliases(statement.text, m_watched);
    // A Bloom filter is built by reading its table whole, before the join it speeds up.
    static const QRegularExpression scan(
        QStringLiteral("^(?:SCAN|BLOOM FILTER ON) (?:TABLE )?(?:\\w+\\.)?(\\w+)"));
    QList<FullScan> scans;
    while (q.next()) {
        const QString detail = q.value(3).toString();
        const auto m = scan.match(detail);
        // SEARCH lines, which reach rows through an index or the rowid, do not match and are
        // passed over.
        if (!m.hasMatch())
            continue;
        // A name outside the map, such as an unwatched table, gives an empty string and is
        // dropped.
        const QString table = names.value(m.captured(1).toLower());
        if (!table.isEmpty())
            scans.append({table, detail});
    }
    return scans;
}
