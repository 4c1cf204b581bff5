#pragma once

#include "framework/forms/TF_DetailGrid5.h"

class DatasetsFilhos;
class ModeloFilhos;
class QPushButton;
class QTableView;
class QueryModel;
class TDBLookupComboBox;
class TF_LinhaProducaoDetalheIndicadoresItens;

// One indicator of a line and its items.
class TF_LinhaProducaoDetalheIndicadores : public TF_DetailGrid5
{
    Q_OBJECT
public:
    TF_LinhaProducaoDetalheIndicadores(Query &linha, QWidget *parent = nullptr);
    ~TF_LinhaProducaoDetalheIndicadores() override;
    void bind(Query *indicadores);
    void usa(DatasetsFilhos *itens) { m_itens = itens; } // where the items of each indicator are held

    int tipoAtual() const; // TIPO of the indicator the list stands at
    void IncluiItemClick();
    void AlteraItemClick();
    void ExcluiItemClick();

    TDBLookupComboBox *cbIndicador = nullptr;
    QTableView *grdItens = nullptr;
    QPushButton *B_IncluiItem = nullptr;
    QPushButton *B_ExcluiItem = nullptr;
    QPushButton *B_AlteraItem = nullptr;
    Query *Q_Indicadores = nullptr;      // the indicators the row may take
    Query *Q_IndicadoresItens = nullptr; // the items of the indicator shown
    TF_LinhaProducaoDetalheIndicadoresItens *F_Itens = nullptr;

private:
    void abreLista();
    void abreItens();
    void mostraColunas();
    void ajustaTravamento();
    void gravaIndicador();
    Query &m_linha;
    ModeloFilhos *m_modelItens = nullptr;
    DatasetsFilhos *m_itens = nullptr;
    bool m_ajustando = false;
};
