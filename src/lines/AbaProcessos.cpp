/*
 * Runs the page that edits a line's processes, with the workstations of each process and the
 * products of each station. Changes at the three levels stay cached until aplicar writes them or
 * descartar drops them. The current process decides which two station datasets the lower grids
 * show, and abreTerminais swaps them whenever that process changes. The buttons, shortcuts and
 * double click lead to one method per action, which hands the work to F_Processo and then calls
 * reabre to bring the grids back in step. Deleting a process cascades through the beforeDelete
 * handlers to its stations and their products.
 */
#include "AbaProcessos.h"

#include "AbaProcessosRegras.h"
#include "DatasetsFilhos.h"
#include "ModeloFilhos.h"
#include "TF_LinhaProducaoDetalheProcesso.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QAbstractItemModel>
#include "db/QueryModel.h"
#include "framework/ApplicationErrorHandler.h"
#include "framework/DialogService.h"
#include "framework/ServerFunctions.h"
#include "framework/ValueLookups.h"
#include "framework/forms/GridDelegates.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

// Builds one station grid; the entry and exit sides use it with a model each. Only columns 3 to 5
// are shown. Hiding is done at each model reset, because the columns are known only once a dataset
// is shown and may be set up anew when another one is.
QTableView *gradeTerminais(QWidget *parent, ModeloFilhos *m, const QString &nome)
{
    auto *g = new QTableView(parent);
    g->setObjectName(nome);
    m->setCaption(QStringLiteral("ID_PARAMETRO_BALANCA"), AbaProcessos::tr("Cód."));
    m->setCaption(QStringLiteral("NOME_ALIAS"), AbaProcessos::tr("Estação Trabalho"));
    m->setCaption(QStringLiteral("ESTACAO"), AbaProcessos::tr("Nome Computador"));
    g->setModel(m);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QObject::connect(m, &QAbstractItemModel::modelReset, g, [g, m] {
        for (int c = 0; c < m->columnCount(); ++c)
            g->setColumnHidden(c, c < 3 || c > 5);
    });
    return g;
}

// Deletes every row of a dataset with cached updates.
void excluiTodos(Query &q)
{
    // Rows go one at a time through deleteRecord, so that the dataset's beforeDelete can take the
    // children of each. Going back to the first row each time avoids relying on where a deletion
    // leaves the cursor.
    while (!q.isEmpty()) {
        q.first();
        q.deleteRecord();
    }
}

} // namespace

