#pragma once

#include <QDateTime>
#include <QString>

// Balance of raw material received under traceability, for one tracked reception item.
struct TRastreioOrigem
{
    double idOrdemRecebimento = 0;
    QDateTime dataRecebimento;
    double idRastreioOrigem = 0;
    double pesoRecepcionado = 0;
    double pesoProduzido = 0;
    double saldoProduzir = 0;
    QString unidadeMedida;
};

// A missing (or ignored) item leaves zeros and an empty text.
TRastreioOrigem BuscaRastreioOrigem(double idRecepcaoItemRastreado);
