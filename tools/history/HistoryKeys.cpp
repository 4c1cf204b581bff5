/*
 * Works out the first key of each block of rows a fill will write. Where a table has a sequence
 * here, the block is taken by moving the sequence past it, so later draws get higher numbers. The
 * other keys start one past the highest in their table, with a floor for pre-labels and orders.
 * The block sizes come from the plan, so it has to be complete before reserve is called.
 */
#include "HistoryKeys.h"

#include "HistoryPlan.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace {

qint64 scalar(Database &db, const QString &sql)
{
    QSqlQuery q(db.connection());
    if (!q.exec(sql) || !q.next())
        throw DbError(q.lastError().text(), sql, q.lastError().text());
    return q.value(0).toLongLong();
}

// The first key of a block of count values taken off a sequence.
qint64 takeBlock(Database &db, const QString &sequence, qint64 count)
{
    // At least one, since a count of 0 would set the PostgreSQL sequence to one below the value
    // just drawn.
    count = std::max<qint64>(1, count);
    // RETURNING gives the value after the update: from 100 with a count of 50 it is 150, and 150 -
    // 50 + 1 = 101 is the first key. A name without a row returns nothing, and scalar throws.
    if (db.dialect().isSQLite())
        return scalar(db, QStringLiteral("UPDATE torva.sequencia SET valor = valor + %2"
                                         " WHERE nome = '%1' RETURNING valor")
                              .arg(sequence)
                              .arg(count))
               - count + 1;
    // With the same numbers and a step of 1, nextval gives 101, setval moves to 150, and the next
    // draw is 151.
    const qint64 first = scalar(db, QStringLiteral("SELECT nextval('%1')").arg(sequence));
    scalar(db, QStringLiteral("SELECT setval('%1', %2)").arg(sequence).arg(first + count - 1));
    return first;
}

// One past the highest key of a table at or above a floor.
qint64 nextFree(Database &db, const QString &table, const QString &column, qint64 floor)
{
    // An empty table gives 1, so the floor decides whenever it is higher.
    return std::max(floor, scalar(db, QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2")
                                          .arg(column, table)));
}

} // namespace

qint64 HistoryKeys::logRows(const HistoryPlan &plan)
{
    // Two log rows for each box and one for each sample: 1,000 boxes with 40 samples ask for
    // 2,040.
    return 2 * plan.boxes() + plan.samples();
}

HistoryKeys HistoryKeys::reserve(Database &db, const HistoryPlan &plan)
{
    HistoryKeys k;
    k.preLabel = nextFree(db, QStringLiteral("torva_pcp.pre_etiqueta"),
                          QStringLiteral("id_pre_etiqueta"), PreLabelBase);
    // How far the keys already reach above the base: 0 when none do, 500 when the highest is
    // PreLabelBase + 499.
    k.earlier = k.preLabel - PreLabelBase;
    k.order = nextFree(db, QStringLiteral("torva_pcp.tabela_pcp"),
                       QStringLiteral("id_tabela_pcp"), OrderBase);
    k.lotEntry = takeBlock(db, QStringLiteral("torva_pcp.sq_lote_entrada"), plan.boxes());
    k.logRow = takeBlock(db, QStringLiteral("torva_pcp.sq_producao_automatica"), logRows(plan));
    k.boxNumber = takeBlock(db, QStringLiteral("torva_pcp.sq_numero_caixa"), plan.boxes());
    k.lot = takeBlock(db, QStringLiteral("torva_pcp.sq_lote_separacao"), plan.lots());
    k.slaughterLot = nextFree(db, QStringLiteral("torva_pec.lote_abate"),
                              QStringLiteral("id_lote_abate"), 1);
    k.carcass = nextFree(db, QStringLiteral("torva_pec.carcaca_pesagem"),
                         QStringLiteral("id_carcaca_pesagem"), 1);
    k.deboning = nextFree(db, QStringLiteral("torva_pec.pesagem_desossa"),
                          QStringLiteral("id_pesagem_desossa"), 1);
    return k;
}
