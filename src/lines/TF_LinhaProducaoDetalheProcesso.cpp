/*
 * Edits one process of a production line and the terminals used on its entry and exit sides. Both
 * tabs show the same model; the current tab sets the TIPO, and abreTerminais fetches the matching
 * terminals into Q_Terminais and hands them to the grids and to F_Terminal. Adding or altering a
 * terminal first runs postaProcesso, which posts the process and puts it back in edit. The exit
 * methods check the typed process and warehouse against their tables. The owner must call usa and
 * bind before the window is shown.
 */
#include "TF_LinhaProducaoDetalheProcesso.h"

#include "AbaProcessosCampos.h"
#include "AbaProcessosRegras.h"
#include "DatasetsFilhos.h"
#include "ModeloFilhos.h"
#include "TF_LinhaProducaoDetalheProcessoTerminal.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QAbstractItemModel>
#include "db/QueryModel.h"
#include "framework/ApplicationErrorHandler.h"
#include "framework/DialogService.h"
#include "framework/ServerFunctions.h"
#include "framework/ValueLookups.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace {

// QUANTIDADE_PRODUTOS as "##,###,##0".
class QuantidadeDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &) const override
    {
        // Brazilian grouping uses points, so 1234567 shows as 1.234.567; a null value converts to
        // 0 and shows as 0.
        return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(value.toLongLong());
    }
};

} // namespace

