#pragma once

#include <QPair>
#include <QStringList>
#include <QVector>

class Database;

// A fill that adds as many rows as a table already holds is quicker to index once at the end
// than row by row: the plain secondary indexes of the filled tables are dropped before it and
// made again from their saved definitions after it (PostgreSQL only; key and unique indexes
// stay, so the fill is still checked by them). Should the program die between the two, the
// next schema set-up makes every index of the scripts again.
class HistoryIndexes
{
public:
    // Whether a fill of that many boxes should set the indexes aside, by the rows the box
    // table holds now (the planner's estimate).
    static bool worthSettingAside(Database &db, qint64 boxes);

    // Drops the plain secondary indexes of the tables and remembers them.
    static HistoryIndexes setAside(Database &db, const QStringList &tables);
    // Makes the indexes set aside again, on that many connections at once; throws DbError
    // naming the index that failed. Again after a failure makes the ones still missing.
    void restore(Database &db, int connections = 1);
    bool empty() const { return m_definitions.isEmpty(); }

private:
    QVector<QPair<QString, QString>> m_definitions; // name, CREATE INDEX text
};
