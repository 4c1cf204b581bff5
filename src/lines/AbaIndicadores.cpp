/*
 * Builds the tab that lists a line's indicators and edits them through a dialog, keeping changes
 * pending until aplicar or descartar is called. Q_Indicadores feeds the grid and is shared with
 * the dialog, while Itens supplies the datasets with each indicator's items. Buttons, shortcuts
 * and double click lead to the same click methods, which call postaLinhaAntesDoFilho on the line
 * before using the dialog. Handlers set on Q_Indicadores fill in keys, check the row and delete
 * its items along the way. The line's id is read when abrir runs, so it must be called again after
 * the line changes.
 */
#include "AbaIndicadores.h"

#include "AbaIndicadoresRegras.h"
#include "DatasetsFilhos.h"
#include "PostaLinhaAntesDoFilho.h"
#include "TF_LinhaProducaoDetalheIndicadores.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QAbstractItemModel>
#include "db/QueryModel.h"
#include "framework/ApplicationErrorHandler.h"
#include "framework/DialogService.h"
#include "framework/ServerFunctions.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>

AbaIndicadores::AbaIndicadores(Query &linha, QWidget *parent)
    : QWidget(parent)
    , m_linha(linha)
{
    setObjectName(QStringLiteral("AbaIndicadores"));
    Q_Indicadores = new Query(QStringLiteral("Data_Base"), this);
    Q_Indicadores->setObjectName(QStringLiteral("Q_Indicadores"));
    AbaIndicadoresRegras::prepara_Q_Indicadores(*Q_Indicadores);
    // Posted rows stay in memory until applyUpdates, which is what lets descartar take them back.
    Q_Indicadores->setCachedUpdates(true);
    Itens = std::make_unique<DatasetsFilhos>(this, [](Query &q) {
        AbaIndicadoresRegras::prepara_Q_IndicadoresItens(q);
    });

    auto *v = new QVBoxLayout(this);
    grdIndicadores = new QTableView(this);
    grdIndicadores->setObjectName(QStringLiteral("grdIndicadores"));
    grdIndicadores->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdIndicadores->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *m = new QueryModel(Q_Indicadores, this);
    m->setCaption(QStringLiteral("DESCRICAO_INDICADOR"), tr("Indicador"));
    m->setCaption(QStringLiteral("DESCRICAO_TIPO"), tr("Tipo"));
    grdIndicadores->setModel(m);
    // Runs at each reset to fit the columns the model then has. The visible ones, 3 and 4 counted
    // from zero, are picked by position, so a change to the order of the selected columns must be
    // matched here.
    connect(m, &QAbstractItemModel::modelReset, this, [this, m] {
        for (int c = 0; c < m->columnCount(); ++c)
            grdIndicadores->setColumnHidden(c, c != 3 && c != 4);
    });
    // The selection model comes into being with setModel, so this must follow it. The dataset
    // follows the grid only while browsing, so that a change of row does not move it away from a
    // record being edited.
    connect(grdIndicadores->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) {
                if (i.isValid() && Q_Indicadores->state() == Query::State::Browse)
                    Q_Indicadores->moveTo(i.row());
            });
    connect(grdIndicadores, &QTableView::doubleClicked, this, [this] {
        // A double click does not pass through the button, so its enabled state is tested by hand.
        if (B_Altera->isEnabled())
            ApplicationErrorHandler::guard([this] { AlteraClick(); });
    });
    v->addWidget(grdIndicadores, 1);
    auto *h = new QHBoxLayout;
    B_Inclui = new QPushButton(tr("Inclui Indicadores"), this);
    B_Inclui->setObjectName(QStringLiteral("B_IncluiIndicador"));
    B_Exclui = new QPushButton(tr("Exclui Indicador"), this);
    B_Exclui->setObjectName(QStringLiteral("B_ExcluiIndicador"));
    B_Altera = new QPushButton(tr("Altera Indicadores"), this);
    B_Altera->setObjectName(QStringLiteral("B_AlteraIndicador"));
    h->addWidget(B_Inclui);
    h->addWidget(B_Exclui);
    h->addWidget(B_Altera);
    h->addStretch();
    v->addLayout(h);
    // The click methods can throw, for instance AbortSilently from beforePost, and an exception
    // must not leave a Qt slot; hence the guard around each call.
    connect(B_Inclui, &QPushButton::clicked, this,
            [this] { ApplicationErrorHandler::guard([this] { IncluiClick(); }); });
    connect(B_Exclui, &QPushButton::clicked, this,
            [this] { ApplicationErrorHandler::guard([this] { ExcluiClick(); }); });
    connect(B_Altera, &QPushButton::clicked, this,
            [this] { ApplicationErrorHandler::guard([this] { AlteraClick(); }); });
    // Ties a shortcut to a button's enabled state, so Insert does nothing once the indicator limit
    // has disabled B_Inclui. The action belongs to the grid and works only while the grid or a
    // child of it has the focus.
    const auto atalho = [this](const QString &texto, const QKeySequence &k, QPushButton *b,
                               void (AbaIndicadores::*f)()) {
        auto *a = new QAction(texto, this);
        a->setShortcut(k);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, [this, b, f] {
            if (b->isEnabled())
                ApplicationErrorHandler::guard([this, f] { (this->*f)(); });
        });
        grdIndicadores->addAction(a);
    };
    atalho(tr("&Adiciona"), QKeySequence(Qt::Key_Insert), B_Inclui, &AbaIndicadores::IncluiClick);
    atalho(tr("&Modifica"), QKeySequence(Qt::Key_Return), B_Altera, &AbaIndicadores::AlteraClick);
    atalho(tr("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete), B_Exclui,
           &AbaIndicadores::ExcluiClick);
    // The grid's actions double as its context menu, in the order they were added above.
    grdIndicadores->setContextMenuPolicy(Qt::ActionsContextMenu);

    F_Indicadores = new TF_LinhaProducaoDetalheIndicadores(m_linha, this);
    F_Indicadores->bind(Q_Indicadores);
    F_Indicadores->usa(Itens.get());
    Q_Indicadores->afterOpen = [this](Query &) { ajustaInclusao(); };
    // The key is given at insertion rather than when saving, because Itens finds an indicator's
    // items by it.
    Q_Indicadores->afterInsert = [this](Query &q) {
        q.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO_INDICADOR"))
            .setValue(qlonglong(
                ProximoSequencial(QStringLiteral("TORVA_PCP.SQ_LINHA_PRODUCAO_INDICADOR"))));
        q.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO"))
            .setValue(m_linha.value(QStringLiteral("ID_LINHA_PRODUCAO")));
    };
    Q_Indicadores->beforePost = [](Query &q) {
        // With every indicator of the catalogue already on the line there is none to take.
        if (q.fieldByName(QStringLiteral("ID_INDICADOR")).isNull()) {
            DialogService::warning(tr("Atenção! É obrigatório informar um Indicador!"));
            // The user has already seen the warning; the exception is what stops the post.
            throw AbortSilently();
        }
        // What the grid shows of the indicator, as the statement would read it.
        Query v;
        v.setSql(QStringLiteral("SELECT descricao_indicador, descricao_tipo, tipo"
                                " FROM torva_pcp.v_indicador WHERE id_indicador = :id"));
        v.setParam(QStringLiteral("id"), q.value(QStringLiteral("ID_INDICADOR")));
        v.open();
        // For an id the view does not return, the descriptive fields keep their previous contents.
        if (!v.isEmpty()) {
            q.fieldByName(QStringLiteral("DESCRICAO_INDICADOR")).setValue(v.field(0).value());
            q.fieldByName(QStringLiteral("DESCRICAO_TIPO")).setValue(v.field(1).value());
            q.fieldByName(QStringLiteral("TIPO")).setValue(v.field(2).value());
        }
    };
    // The items of an indicator go with it.
    Q_Indicadores->beforeDelete = [this](Query &q) {
        Query &itens = Itens->de({{QStringLiteral("ID_LINHA_PRODUCAO_INDICADOR"),
                                   q.value(QStringLiteral("ID_LINHA_PRODUCAO_INDICADOR"))}});
        // Each deletion takes away the current row, so the loop goes back to the first until none
        // is left; stepping with next could skip rows.
        while (!itens.isEmpty()) {
            itens.first();
            itens.deleteRecord();
        }
    };
}

