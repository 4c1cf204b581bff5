#pragma once

#include "shift/ConsultasTurno.h"

#include <QString>
#include <QVector>

class Database;

// Everything the end-of-shift report prints, read once: the shift's own figures and the
// line's name.
struct FigurasTurno
{
    Turno turno;
    QString nomeLinha; // empty for every line (idLinha 0)
    ResumoTurno resumo;
    QVector<RecusasDoCodigo> recusas;
    Sobrepeso sobrepeso;
    QVector<LoteDoTurno> lotes;
    QVector<HoraDoTurno> horas;

    // Throws std::runtime_error for a line that does not exist, DbError when a statement
    // fails.
    static FigurasTurno ler(Database &db, const Turno &turno);
};