// The line is held by reference and read later, for its id on show and its company in the
// warehouse search, so it must outlive this window.
TF_LinhaProducaoDetalheProcesso::TF_LinhaProducaoDetalheProcesso(Query &linha, QWidget *parent)
    : TF_DetailGrid5(parent)
    , m_linha(linha)
{
    setObjectName(QStringLiteral("TF_LinhaProducaoDetalheProcesso"));
    setWindowTitle(tr("Linha de Produção Detalhe Processos Produção"));
    auto *form = new QFormLayout;
    lblLinha = new QLabel(this);
    lblLinha->setObjectName(QStringLiteral("lblLinha"));
    edtProcesso = new CampoPesquisa(QStringLiteral("Processo"), this);
    edtSequencia = new TDBEdit(this);
    edtSequencia->setObjectName(QStringLiteral("edtSequencia"));
    cbPesagemEntrada = new ComboPesagem(this);
    cbPesagemEntrada->setObjectName(QStringLiteral("cbPesagemEntrada"));
    cbPesagemSaida = new ComboPesagem(this);
    cbPesagemSaida->setObjectName(QStringLiteral("cbPesagemSaida"));
    edtAgrupar = new TDBEdit(this);
    edtAgrupar->setObjectName(QStringLiteral("edtAgrupar"));
    connect(edtAgrupar, &QLineEdit::textEdited, this, [this](const QString &t) {
        // textEdited comes from typing and not from setText, so replacing the text here does not
        // call this handler again.
        if (t != t.toUpper()) {
            // setText moves the cursor to the end, so its place is kept. Typing b between A and C
            // gives AbC with the cursor at 2; the text becomes ABC and the cursor goes back to 2
            // instead of 3.
            const int pos = edtAgrupar->cursorPosition();
            edtAgrupar->setText(t.toUpper());
            edtAgrupar->setCursorPosition(pos);
            // setText emits no textEdited, so the upper-case text is written to the field
            // explicitly.
            if (auto *q = edtAgrupar->link().dataset(); q && edtAgrupar->link().field())
                edtAgrupar->link().write(t.toUpper());
        }
    });
    chkImprimirEtiqueta = new TDBCheckBox(tr("Imprimir Etiqueta"), this);
    chkImprimirEtiqueta->setObjectName(QStringLiteral("chkImprimirEtiqueta"));
    edtAlmoxarifado = new CampoPesquisa(QStringLiteral("Almoxarifado"), this);
    chkGerarResultadoCusto = new TDBCheckBox(tr("Custeio - Análise Resultado"), this);
    chkGerarResultadoCusto->setObjectName(QStringLiteral("chkGerarResultadoCusto"));
    form->addRow(tr("Linha"), lblLinha);
    form->addRow(tr("Processo"), edtProcesso);
    form->addRow(tr("Sequência"), edtSequencia);
    form->addRow(tr("Pesagem Entrada"), cbPesagemEntrada);
    form->addRow(tr("Pesagem Saída"), cbPesagemSaida);
    form->addRow(tr("Agrupar"), edtAgrupar);
    form->addRow(QString(), chkImprimirEtiqueta);
    form->addRow(tr("Almoxarifado"), edtAlmoxarifado);
    form->addRow(QString(), chkGerarResultadoCusto);
    clientLayout()->addLayout(form);

    ApplyByOwner = true;
    // One model serves both grids; that works because only one tab is visible and each tab change
    // loads its own side.
    m_modelTerminais = new ModeloFilhos(this);
    m_modelTerminais->setCaption(QStringLiteral("ID_PARAMETRO_BALANCA"), tr("Cód."));
    m_modelTerminais->setCaption(QStringLiteral("NOME_ALIAS"), tr("Estação Trabalho"));
    m_modelTerminais->setCaption(QStringLiteral("ESTACAO"), tr("Nome Computador"));
    m_modelTerminais->setCaption(QStringLiteral("QUANTIDADE_PRODUTOS"), tr("Produtos Relacionados"));

    auto *grupo = new QGroupBox(tr("Estação de Trabalho Utilizadas no Processo"), this);
    auto *gl = new QVBoxLayout(grupo);
    pgTerminais = new QTabWidget(grupo);
    pgTerminais->setObjectName(QStringLiteral("pgTerminais"));
    // The entry page must be added first, as tipoAtivo takes index 0 to mean E. The call also
    // fills in the grid and button members, which the setText lines below depend on.
    pgTerminais->addTab(paginaTerminais(QStringLiteral("E"), &grdTerminaisEntrada,
                                        &B_IncluiEntrada, &B_ExcluiEntrada, &B_AlteraEntrada),
                        tr("Entrada"));
    pgTerminais->addTab(paginaTerminais(QStringLiteral("S"), &grdTerminaisSaida, &B_IncluiSaida,
                                        &B_ExcluiSaida, &B_AlteraSaida),
                        tr("Saída"));
    B_IncluiEntrada->setText(tr("Incluir terminais de entrada"));
    B_ExcluiEntrada->setText(tr("Excluir terminais de entrada"));
    B_IncluiSaida->setText(tr("Incluir terminais de saída"));
    B_ExcluiSaida->setText(tr("Excluir terminais de saída"));
    gl->addWidget(pgTerminais);
    clientLayout()->addWidget(grupo, 1);
    // Connected after both pages exist, because adding the first page already emits
    // currentChanged.
    connect(pgTerminais, &QTabWidget::currentChanged, this,
            [this] { ApplicationErrorHandler::guard([this] { abreTerminais(); }); });

    F_Terminal = new TF_LinhaProducaoDetalheProcessoTerminal(this);

    FirstTabField = edtProcesso->edit;
    edtProcesso->edit->OnExit = [this](QWidget *) { ProcessoExit(); };
    edtAlmoxarifado->edit->OnExit = [this](QWidget *) { AlmoxarifadoExit(); };
    edtProcesso->OnPesquisa = [this] {
        ApplicationErrorHandler::guard([this] {
            const QVariant id = abrePesquisa(AbaProcessosRegras::sqlPesquisaProcesso(), 1, 2, 3);
            if (id.isNull())
                return;
            // ProcessoExit reads this field and not the edit's text, so the picked id has to be on
            // the row before the call.
            MainTable->fieldByName(QStringLiteral("ID_PROCESSO")).setValue(id);
            ProcessoExit();
        });
    };
    edtAlmoxarifado->OnPesquisa = [this] {
        ApplicationErrorHandler::guard([this] {
            const QVariant id = abrePesquisa(
                AbaProcessosRegras::sqlPesquisaAlmoxarifado(
                    m_linha.value(QStringLiteral("CODIGO_EMPRESA"))),
                1, 2, 1);
            if (id.isNull())
                return;
            MainTable->fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).setValue(id);
            AlmoxarifadoExit();
        });
    };
    OnShow = [this] {
        lblLinha->setText(m_linha.value(QStringLiteral("ID_LINHA_PRODUCAO")).toString());
        // The tab change is silenced and abreTerminais called directly. The terminals are then
        // fetched once in either case: with the signal live, coming from the second tab would
        // fetch twice.
        const QSignalBlocker block(pgTerminais);
        pgTerminais->setCurrentIndex(0);
        abreTerminais();
    };
    resize(620, 560);
}

