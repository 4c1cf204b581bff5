#pragma once

#include <QString>
#include <QStringList>

// Statements that write a cached-updates dataset's changes back. Parameters are the field
// names (":FIELD" for the new value, ":OLD_FIELD" for the value the row was read with).
struct UpdateSql
{
    QString insertSql;
    QString modifySql;
    QString deleteSql;
};
