#pragma once

struct sqlite3;

// Oracle-style scalar functions for SQL written once for both backends and for the label data
// statements that plants write: nvl, nvl2, decode, rpad, lpad, to_char, to_date, to_number,
// sysdate, instr with position and occurrence, trunc, greatest, least.
namespace SqliteOracleFunctions {
// Registers them on a connection; false with the handle's error when SQLite refuses.
bool registerOn(sqlite3 *handle);
}
