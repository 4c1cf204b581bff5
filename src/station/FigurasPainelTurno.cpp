/*
 * Gathers a shift's figures for drawing, running the queries one after another and filling the
 * gaps between the intervals that had boxes.
 */
#include "FigurasPainelTurno.h"

FigurasPainelTurno FigurasPainelTurno::ler(Database &db, const Turno &turno)
{
    const ConsultasTurno consultas(db);
    FigurasPainelTurno f;
    f.turno = turno;
    const TotaisTurno totais = consultas.totais(turno, MinutosIntervalo);
    f.resumo = totais.resumo;
    f.intervalos = preencherIntervalos(totais.intervalos, MinutosIntervalo);
    f.recusas = totais.recusas;
    f.sobrepeso = totais.sobrepeso;
    // An item of 0 skips both steps, leaving the weights and the histogram at their defaults.
    if (const qint64 item = consultas.itemAtual(turno)) {
        f.pesos = consultas.pesosDoItem(turno, item);
        f.histograma = ConsultasTurno::histograma(f.pesos);
    }
    f.lote = consultas.loteAtual(turno);
    return f;
}

QVector<CaixasNoIntervalo>
FigurasPainelTurno::preencherIntervalos(const QVector<CaixasNoIntervalo> &comCaixas, int minutos)
{
    QVector<CaixasNoIntervalo> todos;
    if (comCaixas.isEmpty())
        return todos;
    const qint64 passo = qint64(minutos) * 60;
    // Needs the intervals in ascending order. With 10 minutes, boxes at 08:00 and 08:30 give
    // 08:00, empty ones at 08:10 and 08:20, then 08:30.
    QDateTime inicio = comCaixas.constFirst().inicio;
    for (const CaixasNoIntervalo &c : comCaixas) {
        // A gap would read as if the line had packed at a steady pace through it.
        while (inicio < c.inicio) {
            CaixasNoIntervalo vazio;
            vazio.inicio = inicio;
            todos.append(vazio);
            inicio = inicio.addSecs(passo);
        }
        todos.append(c);
        inicio = c.inicio.addSecs(passo);
    }
    return todos;
}
