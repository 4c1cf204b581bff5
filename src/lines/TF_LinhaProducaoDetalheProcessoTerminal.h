#pragma once

#include "framework/forms/TF_DetailGrid5.h"

class CampoPesquisa;
class DatasetsFilhos;
class ModeloFilhos;
class QLabel;
class QPushButton;
class QTableView;
class QueryModel;
class TDBEdit;

// One work station of a process side and the products allowed on it.
class TF_LinhaProducaoDetalheProcessoTerminal : public TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_LinhaProducaoDetalheProcessoTerminal(QWidget *parent = nullptr);
    ~TF_LinhaProducaoDetalheProcessoTerminal() override;
    void bind(Query *terminais);
    void usa(DatasetsFilhos *produtos) { m_produtos = produtos; }

    // Exit of the station edit: takes a free station of the process side.
    void EstacaoExit();
    // Adds the product of this code (what the search hands back) to the station.
    void IncluiProduto(const QVariant &codigoProduto);
    void IncluirProdutosClick();
    void ExcluirProdutosClick();

    CampoPesquisa *edtEstacao = nullptr;
    TDBEdit *edtNomeComputador = nullptr;
    QTableView *grdProdutos = nullptr;
    QPushButton *B_IncluirProdutos = nullptr;
    QPushButton *B_ExcluirProdutos = nullptr;
    Query *Q_Produto = nullptr; // the products of the station shown
    QVariant vIdParametroBalancaOld;

protected:
    void reject() override;

private:
    void postaEstacao();
    Query *terminais() const { return MainTable; }
    void abreProdutos();
    void contaProdutos();
    ModeloFilhos *m_modelProdutos = nullptr;
    DatasetsFilhos *m_produtos = nullptr;
    bool m_fechando = false;
};
