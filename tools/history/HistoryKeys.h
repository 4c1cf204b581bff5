#pragma once

#include <QtGlobal>

class Database;
class HistoryPlan;

// The keys a fill writes under. Keys the station takes from a sequence come from a block
// taken off that sequence (the sequence is moved past it, so the station's later keys never
// meet the history's); keys no station makes (pre-labels, orders, the slaughter side) come
// from ranges of their own above what the plant holds.
struct HistoryKeys
{
    // Pre-labels of the history are numbered from here (ten digits, as a box reading carries
    // them); the plant's own pre-labels stay below. Orders likewise, their items being the
    // order's key times ten plus the product's place.
    static constexpr qint64 PreLabelBase = 2'000'000'000;
    static constexpr qint64 OrderBase = 200'000'000;

    qint64 preLabel = 0; // the fill's boxes, then its samples
    qint64 order = 0;
    qint64 lotEntry = 0;  // sq_lote_entrada
    qint64 logRow = 0;    // sq_producao_automatica: two a box (refusal, record), then samples
    qint64 boxNumber = 0; // sq_numero_caixa
    qint64 lot = 0;       // sq_lote_separacao
    qint64 slaughterLot = 0;
    qint64 carcass = 0;
    qint64 deboning = 0;
    // Boxes and samples of earlier fills: where this fill's pseudo-random values go on.
    qint64 earlier = 0;

    // Takes the blocks for the plan (in the caller's transaction). Throws DbError.
    static HistoryKeys reserve(Database &db, const HistoryPlan &plan);
    // Log rows a fill of the plan takes: a refusal and a record key per box, one per sample.
    static qint64 logRows(const HistoryPlan &plan);
};
