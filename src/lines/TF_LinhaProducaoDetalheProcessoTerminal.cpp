/*
 * Edits one station row of a process side together with the products tied to it. The edits are
 * bound to the station dataset, while the product dataset is fetched by the id of the current
 * station row and displayed through a model. Choosing a station fills its alias and computer name
 * and refuses one that is not available. The product buttons first post the station and put it
 * back in edit, then change the product rows and write their count into the station row. A refused
 * station aborts that post with an exception.
 */
#include "TF_LinhaProducaoDetalheProcessoTerminal.h"

#include "AbaProcessosCampos.h"
#include "AbaProcessosRegras.h"
#include "DatasetsFilhos.h"
#include "ModeloFilhos.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QAbstractItemModel>
#include "db/QueryModel.h"
#include "framework/ApplicationErrorHandler.h"
#include "framework/DialogService.h"
#include "framework/ServerFunctions.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

TF_LinhaProducaoDetalheProcessoTerminal::TF_LinhaProducaoDetalheProcessoTerminal(QWidget *parent)
    : TF_DetailGrid5(parent)
{
    setObjectName(QStringLiteral("TF_LinhaProducaoDetalheProcessoTerminal"));
    setWindowTitle(tr("Detalhes Estação de Trabalho"));
    auto *form = new QFormLayout;
    edtEstacao = new CampoPesquisa(QStringLiteral("Estacao"), this);
    edtNomeComputador = new TDBEdit(this);
    edtNomeComputador->setObjectName(QStringLiteral("edtNomeComputador"));
    edtNomeComputador->setReadOnly(true);
    edtNomeComputador->setFocusPolicy(Qt::NoFocus);
    form->addRow(tr("Código"), edtEstacao);
    form->addRow(tr("Nome Computador"), edtNomeComputador);
    edtEstacao->descricao->setToolTip(tr("Estação Trabalho"));
    clientLayout()->addLayout(form);

    // The grid takes no typing, so product rows change only through IncluiProduto and
    // ExcluirProdutosClick, which also keep the station's count in step.
    ApplyByOwner = true;
    grdProdutos = new QTableView(this);
    grdProdutos->setObjectName(QStringLiteral("grdProdutos"));
    grdProdutos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdProdutos->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_modelProdutos = new ModeloFilhos(this);
    m_modelProdutos->setCaption(QStringLiteral("CODIGO_PRODUTO"), tr("Produto"));
    m_modelProdutos->setCaption(QStringLiteral("DESCRICAO"), tr("Descrição"));
    m_modelProdutos->setCaption(QStringLiteral("CODIGO_UNIDADE_MEDIDA"), tr("Und"));
    grdProdutos->setModel(m_modelProdutos);
    // The columns are known only once the model has data, so visibility is set again at each
    // reset: columns 0, 1 and 2 are hidden and those from 3 on are shown.
    connect(m_modelProdutos, &QAbstractItemModel::modelReset, this, [this] {
        for (int c = 0; c < m_modelProdutos->columnCount(); ++c)
            grdProdutos->setColumnHidden(c, c < 3);
    });
    // The selection model exists only after setModel, so this connection has to stay below it.
    // Giving the grid another model would replace the selection model and lose the connection.
    connect(grdProdutos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) {
                // The grid row number is used as the record number, so the model must keep the
                // order of the dataset. This move is what makes ExcluirProdutosClick delete the
                // row the user picked.
                if (i.isValid() && Q_Produto && Q_Produto->isActive())
                    Q_Produto->moveTo(i.row());
            });
    clientLayout()->addWidget(grdProdutos, 1);
    auto *botoes = new QHBoxLayout;
    B_IncluirProdutos = new QPushButton(tr("Incluir Produtos"), this);
    B_IncluirProdutos->setObjectName(QStringLiteral("B_IncluirProdutos"));
    B_ExcluirProdutos = new QPushButton(tr("Excluir Produtos"), this);
    B_ExcluirProdutos->setObjectName(QStringLiteral("B_ExcluirProdutos"));
    botoes->addWidget(B_IncluirProdutos);
    botoes->addWidget(B_ExcluirProdutos);
    botoes->addStretch();
    clientLayout()->addLayout(botoes);
    // The guard catches what the click throws, including the silent abort of a refused station,
    // because exceptions must not escape into Qt's event loop.
    connect(B_IncluirProdutos, &QPushButton::clicked, this,
            [this] { ApplicationErrorHandler::guard([this] { IncluirProdutosClick(); }); });
    connect(B_ExcluirProdutos, &QPushButton::clicked, this,
            [this] { ApplicationErrorHandler::guard([this] { ExcluirProdutosClick(); }); });

    FirstTabField = edtEstacao->edit;
    // There is no guard here: the abort thrown by EstacaoExit has to reach postaEstacao, where it
    // stops the post.
    edtEstacao->edit->OnExit = [this](QWidget *) { EstacaoExit(); };
    edtEstacao->OnPesquisa = [this] {
        ApplicationErrorHandler::guard([this] {
            const QVariant id = abrePesquisa(
                AbaProcessosRegras::sqlPesquisaEstacao(
                    terminais()->value(QStringLiteral("TIPO")).toString(),
                    terminais()->value(QStringLiteral("ID_LINHA_PRODUCAO_PROCESSO"))),
                1, 2, 3);
            // A null id means nothing was chosen, and the station row stays as it was.
            if (id.isNull())
                return;
            // Setting the field from code does not leave the edit, so the exit is called by hand
            // to check the station and fill its names.
            terminais()->fieldByName(QStringLiteral("ID_PARAMETRO_BALANCA")).setValue(id);
            EstacaoExit();
        });
    };
    OnShow = [this] {
        abreProdutos();
        // The station already on the row counts as accepted, so leaving the edit without a change
        // does not check it again.
        vIdParametroBalancaOld = terminais()->value(QStringLiteral("ID_PARAMETRO_BALANCA"));
    };
    resize(560, 420);
}

