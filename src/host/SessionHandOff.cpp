/*
 * Reads the marked session rows into text lines and then deletes them, with one shared condition
 * so that both statements select by the same rule.
 */
#include "SessionHandOff.h"

#include "db/Query.h"

namespace {

// LIKE ignores case for ASCII letters on some backends; the marker test must not.
const QString markerCondition = QStringLiteral("substr(name, 1, 5) = '*BDE*'");

} // namespace

QStringList SessionHandOff::takeConnectionParams(const QString &databaseName)
{
    Query q(databaseName);
    q.setSql(QStringLiteral("select * from torva.torva_session where %1 order by n_value")
                 .arg(markerCondition));
    q.open();
    QStringList lines;
    for (q.first(); !q.eof(); q.next()) {
        QString name = q.fieldByName(QStringLiteral("name")).asString();
        name.remove(QLatin1String(Marker), Qt::CaseSensitive);
        // A row named "*BDE*LANGUAGE" with c_value 2 becomes "LANGUAGE=2".
        lines << name + QLatin1Char('=') + q.fieldByName(QStringLiteral("c_value")).asString();
    }
    // Reading ends before the same query object is reused for the delete.
    q.close();
    q.setSql(QStringLiteral("delete from torva.torva_session where %1").arg(markerCondition));
    q.execSQL();
    return lines;
}
