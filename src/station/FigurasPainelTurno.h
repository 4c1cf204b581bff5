#pragma once

#include "shift/ConsultasTurno.h"

#include <QVector>

class Database;

// What the station's shift panel draws, read in one go from the shift's statements.
struct FigurasPainelTurno
{
    Turno turno;
    ResumoTurno resumo;
    // Every 10-minute interval from the first box to the last, the quiet ones as zeros.
    QVector<CaixasNoIntervalo> intervalos;
    QVector<RecusasDoCodigo> recusas;
    PesosDoItem pesos;            // idItem 0: no box recorded yet
    HistogramaPesos histograma;
    Sobrepeso sobrepeso;
    LoteDoTurno lote;             // idLote 0: no lot

    static constexpr int MinutosIntervalo = 10;

    // Runs the statements on the calling thread's connection; throws DbError.
    static FigurasPainelTurno ler(Database &db, const Turno &turno);
    // The intervals with boxes, spread over a continuous time line.
    static QVector<CaixasNoIntervalo>
    preencherIntervalos(const QVector<CaixasNoIntervalo> &comCaixas, int minutos);
};
