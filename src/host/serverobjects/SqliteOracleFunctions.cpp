/*
 * Gives a SQLite connection the Oracle-style functions that statements call, such as nvl, decode
 * and to_char. SQLite passes each callback its arguments, and the callback leaves one result or an
 * error on the context; nothing is kept between calls. A table binds names and argument counts to
 * callbacks, and registration walks it once per handle, which must happen before a statement using
 * these names is prepared. SQLite has no date type, so dates travel as text in the storage form
 * and are recognised by parsing.
 */
#include "SqliteOracleFunctions.h"

#include "OracleFormat.h"
#include "SqliteValues.h"

#include <cmath>
#include <sqlite3.h>

using SqliteValues::isNull;
using SqliteValues::setError;
using SqliteValues::setResult;
using SqliteValues::toText;

namespace {

bool isNumeric(sqlite3_value *v)
{
    // Text that looks like a number counts as one, so '12' is numeric and 'abc' is not.
    const int type = sqlite3_value_numeric_type(v);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

void nvl(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // The chosen argument is passed on as it is, so it keeps its SQLite type.
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[1] : argv[0]);
}

void nvl2(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[2] : argv[1]);
}

// Oracle compares null with null as equal in DECODE; numbers as numbers.
bool decodeMatches(sqlite3_value *a, sqlite3_value *b)
{
    if (isNull(a) || isNull(b))
        return isNull(a) && isNull(b);
    // '01' and 1 match as numbers though their texts differ. If either side is not numeric, the
    // texts must be equal, case included.
    if (isNumeric(a) && isNumeric(b))
        return sqlite3_value_double(a) == sqlite3_value_double(b);
    return toText(a) == toText(b);
}

void decode(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // Registered for any number of arguments, so SQLite does not check the count.
    if (argc < 3) {
        setError(ctx, QStringLiteral("decode: not enough arguments"));
        return;
    }
    int i = 1;
    for (; i + 1 < argc; i += 2) {
        if (decodeMatches(argv[0], argv[i])) {
            sqlite3_result_value(ctx, argv[i + 1]);
            return;
        }
    }
    // An argument left over after the pairs is the default. decode(x, 1, 'a', 'z') ends the loop
    // with i = 3 and returns 'z'; with five arguments i ends at 5 and the result is null.
    if (i < argc)
        sqlite3_result_value(ctx, argv[i]);
    else
        sqlite3_result_null(ctx);
}