void TF_LinhaProducaoDetalheProcessoTerminal::abreProdutos()
{
    // Without the datasets handed over by usa, no product list is opened and Q_Produto keeps its
    // value.
    if (!m_produtos)
        return;
    // Q_Produto only points into m_produtos and must be fetched again whenever the station row
    // changes, or products would go to the previous station.
    Q_Produto = &m_produtos->de(
        {{QStringLiteral("ID_LINHA_PRODUCAO_PROC_TERM"),
          terminais()->value(QStringLiteral("ID_LINHA_PRODUCAO_PROC_TERM"))}});
    m_modelProdutos->mostra(Q_Produto);
}

void TF_LinhaProducaoDetalheProcessoTerminal::contaProdutos()
{
    // The station's grid shows how many products it has, saved or not.
    Query &t = *terminais();
    // The count is written only while the station row is being edited, which postaEstacao arranges
    // beforehand, and only if it differs. With 3 stored and a fourth product added, 4 is written;
    // with 4 already stored the row is left untouched.
    if (Field *n = t.findField(QStringLiteral("QUANTIDADE_PRODUTOS"));
        n && (t.state() == Query::State::Edit || t.state() == Query::State::Insert)
        && n->value().toInt() != Q_Produto->recordCount())
        n->setValue(Q_Produto->recordCount());
}

void TF_LinhaProducaoDetalheProcessoTerminal::bind(Query *terminais)
{
    // This ties only the edits. The other methods work on MainTable, so the caller must give both
    // the same dataset.
    edtEstacao->edit->setDataField(terminais, QStringLiteral("ID_PARAMETRO_BALANCA"));
    edtEstacao->descricao->setDataField(terminais, QStringLiteral("NOME_ALIAS"));
    edtNomeComputador->setDataField(terminais, QStringLiteral("ESTACAO"));
}

void TF_LinhaProducaoDetalheProcessoTerminal::EstacaoExit()
{
    Query &t = *terminais();
    const QVariant id = t.value(QStringLiteral("ID_PARAMETRO_BALANCA"));
    const auto limpa = [&t] {
        t.fieldByName(QStringLiteral("NOME_ALIAS")).clear();
        t.fieldByName(QStringLiteral("ESTACAO")).clear();
    };
    // An empty or zero id is a valid way to leave the edit: the names are cleared and no message
    // appears.
    if (id.isNull() || id.toLongLong() == 0) {
        limpa();
        vIdParametroBalancaOld = 0;
        return;
    }
    // Only a changed id is checked. If the window opened with 12, leaving with 12 returns here,
    // while 15 goes on to the availability check.
    if (id.toLongLong() == vIdParametroBalancaOld.toLongLong())
        return;
    QString estacao, alias;
    // Both names come from the check itself, and the id becomes the new reference for the next
    // exit.
    if (AbaProcessosRegras::estacaoDisponivel(t, &estacao, &alias)) {
        t.fieldByName(QStringLiteral("ESTACAO")).setValue(estacao);
        t.fieldByName(QStringLiteral("NOME_ALIAS")).setValue(alias);
        vIdParametroBalancaOld = id;
        return;
    }
    DialogService::warning(tr("Estação não cadastrada no Sistema ou já cadastrada para este processo!"));
    limpa();
    // The refused id is still in its field, since limpa clears only the two names. Zero as the
    // reference makes the next exit check that id again instead of taking it as unchanged.
    vIdParametroBalancaOld = 0;
    edtEstacao->edit->setFocus();
    // A station that cannot be taken must not be written by the save that ran this exit;
    // leaving the window is still allowed.
    if (!m_fechando)
        throw AbortSilently();
}

void TF_LinhaProducaoDetalheProcessoTerminal::reject()
{
    // The flag is up only while the base class closes the window, so an exit handler run during
    // that time can warn about a station without stopping the close.
    m_fechando = true;
    TF_DetailGrid5::reject();
    m_fechando = false;
}