// The button goes off when the count reaches the maximum and comes back one below it. Opening
// triggers this through afterOpen; inclusion and exclusion call it themselves.
void AbaIndicadores::ajustaInclusao()
{
    B_Inclui->setEnabled(Q_Indicadores->recordCount() < AbaIndicadoresRegras::MaximoIndicadores);
}

bool AbaIndicadores::pendente() const
{
    return alteracoesPendentes(*Q_Indicadores) || Itens->pendente();
}

void AbaIndicadores::aplicar()
{
    // An open edit is posted first, since applyUpdates sends only posted rows. That post runs
    // beforePost and may throw, in which case nothing has been applied yet. Indicators go before
    // their items, so a new item finds its parent row stored.
    if (emEdicao())
        Q_Indicadores->post();
    if (Q_Indicadores->isActive())
        Q_Indicadores->applyUpdates();
    Itens->aplicar();
}

void AbaIndicadores::descartar()
{
    // The record being edited is cancelled before the cached changes, and the items are dropped
    // along with their indicators.
    if (emEdicao())
        Q_Indicadores->cancel();
    if (Q_Indicadores->isActive())
        Q_Indicadores->cancelUpdates();
    Itens->descartar();
}

void AbaIndicadores::abrir()
{
    // Pending changes are lost here, so a caller that wants them must run aplicar first. With the
    // line's dataset closed, a null id is bound.
    descartar();
    Q_Indicadores->close();
    Q_Indicadores->setParam(QStringLiteral("ID_LINHA_PRODUCAO"),
                            m_linha.isActive() ? m_linha.value(QStringLiteral("ID_LINHA_PRODUCAO"))
                                               : QVariant());
    Q_Indicadores->open();
}

