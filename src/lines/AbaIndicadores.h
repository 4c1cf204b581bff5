#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class DatasetsFilhos;
class Query;
class QPushButton;
class QTableView;
class TF_LinhaProducaoDetalheIndicadores;

// The "Indicadores" page of the line editor: up to seven indicators of the line. Indicators
// and their items wait as cached changes for the editor's save.
class AbaIndicadores : public QWidget
{
    Q_OBJECT
public:
    AbaIndicadores(Query &linha, QWidget *parent = nullptr);
    ~AbaIndicadores() override;

    void abrir(); // reads the line's indicators again, dropping changes
    bool emEdicao() const;
    bool pendente() const;
    void aplicar(); // indicators, then items (inside the caller's transaction)
    void descartar();

    void IncluiClick();
    void AlteraClick();
    void ExcluiClick();

    Query *Q_Indicadores = nullptr;
    std::unique_ptr<DatasetsFilhos> Itens; // per indicator
    QTableView *grdIndicadores = nullptr;
    QPushButton *B_Inclui = nullptr;
    QPushButton *B_Exclui = nullptr;
    QPushButton *B_Altera = nullptr;
    TF_LinhaProducaoDetalheIndicadores *F_Indicadores = nullptr;

private:
    void ajustaInclusao();
    Query &m_linha;
};