AbaProcessos::AbaProcessos(Query &linha, QWidget *parent)
    : QWidget(parent)
    , m_linha(linha)
{
    setObjectName(QStringLiteral("AbaProcessos"));
    Q_LinhaProcesso = new Query(QStringLiteral("Data_Base"), this);
    Q_LinhaProcesso->setObjectName(QStringLiteral("Q_LinhaProcesso"));
    AbaProcessosRegras::prepara_Q_LinhaProcesso(*Q_LinhaProcesso);
    Q_LinhaProcesso->setCachedUpdates(true);
    Produtos = std::make_unique<DatasetsFilhos>(this, [](Query &q) {
        AbaProcessosRegras::prepara_Q_Produto(q);
    });
    Terminais = std::make_unique<DatasetsFilhos>(this, [this](Query &q) {
        AbaProcessosRegras::prepara_Q_Terminais(q, true);
        // A new station takes its process and its TIPO from the parameters of the dataset it is
        // inserted into, so a row added to the "E" dataset becomes an entry station without the
        // caller setting anything.
        q.afterInsert = [](Query &t) {
            t.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO_PROCESSO"))
                .setValue(t.param(QStringLiteral("ID_LINHA_PRODUCAO_PROCESSO")).value());
            t.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO_PROC_TERM"))
                .setValue(qlonglong(
                    ProximoSequencial(QStringLiteral("TORVA_PCP.SQ_LINHA_PRODUCAO_PROC_TERM"))));
            t.fieldByName(QStringLiteral("TIPO")).setValue(t.param(QStringLiteral("TIPO")).value());
        };
        // The products of a station go with it.
        q.beforeDelete = [this](Query &t) {
            excluiTodos(Produtos->de({{QStringLiteral("ID_LINHA_PRODUCAO_PROC_TERM"),
                                       t.value(QStringLiteral("ID_LINHA_PRODUCAO_PROC_TERM"))}}));
        };
    });

    auto *v = new QVBoxLayout(this);
    grdProcessos = new QTableView(this);
    grdProcessos->setObjectName(QStringLiteral("grdProcessos"));
    grdProcessos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdProcessos->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_model = new QueryModel(Q_LinhaProcesso, this);
    m_model->setCaption(QStringLiteral("SEQUENCIA"), tr("Sequência"));
    m_model->setCaption(QStringLiteral("DESCRICAO_PROCESSO"), tr("Processo"));
    m_model->setCaption(QStringLiteral("CODIGO_ALMOXARIFADO"), tr("Almoxarifado"));
    m_model->setCaption(QStringLiteral("DESCRICAO_ENTRADA"), tr("Pesagem Entrada"));
    m_model->setCaption(QStringLiteral("DESCRICAO_SAIDA"), tr("Pesagem Saída"));
    m_model->setCaption(QStringLiteral("AGRUPAR"), tr("Agrupar"));
    m_model->setCaption(QStringLiteral("IMPRIMIR_ETIQUETA"), tr("Imprimir Etiqueta"));
    m_model->setCaption(QStringLiteral("GERAR_RESULTADO_CUSTO"), tr("Análise Resultado"));
    grdProcessos->setModel(m_model);
    // These are dataset column numbers, not places on screen: 7 is the label flag and 9 the cost
    // flag. They hold only while the select keeps its column order, as do the numbers in the reset
    // handler below.
    grdProcessos->setItemDelegateForColumn(7, new CheckBoxDelegate(grdProcessos));
    grdProcessos->setItemDelegateForColumn(9, new CheckBoxDelegate(grdProcessos));
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // Shown in this order: sequence, process, warehouse, weighings, grouping, label, cost.
        const QList<int> visiveis = {3, 10, 8, 11, 12, 6, 7, 9};
        auto *h = grdProcessos->horizontalHeader();
        for (int c = 0; c < m_model->columnCount(); ++c)
            grdProcessos->setColumnHidden(c, !visiveis.contains(c));
        // visualIndex is asked again for each column because every move shifts the others. Column
        // 3 goes to place 0, then column 10 to place 1, and so on. The loop stops at the first
        // column number the model does not have.
        for (int i = 0; i < visiveis.size() && visiveis[i] < m_model->columnCount(); ++i)
            h->moveSection(h->visualIndex(visiveis[i]), i);
    });
    connect(grdProcessos, &QTableView::doubleClicked, this,
            [this] { ApplicationErrorHandler::guard([this] { ModificaClick(); }); });
    connect(Q_LinhaProcesso, &Query::currentChanged, this, [this] {
        ApplicationErrorHandler::guard([this] { abreTerminais(); });
    });
    // The selection model exists only after setModel, so this must stay below it. Selecting a row
    // moves the dataset only while browsing; during an edit or insert the dataset stays on the row
    // being changed.
    connect(grdProcessos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) {
                if (i.isValid() && Q_LinhaProcesso->state() == Query::State::Browse)
                    Q_LinhaProcesso->moveTo(i.row());
            });
    v->addWidget(grdProcessos, 2);

    auto *botoes = new QHBoxLayout;
    B_Adiciona = new QPushButton(tr("&Adiciona"), this);
    B_Adiciona->setObjectName(QStringLiteral("B_Adiciona"));
    B_Modifica = new QPushButton(tr("&Modifica"), this);
    B_Modifica->setObjectName(QStringLiteral("B_Modifica"));
    B_Exclui = new QPushButton(tr("&Exclui"), this);
    B_Exclui->setObjectName(QStringLiteral("B_Exclui"));
    botoes->addWidget(B_Adiciona);
    botoes->addWidget(B_Modifica);
    botoes->addWidget(B_Exclui);
    botoes->addStretch();
    v->addLayout(botoes);
    connect(B_Adiciona, &QPushButton::clicked, this,
            [this] { ApplicationErrorHandler::guard([this] { AdicionaClick(); }); });
    connect(B_Modifica, &QPushButton::clicked, this,
            [this] { ApplicationErrorHandler::guard([this] { ModificaClick(); }); });
    connect(B_Exclui, &QPushButton::clicked, this,
            [this] { ApplicationErrorHandler::guard([this] { ExcluiClick(); }); });
    // The action belongs to the grid, and its context limits the key to the grid and its children,
    // so Insert or Return pressed elsewhere on the page does not start an action.
    const auto atalho = [this](const QKeySequence &k, void (AbaProcessos::*f)()) {
        auto *a = new QAction(this);
        a->setShortcut(k);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this,
                [this, f] { ApplicationErrorHandler::guard([this, f] { (this->*f)(); }); });
        grdProcessos->addAction(a);
    };
    atalho(QKeySequence(Qt::Key_Insert), &AbaProcessos::AdicionaClick);
    atalho(QKeySequence(Qt::Key_Return), &AbaProcessos::ModificaClick);
    atalho(QKeySequence(Qt::CTRL | Qt::Key_Delete), &AbaProcessos::ExcluiClick);

    auto *grupo = new QGroupBox(tr("Estações de Trabalho Utilizadas no Processo"), this);
    auto *gh = new QHBoxLayout(grupo);
    auto *ge = new QVBoxLayout;
    ge->addWidget(new QLabel(tr("Entrada"), grupo));
    m_modelEntrada = new ModeloFilhos(this);
    grdTerminaisEntrada = gradeTerminais(grupo, m_modelEntrada,
                                         QStringLiteral("grdTerminaisEntrada"));
    ge->addWidget(grdTerminaisEntrada);
    auto *gs = new QVBoxLayout;
    gs->addWidget(new QLabel(tr("Saída"), grupo));
    m_modelSaida = new ModeloFilhos(this);
    grdTerminaisSaida = gradeTerminais(grupo, m_modelSaida, QStringLiteral("grdTerminaisSaida"));
    gs->addWidget(grdTerminaisSaida);
    gh->addLayout(ge);
    gh->addLayout(gs);
    v->addWidget(grupo, 1);

    F_Processo = new TF_LinhaProducaoDetalheProcesso(m_linha, this);
    // The form works on this page's own datasets, so what it posts lands in the same cache that
    // aplicar writes.
    F_Processo->bind(Q_LinhaProcesso);
    F_Processo->usa(Terminais.get(), Produtos.get());

    // Defaults for a new process. The key is drawn from the sequence at once, not at save time,
    // because stations refer to it while the process is still only cached. The line's key and
    // production warehouse are copied from the line's current row.
    Q_LinhaProcesso->afterInsert = [this](Query &q) {
        q.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO_PROCESSO"))
            .setValue(qlonglong(
                ProximoSequencial(QStringLiteral("TORVA_PCP.SQ_LINHA_PRODUCAO_PROCESSO"))));
        const QVariant idLinha = m_linha.value(QStringLiteral("ID_LINHA_PRODUCAO"));
        q.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).setValue(idLinha);
        q.fieldByName(QStringLiteral("IMPRIMIR_ETIQUETA")).setValue(0);
        q.fieldByName(QStringLiteral("AGRUPAR")).setValue(QStringLiteral("A"));
        q.fieldByName(QStringLiteral("DESCRICAO_ENTRADA")).setValue(QStringLiteral("MANUAL"));
        q.fieldByName(QStringLiteral("DESCRICAO_SAIDA")).setValue(QStringLiteral("MANUAL"));
        const QVariant almox = m_linha.value(QStringLiteral("CODIGO_ALMOXARIFADO_PRODUCAO"));
        q.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).setValue(almox);
        // The name column is filled by hand so the new row can show it at once; without a
        // warehouse there is nothing to look up.
        if (!almox.isNull())
            q.fieldByName(QStringLiteral("DESCRICAO_ALMOXARIFADO"))
                .setValue(BuscaValor(QStringLiteral("TORVA_MAT.ALMOXARIFADO"),
                                     QStringLiteral("NOME"),
                                     QStringLiteral("CODIGO_ALMOXARIFADO"), {}, almox));
        q.fieldByName(QStringLiteral("GERAR_RESULTADO_CUSTO")).setValue(1);
        q.fieldByName(QStringLiteral("SEQUENCIA"))
            .setValue(AbaProcessosRegras::proximaSequencia(q));
    };
    // Runs for every post of a process, whether from the form, aplicar or podeFechar. The
    // exception is what stops the post, and the user has been told by then, so it carries no
    // message of its own. The field at fault gets the focus first.
    Q_LinhaProcesso->beforePost = [this](Query &q) {
        QString campo;
        const QString aviso = AbaProcessosRegras::validaProcesso(q, &campo);
        if (aviso.isEmpty())
            return;
        DialogService::warning(aviso);
        F_Processo->focaCampo(campo);
        throw AbortSilently();
    };
    // The stations of a process and their products go with it.
    Q_LinhaProcesso->beforeDelete = [this](Query &q) {
        const QVariant id = q.value(QStringLiteral("ID_LINHA_PRODUCAO_PROCESSO"));
        // Both sides must be emptied, with the same parameter names and values abreTerminais uses.
        // The stations' own beforeDelete removes their products.
        for (const char *tipo : {"E", "S"})
            excluiTodos(Terminais->de({{QStringLiteral("ID_LINHA_PRODUCAO_PROCESSO"), id},
                                       {QStringLiteral("TIPO"), QString::fromLatin1(tipo)}}));
    };
}

