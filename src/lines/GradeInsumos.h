#pragma once

#include <QWidget>
#include <functional>

class Query;
class QPushButton;
class QTableView;
class TF_LinhaProducaoDetalheInsumos;

// The inputs of a line (debit account per material family and group), for the group
// "Insumos" of the accounting page of the line editor. Changes wait in the dataset for the
// editor's save.
class GradeInsumos : public QWidget
{
    Q_OBJECT
public:
    GradeInsumos(Query &linha, QWidget *parent = nullptr);
    ~GradeInsumos() override;

    void abrir(); // reads the line's inputs again, dropping changes
    bool emEdicao() const;
    bool pendente() const;
    void aplicar(); // writes the changes (inside the caller's transaction)
    void descartar();

    void AdicionaClick();
    void ModificaClick();
    void ExcluiClick();

    Query *Q_Insumos = nullptr;
    QTableView *grdInsumos = nullptr;
    QPushButton *B_Adiciona = nullptr;
    QPushButton *B_Exclui = nullptr;
    QPushButton *B_Modifica = nullptr;
    TF_LinhaProducaoDetalheInsumos *F_Insumos = nullptr;

private:
    Query &m_linha;
};
