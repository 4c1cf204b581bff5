/*
 * Shows a list window over one cached query and lends that query to a detail window for inserting,
 * changing and deleting records. FormShow opens the filter criteria, reads the permissions and
 * then opens MainTable, whose callbacks refresh the buttons after an open, a post or a delete. The
 * grid, the sort, the filter dialog and the detail window all work on this same MainTable, so a
 * change made by one is seen by the others. Commands started from the toolbar go through run,
 * which hands their exceptions to ApplicationErrorHandler; B_Sair closes the window directly.
 */
#include "TF_EntryGrid5.h"

#include "FormCommands.h"
#include "GridSort.h"
#include "TF_DetailGrid5.h"
#include "framework/ApplicationErrorHandler.h"
#include "framework/Permissions.h"
#include "framework/QueryDialect.h"
#include "framework/filter/TF_FiltroGlobal2.h"
#include "framework/report/TF_Listagem5.h"
#include "framework/report/TF_Preview.h"
#include "db/Dialect.h"
#include "db/Query.h"
#include "db/QueryModel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TF_EntryGrid5::TF_EntryGrid5(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_EntryGrid5"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Template_Panel1 = new QWidget(this);
    Template_Panel1->setObjectName(QStringLiteral("Template_Panel1"));
    Template_Panel1->setAutoFillBackground(true);
    QPalette white = Template_Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Template_Panel1->setPalette(white);
    auto *bar = new QHBoxLayout(Template_Panel1);
    bar->setContentsMargins(4, 2, 4, 2);
    bar->setSpacing(1);
    using FormCommands::addButton;
    B_Novo = addButton(Template_Panel1, QStringLiteral("B_Novo"), tr("&Novo"),
                       tr("Cria um novo registro"));
    B_Altera = addButton(Template_Panel1, QStringLiteral("B_Altera"), tr("&Altera"),
                         tr("Altera o registro corrente"));
    B_Exclui = addButton(Template_Panel1, QStringLiteral("B_Exclui"), tr("&Exclui"),
                         tr("Exclui o registro corrente"));
    B_Localiza = addButton(Template_Panel1, QStringLiteral("B_Localiza"), tr("&Localiza"),
                           tr("Localiza um registro"));
    B_Pesquisa_Principal = addButton(Template_Panel1, QStringLiteral("B_Pesquisa_Principal"),
                                     tr("&Pesquisa"), tr("Localiza um registro"));
    // Hidden by default and not connected here, so a window that shows it has to attach its own
    // handler.
    B_Pesquisa_Principal->setVisible(false);
    B_Filtro = addButton(Template_Panel1, QStringLiteral("B_Filtro"), tr("&Filtro"),
                         tr("Filtra os dados"));
    B_Print = addButton(Template_Panel1, QStringLiteral("B_Print"), tr("&Imprime"),
                        tr("Imprime relatório de conferência"));
    B_Sair = addButton(Template_Panel1, QStringLiteral("B_Sair"), tr("&Sair"),
                       tr("Fechar a janela"));
    bar->addStretch();
    outer->addWidget(Template_Panel1);
    auto *client = new QWidget(this);
    m_client = new QVBoxLayout(client);
    outer->addWidget(client, 1);

    // Built after the toolbar because addMenuItem receives the button that belongs to the item.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    using FormCommands::addMenuItem;
    Novo1 = addMenuItem(PopupMenu1, this, QStringLiteral("Novo1"), tr("&Novo"),
                        QKeySequence(Qt::Key_Insert), B_Novo);
    Altera1 = addMenuItem(PopupMenu1, this, QStringLiteral("Altera1"), tr("&Altera"),
                          QKeySequence(Qt::ALT | Qt::Key_Return), B_Altera);
    Exclui1 = addMenuItem(PopupMenu1, this, QStringLiteral("Exclui1"), tr("&Exclui"),
                          QKeySequence(Qt::CTRL | Qt::Key_Delete), B_Exclui);
    Filtro1 = addMenuItem(PopupMenu1, this, QStringLiteral("Filtro1"), tr("&Filtro"),
                          QKeySequence(Qt::CTRL | Qt::Key_F), B_Filtro);
    Imprime1 = addMenuItem(PopupMenu1, this, QStringLiteral("Imprime1"), tr("&Imprime"),
                           QKeySequence(Qt::CTRL | Qt::Key_P), B_Print);
    Sair1 = addMenuItem(PopupMenu1, this, QStringLiteral("Sair1"), tr("&Sair"),
                        QKeySequence(Qt::ALT | Qt::Key_F4), B_Sair);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal reports the position in window coordinates, while a menu opens at a screen
    // position.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(mapToGlobal(p)); });

    connect(B_Novo, &QToolButton::clicked, this, [this] { run(&TF_EntryGrid5::B_NovoClick); });
    connect(B_Altera, &QToolButton::clicked, this,
            [this] { run(&TF_EntryGrid5::B_AlteraClick); });
    connect(B_Exclui, &QToolButton::clicked, this,
            [this] { run(&TF_EntryGrid5::B_ExcluiClick); });
    connect(B_Localiza, &QToolButton::clicked, this,
            [this] { run(&TF_EntryGrid5::B_LocalizaClick); });
    connect(B_Filtro, &QToolButton::clicked, this,
            [this] { run(&TF_EntryGrid5::B_FiltroClick); });
    connect(B_Print, &QToolButton::clicked, this, [this] { run(&TF_EntryGrid5::B_PrintClick); });
    connect(B_Sair, &QToolButton::clicked, this, &TF_EntryGrid5::B_SairClick);

    MainTable = new Query(QStringLiteral("Data_Base"), this);
    MainTable->setObjectName(QStringLiteral("MainTable"));
    // Posted changes wait in the dataset until the detail window applies them in its transaction.
    // Its question about unsaved changes also depends on this setting.
    MainTable->setCachedUpdates(true);
    // These callbacks also cover work started elsewhere, such as the reopen after a sort or a row
    // posted by the detail window.
    MainTable->afterOpen = [this](Query &) { MainTableAfterOpen(); };
    MainTable->afterPost = [this](Query &) { MainTableAfterPost(); };
    MainTable->afterDelete = [this](Query &) { MainTableAfterDelete(); };

    Q_Criterio_Filtro2 = new Query(QStringLiteral("Data_Base"), this);
    Q_Criterio_Filtro2->setObjectName(QStringLiteral("Q_Criterio_Filtro2"));
    Q_Criterio_Filtro2->setCachedUpdates(true);
    // The three statements hold nothing but an SQL comment, so the criteria rows have update
    // statements that change no table. The rows serve as working memory for the filter.
    UpdateSql comments;
    comments.insertSql = QStringLiteral("/* inserido para permitir inserir */");
    comments.modifySql = QStringLiteral("/* inserido para permitir modificar */");
    comments.deleteSql = QStringLiteral("/* inserido para permitir excluir */");
    Q_Criterio_Filtro2->setUpdateSql(comments);
}

