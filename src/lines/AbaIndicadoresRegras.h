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
    // Start of the next weight range: 0.001 above the highest end, 0 when none; of the saved
    // items of an indicator, or of the other rows of the editor's items dataset.
    static double proximaFaixa(const QVariant &idLinhaIndicador);
    static double proximaFaixa(Query &itens);
    // Checks the current item of the indicator's items dataset (the other rows, saved or not,
    // are the ones it must not overlap); the warning, empty when it may be written.
    static QString validaItem(Query &item, int tipo);
    // The catalogue's indicators a row may take: those no other row of the line's dataset has.
    static void retiraUsados(Query &lista, Query &indicadoresDaLinha);

    static void prepara_Q_Indicadores(Query &q);          // the line's indicators
    static void prepara_Q_IndicadoresLista(Query &q);     // the catalogue's indicators
    static void prepara_Q_IndicadoresItens(Query &q);
};
