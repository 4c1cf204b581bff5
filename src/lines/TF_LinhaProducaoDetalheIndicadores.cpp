/*
 * Edits one indicator of a production line together with the items under it. On show, abreLista
 * fills the drop-down and positions Q_Indicadores, then abreItens fetches the row's items; that
 * order matters because the kind read by tipoAtual comes from the record Q_Indicadores stands on,
 * and it decides the grid columns, the checks on an item and the panel of the item window. Each
 * item button first runs gravaIndicador, which saves the indicator and reopens it for editing,
 * then works on Q_IndicadoresItens through F_Itens and fetches the items again. The owner supplies
 * the item store through usa before the window is shown.
 */
#include "TF_LinhaProducaoDetalheIndicadores.h"

#include "AbaIndicadoresCor.h"
#include "AbaIndicadoresNumero.h"
#include "AbaIndicadoresRegras.h"
#include "DatasetsFilhos.h"
#include "ModeloFilhos.h"
#include "TF_LinhaProducaoDetalheIndicadoresItens.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QAbstractItemModel>
#include "db/QueryModel.h"
#include "framework/ApplicationErrorHandler.h"
#include "framework/DialogService.h"
#include "framework/ServerFunctions.h"
#include "framework/forms/DataAwareControls.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

// Limits are formatted by the class whose edits take them in the item window, so grid and window
// share one number format.
class LimiteDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &) const override
    {
        return AbaIndicadoresNumero::formata(value);
    }
};

// COR painted as its colour.
class CorDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(p, option, QModelIndex());
        // The raw value is read with EditRole because displayText below gives nothing back. A
        // value that yields no valid colour leaves the cell blank; otherwise the fill is drawn 2
        // pixels in from each side, so a 60 by 20 cell gets a 56 by 16 patch and a selected row
        // still shows around it.
        const QColor c = AbaIndicadoresCor::corDoValor(index.data(Qt::EditRole));
        if (c.isValid())
            p->fillRect(option.rect.adjusted(2, 2, -2, -2), c);
    }
    QString displayText(const QVariant &, const QLocale &) const override { return {}; }
};

} // namespace