bool AbaIndicadores::emEdicao() const
{
    return Q_Indicadores->state() == Query::State::Edit
        || Q_Indicadores->state() == Query::State::Insert;
}

void AbaIndicadores::IncluiClick()
{
    // The line comes first because afterInsert copies its id into the new indicator.
    postaLinhaAntesDoFilho(m_linha);
    if (!Q_Indicadores->isActive())
        abrir();
    F_Indicadores->NovoRegistro(Q_Indicadores);
    // Counted again whatever the dialog's outcome, since the user may have saved or given up.
    ajustaInclusao();
}

void AbaIndicadores::AlteraClick()
{
    postaLinhaAntesDoFilho(m_linha);
    // Without a current record there is nothing to change, so the dialog is not shown.
    if (!Q_Indicadores->isActive() || Q_Indicadores->isEmpty())
        return;
    F_Indicadores->AlteraRegistro(Q_Indicadores);
}

void AbaIndicadores::ExcluiClick()
{
    postaLinhaAntesDoFilho(m_linha);
    if (!Q_Indicadores->isActive() || Q_Indicadores->isEmpty())
        return;
    F_Indicadores->ExcluiRegistro(Q_Indicadores, true, 0);
    ajustaInclusao();
}

// The datasets go before the grids and handlers that watch them: nothing may hear them close.
AbaIndicadores::~AbaIndicadores()
{
    // Child objects are destroyed later, by the base class destructor, when members such as Itens
    // are already gone. Blocking their signals keeps a late model reset from reaching the lambdas
    // that use this object.
    for (Query *q : findChildren<Query *>())
        q->blockSignals(true);
    for (QAbstractItemModel *m : findChildren<QAbstractItemModel *>())
        m->blockSignals(true);
}
