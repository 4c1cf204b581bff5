/*
 * Builds the option text for a PostgreSQL connection, sets up the session once it is open, and
 * decides whether a failed statement means the connection is gone. The two option builders only
 * assemble strings and touch no connection. The other functions work on the QSqlDatabase passed
 * in, and the set-up statements go through run(), which turns a refusal into a DbError carrying
 * the SQL.
 */
#include "PostgresConnectionSetup.h"

#include "DbError.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QTimeZone>

namespace {

void run(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw DbError(QStringLiteral("Connection set-up failed: %1").arg(q.lastError().text()),
                      sql, q.lastError().text());
}

} // namespace

namespace PostgresConnectionSetup {

QString connectOptions(const QString &timeoutSeconds)
{
    bool ok = false;
    int seconds = timeoutSeconds.trimmed().toInt(&ok);
    // Empty text, "abc", "0" and "-5" all end as 10. Zero or less must not get through, since the
    // client library reads it as waiting without limit.
    if (!ok || seconds <= 0)
        seconds = 10;
    // After 30 idle seconds three probes go out 10 seconds apart, so a dead peer is noticed after
    // about a minute.
    return QStringLiteral("connect_timeout=%1;keepalives=1;keepalives_idle=30;"
                          "keepalives_interval=10;keepalives_count=3")
        .arg(seconds);
}

QString serverListOptions(const QString &hosts, const QString &ports)
{
    QString options;
    // Each piece starts with its own semicolon, so the result is meant to follow other options. A
    // single port adds nothing here.
    if (ports.contains(QLatin1Char(',')))
        options += QStringLiteral(";port=") + ports.trimmed();
    if (hosts.contains(QLatin1Char(',')))
        options += QStringLiteral(";target_session_attrs=read-write");
    return options;
}

void apply(QSqlDatabase &db)
{
    // "Now" on the server is the session's zone: a station's production day must follow the
    // station's clock, also on a server that runs in UTC.
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    QSqlQuery q(db);
    if (!zone.isEmpty()) {
        QString name = QString::fromLatin1(zone);
        name.replace(QLatin1Char('\''), QStringLiteral("''"));
        // The false makes the setting last for the session instead of the current transaction. A
        // refused name falls through to the numeric offset.
        if (q.exec(QStringLiteral("SELECT set_config('TimeZone', '%1', false)").arg(name)))
            return;
    }
    // A zone the server does not know by name: the station's present offset from UTC.
    const int minutes = QDateTime::currentDateTime().offsetFromUtc() / 60;
    // The sign is written apart from the digits so that it covers hours and minutes together: -210
    // minutes gives -03:30. This is a fixed offset and does not follow a later daylight saving
    // change.
    const QString offset = QStringLiteral("%1%2:%3")
                               .arg(minutes < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                               .arg(qAbs(minutes) / 60, 2, 10, QLatin1Char('0'))
                               .arg(qAbs(minutes) % 60, 2, 10, QLatin1Char('0'));
    run(db, QStringLiteral("SET TIME ZONE INTERVAL '%1' HOUR TO MINUTE").arg(offset));
}

void preferSerialPlans(QSqlDatabase &db)
{
    run(db, QStringLiteral("SET max_parallel_workers_per_gather = 0"));
}

bool connectionLost(QSqlDatabase &db, const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01")
        || code == QLatin1String("57P02") || code == QLatin1String("57P03"))
        return true;
    // Any other SQLSTATE counts as an answer from a live server, so no probe is sent.
    if (!code.isEmpty())
        return false;
    if (!db.isOpen())
        return true;
    QSqlQuery probe(db);
    if (probe.exec(QStringLiteral("SELECT 1")))
        return false;
    // A probe refused with some other SQLSTATE, as inside an aborted transaction, still shows a
    // server that answers.
    const QString probeCode = probe.lastError().nativeErrorCode();
    return probeCode.isEmpty() || probeCode.startsWith(QLatin1String("08"));
}

} // namespace PostgresConnectionSetup