TF_LinhaProducaoDetalheIndicadores::TF_LinhaProducaoDetalheIndicadores(Query &linha,
                                                                       QWidget *parent)
    : TF_DetailGrid5(parent)
    , m_linha(linha)
{
    setObjectName(QStringLiteral("TF_LinhaProducaoDetalheIndicadores"));
    setWindowTitle(tr("Detalhes Linha de Produção - Indicadores"));
    Q_Indicadores = new Query(QStringLiteral("Data_Base"), this);
    AbaIndicadoresRegras::prepara_Q_IndicadoresLista(*Q_Indicadores);
    ApplyByOwner = true;

    auto *form = new QFormLayout;
    cbIndicador = new TDBLookupComboBox(this);
    cbIndicador->setObjectName(QStringLiteral("cbIndicador"));
    form->addRow(tr("Indicador"), cbIndicador);
    clientLayout()->addLayout(form);
    // The user's choice moves the list to that indicator (the combo has written it already).
    connect(cbIndicador, &QComboBox::activated, this, [this] {
        // Does nothing while abreLista is rebuilding the list, or before both the list and the
        // row's dataset are open.
        if (m_ajustando || !Q_Indicadores->isActive() || !MainTable || !MainTable->isActive())
            return;
        const Field *f = MainTable->findField(QStringLiteral("ID_INDICADOR"));
        const QVariant id = f ? f->value() : QVariant();
        if (!id.isNull())
            Q_Indicadores->locate({QStringLiteral("ID_INDICADOR")}, {id});
        // The new indicator may be of the other kind, which needs other columns.
        mostraColunas();
    });

    grdItens = new QTableView(this);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    grdItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_modelItens = new ModeloFilhos(this);
    m_modelItens->setCaption(QStringLiteral("DESCRICAO_SEGMENTO"), tr("Segmento"));
    m_modelItens->setCaption(QStringLiteral("LIMITE_INICIAL"), tr("Limite Inferior"));
    m_modelItens->setCaption(QStringLiteral("FAIXA_INICIAL"), tr("Faixa Inicial"));
    m_modelItens->setCaption(QStringLiteral("LIMITE_FINAL"), tr("Faixa Final"));
    m_modelItens->setCaption(QStringLiteral("COR"), tr("Cor"));
    grdItens->setModel(m_modelItens);
    // Delegates are tied to column positions, here the three number columns and below the colour
    // in column 6. mostraColunas counts on the same positions, so a change in the dataset's column
    // order has to be carried into both.
    for (int c : {3, 4, 5})
        grdItens->setItemDelegateForColumn(c, new LimiteDelegate(grdItens));
    grdItens->setItemDelegateForColumn(6, new CorDelegate(grdItens));
    // A reset may bring a different set of columns, so what is hidden is worked out again each
    // time.
    connect(m_modelItens, &QAbstractItemModel::modelReset, this, [this] { mostraColunas(); });
    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(grdItens->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) {
                // Grid row and dataset record share one index; moving the dataset along makes the
                // alter and delete buttons act on the row the user sees selected. Outside Browse a
                // record is being edited, and the move is skipped so as not to leave it.
                if (i.isValid() && Q_IndicadoresItens
                    && Q_IndicadoresItens->state() == Query::State::Browse)
                    Q_IndicadoresItens->moveTo(i.row());
            });
    connect(grdItens, &QTableView::doubleClicked, this,
            [this] { ApplicationErrorHandler::guard([this] { AlteraItemClick(); }); });
    clientLayout()->addWidget(grdItens, 1);
    auto *h = new QHBoxLayout;
    B_IncluiItem = new QPushButton(tr("Inclui Item Indicador"), this);
    B_IncluiItem->setObjectName(QStringLiteral("B_IncluiItem"));
    B_ExcluiItem = new QPushButton(tr("Exclui Item Indicador"), this);
    B_ExcluiItem->setObjectName(QStringLiteral("B_ExcluiItem"));
    B_AlteraItem = new QPushButton(tr("Altera Item Indicador"), this);
    B_AlteraItem->setObjectName(QStringLiteral("B_AlteraItem"));
    h->addWidget(B_IncluiItem);
    h->addWidget(B_ExcluiItem);
    h->addWidget(B_AlteraItem);
    h->addStretch();
    clientLayout()->addLayout(h);
    connect(B_IncluiItem, &QPushButton::clicked, this,
            [this] { ApplicationErrorHandler::guard([this] { IncluiItemClick(); }); });
    connect(B_ExcluiItem, &QPushButton::clicked, this,
            [this] { ApplicationErrorHandler::guard([this] { ExcluiItemClick(); }); });
    connect(B_AlteraItem, &QPushButton::clicked, this,
            [this] { ApplicationErrorHandler::guard([this] { AlteraItemClick(); }); });
    // The inherited item menu acts on the items grid.
    connect(Adiciona1, &QAction::triggered, this, [this] {
        // The menu entry obeys the button's enabled state, so disabling a button closes both ways
        // in.
        if (B_IncluiItem->isEnabled())
            ApplicationErrorHandler::guard([this] { IncluiItemClick(); });
    });
    connect(Modifica1, &QAction::triggered, this, [this] {
        if (B_AlteraItem->isEnabled())
            ApplicationErrorHandler::guard([this] { AlteraItemClick(); });
    });
    connect(Exclui1, &QAction::triggered, this, [this] {
        if (B_ExcluiItem->isEnabled())
            ApplicationErrorHandler::guard([this] { ExcluiItemClick(); });
    });
    grdItens->addAction(Adiciona1);
    grdItens->addAction(Modifica1);
    grdItens->addAction(Exclui1);

    F_Itens = new TF_LinhaProducaoDetalheIndicadoresItens(this);
    // Handed over as a function, not a value, so the item window asks for the kind afresh each
    // time it needs it.
    F_Itens->TipoIndicador = [this] { return tipoAtual(); };

    OnShow = [this] {
        abreLista();
        abreItens();
    };
    resize(560, 420);
}