// Builds the page for one side and returns its grid and buttons through the pointers, all of which
// must be valid. lado ends the object names, so the two pages can be told apart; the click
// handlers are the same for both, since they act on Q_Terminais, which belongs to the current tab.
QWidget *TF_LinhaProducaoDetalheProcesso::paginaTerminais(const QString &lado, QTableView **grade,
                                                          QPushButton **inclui,
                                                          QPushButton **exclui,
                                                          QPushButton **altera)
{
    auto *pagina = new QWidget(this);
    auto *v = new QVBoxLayout(pagina);
    auto *g = new QTableView(pagina);
    g->setObjectName(QStringLiteral("grdTerminais") + lado);
    g->setModel(m_modelTerminais);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tied to the position of QUANTIDADE_PRODUTOS in the dataset, as is the hiding of the first
    // three columns below.
    g->setItemDelegateForColumn(6, new QuantidadeDelegate(g));
    // Hiding is repeated after each reset because the columns come from the dataset then shown.
    // With g as context, the connection ends with the grid.
    connect(m_modelTerminais, &QAbstractItemModel::modelReset, g, [this, g] {
        for (int c = 0; c < m_modelTerminais->columnCount(); ++c)
            g->setColumnHidden(c, c < 3);
    });
    connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) {
                // Keeps the dataset on the selected row, which is the record that altering and
                // deleting work on. The move is skipped while a record is being edited.
                if (i.isValid() && Q_Terminais && Q_Terminais->isActive()
                    && Q_Terminais->state() == Query::State::Browse)
                    Q_Terminais->moveTo(i.row());
            });
    connect(g, &QTableView::doubleClicked, this,
            [this] { ApplicationErrorHandler::guard([this] { AlteraTerminalClick(); }); });
    v->addWidget(g, 1);
    auto *h = new QHBoxLayout;
    *inclui = new QPushButton(pagina);
    (*inclui)->setObjectName(QStringLiteral("B_IncluiTerminal") + lado);
    *exclui = new QPushButton(pagina);
    (*exclui)->setObjectName(QStringLiteral("B_ExcluiTerminal") + lado);
    *altera = new QPushButton(tr("Altera Terminal"), pagina);
    (*altera)->setObjectName(QStringLiteral("B_AlteraTerminal") + lado);
    h->addWidget(*inclui);
    h->addWidget(*exclui);
    h->addWidget(*altera);
    h->addStretch();
    v->addLayout(h);
    connect(*inclui, &QPushButton::clicked, this,
            [this] { ApplicationErrorHandler::guard([this] { IncluiTerminalClick(); }); });
    connect(*exclui, &QPushButton::clicked, this,
            [this] { ApplicationErrorHandler::guard([this] { ExcluiTerminalClick(); }); });
    connect(*altera, &QPushButton::clicked, this,
            [this] { ApplicationErrorHandler::guard([this] { AlteraTerminalClick(); }); });
    *grade = g;
    return pagina;
}

// The terminals stay here and the products go on to the terminal window. Until this has been
// called abreTerminais does nothing.
void TF_LinhaProducaoDetalheProcesso::usa(DatasetsFilhos *terminais, DatasetsFilhos *produtos)
{
    m_terminais = terminais;
    F_Terminal->usa(produtos);
}

