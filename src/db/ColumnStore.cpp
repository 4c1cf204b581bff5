/*
 * Keeps fetched values column by column, choosing each column's storage from the first value that
 * is not null. The add methods go through prepare, which counts the row and settles the kind, and
 * then push into the matching array; a null only sets its bit and pushes a filler. Every array in
 * use therefore has one slot per row, and the row number indexes it directly. Text starts as a
 * dictionary, may turn into one character buffer, and like any other kind can end as QVariants.
 * Reading checks the null bit first, then rebuilds the value from the column's kind.
 */
#include "ColumnStore.h"

#include <bit>
#include <limits>

namespace {

constexpr char16_t noChars[1] = {0};
constexpr size_t maxWords = 4096; // distinct texts a column keeps as a dictionary

// Empty text is an empty, not a null, string.
QString emptyText()
{
    // A non-null pointer with length 0 makes the string empty but not null.
    return QString(reinterpret_cast<const QChar *>(noChars), 0);
}

bool fitsOffsets(size_t chars)
{
    return chars <= std::numeric_limits<quint32>::max();
}

} // namespace

void ColumnStore::reset(int columns)
{
    m_columns.clear();
    m_columns.shrink_to_fit();
    m_columns.resize(size_t(columns));
    m_rows = 0;
}

// Types without an array of their own, such as bool or QByteArray, are kept as QVariants.
ColumnStore::Kind ColumnStore::kindOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
        return Kind::Int32;
    case QMetaType::LongLong:
        return Kind::Int64;
    case QMetaType::Double:
        return Kind::Double;
    case QMetaType::QDateTime:
        return Kind::DateTime;
    case QMetaType::QString: // a null string stays a value of its own
        return static_cast<const QString *>(value.constData())->isNull() ? Kind::Variant
                                                                         : Kind::Text;
    default:
        return Kind::Variant;
    }
}

// The filler keeps later rows at their own index and is never read as a value. Code 0 may belong
// to a real word or to none yet; in plain text the previous end is repeated, giving a length of
// zero.
void ColumnStore::addNullSlot(Column &c)
{
    switch (c.kind) {
    case Kind::Unset:
        break; // slots are made when the column learns its kind
    case Kind::Int32:
    case Kind::Int64:
    case Kind::Double:
        c.numbers.push_back(0);
        break;
    case Kind::DateTime:
        c.dateTimes.emplace_back();
        break;
    case Kind::Text:
        if (c.dictionary)
            c.codes.push_back(0);
        else
            c.ends.push_back(c.ends.empty() ? 0 : c.ends.back());
        break;
    case Kind::Variant:
        c.variants.emplace_back();
        break;
    }
}

// Catches up on nulls that came before the first value: after three nulls, an int 7 finds three
// zeros pushed and lands at index 3. Must run before the new row is counted.
void ColumnStore::start(Column &c, Kind kind)
{
    c.kind = kind;
    for (int i = 0; i < c.count; ++i)
        addNullSlot(c);
}

// Rebuilds all counted rows from the typed storage before that is emptied, and changes the kind
// last because typedValue depends on it. count must cover only rows whose slot exists.
void ColumnStore::toVariants(Column &c)
{
    std::vector<QVariant> all;
    all.reserve(size_t(c.count));
    for (int i = 0; i < c.count; ++i)
        all.push_back(isNull(c, i) ? QVariant() : typedValue(c, i));
    c.numbers = {};
    c.dateTimes = {};
    c.chars = {};
    c.ends = {};
    c.codes = {};
    // The keys are views into words, so the index goes first.
    c.wordIndex.clear();
    c.words = {};
    c.variants.swap(all);
    c.kind = Kind::Variant;
}

