#pragma once

// What the tests of a line's children share: a line of company 1 with its production
// warehouse, processes, work stations, products, families and groups, accounts and
// indicators of the catalogue, and the line's dataset as the editor holds it.

#include "db/DbError.h"

#include <QVariant>
#include <functional>

class Query;

namespace LinhaFilhosDados {

constexpr qlonglong Linha = 7001;

// Empties the children tables and writes the catalogue rows and the line again.
void recria();
// The line's dataset as the editor has it (open on the line, in browse state).
void abreLinha(Query &linha);
// Posts the row; false when a check before the post refused it (the row stays in its state).
bool posta(Query &q);
// Writes what a page holds in one transaction, as the line editor's save does.
void grava(const std::function<void()> &aplicar);

} // namespace LinhaFilhosDados

// TORVA_VERIFY_DB for a block of statements (commas allowed).
#define VERIFICA_DB(...)                                                                     \
    do {                                                                                     \
        try {                                                                                \
            __VA_ARGS__;                                                                     \
        } catch (const DbError &e__) {                                                       \
            QFAIL(qPrintable(QStringLiteral("%1\n  statement: %2")                           \
                                 .arg(e__.message(), e__.statement())));                     \
        }                                                                                    \
    } while (0)
