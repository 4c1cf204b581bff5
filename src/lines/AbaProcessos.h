#pragma once

#include <QWidget>

#include <memory>

class DatasetsFilhos;
class ModeloFilhos;
class Query;
class QPushButton;
class QTableView;
class QueryModel;
class TF_LinhaProducaoDetalheProcesso;

// The "Processos de Produção" page of the line editor: the line's processes in sequence and
// the work stations of the current one. Process, station and product rows are kept as
// cached changes until the line editor saves them with the line (aplicar) or drops them.
class AbaProcessos : public QWidget
{
    Q_OBJECT
public:
    AbaProcessos(Query &linha, QWidget *parent = nullptr);
    ~AbaProcessos() override;

    void abrir();          // (re)reads the processes of the current line, dropping changes
    bool emEdicao() const; // a process row is being edited
    bool pendente() const; // changes not yet written
    // Writes processes, then stations, then products (inside the caller's transaction).
    void aplicar();
    void descartar();

    // Asked when the line editor closes: posts a pending process and runs the check of
    // automatic exits; false (after the warning) keeps the editor open.
    bool podeFechar();

    void AdicionaClick();
    void ModificaClick();
    void ExcluiClick();

    Query *Q_LinhaProcesso = nullptr;
    // The current process's stations of each side (datasets of Terminais).
    Query *Q_TerminaisEntrada = nullptr;
    Query *Q_TerminaisSaida = nullptr;
    // Stations per process and side, products per station, with their pending changes.
    std::unique_ptr<DatasetsFilhos> Terminais;
    std::unique_ptr<DatasetsFilhos> Produtos;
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
    ModeloFilhos *m_modelEntrada = nullptr;
    ModeloFilhos *m_modelSaida = nullptr;
};