void ColumnStore::addTyped(Column &c, const QVariant &value)
{
    switch (c.kind) {
    case Kind::Int32:
        c.numbers.push_back(*static_cast<const int *>(value.constData()));
        break;
    case Kind::Int64:
        c.numbers.push_back(*static_cast<const qlonglong *>(value.constData()));
        break;
    case Kind::Double:
        // Doubles share the integer array as raw bits, so even NaN and -0.0 come back unchanged.
        c.numbers.push_back(
            std::bit_cast<qint64>(*static_cast<const double *>(value.constData())));
        break;
    case Kind::DateTime:
        c.dateTimes.push_back(*static_cast<const QDateTime *>(value.constData()));
        break;
    case Kind::Text:
        if (!pushText(c, *static_cast<const QString *>(value.constData()))) {
            // prepare has counted this row already, but it has no slot yet; toVariants would read
            // past the end.
            --c.count; // the rows before this one
            toVariants(c);
            ++c.count;
            c.variants.push_back(value);
        }
        break;
    case Kind::Unset:
    case Kind::Variant:
        c.variants.push_back(value);
        break;
    }
}

// Must be called once per value that is not null, before it is pushed. A second kind turns the
// column to QVariants for good; int and qlonglong count as different, so each value keeps its
// type.
bool ColumnStore::prepare(Column &c, Kind kind)
{
    // One bitmap word serves 64 rows, so rows 0, 64, 128 and so on each start a new one.
    if (c.count % 64 == 0)
        c.nulls.push_back(0);
    if (c.kind == Kind::Unset)
        start(c, kind);
    else if (c.kind != kind && c.kind != Kind::Variant)
        toVariants(c);
    ++c.count;
    return c.kind != Kind::Variant;
}

void ColumnStore::addNull(int column)
{
    Column &c = m_columns[size_t(column)];
    const int row = c.count;
    if (row % 64 == 0)
        c.nulls.push_back(0);
    // Row 70 is bit 6 of word 1. The kind is left alone, so a column of nulls stays Unset.
    c.nulls[size_t(row / 64)] |= quint64(1) << (row % 64);
    addNullSlot(c);
    ++c.count;
}

void ColumnStore::add(int column, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        addNull(column);
        return;
    }
    Column &c = m_columns[size_t(column)];
    prepare(c, kindOf(value));
    addTyped(c, value);
}

void ColumnStore::addInt64(int column, qint64 value)
{
    Column &c = m_columns[size_t(column)];
    if (prepare(c, Kind::Int64))
        c.numbers.push_back(value);
    else
        c.variants.emplace_back(qlonglong(value));
}

void ColumnStore::addDouble(int column, double value)
{
    Column &c = m_columns[size_t(column)];
    if (prepare(c, Kind::Double))
        c.numbers.push_back(std::bit_cast<qint64>(value));
    else
        c.variants.emplace_back(value);
}

void ColumnStore::addDateTime(int column, const QDateTime &value)
{
    Column &c = m_columns[size_t(column)];
    if (prepare(c, Kind::DateTime))
        c.dateTimes.push_back(value);
    else
        c.variants.emplace_back(value);
}

void ColumnStore::addText(int column, QStringView value)
{
    Column &c = m_columns[size_t(column)];
    if (prepare(c, Kind::Text) && pushText(c, value))
        return;
    // Two cases arrive here: a column that already holds QVariants, and a Text column whose buffer
    // is full and must be converted first.
    if (c.kind != Kind::Variant) {
        --c.count; // the rows before this one
        toVariants(c);
        ++c.count;
    }
    c.variants.emplace_back(value.isEmpty() ? emptyText() : value.toString());
}