// Connects the controls to their columns. The description edits have columns of their own, so what
// ProcessoExit and AlmoxarifadoExit write there appears beside the code.
void TF_LinhaProducaoDetalheProcesso::bind(Query *processos)
{
    edtProcesso->edit->setDataField(processos, QStringLiteral("ID_PROCESSO"));
    edtProcesso->descricao->setDataField(processos, QStringLiteral("DESCRICAO_PROCESSO"));
    edtSequencia->setDataField(processos, QStringLiteral("SEQUENCIA"));
    cbPesagemEntrada->setDataField(processos, QStringLiteral("DESCRICAO_ENTRADA"));
    cbPesagemSaida->setDataField(processos, QStringLiteral("DESCRICAO_SAIDA"));
    edtAgrupar->setDataField(processos, QStringLiteral("AGRUPAR"));
    chkImprimirEtiqueta->setDataField(processos, QStringLiteral("IMPRIMIR_ETIQUETA"));
    edtAlmoxarifado->edit->setDataField(processos, QStringLiteral("CODIGO_ALMOXARIFADO"));
    edtAlmoxarifado->descricao->setDataField(processos, QStringLiteral("DESCRICAO_ALMOXARIFADO"));
    chkGerarResultadoCusto->setDataField(processos, QStringLiteral("GERAR_RESULTADO_CUSTO"));
}

QString TF_LinhaProducaoDetalheProcesso::tipoAtivo() const
{
    return pgTerminais->currentIndex() == 0 ? QStringLiteral("E") : QStringLiteral("S");
}

// Terminals are stored by process and side, so both go into the key: the same process has one set
// for E and another for S. Q_Terminais is repointed on each call, which is why the terminal window
// and the model are given it again.
void TF_LinhaProducaoDetalheProcesso::abreTerminais()
{
    if (!m_terminais)
        return;
    Q_Terminais = &m_terminais->de(
        {{QStringLiteral("ID_LINHA_PRODUCAO_PROCESSO"),
          MainTable ? MainTable->value(QStringLiteral("ID_LINHA_PRODUCAO_PROCESSO")) : QVariant()},
         {QStringLiteral("TIPO"), tipoAtivo()}});
    F_Terminal->bind(Q_Terminais);
    m_modelTerminais->mostra(Q_Terminais);
}

// Takes the name of a column and puts the focus on its edit, for use when that column needs the
// user's attention. A name not listed here is ignored, and so is an edit that is hidden or
// disabled, which could not take the focus.
void TF_LinhaProducaoDetalheProcesso::focaCampo(const QString &campo)
{
    QWidget *w = nullptr;
    if (campo == QLatin1String("SEQUENCIA"))
        w = edtSequencia;
    else if (campo == QLatin1String("ID_PROCESSO"))
        w = edtProcesso->edit;
    else if (campo == QLatin1String("AGRUPAR"))
        w = edtAgrupar;
    if (w && w->isVisible() && w->isEnabled())
        w->setFocus();
}

// Fetches the description for the row's process id. A blank id passes without a message; an id
// that yields no description is refused with an error and the focus goes back to the edit.
void TF_LinhaProducaoDetalheProcesso::ProcessoExit()
{
    Field &id = MainTable->fieldByName(QStringLiteral("ID_PROCESSO"));
    if (id.isNull())
        return;
    const QVariant descricao = BuscaValor(QStringLiteral("TORVA_PCP.PROCESSO"),
                                          QStringLiteral("DESCRICAO"),
                                          QStringLiteral("ID_PROCESSO"), {}, id.value());
    if (descricao.isNull()) {
        DialogService::error(tr("Processo não cadastrado no sistema! Por favor, verifique! "));
        edtProcesso->edit->setFocus();
        // An unknown process must not reach the table (the line's list would hide the row);
        // leaving the window is still allowed (the new row is then dropped).
        if (!m_fechando)
            throw AbortSilently();
        return;
    }
    MainTable->fieldByName(QStringLiteral("DESCRICAO_PROCESSO")).setValue(descricao);
}

