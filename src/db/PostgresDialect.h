/*
 * Declares the PostgreSQL implementation of Dialect, which adds no data of its own: its methods
 * turn names, expressions and values into SQL text.
 */
#pragma once

#include "Dialect.h"

// PostgreSQL: packages fold into the function name inside their schema
// ("TORVA.PKG_TORVA.SET_EMPRESA" -> torva.pkg_torva_set_empresa).
class PostgresDialect : public Dialect
{
public:
    Kind kind() const override { return Kind::PostgreSQL; }
    QString nextValueSql(const QString &sequence) const override;
    QString serverTimeSql() const override;
    QString databaseUserSql() const override;
    QString routineName(const QString &oracleName) const override;
    QString dateOnly(const QString &expr) const override;
    QString nextDay(const QString &expr) const override;
    QString minuteOfDay(const QString &expr) const override;
    QString dateLiteral(const QDateTime &value) const override;
    // PostgreSQL accepts a SELECT without FROM, so there is nothing to append.
    QString fromDual() const override { return {}; }
};