// A known word costs one code, and a new one is added while there is room. The 4097th distinct
// text moves the column to the character buffer and is then appended there. On false nothing of
// this text is stored and the earlier rows are still readable.
bool ColumnStore::pushText(Column &c, QStringView text)
{
    if (c.dictionary) {
        const auto it = c.wordIndex.constFind(text);
        if (it != c.wordIndex.constEnd()) {
            c.codes.push_back(*it);
            return true;
        }
        if (c.words.size() < maxWords) {
            c.words.push_back(text.isEmpty() ? emptyText() : text.toString());
            const quint32 code = quint32(c.words.size() - 1);
            // The key views the stored word, not the caller's text, which may not outlive the
            // call.
            c.wordIndex.insert(QStringView(c.words.back()), code); // string data never moves
            c.codes.push_back(code);
            return true;
        }
        if (!toPlainText(c))
            return false;
    }
    if (!fitsOffsets(c.chars.size() + size_t(text.size())))
        return false;
    c.chars.append(text.utf16(), size_t(text.size()));
    c.ends.push_back(quint32(c.chars.size()));
    return true;
}

// Too many distinct texts: every row's characters into the buffer.
bool ColumnStore::toPlainText(Column &c)
{
    // Taken from codes, not count, since count already includes the row being added.
    const size_t rows = c.codes.size();
    size_t total = 0;
    for (size_t r = 0; r < rows; ++r) {
        if (!isNull(c, int(r)))
            total += size_t(c.words[c.codes[r]].size());
    }
    // The total is checked before anything is changed, so on failure toVariants can still read the
    // dictionary.
    if (!fitsOffsets(total))
        return false;
    for (size_t r = 0; r < rows; ++r) {
        if (!isNull(c, int(r))) {
            const QString &w = c.words[c.codes[r]];
            c.chars.append(reinterpret_cast<const char16_t *>(w.constData()), size_t(w.size()));
        }
        // Nulls get an end too: "ab", null, "c" gives the characters "abc" and the ends 2, 2, 3.
        c.ends.push_back(quint32(c.chars.size()));
    }
    c.codes = {};
    c.wordIndex.clear();
    c.words = {};
    c.dictionary = false;
    return true;
}

QString ColumnStore::textAt(const Column &c, size_t row)
{
    if (c.dictionary)
        return c.words[c.codes[row]];
    // A row starts where the one before it ended: with ends 2, 2, 3, row 2 is the character from 2
    // to 3.
    const quint32 from = row == 0 ? 0 : c.ends[row - 1];
    const quint32 to = c.ends[row];
    if (to == from)
        return emptyText();
    return QString(reinterpret_cast<const QChar *>(c.chars.data() + from), qsizetype(to - from));
}

void ColumnStore::squeeze()
{
    for (Column &c : m_columns) {
        c.nulls.squeeze();
        c.numbers.squeeze();
        c.dateTimes.shrink_to_fit();
        c.chars.squeeze();
        c.ends.squeeze();
        c.codes.squeeze();
        c.variants.shrink_to_fit();
    }
}

bool ColumnStore::isNull(const Column &c, int row)
{
    return (c.nulls[size_t(row / 64)] >> (row % 64)) & 1;
}

// The row must not be null, as its slot would give the filler, for instance 0 for a number.
QVariant ColumnStore::typedValue(const Column &c, int row)
{
    const size_t r = size_t(row);
    switch (c.kind) {
    case Kind::Int32:
        return QVariant(int(c.numbers[r]));
    case Kind::Int64:
        return QVariant(qlonglong(c.numbers[r]));
    case Kind::Double:
        return QVariant(std::bit_cast<double>(c.numbers[r]));
    case Kind::DateTime:
        return QVariant(c.dateTimes[r]);
    case Kind::Text:
        return QVariant(textAt(c, r));
    case Kind::Variant:
        return c.variants[r];
    case Kind::Unset:
        break;
    }
    return QVariant();
}

QVariant ColumnStore::value(int row, int column) const
{
    const Column &c = m_columns[size_t(column)];
    if (isNull(c, row))
        return QVariant();
    return typedValue(c, row);
}

QList<QVariant> ColumnStore::row(int row) const
{
    QList<QVariant> values;
    values.reserve(qsizetype(m_columns.size()));
    for (int i = 0; i < int(m_columns.size()); ++i)
        values.append(value(row, i));
    return values;
}
