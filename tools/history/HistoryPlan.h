#pragma once

#include "HistoryPlant.h"

#include <QDate>
#include <QMap>
#include <QVector>
#include <algorithm>

// How the boxes of a fill spread over its days, lines, products and lots. Boxes of a day
// take turns over the lines, and over the products every round of lines, so every line
// makes every product every day; the lot product's boxes of a day fill lots one after the
// other.
class HistoryPlan
{
public:

    struct Day
    {
        QDate date;
        qint64 firstBox = 0; // boxes of the fill before this day
        qint64 boxes = 0;
        qint64 firstLot = 0; // lots of the fill before this day
        qint64 lots = 0;
        int firstLotSequence = 1; // sequencia_lote of the day's first lot
    };

    // existingLotSequences: the highest sequencia_lote per date already in the database.
    HistoryPlan(const HistoryPlant &plant, qint64 boxes, int days, const QDate &lastDay,
                const QMap<QDate, int> &existingLotSequences);

    const QVector<Day> &days() const { return m_days; }
    qint64 boxes() const { return m_boxes; }
    qint64 lots() const { return m_lots; }
    qint64 samples() const { return m_lots * samplesPerLot(); }
    int samplesPerLot() const { return m_samplesPerLot; }
    // Recorded boxes of a full lot: with its samples, one average box less than the lot's
    // limit holds (the station closes a lot when another box would overfill it).
    int boxesPerLot() const { return m_boxesPerLot; }
    // The samples of a lot take the sequences 1, 1 + gap, 1 + 2 gap..., its recorded boxes
    // the others.
    int sampleGap() const { return m_boxesPerLot / std::max(1, m_samplesPerLot) + 1; }
    // Boxes of the lot product among the first n boxes of a day.
    qint64 lotBoxes(qint64 n) const;

private:
    QVector<Day> m_days;
    qint64 m_boxes = 0;
    qint64 m_lots = 0;
    int m_lines = 0;
    int m_products = 0;
    int m_lotProduct = -1;
    int m_samplesPerLot = 0;
    int m_boxesPerLot = 1;
};