void TF_LinhaProducaoDetalheProcessoTerminal::postaEstacao()
{
    Query &t = *terminais();
    if (t.state() == Query::State::Edit || t.state() == Query::State::Insert) {
        // The exit handlers run before the post, so a refused station throws here and the row is
        // not posted.
        ExecutaOnExit();
        t.post();
    }
    // Posting leaves the row in Browse. It goes back to Edit so that contaProdutos can write the
    // count; an empty dataset has no row to edit.
    if (t.state() == Query::State::Browse && !t.isEmpty())
        t.edit();
    abreProdutos();
}

void TF_LinhaProducaoDetalheProcessoTerminal::IncluiProduto(const QVariant &codigoProduto)
{
    postaEstacao();
    if (codigoProduto.isNull())
        return;
    // The search returns a product code, but the rows are linked by SEQUENCIAL_PRODUTO, so the
    // code is translated before comparing and storing.
    const QVariant sequencial = AbaProcessosRegras::sequencialProduto(codigoProduto);
    // A product already on the station (saved or not) is not added twice.
    for (int r = 0; r < Q_Produto->recordCount(); ++r)
        if (!sequencial.isNull()
            && celula(*Q_Produto, r, QStringLiteral("SEQUENCIAL_PRODUTO")).toString()
                   == sequencial.toString())
            return;
    Q_Produto->append();
    Q_Produto->fieldByName(QStringLiteral("ID_LINHA_PROC_TERMINAL_PRODUTO"))
        .setValue(qlonglong(ProximoSequencial(
            QStringLiteral("TORVA_PCP.SQ_LINHA_PROC_TERMINAL_PRODUTO"))));
    // The link is taken from the station row after postaEstacao, and it is the same key that
    // abreProdutos uses to find the list.
    Q_Produto->fieldByName(QStringLiteral("ID_LINHA_PRODUCAO_PROC_TERM"))
        .setValue(terminais()->value(QStringLiteral("ID_LINHA_PRODUCAO_PROC_TERM")));
    Q_Produto->fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).setValue(sequencial);
    // What the grid shows of the product, as the statement would read it.
    Query p;
    p.setSql(QStringLiteral("SELECT codigo_produto, descricao, codigo_unidade_medida"
                            " FROM torva_ven.produto WHERE sequencial_produto = :s"));
    p.setParam(QStringLiteral("s"), sequencial);
    p.open();
    // If the product is not found, the three display columns stay unset and the row is still
    // posted.
    if (!p.isEmpty()) {
        Q_Produto->fieldByName(QStringLiteral("CODIGO_PRODUTO")).setValue(p.field(0).value());
        Q_Produto->fieldByName(QStringLiteral("DESCRICAO")).setValue(p.field(1).value());
        Q_Produto->fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).setValue(p.field(2).value());
    }
    try {
        Q_Produto->post();
    } catch (...) {
        // A failed post would leave the list in the middle of an insert. Cancelling drops the new
        // row, and rethrowing lets the caller report the error and skips the count.
        Q_Produto->cancel();
        throw;
    }
    contaProdutos();
}

void TF_LinhaProducaoDetalheProcessoTerminal::IncluirProdutosClick()
{
    // The station is posted before the search opens, so a refused station stops here and the
    // search gets the id of the posted row.
    postaEstacao();
    const QVariant codigo = abrePesquisa(
        AbaProcessosRegras::sqlPesquisaProduto(
            terminais()->value(QStringLiteral("ID_LINHA_PRODUCAO_PROC_TERM"))),
        1, 2, 3);
    if (!codigo.isNull())
        IncluiProduto(codigo);
}

void TF_LinhaProducaoDetalheProcessoTerminal::ExcluirProdutosClick()
{
    // The station is posted before the question, so answering No keeps the products but does not
    // undo that post.
    postaEstacao();
    if (DialogService::confirm(tr("Deseja excluir o(s) registro(s) selecionado(s)?"),
                               DialogService::Yes | DialogService::No, tr("Confirmação"), this)
        != DialogService::Yes)
        return;
    // One record is deleted, the current one, and then the station's count follows.
    if (Q_Produto && Q_Produto->isActive() && !Q_Produto->isEmpty()) {
        Q_Produto->deleteRecord();
        contaProdutos();
    }
}

// The datasets go before the grids and handlers that watch them: nothing may hear them close.
TF_LinhaProducaoDetalheProcessoTerminal::~TF_LinhaProducaoDetalheProcessoTerminal()
{
    // The child objects are destroyed by the QObject base after this class's own members are gone,
    // so a signal sent then would run handlers that read dead members.
    for (Query *q : findChildren<Query *>())
        q->blockSignals(true);
    for (QAbstractItemModel *m : findChildren<QAbstractItemModel *>())
        m->blockSignals(true);
}
