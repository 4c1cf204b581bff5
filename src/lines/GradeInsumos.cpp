/*
 * Shows the inputs of one line in a grid and lets the user add, change and delete them through a
 * detail window. The grid, the window and the buttons all work on Q_Insumos, whose cached updates
 * hold the changes until aplicar(). Each button handler first posts the line's own changes, then
 * hands the dataset to the window. The hooks set in the constructor fill the keys of a new row and
 * check a row before it is posted. abrir() has to run again when the line changes, because the
 * line's id is bound only there.
 */
#include "GradeInsumos.h"

#include "DatasetsFilhos.h"
#include "PostaLinhaAntesDoFilho.h"
#include "GradeInsumosRegras.h"
#include "TF_LinhaProducaoDetalheInsumos.h"
#include "AbaProcessosCampos.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QAbstractItemModel>
#include "db/QueryModel.h"
#include "framework/ApplicationErrorHandler.h"
#include "framework/DialogService.h"
#include "framework/ServerFunctions.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

GradeInsumos::GradeInsumos(Query &linha, QWidget *parent)
    : QWidget(parent)
    , m_linha(linha)
{
    setObjectName(QStringLiteral("GradeInsumos"));
    Q_Insumos = new Query(QStringLiteral("Data_Base"), this);
    Q_Insumos->setObjectName(QStringLiteral("Q_Insumos"));
    GradeInsumosRegras::prepara_Q_Insumos(*Q_Insumos);
    Q_Insumos->setCachedUpdates(true);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    grdInsumos = new QTableView(this);
    grdInsumos->setObjectName(QStringLiteral("grdInsumos"));
    grdInsumos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdInsumos->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *m = new QueryModel(Q_Insumos, this);
    m->setCaption(QStringLiteral("CODIGO_FAMILIA"), tr("Família"));
    m->setCaption(QStringLiteral("DESC_FAMILIA"), tr("Descrição"));
    m->setCaption(QStringLiteral("CODIGO_GRUPO"), tr("Grupo"));
    m->setCaption(QStringLiteral("DESC_GRUPO"), tr("Descrição"));
    m->setCaption(QStringLiteral("CONTA"), tr("Conta Débito"));
    m->setCaption(QStringLiteral("DESC_CONTA"), tr("Descrição"));
    grdInsumos->setModel(m);
    // With the select of prepara_Q_Insumos(), columns 2 to 7 stay visible, from the family code to
    // the account description. Columns 0, 1 and 8 hold the two ids and the debit account's key,
    // which the handlers need but the user does not read. A change in the order of the select must
    // be followed here.
    connect(m, &QAbstractItemModel::modelReset, this, [this, m] {
        for (int c = 0; c < m->columnCount(); ++c)
            grdInsumos->setColumnHidden(c, c < 2 || c > 7);
    });
    // setModel() gives the view a new selection model, so this connection has to come after it.
    // The dataset follows the selected row only in browse state; a row being inserted or edited
    // stays current even if the selection moves.
    connect(grdInsumos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) {
                if (i.isValid() && Q_Insumos->state() == Query::State::Browse)
                    Q_Insumos->moveTo(i.row());
            });
    connect(grdInsumos, &QTableView::doubleClicked, this,
            [this] { ApplicationErrorHandler::guard([this] { ModificaClick(); }); });
    v->addWidget(grdInsumos, 1);
    auto *h = new QHBoxLayout;
    B_Adiciona = new QPushButton(tr("&Adiciona"), this);
    B_Adiciona->setObjectName(QStringLiteral("B_AdicionaInsumo"));
    B_Exclui = new QPushButton(tr("&Exclui"), this);
    B_Exclui->setObjectName(QStringLiteral("B_ExcluiInsumo"));
    B_Modifica = new QPushButton(tr("&Modifica"), this);
    B_Modifica->setObjectName(QStringLiteral("B_ModificaInsumo"));
    h->addWidget(B_Adiciona);
    h->addWidget(B_Exclui);
    h->addWidget(B_Modifica);
    h->addStretch();
    v->addLayout(h);
    connect(B_Adiciona, &QPushButton::clicked, this,
            [this] { ApplicationErrorHandler::guard([this] { AdicionaClick(); }); });
    connect(B_Exclui, &QPushButton::clicked, this,
            [this] { ApplicationErrorHandler::guard([this] { ExcluiClick(); }); });
    connect(B_Modifica, &QPushButton::clicked, this,
            [this] { ApplicationErrorHandler::guard([this] { ModificaClick(); }); });

    Q_Insumos->setCachedUpdates(true);
    F_Insumos = new TF_LinhaProducaoDetalheInsumos(m_linha, this);
    F_Insumos->ApplyByOwner = true;
    F_Insumos->bind(Q_Insumos);
    // A new row gets its key as soon as it is inserted, not when it is saved. The line's id is
    // copied from the line's current row, so that row must already hold its key.
    Q_Insumos->afterInsert = [this](Query &q) {
        q.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO_CONTABIL"))
            .setValue(qlonglong(
                ProximoSequencial(QStringLiteral("torva_pcp.sq_linha_producao_contabil"))));
        q.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO"))
            .setValue(m_linha.value(QStringLiteral("ID_LINHA_PRODUCAO")));
    };
    // The hook runs on each post, whether it comes from the detail window or from aplicar(). The
    // user has seen the message by the time AbortSilently is thrown; the exception is there to
    // stop the post.
    Q_Insumos->beforePost = [this](Query &q) {
        bool focoFamilia = false;
        const QString erro = GradeInsumosRegras::validaInsumo(q, &focoFamilia);
        if (erro.isEmpty())
            return;
        DialogService::error(erro);
        // aplicar() can post a row while the detail window is hidden, and then the focus is left
        // alone.
        if (focoFamilia && F_Insumos->edtFamilia->edit->isVisible()
            && F_Insumos->edtFamilia->edit->isEnabled())
            F_Insumos->edtFamilia->edit->setFocus();
        throw AbortSilently();
    };
}

