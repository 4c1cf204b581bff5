#pragma once

#include <QWidget>
#include <functional>

class Query;
class QPushButton;
class QTableView;
class TF_LinhaProducaoDetalheInsumos;

// The inputs of a line (debit account per material family and group), for the group
// "Insumos" of the accounting page of the line editor.
class GradeInsumos : public QWidget
{
    Q_OBJECT
public:
    GradeInsumos(Query &linha, QWidget *parent = nullptr);
    ~GradeInsumos() override;

    void abrir();
    bool emEdicao() const;

    void AdicionaClick();
    void ModificaClick();
    void ExcluiClick();

    // The editor's save of the line (post, apply, commit); without one the line's dataset is
    // saved on its own before an input is written.
    std::function<void()> GravaLinha;

    Query *Q_Insumos = nullptr;
    QTableView *grdInsumos = nullptr;
    QPushButton *B_Adiciona = nullptr;
    QPushButton *B_Exclui = nullptr;
    QPushButton *B_Modifica = nullptr;
    TF_LinhaProducaoDetalheInsumos *F_Insumos = nullptr;

private:
    Query &m_linha;
};