// The flag is up only while the base class closes the window. If an exit check runs in that time,
// ProcessoExit reports an unknown process but does not throw, so a wrong id cannot keep the user
// inside. It is lowered afterwards so the next visit is checked in full.
void TF_LinhaProducaoDetalheProcesso::reject()
{
    m_fechando = true;
    TF_DetailGrid5::reject();
    m_fechando = false;
}

// Milder than the process check: an unknown warehouse is reported and removed from the row, and
// nothing is thrown, so the row can still be saved without one.
void TF_LinhaProducaoDetalheProcesso::AlmoxarifadoExit()
{
    Field &codigo = MainTable->fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO"));
    if (codigo.isNull())
        return;
    const QVariant nome = BuscaValor(QStringLiteral("TORVA_MAT.V_ALMOXARIFADO"),
                                     QStringLiteral("NOME"), QStringLiteral("CODIGO_ALMOXARIFADO"),
                                     {}, codigo.value());
    if (nome.isNull()) {
        DialogService::error(tr("Almoxarifado não cadastrado no Sistema! Por favor, verifique! "));
        // Code and name are cleared together, so the name of an earlier warehouse does not stay
        // beside an empty code.
        codigo.clear();
        MainTable->fieldByName(QStringLiteral("DESCRICAO_ALMOXARIFADO")).clear();
        edtAlmoxarifado->edit->setFocus();
        return;
    }
    MainTable->fieldByName(QStringLiteral("DESCRICAO_ALMOXARIFADO")).setValue(nome);
}

// Saves the process before its terminals are touched, since they are fetched by the process key.
void TF_LinhaProducaoDetalheProcesso::postaProcesso()
{
    if (MainTable->state() == Query::State::Edit || MainTable->state() == Query::State::Insert) {
        // Runs the pending exit handling before the post; if that throws, as ProcessoExit does for
        // an unknown process, the row is not posted and the terminal action that called this ends
        // too.
        ExecutaOnExit();
        MainTable->post();
    }
    // Posting leaves the edit state, so the row is reopened for the user to carry on. With no row
    // there is nothing to edit.
    if (MainTable->state() == Query::State::Browse && !MainTable->isEmpty())
        MainTable->edit();
    abreTerminais();
}

void TF_LinhaProducaoDetalheProcesso::IncluiTerminalClick()
{
    postaProcesso();
    F_Terminal->NovoRegistro(Q_Terminais);
    // Fetched again so the grid shows what the terminal window changed.
    abreTerminais();
}

void TF_LinhaProducaoDetalheProcesso::AlteraTerminalClick()
{
    postaProcesso();
    // Checked after postaProcesso, which has just fetched the terminals of the current tab.
    if (Q_Terminais->isEmpty())
        return;
    F_Terminal->AlteraRegistro(Q_Terminais);
    abreTerminais();
}

void TF_LinhaProducaoDetalheProcesso::ExcluiTerminalClick()
{
    // Asked before anything else; any answer but Yes, including closing the question, leaves the
    // terminals unchanged.
    if (DialogService::confirm(tr("Deseja excluir o(s) registro(s) selecionado(s)?"),
                               DialogService::Yes | DialogService::No, tr("Confirmação"), this)
        != DialogService::Yes)
        return;
    // Removes the record the dataset stands on, which the grid's selection handler keeps equal to
    // the selected row. The process itself is not posted first, unlike when adding or altering.
    if (Q_Terminais && Q_Terminais->isActive() && !Q_Terminais->isEmpty())
        Q_Terminais->deleteRecord();
}

// The datasets go before the grids and handlers that watch them: nothing may hear them close.
TF_LinhaProducaoDetalheProcesso::~TF_LinhaProducaoDetalheProcesso()
{
    // findChildren searches the whole tree below the window, so datasets and models owned by
    // nested children are silenced as well before Qt deletes them.
    for (Query *q : findChildren<Query *>())
        q->blockSignals(true);
    for (QAbstractItemModel *m : findChildren<QAbstractItemModel *>())
        m->blockSignals(true);
}