void TF_LinhaProducaoDetalheIndicadores::bind(Query *indicadores)
{
    cbIndicador->setDataField(indicadores, QStringLiteral("ID_INDICADOR"));
}

// Gives 0 when the list is closed or empty, so callers can ask at any time without checking first.
int TF_LinhaProducaoDetalheIndicadores::tipoAtual() const
{
    if (!Q_Indicadores->isActive() || Q_Indicadores->isEmpty())
        return 0;
    return Q_Indicadores->value(QStringLiteral("TIPO")).toInt();
}

// Reloads the list of indicators for the current row and leaves Q_Indicadores standing on the
// row's own one. MainTable must already be set.
void TF_LinhaProducaoDetalheIndicadores::abreLista()
{
    m_ajustando = true;
    Q_Indicadores->close();
    // Read before the combo gets its new list, so the row's own choice is known whatever the
    // reload does to the control.
    const QVariant proprio = MainTable->value(QStringLiteral("ID_INDICADOR"));
    Q_Indicadores->open();
    // The list is cut down before the combo receives it, since the combo takes its entries from
    // this dataset.
    AbaIndicadoresRegras::retiraUsados(*Q_Indicadores, *MainTable);
    cbIndicador->setListSource(*Q_Indicadores, QStringLiteral("ID_INDICADOR"),
                               QStringLiteral("DESCRICAO_INDICADOR"));
    // The row keeps its own indicator; a new one takes the first free.
    if (proprio.isNull() || !Q_Indicadores->locate({QStringLiteral("ID_INDICADOR")}, {proprio})) {
        // Also reached when the row has an indicator that the list does not contain; the row then
        // takes the first entry too. With an empty list the row keeps what it had.
        Q_Indicadores->first();
        if (!Q_Indicadores->isEmpty())
            MainTable->fieldByName(QStringLiteral("ID_INDICADOR"))
                .setValue(Q_Indicadores->value(QStringLiteral("ID_INDICADOR")));
    }
    m_ajustando = false;
    mostraColunas();
}

// Points Q_IndicadoresItens at the items stored under the current row's key, then sets its
// handlers, the item window, the grid and the lock to match. It is called again after each change,
// and without a store from usa it does nothing.
void TF_LinhaProducaoDetalheIndicadores::abreItens()
{
    if (!m_itens)
        return;
    const QVariant idIndicador = MainTable->value(QStringLiteral("ID_LINHA_PRODUCAO_INDICADOR"));
    Q_IndicadoresItens =
        &m_itens->de({{QStringLiteral("ID_LINHA_PRODUCAO_INDICADOR"), idIndicador}});
    // A new item gets its keys here. The parent key is the copy taken when the items were fetched,
    // so it always agrees with the set the item is added to. For the range kind, proximaFaixa also
    // proposes the lower limit.
    Q_IndicadoresItens->afterInsert = [this, idIndicador](Query &q) {
        if (tipoAtual() == AbaIndicadoresRegras::TipoFaixas)
            q.fieldByName(QStringLiteral("LIMITE_INICIAL"))
                .setValue(AbaIndicadoresRegras::proximaFaixa(q));
        q.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO_INDICADOR_IT"))
            .setValue(qlonglong(
                ProximoSequencial(QStringLiteral("TORVA_PCP.SQ_LINHA_PRODUCAO_INDICADOR_IT"))));
        q.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO_INDICADOR")).setValue(idIndicador);
    };
    // An item that breaks a rule of its kind is refused by throwing out of the post, after the
    // user has seen the reason; an empty text from validaItem means the item is accepted.
    Q_IndicadoresItens->beforePost = [this](Query &q) {
        const QString aviso = AbaIndicadoresRegras::validaItem(q, tipoAtual());
        if (aviso.isEmpty())
            return;
        DialogService::warning(aviso);
        throw AbortSilently();
    };
    F_Itens->bind(Q_IndicadoresItens);
    m_modelItens->mostra(Q_IndicadoresItens);
    ajustaTravamento();
}