// Reads the line's processes again. Pending changes at all three levels are dropped first, so a
// caller that wants to keep them must use reabre. With no open line the parameter is null.
void AbaProcessos::abrir()
{
    descartar();
    Q_LinhaProcesso->close();
    Q_LinhaProcesso->setParam(QStringLiteral("ID_LINHA_PRODUCAO"),
                              m_linha.isActive() ? m_linha.value(QStringLiteral("ID_LINHA_PRODUCAO"))
                                                 : QVariant());
    Q_LinhaProcesso->open();
    abreTerminais();
}

// Called after each action of the form. An edit still open at this point was not posted and is
// cancelled, while posted changes stay cached. A null id keeps the current row, as after a
// deletion.
void AbaProcessos::reabre(const QVariant &idProcesso)
{
    // The rows stay in memory with their changes; only the grids follow.
    if (emEdicao())
        Q_LinhaProcesso->cancel();
    if (!Q_LinhaProcesso->isActive()) {
        abrir();
        return;
    }
    if (!idProcesso.isNull())
        Q_LinhaProcesso->locate({QStringLiteral("ID_LINHA_PRODUCAO_PROCESSO")}, {idProcesso});
    abreTerminais();
}

bool AbaProcessos::pendente() const
{
    return alteracoesPendentes(*Q_LinhaProcesso) || Terminais->pendente() || Produtos->pendente();
}