void GradeInsumos::abrir()
{
    if (emEdicao())
        Q_Insumos->cancel();
    Q_Insumos->close();
    // With the line's dataset closed a null id is bound, which matches no row: the grid is empty
    // but the dataset is open, ready for an insert.
    Q_Insumos->setParam(QStringLiteral("ID_LINHA_PRODUCAO"),
                        m_linha.isActive() ? m_linha.value(QStringLiteral("ID_LINHA_PRODUCAO"))
                                           : QVariant());
    Q_Insumos->open();
}

bool GradeInsumos::pendente() const
{
    return alteracoesPendentes(*Q_Insumos);
}

void GradeInsumos::aplicar()
{
    // A row still in edit is posted first, so that its check runs before anything is written. If
    // the check fails, the exception reaches the caller and applyUpdates() is not called.
    if (emEdicao())
        Q_Insumos->post();
    if (Q_Insumos->isActive())
        Q_Insumos->applyUpdates();
}

void GradeInsumos::descartar()
{
    // The row in edit is cancelled before the cached changes are dropped. The dataset stays open,
    // unlike in DatasetsFilhos::descartar().
    if (emEdicao())
        Q_Insumos->cancel();
    if (Q_Insumos->isActive())
        Q_Insumos->cancelUpdates();
}

bool GradeInsumos::emEdicao() const
{
    return Q_Insumos->state() == Query::State::Edit || Q_Insumos->state() == Query::State::Insert;
}

void GradeInsumos::AdicionaClick()
{
    // This comes before the insert so that an exception from the line's post keeps the detail
    // window from opening.
    postaLinhaAntesDoFilho(m_linha);
    if (!Q_Insumos->isActive())
        abrir();
    F_Insumos->NovoRegistro(Q_Insumos);
}

void GradeInsumos::ModificaClick()
{
    postaLinhaAntesDoFilho(m_linha);
    // Changing needs a current row, so a closed or empty dataset ends the handler here, whereas
    // AdicionaClick() opens a closed one.
    if (!Q_Insumos->isActive() || Q_Insumos->isEmpty())
        return;
    F_Insumos->AlteraRegistro(Q_Insumos);
}

void GradeInsumos::ExcluiClick()
{
    postaLinhaAntesDoFilho(m_linha);
    if (!Q_Insumos->isActive() || Q_Insumos->isEmpty())
        return;
    F_Insumos->ExcluiRegistro(Q_Insumos, true, 0);
}

// The datasets go before the grids and handlers that watch them: nothing may hear them close.
GradeInsumos::~GradeInsumos()
{
    // The children are deleted later, by the base class destructor, so they are muted here, before
    // that begins. findChildren() searches every level, not only the direct children.
    for (Query *q : findChildren<Query *>())
        q->blockSignals(true);
    for (QAbstractItemModel *m : findChildren<QAbstractItemModel *>())
        m->blockSignals(true);
}
