#pragma once

#include "Dialect.h"

// SQLite: schemas are attached databases, so a server object "SCHEMA.PACKAGE.NAME" becomes one
// registered function "schema_package_name". Functions this dialect's SQL relies on and that
// the server-object set-up registers on every connection:
//   nextval(name)          next value of the sequence "schema.seq_x" (lower case)
//   torva_database_user()  the session's database user, upper case
// The server time needs no function: strftime gives local time with milliseconds, in the
// same "yyyy-MM-dd HH:mm:ss.zzz" text this layer stores date-times as.
class SqliteDialect : public Dialect
{
public:
    Kind kind() const override { return Kind::SQLite; }
    QString nextValueSql(const QString &sequence) const override;
    QString serverTimeSql() const override;
    QString databaseUserSql() const override;
    QString routineName(const QString &oracleName) const override;
    QString dateOnly(const QString &expr) const override;
    QString nextDay(const QString &expr) const override;
    QString minuteOfDay(const QString &expr) const override;
    QString dateLiteral(const QDateTime &value) const override;
    QString fromDual() const override { return {}; }
};
