/*
 * Stores the connection parameters as numbered rows in the session table, dropping the old rows
 * first and stopping at the first statement that fails.
 */
#include "HostSession.h"

#include <QSqlError>
#include <QSqlQuery>

bool HostSession::writeRows(QSqlDatabase &connection, const QStringList &params, int language,
                            int company, QString *error)
{
    QStringList lines;
    for (const QString &line : params) {
        if (!line.startsWith(QLatin1String("PASSWORD="), Qt::CaseInsensitive))
            lines << line;
    }
    lines << QStringLiteral("LANGUAGE=%1").arg(language)
          << QStringLiteral("DEFAULT COMPANY=%1").arg(company);

    QSqlQuery q(connection);
    // The prefix is compared by its exact five characters; rows under other names stay.
    if (!q.exec(QStringLiteral(
            "DELETE FROM torva.torva_session WHERE substr(name, 1, 5) = '*BDE*'"))) {
        *error = q.lastError().text();
        return false;
    }
    if (!q.prepare(QStringLiteral(
            "INSERT INTO torva.torva_session (name, c_value, n_value) VALUES (?, ?, ?)"))) {
        *error = q.lastError().text();
        return false;
    }
    int order = 0;
    for (const QString &line : lines) {
        // Splits at the first '=' only: "DATABASE=/a=b.db" becomes name "*BDE*DATABASE" and value
        // "/a=b.db". Numbering starts at 1.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        q.addBindValue(QStringLiteral("*BDE*") + line.left(eq));
        q.addBindValue(line.mid(eq + 1));
        q.addBindValue(++order);
        if (!q.exec()) {
            *error = q.lastError().text();
            return false;
        }
    }
    return true;
}