// Columns 0 and 1 stay hidden. The segment kind shows 2 and 3 and hides 4 and 5, any other kind
// does the reverse, and from 6 on columns are always shown: segments give 2, 3, 6 and ranges 4, 5,
// 6.
void TF_LinhaProducaoDetalheIndicadores::mostraColunas()
{
    const bool segmentos = tipoAtual() == AbaIndicadoresRegras::TipoSegmentos;
    for (int c = 0; c < m_modelItens->columnCount(); ++c) {
        bool oculta = c < 2;
        if (c == 2 || c == 3)
            oculta = !segmentos;
        else if (c == 4 || c == 5)
            oculta = segmentos;
        grdItens->setColumnHidden(c, oculta);
    }
}

// The lock needs both the Edit state and at least one item, so a row still being inserted stays
// free. As abreItens ends here, adding the first item locks the drop-down and deleting the last
// one frees it.
void TF_LinhaProducaoDetalheIndicadores::ajustaTravamento()
{
    // An indicator that already has items keeps its kind: the drop-down is locked while altering.
    const bool travado = MainTable && MainTable->state() == Query::State::Edit
        && Q_IndicadoresItens && Q_IndicadoresItens->isActive()
        && !Q_IndicadoresItens->isEmpty();
    cbIndicador->setEnabled(!travado);
    QPalette p = cbIndicador->palette();
    // When unlocked, the colour is taken from the window's palette, not the combo's, which may
    // still hold the grey.
    p.setColor(QPalette::Base, travado ? QColor(Qt::lightGray) : palette().color(QPalette::Base));
    cbIndicador->setPalette(p);
}

// Items hang on the row's ID_LINHA_PRODUCAO_INDICADOR, so the row is saved before they are
// touched. ExecutaOnExit comes first to let the field still in focus finish its exit handling, and
// Altera reopens the row so the window can go on editing it.
void TF_LinhaProducaoDetalheIndicadores::gravaIndicador()
{
    if (MainTable->state() == Query::State::Edit || MainTable->state() == Query::State::Insert) {
        ExecutaOnExit();
        Grava();
        Altera();
    }
    abreItens();
}

void TF_LinhaProducaoDetalheIndicadores::IncluiItemClick()
{
    gravaIndicador();
    F_Itens->NovoRegistro(Q_IndicadoresItens);
    // The second fetch brings the grid and the lock up to date with what the item window did.
    abreItens();
}

void TF_LinhaProducaoDetalheIndicadores::AlteraItemClick()
{
    gravaIndicador();
    // Tested after gravaIndicador, because that call fetches the items anew and may replace the
    // pointer.
    if (!Q_IndicadoresItens || Q_IndicadoresItens->isEmpty())
        return;
    F_Itens->AlteraRegistro(Q_IndicadoresItens);
    abreItens();
}

void TF_LinhaProducaoDetalheIndicadores::ExcluiItemClick()
{
    gravaIndicador();
    if (!Q_IndicadoresItens || Q_IndicadoresItens->isEmpty())
        return;
    F_Itens->ExcluiRegistro(Q_IndicadoresItens, true, 0);
    abreItens();
}

// The datasets go before the grids and handlers that watch them: nothing may hear them close.
TF_LinhaProducaoDetalheIndicadores::~TF_LinhaProducaoDetalheIndicadores()
{
    // Qt deletes the children in the base destructors, after this body, when the object is no
    // longer a complete window. A dataset or model that signalled then would reach lambdas still
    // using its members.
    for (Query *q : findChildren<Query *>())
        q->blockSignals(true);
    for (QAbstractItemModel *m : findChildren<QAbstractItemModel *>())
        m->blockSignals(true);
}
