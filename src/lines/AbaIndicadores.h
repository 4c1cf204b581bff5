#pragma once

#include <QWidget>
#include <functional>

class Query;
class QPushButton;
class QTableView;
class TF_LinhaProducaoDetalheIndicadores;

// The "Indicadores" page of the line editor: up to seven indicators of the line.
class AbaIndicadores : public QWidget
{
    Q_OBJECT
public:
    AbaIndicadores(Query &linha, QWidget *parent = nullptr);
    ~AbaIndicadores() override;

    void abrir();
    bool emEdicao() const;

    void IncluiClick();
    void AlteraClick();
    void ExcluiClick();

    // The editor's save of the line; without one the line's dataset is saved on its own.
    std::function<void()> GravaLinha;

    Query *Q_Indicadores = nullptr;
    QTableView *grdIndicadores = nullptr;
    QPushButton *B_Inclui = nullptr;
    QPushButton *B_Exclui = nullptr;
    QPushButton *B_Altera = nullptr;
    TF_LinhaProducaoDetalheIndicadores *F_Indicadores = nullptr;

private:
    Query &m_linha;
};