// MainTable is a child object and is destroyed only by the base class, after the members of this
// class are gone. Closing it here happens while they still exist.
TF_EntryGrid5::~TF_EntryGrid5()
{
    if (MainTable)
        MainTable->close();
}

// Takes the handler as a member pointer, so that the guard is written once for the toolbar
// commands.
void TF_EntryGrid5::run(void (TF_EntryGrid5::*handler)())
{
    ApplicationErrorHandler::guard([&] { (this->*handler)(); });
}

void TF_EntryGrid5::setGrid(QTableView *grid)
{
    Grid = grid;
    // Created on the first call and kept, so a later call with another grid shows the same dataset
    // through the same model.
    if (!GridModel)
        GridModel = new QueryModel(MainTable, this);
    // setModel gives the view a new selection model, so the connection to selectionModel below has
    // to come after it.
    grid->setModel(GridModel);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are not edited in place; changes are made in the detail window.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setSectionsClickable(true);
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        ApplicationErrorHandler::guard([&] { CliqueTitulo(column); });
    });
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] {
        // A double click acts as the button does, so it has no effect where changing is disabled
        // or the button is hidden.
        if (B_Altera->isEnabled() && B_Altera->isVisible())
            B_Altera->click();
    });
    // The dataset's current row follows the grid's.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // The dataset is moved only while browsing, because moving would disturb a row
                // being edited in the detail window. Comparing with recNo avoids a needless move
                // when the dataset is already on that row.
                if (current.isValid() && MainTable->isActive()
                    && MainTable->state() == Query::State::Browse
                    && current.row() != MainTable->recNo())
                    MainTable->moveTo(current.row());
            });
}

void TF_EntryGrid5::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Opening the queries again for those would reread the data for nothing.
    if (!event->spontaneous())
        ApplicationErrorHandler::guard([this] { FormShow(); });
}

void TF_EntryGrid5::FormShow()
{
    // The criteria SQL depends on the dialect of the query's connection, so it is built here
    // rather than held as fixed text.
    Q_Criterio_Filtro2->setSql(FilterBuilder::criteriaSql(dialectOf(*Q_Criterio_Filtro2)));
    Q_Criterio_Filtro2->open();
    // Lets the window paint before MainTable is opened, which may take a while. Other waiting
    // events are handled here as well, while MainTable may still be closed.
    QCoreApplication::processEvents();
    // Read before MainTable is opened, because its afterOpen callback already uses these flags to
    // set the buttons.
    const Permissoes p = LePermissoes();
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
    MainTable->open();
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterOpen()
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterPost()
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterDelete()
{
    Ativa_Desativa_Botoes();
}

// Derives the command states from the permissions and the row count. With no rows, changing,
// printing and deleting are off, while inserting depends on NO_Insert alone. With three rows and
// NO_Delete set, changing and printing are on and deleting is off. NO_Update is not used here,
// because the detail window still opens the record and locks itself.
void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    B_Novo->setEnabled(!NO_Insert);
    const bool any = MainTable->isActive() && MainTable->recordCount() > 0;
    // isVisibleTo: a hidden button is left alone whether or not the window is shown yet.
    if (B_Altera->isVisibleTo(this))
        B_Altera->setEnabled(any);
    if (B_Print->isVisibleTo(this))
        B_Print->setEnabled(any);
    if (B_Exclui->isVisibleTo(this))
        B_Exclui->setEnabled(any && !NO_Delete);
    // The menu items copy the final button states, so a shortcut cannot start a command whose
    // button is disabled.
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Imprime1->setEnabled(B_Print->isEnabled());
}

