#pragma once

#include "HistoryKeys.h"
#include "HistoryPlan.h"
#include "HistoryPlant.h"

#include <QStringList>
#include <QVector>
#include <functional>

class Dialect;

// The set-based statements that write a fill, a day at a time: each makes all the rows of
// one table for the day from a series of numbers, every value worked out from the number
// (line, product, lot, time of day, weight, whether the box was refused first).
class HistoryStatements
{
public:
    // Share of boxes refused once before they were recorded, per thousand.
    static constexpr int RefusedPerThousand = 70;

    HistoryStatements(const Dialect &dialect, const HistoryPlant &plant,
                      const HistoryPlan &plan, const HistoryKeys &keys, quint32 seed);

    // On each writer's connection before its first day: the session set for writing much at
    // once, and SQLite's table of numbers up to count.
    QStringList prepare(qint64 count) const;
    // On each writer's connection after its last day: the session as it was.
    QStringList endSession() const;
    // One day, in the order the statements must run. Each statement is tagged with the count
    // it adds to (see Table).
    enum class Table {
        Orders, Items, PreLabels, Samples, Lots, LotEntries, Records, Refusals, SampleRefusals,
        SlaughterLots, Carcasses, Deboning
    };
    struct Statement
    {
        Table table = Table::Orders;
        QString sql;
    };
    QVector<Statement> day(int index) const;
    // After the last day: planner statistics for the tables written (on PostgreSQL a
    // statement a table, which may run on connections of their own).
    QStringList finish() const;
    // The tables a fill writes to.
    static QStringList tables();

private:
    struct DayKeys;
    DayKeys keysOf(int index) const;
    QString numbers(const QString &count) const;
    QString boxes(const DayKeys &k) const;
    QString samples(const DayKeys &k) const;
    QString timeAt(const QDate &day, const QString &milliseconds) const;
    QString dayStart(const QDate &day, int addDays = 0) const;
    QString pad(const QString &expr, int width) const;
    QString text(const QString &value) const;
    QString caseOfLine(const QString &index, const std::function<QString(int)> &value) const;
    QString caseOfProduct(const QString &index, const std::function<QString(int)> &value) const;
    QString boxTime(const DayKeys &k, const QString &j) const;
    QString productCode(const QString &index) const;
    QString reading(const QString &product, const QString &preLabel, const QString &pieces,
                    const QString &grams) const;

    QString orders(const DayKeys &k) const;
    QString items(const DayKeys &k) const;
    QString preLabels(const DayKeys &k) const;
    QString samplePreLabels(const DayKeys &k) const;
    QString lots(const DayKeys &k) const;
    QString lotEntries(const DayKeys &k) const;
    QString records(const DayKeys &k) const;
    QString refusals(const DayKeys &k) const;
    QString sampleRefusals(const DayKeys &k) const;
    QString slaughterLot(const DayKeys &k) const;
    QString carcasses(const DayKeys &k) const;
    QString deboning(const DayKeys &k) const;

    const Dialect &m_dialect;
    const HistoryPlant &m_plant;
    const HistoryPlan &m_plan;
    HistoryKeys m_keys;
    qint64 m_seed = 0;
};