void pad(sqlite3_context *ctx, int argc, sqlite3_value **argv, bool left)
{
    if (isNull(argv[0]) || isNull(argv[1]) || (argc > 2 && isNull(argv[2]))) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = toText(argv[0]);
    const int length = int(sqlite3_value_double(argv[1]));
    const QString fill = argc > 2 ? toText(argv[2]) : QStringLiteral(" ");
    // An empty fill would keep the padding loop below from ever ending.
    if (length <= 0 || fill.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    // Both variants keep the first characters of a text that is too long: lpad('12345', 3) gives
    // '123'.
    if (text.size() >= length) {
        setResult(ctx, text.left(length));
        return;
    }
    QString padding;
    // Whole fills are added until there is enough, then the excess is cut: lpad('7', 6, 'ab')
    // needs 5 characters, builds 'ababab', cuts it to 'ababa' and returns 'ababa7'.
    while (padding.size() < length - text.size())
        padding += fill;
    padding.truncate(length - text.size());
    setResult(ctx, left ? padding + text : text + padding);
}

void lpad(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    pad(ctx, argc, argv, true);
}

void rpad(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    pad(ctx, argc, argv, false);
}

std::optional<QDateTime> dateValue(sqlite3_value *v)
{
    // A number is never taken for a date.
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return std::nullopt;
    return OracleFormat::parseStored(toText(v));
}

void toChar(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    // Dates must be tried first: a stored date is not numeric, so the next test would return it
    // unformatted.
    if (const auto date = dateValue(argv[0])) {
        setResult(ctx, argc > 1 ? OracleFormat::dateTime(*date, toText(argv[1]))
                                : OracleFormat::stored(*date));
        return;
    }
    if (!isNumeric(argv[0])) {
        setResult(ctx, toText(argv[0])); // text stays text, as in Oracle
        return;
    }
    const double value = sqlite3_value_double(argv[0]);
    if (argc == 1) {
        setResult(ctx, OracleFormat::plainNumber(value));
        return;
    }
    const auto text = OracleFormat::number(value, toText(argv[1]),
                                           argc > 2 ? toText(argv[2]) : QString());
    if (!text)
        setError(ctx, QStringLiteral("to_char: unsupported number picture \"%1\"")
                          .arg(toText(argv[1])));
    else
        setResult(ctx, *text);
}

void toDate(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = toText(argv[0]);
    const auto value = argc > 1 ? OracleFormat::parseDateTime(text, toText(argv[1]))
                                : OracleFormat::parseStored(text);
    // A text that does not fit is an error, not null. A good one is returned in the storage form,
    // whose text order is also its date order.
    if (!value)
        setError(ctx, QStringLiteral("to_date: \"%1\" does not match \"%2\"")
                          .arg(text, argc > 1 ? toText(argv[1]) : QStringLiteral("YYYY-MM-DD")));
    else
        setResult(ctx, OracleFormat::stored(*value));
}

void toNumber(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    // A value that is already a number passes unchanged; picture and separators are ignored.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER
        || sqlite3_value_type(argv[0]) == SQLITE_FLOAT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const auto value = OracleFormat::parseNumber(toText(argv[0]),
                                                 argc > 1 ? toText(argv[1]) : QString(),
                                                 argc > 2 ? toText(argv[2]) : QString());
    if (!value) {
        setError(ctx, QStringLiteral("invalid number: \"%1\"").arg(toText(argv[0])));
        return;
    }
    // Whole values become integers, so '12.0' gives 12. The bound stays below 2^53, up to which a
    // double holds every whole number exactly.
    if (*value == std::floor(*value) && std::fabs(*value) < 9e15)
        sqlite3_result_int64(ctx, qint64(*value));
    else
        sqlite3_result_double(ctx, *value);
}

void sysdate(sqlite3_context *ctx, int, sqlite3_value **)
{
    // Local time, unlike SQLite's own datetime('now'), which is UTC.
    setResult(ctx, OracleFormat::stored(QDateTime::currentDateTime()));
}

// INSTR(text, sought, position, occurrence): a negative position searches backwards from
// that many characters before the end.
void instr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i])) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    const QString text = toText(argv[0]);
    const QString sought = toText(argv[1]);
    const int position = sqlite3_value_int(argv[2]);
    const int occurrence = argc > 3 ? sqlite3_value_int(argv[3]) : 1;
    if (position == 0 || occurrence <= 0 || sought.isEmpty()) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    int found = -1;
    if (position > 0) {
        int from = position - 1;
        for (int n = 0; n < occurrence; ++n) {
            found = int(text.indexOf(sought, from));
            if (found < 0)
                break;
            // Moving on by one character lets matches overlap. instr('banana', 'an', 1, 2) finds
            // index 1, searches again from 2, finds index 3 and returns 4.
            from = found + 1;
        }
    } else {
        int from = int(text.size()) + position;
        for (int n = 0; n < occurrence; ++n) {
            // lastIndexOf counts a negative start from the end, so without this test a match at
            // index 0 would send the search back to the last character.
            found = from < 0 ? -1 : int(text.lastIndexOf(sought, from));
            if (found < 0)
                break;
            from = found - 1;
        }
    }
    // Turns the index into a position from 1, and -1 into 0 for no match.
    sqlite3_result_int(ctx, found + 1);
}