void TF_EntryGrid5::CliqueTitulo(int column)
{
    // No direction is given, unlike in CliqueTituloCxGrid, which alternates between the two
    // orders.
    SortByTitle(*MainTable, column);
}

// Sorts by the column of the current cell, so without a current cell nothing happens.
void TF_EntryGrid5::CliqueTituloCxGrid(QTableView *pGrid)
{
    auto *model = pGrid ? qobject_cast<QueryModel *>(pGrid->model()) : nullptr;
    if (!model || !model->query() || !pGrid->currentIndex().isValid())
        return;
    // Read before the sort, since reopening the dataset can take the current cell away.
    const int column = pGrid->currentIndex().column();
    QHeaderView *header = pGrid->horizontalHeader();
    // Only an ascending arrow on this same column turns into DESC. With the arrow ascending on
    // column 2, sorting column 2 gives DESC, while sorting column 3 gives ASC.
    const bool ascendingNow = header->isSortIndicatorShown()
                              && header->sortIndicatorSection() == column
                              && header->sortIndicatorOrder() == Qt::AscendingOrder;
    SortByTitle(*model->query(), column, ascendingNow ? "DESC" : "ASC");
    // The arrow changes only after the reopen has succeeded, so a failing sort leaves the old one
    // in place.
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, ascendingNow ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TF_EntryGrid5::B_NovoClick()
{
    // Without a detail window the command does nothing; the two handlers below follow the same
    // rule.
    if (m_detail)
        m_detail->NovoRegistro(MainTable);
}

void TF_EntryGrid5::B_AlteraClick()
{
    if (m_detail)
        m_detail->AlteraRegistro(MainTable);
}

void TF_EntryGrid5::B_ExcluiClick()
{
    // The detail window asks for confirmation, and its answer replaces the 0 passed here.
    if (m_detail)
        m_detail->ExcluiRegistro(MainTable, true, 0);
}

void TF_EntryGrid5::B_LocalizaClick()
{
    if (QWidget *w = focusWidget())
        w->clearFocus();
}

// Opens target afresh and appends the rows of source to it. An inactive source adds nothing but
// still leaves target open, ready for use.
void TF_EntryGrid5::CopiaCriterios(Query &source, Query &target)
{
    target.close();
    target.open();
    if (!source.isActive())
        return;
    for (int row = 0; row < source.recordCount(); ++row) {
        target.append();
        // Values are matched by position, not by name, so both queries need the same column order.
        // If one has five fields and the other four, fields 0 to 3 are copied.
        for (int c = 0; c < source.fieldCount() && c < target.fieldCount(); ++c)
            target.field(c).setValue(source.cell(row, c));
        target.post();
    }
    target.first();
}

void TF_EntryGrid5::B_FiltroClick()
{
    auto *dialog = new TF_FiltroGlobal2(this);
    // Deletes the dialog when the function ends, also when one of the calls below throws.
    const auto release = qScopeGuard([dialog] { delete dialog; });
    // The dialog starts with the criteria kept from its last use.
    CopiaCriterios(*Q_Criterio_Filtro2, *dialog->Q_Criterio);
    dialog->Filtro(MainTable);
    // Criteria are kept only when confirmed, so leaving the dialog otherwise preserves the
    // previous set.
    if (dialog->OK)
        CopiaCriterios(*dialog->Q_Criterio, *Q_Criterio_Filtro2);
}

void TF_EntryGrid5::B_PrintClick()
{
    if (!Grid)
        return;
    TF_Listagem5 listing;
    // The report is built from the grid rather than from MainTable, which is why a window without
    // a grid has returned above.
    listing.CriaRelatorio(Grid);
    listing.setTitle(tr("Listagem ") + windowTitle());
    // Declared after listing so that it is destroyed first and never outlives the report it was
    // given.
    TF_Preview preview(this);
    preview.Execute(&listing);
}

void TF_EntryGrid5::B_SairClick()
{
    close();
}

void TF_EntryGrid5::closeEvent(QCloseEvent *event)
{
    // The kept criteria last only until the window closes; the next show opens the query again
    // from its SQL. MainTable stays open until the destructor or a later reopen.
    Q_Criterio_Filtro2->close();
    QDialog::closeEvent(event);
}

void TF_EntryGrid5::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && event->modifiers() == Qt::NoModifier) {
        // When the helper handles Enter, the key must stop here, because QDialog would otherwise
        // use it to press a default button.
        if (HandleEnterKey(this, focusWidget(), false))
            return;
    }
    if (event->key() == Qt::Key_Escape)
        return; // Esc is not a command of the list window
    QDialog::keyPressEvent(event);
}
