/*
 * Turns a plant and a box count into fixed day-by-day numbers in the constructor, using lotBoxes()
 * to size each day's lots.
 */
#include "HistoryPlan.h"

#include <algorithm>

HistoryPlan::HistoryPlan(const HistoryPlant &plant, qint64 boxes, int days,
                         const QDate &lastDay, const QMap<QDate, int> &existingLotSequences)
    : m_boxes(std::max<qint64>(0, boxes)),
      m_lines(int(plant.lines.size())),
      m_products(int(plant.products.size())),
      m_lotProduct(plant.lotProduct)
{
    // One box under the limit: 1000 kg at 20 kg holds 50, less 3 samples and 1 gives 46.
    if (m_lotProduct >= 0) {
        const double net = plant.products[m_lotProduct].netKg;
        const int holds = net > 0 ? int(plant.lotLimitKg / net) : 1;
        m_samplesPerLot = std::clamp(plant.samplesPerLot, 0, std::max(0, holds - 2));
        m_boxesPerLot = std::max(1, holds - 1 - m_samplesPerLot);
    }
    days = std::max(1, days);
    qint64 lotsSoFar = 0;
    for (int i = 0; i < days; ++i) {
        Day d;
        d.date = lastDay.addDays(i - days + 1);
        // Differences of running totals lose no box: 10 over 3 days gives 3, 3, 4.
        d.firstBox = m_boxes * i / days;
        d.boxes = m_boxes * (i + 1) / days - d.firstBox;
        d.firstLot = lotsSoFar;
        d.lots = (lotBoxes(d.boxes) + m_boxesPerLot - 1) / m_boxesPerLot;
        d.firstLotSequence = existingLotSequences.value(d.date, 0) + 1;
        lotsSoFar += d.lots;
        m_days.append(d);
    }
    m_lots = lotsSoFar;
}

qint64 HistoryPlan::lotBoxes(qint64 n) const
{
    if (m_lotProduct < 0 || m_lines == 0 || m_products == 0)
        return 0;
    const qint64 round = qint64(m_lines) * m_products;
    // Two lines, three products, lot product 1: nine boxes leave rest 1, so 2 + 1 = 3.
    const qint64 rest = n % round - qint64(m_lines) * m_lotProduct;
    return n / round * m_lines + std::clamp<qint64>(rest, 0, m_lines);
}