// Writes from the top down: a new station carries the key of its process and a new product that of
// its station, so the owner's row must exist first. An edit still open is posted before that, and
// if beforePost refuses it, the exception leaves before anything is written. No transaction is
// opened here.
void AbaProcessos::aplicar()
{
    if (emEdicao())
        Q_LinhaProcesso->post();
    if (Q_LinhaProcesso->isActive())
        Q_LinhaProcesso->applyUpdates();
    Terminais->aplicar();
    Produtos->aplicar();
}

// The open edit is cancelled first, since cancelUpdates deals with changes already posted to the
// cache.
void AbaProcessos::descartar()
{
    if (emEdicao())
        Q_LinhaProcesso->cancel();
    if (Q_LinhaProcesso->isActive())
        Q_LinhaProcesso->cancelUpdates();
    Terminais->descartar();
    Produtos->descartar();
}

bool AbaProcessos::emEdicao() const
{
    return Q_LinhaProcesso->state() == Query::State::Edit
        || Q_LinhaProcesso->state() == Query::State::Insert;
}

// With no current process the id is null, and the grids still get datasets to show instead of
// keeping those of the previous process. Both pointers are replaced at each call, so they should
// not be kept across a change of process.
void AbaProcessos::abreTerminais()
{
    const QVariant id = Q_LinhaProcesso->isActive() && !Q_LinhaProcesso->isEmpty()
        ? Q_LinhaProcesso->value(QStringLiteral("ID_LINHA_PRODUCAO_PROCESSO"))
        : QVariant();
    Q_TerminaisEntrada = &Terminais->de({{QStringLiteral("ID_LINHA_PRODUCAO_PROCESSO"), id},
                                         {QStringLiteral("TIPO"), QStringLiteral("E")}});
    Q_TerminaisSaida = &Terminais->de({{QStringLiteral("ID_LINHA_PRODUCAO_PROCESSO"), id},
                                       {QStringLiteral("TIPO"), QStringLiteral("S")}});
    m_modelEntrada->mostra(Q_TerminaisEntrada);
    m_modelSaida->mostra(Q_TerminaisSaida);
}

