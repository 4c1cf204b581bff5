/*
 * Turns the cells of a query into the texts a report prints, chosen by the value's type. A closed
 * or destroyed query counts as zero rows.
 */
#include "QueryReportData.h"

#include "db/Query.h"

#include <QDateTime>
#include <QRegularExpression>

QueryReportData::QueryReportData(Query *query)
    : m_query(query)
{
}

int QueryReportData::rowCount() const
{
    return m_query && m_query->isActive() ? m_query->recordCount() : 0;
}

QString QueryReportData::text(int row, int column) const
{
    if (!m_query)
        return {};
    const QVariant v = m_query->cell(row, column);
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    // Fifteen decimals avoid an exponent, then trailing zeros go, with the point if nothing
    // follows it: 12.5 stays "12.5" and 100 becomes "100".
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'f', 15).remove(QRegularExpression("\\.?0+$"));
    return v.toString();
}
