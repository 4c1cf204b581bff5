#pragma once

#include "TF_DetailGrid5.h"

#include <QDialog>
#include <QPointer>

class QAction;
class QMenu;
class QTableView;
class QToolButton;
class QVBoxLayout;
class Query;
class QueryModel;


// The base of every list window: the records of one table in a grid, with the command bar,
// the user's permissions, sorting by a title click, the filter dialog and the listing.
//
// A concrete window supplies only its SQL (MainTable's text, with the WHERE and ORDER BY marker
// lines, and its UpdateSql), its grid (setGrid) and its handlers: with a detail window set
// (setDetailWindow), "&Novo", "&Altera" and "&Exclui" already open it on MainTable.
class TF_EntryGrid5 : public QDialog
{
    Q_OBJECT
public:
    explicit TF_EntryGrid5(QWidget *parent = nullptr);
    ~TF_EntryGrid5() override;

    Query *MainTable = nullptr;          // cached updates on
    Query *Q_Criterio_Filtro2 = nullptr; // the filter criteria kept between uses
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    // The grid printed by "&Imprime" and sorted by title clicks; the window makes its model.
    void setGrid(QTableView *grid);
    QTableView *Grid = nullptr;
    QueryModel *GridModel = nullptr;
    void setDetailWindow(TF_DetailGrid5 *detail) { m_detail = detail; }
    TF_DetailGrid5 *detailWindow() const { return m_detail; }

    QWidget *Template_Panel1 = nullptr;
    QToolButton *B_Novo = nullptr;
    QToolButton *B_Altera = nullptr;
    QToolButton *B_Exclui = nullptr;
    QToolButton *B_Localiza = nullptr;
    QToolButton *B_Pesquisa_Principal = nullptr;
    QToolButton *B_Filtro = nullptr;
    QToolButton *B_Print = nullptr;
    QToolButton *B_Sair = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Novo1 = nullptr;
    QAction *Altera1 = nullptr;
    QAction *Exclui1 = nullptr;
    QAction *Filtro1 = nullptr;
    QAction *Imprime1 = nullptr;
    QAction *Sair1 = nullptr;

    QVBoxLayout *clientLayout() const { return m_client; }

    void Ativa_Desativa_Botoes();
    void CliqueTitulo(int column);
    // The banded/table-view variant: sorts by the view's focused column, descending when that
    // column is sorted ascending now and ascending otherwise.
    void CliqueTituloCxGrid(QTableView *pGrid);
    // Copies the criteria rows of one in-memory criteria query into another.
    static void CopiaCriterios(Query &source, Query &target);

public slots:
    virtual void B_NovoClick();
    virtual void B_AlteraClick();
    virtual void B_ExcluiClick();
    virtual void B_LocalizaClick();
    virtual void B_FiltroClick();
    virtual void B_PrintClick();
    void B_SairClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    virtual void FormShow();
    // MainTable's events; each recomputes the commands. A concrete window that overrides one
    // (to size its grid's columns after an open, say) calls the base.
    virtual void MainTableAfterOpen();
    virtual void MainTableAfterPost();
    virtual void MainTableAfterDelete();

private:
    void run(void (TF_EntryGrid5::*handler)());
    QVBoxLayout *m_client = nullptr;
    QPointer<TF_DetailGrid5> m_detail;
};
