/*
 * Turns the times of a line's newest row and newest stop, measured against the caller's now, into
 * a state word.
 */
#include "EstadoLinha.h"

QString EstadoLinha::estado(const AtividadeDaLinha &atividade, const QDateTime &agora)
{
    const QString parada = QStringLiteral("stopped");
    if (!atividade.ultimaCaixa.isValid())
        return parada;
    // The newest row is the stop itself: nothing ran after it.
    if (atividade.ultimaParada.isValid() && atividade.ultimaParada >= atividade.ultimaCaixa)
        return parada;
    const qint64 idade = atividade.ultimaCaixa.secsTo(agora);
    // Both limits are inclusive: 120 s is still running, 121 to 1800 s is idle, and 1801 s is
    // stopped.
    if (idade > SegundosParada)
        return parada;
    return idade <= SegundosAtiva ? QStringLiteral("running") : QStringLiteral("idle");
}

QString EstadoLinha::estadoDoDia(const AtividadeDaLinha &atividade, const QDateTime &agora)
{
    const QString e = estado(atividade, agora);
    if (e == QLatin1String("stopped")
        && (!atividade.ultimaCaixa.isValid()
            || atividade.ultimaCaixa < QDateTime(agora.date(), QTime(0, 0))))
        return QStringLiteral("notStarted");
    return e;
}
