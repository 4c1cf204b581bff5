#pragma once

#include "PlainArray.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QVariant>
#include <vector>

// Rows as fetched from a result, kept column by column in typed arrays: numbers in 8 bytes,
// date-times as 8-byte QDateTimes, nulls in a bitmap. Texts of a column with few distinct
// values are kept once each, the rows holding their number (reading one back shares the
// string); other texts go into one character buffer per column with end offsets. A column
// whose values do not share one type (SQLite columns can mix them) falls back to plain
// QVariants, so every value comes back exactly as it was added.
class ColumnStore
{
public:
    void reset(int columns);
    void clear() { reset(0); }

    // Values go in row by row, one per column in order.
    void add(int column, const QVariant &value);
    void addNull(int column);
    void addInt64(int column, qint64 value);
    void addDouble(int column, double value);
    void addDateTime(int column, const QDateTime &value);
    void addText(int column, QStringView value);
    void endRow() { ++m_rows; }
    void squeeze();

    int rowCount() const { return m_rows; }
    int columnCount() const { return int(m_columns.size()); }
    QVariant value(int row, int column) const;
    QList<QVariant> row(int row) const;

private:
    enum class Kind : unsigned char { Unset, Int32, Int64, Double, DateTime, Text, Variant };

    struct Column
    {
        Kind kind = Kind::Unset;
        int count = 0;                     // values added
        PlainArray<quint64> nulls;         // bit set: no value
        PlainArray<qint64> numbers;        // Int32, Int64, Double (bit pattern)
        std::vector<QDateTime> dateTimes;  // DateTime
        PlainArray<char16_t> chars;        // Text: the characters of every row
        PlainArray<quint32> ends;          // Text: end of each row's characters
        bool dictionary = true;            // Text: kept as distinct words while few
        std::vector<QString> words;        // Text, dictionary: each distinct value once
        QHash<QStringView, quint32> wordIndex;
        PlainArray<quint32> codes;         // Text, dictionary: each row's word
        std::vector<QVariant> variants;    // Variant
    };

    static Kind kindOf(const QVariant &value);
    static bool isNull(const Column &c, int row);
    static QVariant typedValue(const Column &c, int row);
    static void start(Column &c, Kind kind);
    static void toVariants(Column &c);
    static void addTyped(Column &c, const QVariant &value);
    static void addNullSlot(Column &c);
    // False when the text does not fit the character buffer's 32-bit offsets.
    static bool pushText(Column &c, QStringView text);
    static bool toPlainText(Column &c);
    static QString textAt(const Column &c, size_t row);
    // Makes room for a value of this kind: true when it goes into the typed array.
    static bool prepare(Column &c, Kind kind);

    std::vector<Column> m_columns;
    int m_rows = 0;
};
