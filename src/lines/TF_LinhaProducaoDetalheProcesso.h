#pragma once

#include "framework/forms/TF_DetailGrid5.h"

class CampoPesquisa;
class DatasetsFilhos;
class ModeloFilhos;
class ComboPesagem;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QueryModel;
class TDBCheckBox;
class TDBEdit;
class TF_LinhaProducaoDetalheProcessoTerminal;

// One process of a line: how its entry and exit are weighed, its group, warehouse, and the
// work stations of each side.
class TF_LinhaProducaoDetalheProcesso : public TF_DetailGrid5
{
    Q_OBJECT
public:
    TF_LinhaProducaoDetalheProcesso(Query &linha, QWidget *parent = nullptr);
    ~TF_LinhaProducaoDetalheProcesso() override;
    void bind(Query *processos);
    // Where the stations of each process side and the products of each station are held.
    void usa(DatasetsFilhos *terminais, DatasetsFilhos *produtos);

    void ProcessoExit();
    void AlmoxarifadoExit();
    // Focus to the edit of a field of the process row.
    void focaCampo(const QString &campo);
    void IncluiTerminalClick();
    void AlteraTerminalClick();
    void ExcluiTerminalClick();
    QString tipoAtivo() const; // "E" or "S" after the active page

    QLabel *lblLinha = nullptr;
    CampoPesquisa *edtProcesso = nullptr;
    TDBEdit *edtSequencia = nullptr;
    ComboPesagem *cbPesagemEntrada = nullptr;
    ComboPesagem *cbPesagemSaida = nullptr;
    TDBEdit *edtAgrupar = nullptr;
    TDBCheckBox *chkImprimirEtiqueta = nullptr;
    CampoPesquisa *edtAlmoxarifado = nullptr;
    TDBCheckBox *chkGerarResultadoCusto = nullptr;
    QTabWidget *pgTerminais = nullptr;
    QTableView *grdTerminaisEntrada = nullptr;
    QTableView *grdTerminaisSaida = nullptr;
    QPushButton *B_IncluiEntrada = nullptr;
    QPushButton *B_ExcluiEntrada = nullptr;
    QPushButton *B_AlteraEntrada = nullptr;
    QPushButton *B_IncluiSaida = nullptr;
    QPushButton *B_ExcluiSaida = nullptr;
    QPushButton *B_AlteraSaida = nullptr;
    Query *Q_Terminais = nullptr; // the stations of the process side shown
    TF_LinhaProducaoDetalheProcessoTerminal *F_Terminal = nullptr;

protected:
    void reject() override;

private:
    void abreTerminais();
    void postaProcesso();
    QWidget *paginaTerminais(const QString &lado, QTableView **grade, QPushButton **inclui,
                             QPushButton **exclui, QPushButton **altera);
    Query &m_linha;
    ModeloFilhos *m_modelTerminais = nullptr;
    DatasetsFilhos *m_terminais = nullptr;
    bool m_fechando = false;
};