// TRUNC of a number (to a number of decimals) or of a date (to its day).
void trunc(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    if (const auto date = dateValue(argv[0])) {
        setResult(ctx, OracleFormat::stored(QDateTime(date->date(), QTime(0, 0))));
        return;
    }
    if (!isNumeric(argv[0])) {
        setError(ctx, QStringLiteral("invalid number: \"%1\"").arg(toText(argv[0])));
        return;
    }
    const int decimals = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    const double scale = std::pow(10.0, decimals);
    // Cuts towards zero: 12.789 with 2 decimals becomes 1278.9, then 1278, then 12.78; -1.7 with
    // none becomes -1.
    const double value = std::trunc(sqlite3_value_double(argv[0]) * scale) / scale;
    if (decimals <= 0)
        sqlite3_result_int64(ctx, qint64(value));
    else
        sqlite3_result_double(ctx, value);
}

// GREATEST and LEAST: null when any argument is null, as in Oracle.
void extreme(sqlite3_context *ctx, int argc, sqlite3_value **argv, bool greatest)
{
    sqlite3_value *best = nullptr;
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i])) {
            sqlite3_result_null(ctx);
            return;
        }
        if (!best) {
            best = argv[i];
            continue;
        }
        bool better = false;
        // The kind of comparison is chosen for each pair: 10 beats 9 as a number, while as text
        // '9' would win. On a tie the earlier argument stays.
        if (isNumeric(argv[i]) && isNumeric(best))
            better = greatest ? sqlite3_value_double(argv[i]) > sqlite3_value_double(best)
                              : sqlite3_value_double(argv[i]) < sqlite3_value_double(best);
        else
            better = greatest ? toText(argv[i]) > toText(best) : toText(argv[i]) < toText(best);
        if (better)
            best = argv[i];
    }
    if (best)
        sqlite3_result_value(ctx, best);
    else
        sqlite3_result_null(ctx);
}

void greatestFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    extreme(ctx, argc, argv, true);
}

void leastFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    extreme(ctx, argc, argv, false);
}

struct Function
{
    const char *name;
    int argc;
    // True promises the same result for the same arguments, which lets SQLite compute a constant
    // call once. A callback that reads the clock must have false.
    bool deterministic;
    void (*fn)(sqlite3_context *, int, sqlite3_value **);
};

// One row for each accepted argument count, -1 meaning any; SQLite rejects other counts when it
// prepares the statement. The two-argument instr is not listed, so SQLite's own stays in use.
const Function functions[] = {
    {"nvl", 2, true, nvl},
    {"nvl2", 3, true, nvl2},
    {"decode", -1, true, decode},
    {"lpad", 2, true, lpad},
    {"lpad", 3, true, lpad},
    {"rpad", 2, true, rpad},
    {"rpad", 3, true, rpad},
    {"to_char", 1, true, toChar},
    {"to_char", 2, true, toChar},
    {"to_char", 3, true, toChar},
    {"to_date", 1, true, toDate},
    {"to_date", 2, true, toDate},
    {"to_number", 1, true, toNumber},
    {"to_number", 2, true, toNumber},
    {"to_number", 3, true, toNumber},
    {"sysdate", 0, false, sysdate},
    {"instr", 3, true, instr},
    {"instr", 4, true, instr},
    {"trunc", 1, true, trunc},
    {"trunc", 2, true, trunc},
    {"greatest", -1, true, greatestFn},
    {"least", -1, true, leastFn},
};

} // namespace

bool SqliteOracleFunctions::registerOn(sqlite3 *handle)
{
    for (const Function &f : functions) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        // The first failure stops the loop and leaves the earlier functions registered; the caller
        // reads the reason from the handle.
        if (sqlite3_create_function_v2(handle, f.name, f.argc, flags, nullptr, f.fn, nullptr,
                                       nullptr, nullptr)
            != SQLITE_OK)
            return false;
    }
    return true;
}