void AbaProcessos::postaLinha()
{
    // The line's own changes are posted into its dataset (its checks run); writing it is the
    // editor's save.
    if (m_linha.state() == Query::State::Edit || m_linha.state() == Query::State::Insert) {
        m_linha.post();
        // Posting ends the edit state, so it is entered again for the user to go on with the line.
        // A line that was being inserted continues in edit.
        m_linha.edit();
    }
}

// The line is posted first because the new process copies values from it; if its checks fail, the
// form does not open. The dataset is opened here only when it is closed, since abrir would drop
// pending changes.
void AbaProcessos::AdicionaClick()
{
    postaLinha();
    if (!Q_LinhaProcesso->isActive())
        abrir();
    F_Processo->NovoRegistro(Q_LinhaProcesso);
    reabre(Q_LinhaProcesso->isEmpty()
               ? QVariant()
               : Q_LinhaProcesso->value(QStringLiteral("ID_LINHA_PRODUCAO_PROCESSO")));
}

// The line is posted even when there turns out to be no process to modify.
void AbaProcessos::ModificaClick()
{
    postaLinha();
    if (!Q_LinhaProcesso->isActive() || Q_LinhaProcesso->isEmpty())
        return;
    F_Processo->AlteraRegistro(Q_LinhaProcesso);
    reabre(Q_LinhaProcesso->value(QStringLiteral("ID_LINHA_PRODUCAO_PROCESSO")));
}

// The line is not posted here, since a deletion takes nothing from it.
void AbaProcessos::ExcluiClick()
{
    if (!Q_LinhaProcesso->isActive() || Q_LinhaProcesso->isEmpty())
        return;
    F_Processo->ExcluiRegistro(Q_LinhaProcesso, true, 0);
    reabre({});
}

// Posts an open edit first, so that the closing check sees the row as the user left it. A post
// refused by beforePost leaves as an exception, not as false, so callers must be ready for both.
bool AbaProcessos::podeFechar()
{
    if (emEdicao())
        Q_LinhaProcesso->post();
    const QString aviso = Q_LinhaProcesso->isActive()
        ? AbaProcessosRegras::verificaFechamento(*Q_LinhaProcesso)
        : QString();
    if (aviso.isEmpty())
        return true;
    DialogService::warning(aviso);
    return false;
}

// The datasets go before the grids and handlers that watch them: nothing may hear them close.
AbaProcessos::~AbaProcessos()
{
    // This body runs before the members and child objects are destroyed, so the signals are
    // blocked by the time the datasets close. findChildren searches the whole tree below the page,
    // which covers nested ones too.
    for (Query *q : findChildren<Query *>())
        q->blockSignals(true);
    for (QAbstractItemModel *m : findChildren<QAbstractItemModel *>())
        m->blockSignals(true);
}
