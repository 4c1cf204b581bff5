#pragma once

#include <QCoreApplication>
#include <QString>
#include <QVariant>

class Query;

// Rules of a line's indicators and their items (segments or weight ranges with colours).
class AbaIndicadoresRegras
{
    Q_DECLARE_TR_FUNCTIONS(AbaIndicadoresRegras)
public:
    static constexpr int MaximoIndicadores = 7;
    static constexpr int TipoSegmentos = 1;
    static constexpr int TipoFaixas = 2;

    static int quantidadeIndicadores(const QVariant &idLinha);
    // Start of the next weight range: 0.001 above the highest saved end, 0 when none.
    static double proximaFaixa(const QVariant &idLinhaIndicador);
    // Checks an item before it is written; the warning, empty when it may be written.
    static QString validaItem(Query &item, int tipo);

    static void prepara_Q_Indicadores(Query &q);          // the line's indicators
    static void prepara_Q_IndicadoresLista(Query &q);     // indicators a row may take
    static void prepara_Q_IndicadoresItens(Query &q);
};
