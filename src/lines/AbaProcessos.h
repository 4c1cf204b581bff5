#pragma once

#include <QWidget>

class Query;
class QPushButton;
class QTableView;
class QueryModel;
class TF_LinhaProducaoDetalheProcesso;

// The "Processos de Produção" page of the line editor: the line's processes in sequence and
// the work stations of the current one. Process, station and product rows are written as
// each is posted or deleted.
class AbaProcessos : public QWidget
{
    Q_OBJECT
public:
    AbaProcessos(Query &linha, QWidget *parent = nullptr);
    ~AbaProcessos() override;

    void abrir();          // (re)reads the processes of the current line
    bool emEdicao() const; // a process row is being edited

    // Asked when the line editor closes: posts a pending process and runs the check of
    // automatic exits; false (after the warning) keeps the editor open.
    bool podeFechar();

    void AdicionaClick();
    void ModificaClick();
    void ExcluiClick();

    Query *Q_LinhaProcesso = nullptr;
    Query *Q_TerminaisEntrada = nullptr;
    Query *Q_TerminaisSaida = nullptr;
    QTableView *grdProcessos = nullptr;
    QTableView *grdTerminaisEntrada = nullptr;
    QTableView *grdTerminaisSaida = nullptr;
    QPushButton *B_Adiciona = nullptr;
    QPushButton *B_Modifica = nullptr;
    QPushButton *B_Exclui = nullptr;
    TF_LinhaProducaoDetalheProcesso *F_Processo = nullptr;

private:
    void postaLinha();
    void abreTerminais();
    void reabre(const QVariant &idProcesso);
    Query &m_linha;
    QueryModel *m_model = nullptr;
};
