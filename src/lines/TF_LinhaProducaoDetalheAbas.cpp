// The tabs "Geral", "Matéria-Prima/Insumos", "Controle de Lote Abate na OP" and "Usuários".
#include "lines/TF_LinhaProducaoDetalhe.h"

#include "db/Query.h"
#include "db/QueryModel.h"
#include "framework/ApplicationErrorHandler.h"
#include "framework/DialogService.h"
#include "framework/forms/GridDelegates.h"
#include "lines/EditPesquisa.h"
#include "lines/ContasLinhaProducao.h"
#include "lines/ReferenciasLinhaProducao.h"
#include "lines/UsuariosLinhaProducao.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#if __has_include("lines/GradeInsumos.h")
#include "lines/GradeInsumos.h"
// Defined only when the grid's header exists, so the form also builds without it. criaMateriaPrima
// tests the macro; when it is undefined grdInsumos keeps its null default, so code using that
// member has to check it first.
#define TORVA_LINHAS_GRADE_INSUMOS 1
#endif

namespace {

// Creates a check box, names it and binds it to one field of the line's dataset. Qt ownership goes
// to dono, so callers never delete it, but they still have to add it to a layout. campo is
// converted as Latin-1, which suits the plain field names passed here.
TDBCheckBox *caixa(QWidget *dono, const QString &nome, const QString &texto, Query &linha,
                   const char *campo)
{
    auto *c = new TDBCheckBox(texto, dono);
    c->setObjectName(nome);
    c->setDataField(&linha, QString::fromLatin1(campo));
    return c;
}

// The counterpart of caixa for a text field. It takes no caption because the label comes from the
// form row the caller adds, so an edit that is not added to a row would show without one.
TDBEdit *edicao(QWidget *dono, const QString &nome, Query &linha, const char *campo)
{
    auto *e = new TDBEdit(dono);
    e->setObjectName(nome);
    e->setDataField(&linha, QString::fromLatin1(campo));
    return e;
}

// The user type column: a drop-down of the two types; the choice goes to the editor.
class DelegateTipoUsuario : public QStyledItemDelegate
{
public:
    // The parent is what frees the delegate, since a view does not take ownership of the delegates
    // set on it; criaUsuarios passes the grid.
    DelegateTipoUsuario(TF_LinhaProducaoDetalhe *editor, QObject *parent)
        : QStyledItemDelegate(parent), m_editor(editor) {}
    // Only the painted text changes: the model keeps the one-letter code, so "G" is drawn as
    // "Gerencial" while the dataset still holds "G". A value other than the two codes, an empty
    // one included, is drawn as it is.
    QString displayText(const QVariant &v, const QLocale &) const override
    {
        return v.toString() == QLatin1String("G") ? TF_LinhaProducaoDetalhe::tr("Gerencial")
               : v.toString() == QLatin1String("O") ? TF_LinhaProducaoDetalhe::tr("Operacional")
                                                    : v.toString();
    }
    // Each item carries its code as item data, which is what setEditorData searches and
    // setModelData reads back, so the captions can be translated freely. "Operacional" has to stay
    // first because index 0 is the fallback of setEditorData.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *c = new QComboBox(parent);
        c->addItem(TF_LinhaProducaoDetalhe::tr("Operacional"), QStringLiteral("O"));
        c->addItem(TF_LinhaProducaoDetalhe::tr("Gerencial"), QStringLiteral("G"));
        return c;
    }
    void setEditorData(QWidget *w, const QModelIndex &i) const override
    {
        auto *c = static_cast<QComboBox *>(w);
        // findData returns -1 for a code that is not in the list, and qMax turns that into 0. A
        // row without a known type therefore opens on "Operacional", and committing the editor
        // then stores "O".
        c->setCurrentIndex(qMax(0, c->findData(i.data(Qt::EditRole).toString())));
    }
    // The model argument is left unused on purpose: the write goes through alteraTipo, which edits
    // and posts the dataset row and runs the rule that follows a type change. Writing to the model
    // here would bypass that rule. The view's row number is passed on as the dataset's row number.
    void setModelData(QWidget *w, QAbstractItemModel *, const QModelIndex &i) const override
    {
        m_editor->alteraTipo(i.row(), static_cast<QComboBox *>(w)->currentData().toString());
    }

private:
    // Not owned. The grid that owns this delegate sits on a page of the same editor, so the
    // pointer stays valid for as long as the delegate can be used.
    TF_LinhaProducaoDetalhe *m_editor;
};

} // namespace

// Builds the page and returns it without placing it in pcLinha; that is left to the caller.
// Controls are created and bound first, then laid out, and the signals are connected last. The
// handlers reach pcLinha and tsProcessos through this, so both must be set before a record is
// loaded and starts toggling the boxes.
QWidget *TF_LinhaProducaoDetalhe::criaGeral()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsGeral"));
    auto *colunas = new QHBoxLayout(pagina);
    auto *esquerda = new QFormLayout;
    edtCodigoFabrica = edicao(pagina, QStringLiteral("edtCodigoFabrica"), m_linha, "CODIGO_FABRICA");
    // The SQL is handed over as a function, not as text, so it can be built from the row as it
    // stands when called instead of as it was when the page was created. The last argument is the
    // check to run on leaving the field, and its result is the answer to whether the exit is
    // accepted.
    cpAlmoxProducao = pesquisa(QStringLiteral("AlmoxProducao"),
                               QStringLiteral("CODIGO_ALMOXARIFADO_PRODUCAO"),
                               QStringLiteral("NOME_ALMOXARIFADO_PRODUCAO"),
                               [this] { return ReferenciasLinhaProducao::sqlAlmoxarifados(m_linha); },
                               1, 2, [this] { return ReferenciasLinhaProducao::almoxarifadoProducao(m_linha); });
    cpEndereco = pesquisa(QStringLiteral("Endereco"), QStringLiteral("ID_ENDERECO_ALMOXARIFADO"),
                          QStringLiteral("DESC_ENDERECO_ALMOXARIFADO"),
                          [this] { return ReferenciasLinhaProducao::sqlEnderecos(m_linha); }, 3, 2,
                          [this] {
                              // falta is an output of the check and stays false unless the check
                              // sets it. When it is set, the cursor is sent to the production
                              // warehouse, the field the address depends on.
                              bool falta = false;
                              const bool ok = ReferenciasLinhaProducao::enderecoAlmoxarifado(m_linha, &falta);
                              if (falta)
                                  cpAlmoxProducao->edit->setFocus();
                              // With falta set the exit counts as accepted even if ok is false,
                              // because the focus has already been moved elsewhere and a refusal
                              // would compete with that move. Only ok false together with falta
                              // false refuses: the address itself was not accepted.
                              return ok || falta;
                          });
    edtSif = edicao(pagina, QStringLiteral("edtSif"), m_linha, "SIF");
    edtLocalProducao = edicao(pagina, QStringLiteral("edtLocalProducao"), m_linha, "LOCAL_PRODUCAO");
    edtDiasProducao = edicao(pagina, QStringLiteral("edtDiasProducao"), m_linha, "DIAS_PRODUCAO");
    edtReabertura = edicao(pagina, QStringLiteral("edtReabertura"), m_linha, "REABERTURA_PRODUCAO");
    edtDiasFuturo = edicao(pagina, QStringLiteral("edtDiasFuturo"), m_linha, "DIAS_FUTURO_DATA_ETIQUETA");
    // Created here with the other search fields but placed in the right column, directly below
    // chkLocalizaOp, the box that enables it.
    cpLayoutEtq = pesquisa(QStringLiteral("LayoutEtq"), QStringLiteral("ID_LAYOUT_ETQ_ENTRADA_DESOSSA"),
                           QStringLiteral("DESCRICAO_ETIQUETA"),
                           [] { return ReferenciasLinhaProducao::sqlLayoutsEntrada(); }, 3, 2,
                           [this] {
                               // The code and description fields are passed by name, so they must
                               // remain the same pair the control is bound to just above;
                               // otherwise the check would fill fields the control does not show.
                               return ReferenciasLinhaProducao::layout(
                                   m_linha, QStringLiteral("ID_LAYOUT_ETQ_ENTRADA_DESOSSA"),
                                   QStringLiteral("DESCRICAO_ETIQUETA"));
                           });
    esquerda->addRow(tr("Código Fábrica (uso código barras)"), edtCodigoFabrica);
    esquerda->addRow(tr("Almoxarifado Produção"), cpAlmoxProducao);
    esquerda->addRow(tr("Endereço Almoxarifado"), cpEndereco);
    esquerda->addRow(tr("S.I.F."), edtSif);
    esquerda->addRow(tr("Local de Produção"), edtLocalProducao);
    esquerda->addRow(tr("Dias de duração da Produção"), edtDiasProducao);
    esquerda->addRow(tr("Limite Dias Reabertura Produção"), edtReabertura);
    esquerda->addRow(tr("Limite Dias Futuro para Data Etiqueta"), edtDiasFuturo);
    // Captions and stored values are matched by position: the first option stores "I" and the
    // second "M". A new option needs an entry at the same place in both lists.
    rgValidaEncerramento = new TDBRadioGroup(
        tr("Data Encerramento Produção"),
        {tr("Igual Data Última Movimentação"), tr("Maior ou Igual Data Última Movimentação")},
        {QStringLiteral("I"), QStringLiteral("M")}, pagina);
    rgValidaEncerramento->setObjectName(QStringLiteral("rgValidaEncerramento"));
    rgValidaEncerramento->setDataField(&m_linha, QStringLiteral("VALIDA_DATA_ENCERRAMENTO_OP"));
    esquerda->addRow(rgValidaEncerramento);
    // The stored letters do not follow the captions: "Manual" is kept as "P" and the bar code
    // option as "B". Reordering one list without the other would change the meaning of rows
    // already saved.
    rgIdentificaProduto = new TDBRadioGroup(tr("Identif. Produto (Saída Produção)"),
                                            {tr("Manual"), tr("Código de Barras EAN")},
                                            {QStringLiteral("P"), QStringLiteral("B")}, pagina);
    rgIdentificaProduto->setObjectName(QStringLiteral("rgIdentificaProduto"));
    rgIdentificaProduto->setDataField(&m_linha, QStringLiteral("IDENTIFICA_PRODUTO_PRODUZIR"));
    esquerda->addRow(rgIdentificaProduto);

    auto *direita = new QVBoxLayout;
    chkDesativarControlePc = caixa(pagina, QStringLiteral("chkDesativarControlePc"),
                                   tr("Desativar Controle de Peças Produzidas"), m_linha,
                                   "DESATIVAR_CONTROLE_PC_PRODUZ");
    chkPermiteSelecionarOp = caixa(pagina, QStringLiteral("chkPermiteSelecionarOp"),
                                   tr("Permite Selecionar OP na Saída da Produção"), m_linha,
                                   "PERMITE_SELECIONAR_OP");
    chkLocalizaOp = caixa(pagina, QStringLiteral("chkLocalizaOp"),
                          tr("Permite Localizar O.P na Saída da Produção com Código de Barras"),
                          m_linha, "LOCALIZA_OP_SAID_PROD_CODBARRA");
    auto *layoutEtq = new QHBoxLayout;
    layoutEtq->addWidget(new QLabel(tr("LayOut Etiqueta"), pagina));
    layoutEtq->addWidget(cpLayoutEtq, 1);
    chkDataProducaoIgual = caixa(pagina, QStringLiteral("chkDataProducaoIgual"),
                                 tr("Data de Produção Igual a Data de Programação da O.P."),
                                 m_linha, "DATA_PRODUCAO_IGUAL_PROGRAM");
    chkInformarQtdePecas = caixa(pagina, QStringLiteral("chkInformarQtdePecas"),
                                 tr("Informar quantidade de peças na Pesagem Produção"), m_linha,
                                 "INFORMAR_QTDE_PECAS");
    chkPossuiEtapas = caixa(pagina, QStringLiteral("chkPossuiEtapas"),
                            tr("Possui Etapas de Fabricação"), m_linha, "POSSUI_ETAPAS_PRODUCAO");
    chkUtilizaTurno = caixa(pagina, QStringLiteral("chkUtilizaTurno"),
                            tr("Utiliza Turno de Produção"), m_linha, "UTILIZA_TURNO_PRODUCAO");
    // Three independent boxes with a field each, not a radio group, so one line can carry out
    // several of these operations at once.
    auto *operacao = new QGroupBox(tr("Executa Operação"), pagina);
    auto *op = new QHBoxLayout(operacao);
    chkOpProducao = caixa(operacao, QStringLiteral("chkOpProducao"), tr("Produção"), m_linha,
                          "OPERACAO_PRODUCAO");
    chkOpReprocesso = caixa(operacao, QStringLiteral("chkOpReprocesso"), tr("Reprocessamento"),
                            m_linha, "OPERACAO_REPROCESSO");
    chkOpReclassificacao = caixa(operacao, QStringLiteral("chkOpReclassificacao"),
                                 tr("Reclassificação"), m_linha, "OPERACAO_RECLASSIFICACAO");
    op->addWidget(chkOpProducao);
    op->addWidget(chkOpReprocesso);
    op->addWidget(chkOpReclassificacao);
    chkPermiteAltDtImpres = caixa(pagina, QStringLiteral("chkPermiteAltDtImpres"),
                                  tr("Permite manipular Data Impressão na Saída da Produção"),
                                  m_linha, "PERMITE_ALT_DT_IMPRES_SD_PRD");
    chkControleQtdEtq = caixa(pagina, QStringLiteral("chkControleQtdEtq"),
                              tr("Ativar o controle de quantidade de etiquetas internas"), m_linha,
                              "ATIVAR_CONTROLE_QTD_ETQ_INT");
    chkDiasValidade = caixa(pagina, QStringLiteral("chkDiasValidade"),
                            tr("Permite informar dias de validade nos itens a produzir na Ordem"
                               " de Produção"),
                            m_linha, "PERMITE_INFORMAR_DIAS_VALIDADE");
    chkLoteCondenacoes = caixa(pagina, QStringLiteral("chkLoteCondenacoes"),
                               tr("Informar Lote Abate no Lançamento de Condenações"), m_linha,
                               "LOTE_ABATE_CONDENACOES");
    chkRecebimentoProducao = caixa(pagina, QStringLiteral("chkRecebimentoProducao"),
                                   tr("Obrigatório Recebimento da Produção - Checagem de caixas"
                                      " produzidas"),
                                   m_linha, "ATIVA_RECEBIMENTO_PRODUCAO");
    chkMixCorte = caixa(pagina, QStringLiteral("chkMixCorte"), tr("Utiliza Mix Corte"), m_linha,
                        "UTILIZA_MIX_CORTE");
    chkEditarTara = caixa(pagina, QStringLiteral("chkEditarTara"),
                          tr("Permite Alterar \"Modificar Tara\" nos Itens a Produduzir"), m_linha,
                          "EDITAR_MODIFICAR_TARA");
    // The order of the list is the order on screen. The boxes are added in two loops because the
    // label layout row is a layout, not a widget, and has to come right after chkLocalizaOp.
    for (QWidget *w : std::initializer_list<QWidget *>{
             chkDesativarControlePc, chkPermiteSelecionarOp, chkLocalizaOp})
        direita->addWidget(w);
    direita->addLayout(layoutEtq);
    // The element type is spelled out because the list mixes check boxes with a group box, and the
    // compiler could not deduce a common pointer type by itself.
    for (QWidget *w : std::initializer_list<QWidget *>{
             chkDataProducaoIgual, chkInformarQtdePecas, chkPossuiEtapas, chkUtilizaTurno,
             operacao, chkPermiteAltDtImpres, chkControleQtdEtq, chkDiasValidade,
             chkLoteCondenacoes, chkRecebimentoProducao, chkMixCorte, chkEditarTara})
        direita->addWidget(w);
    direita->addStretch(1);
    colunas->addLayout(esquerda, 1);
    colunas->addLayout(direita, 1);

    connect(chkPossuiEtapas, &QCheckBox::toggled, this, [this](bool on) {
        // The tab is looked up by its page, not by a fixed number, so moving tabs around does not
        // break this. Hiding it changes no data: processes already entered stay where they are.
        pcLinha->setTabVisible(pcLinha->indexOf(tsProcessos), on);
    });
    // Enabling follows the box whenever it changes (a record loaded too); the data changes
    // follow the user's click, once the box has written its own field.
    connect(chkPermiteSelecionarOp, &QCheckBox::toggled, chkLocalizaOp, &QWidget::setEnabled);
    // Locating an order depends on being allowed to select one, so a user who unticks this box
    // also clears the dependent field. The field is written first and the rule is applied
    // afterwards, so that it works on the new value 0. Ticking the box writes nothing: the user
    // decides on the second option separately.
    connect(chkPermiteSelecionarOp, &QCheckBox::clicked, this, [this](bool on) {
        ApplicationErrorHandler::guard([&] {
            if (!on) {
                escreve(QStringLiteral("LOCALIZA_OP_SAID_PROD_CODBARRA"), 0);
                regraLocalizaOp();
            }
        });
    });
    // The field consists of an edit and a search button, and both must follow the box, or a layout
    // could still be chosen through the one left enabled. This handler only sets states and writes
    // no data, so it can run while a record is being loaded.
    connect(chkLocalizaOp, &QCheckBox::toggled, this, [this](bool on) {
        cpLayoutEtq->edit->setEnabled(on);
        cpLayoutEtq->botao->setEnabled(on);
    });
    connect(chkLocalizaOp, &QCheckBox::clicked, this,
            [this] { ApplicationErrorHandler::guard([this] { regraLocalizaOp(); }); });
    // Ticking the box forces the process type to "D", and only while the row is being edited. The
    // type rules run after the write because they have to see the new value. Unticking does not
    // bring back the earlier type.
    connect(chkMixCorte, &QCheckBox::clicked, this, [this](bool on) {
        ApplicationErrorHandler::guard([&] {
            if (on && emEdicao()) {
                escreve(QStringLiteral("TIPO_PROCESSO"), QStringLiteral("D"));
                regrasTipoProcesso();
            }
        });
    });
    return pagina;
}

// Builds the page with the entry form and inputs on the left, and returns, generated raw material
// and limits on the right. Dependent controls follow a pattern: toggled adjusts their state and
// also fires when a loaded record changes the box, while clicked clears their data and fires for
// the user alone. Putting the clearing in toggled would alter records merely by showing them.
QWidget *TF_LinhaProducaoDetalhe::criaMateriaPrima()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsMateriaPrima"));
    auto *colunas = new QHBoxLayout(pagina);
    auto *esquerda = new QVBoxLayout;

    pnlFormaEntrada = new QWidget(pagina);
    pnlFormaEntrada->setObjectName(QStringLiteral("pnlFormaEntrada"));
    auto *forma = new QVBoxLayout(pnlFormaEntrada);
    forma->setContentsMargins(0, 0, 0, 0);
    // Values are matched to captions by position: "B", "M" and "L" for the single forms, and "A"
    // for reader and scale together.
    rgFormaEntrada = new TDBRadioGroup(tr("Forma Entrada Padrão"),
                                       {tr("Balança"), tr("Manual"), tr("Leitor"),
                                        tr("Leitor e Balança")},
                                       {QStringLiteral("B"), QStringLiteral("M"),
                                        QStringLiteral("L"), QStringLiteral("A")},
                                       pnlFormaEntrada);
    rgFormaEntrada->setObjectName(QStringLiteral("rgFormaEntrada"));
    rgFormaEntrada->setDataField(&m_linha, QStringLiteral("FORMA_ENTRADA_PADRAO"));
    forma->addWidget(rgFormaEntrada);
    esquerda->addWidget(pnlFormaEntrada);
    chkPesagem = caixa(pagina, QStringLiteral("chkPesagem"),
                       tr("Ativar processo de Entrada de Matéria-Prima (Pesagem/Leitor)"), m_linha,
                       "PESAGEM");
    esquerda->addWidget(chkPesagem);

    auto *insumos = new QGroupBox(tr("Insumos"), pagina);
    insumos->setObjectName(QStringLiteral("grpInsumos"));
    auto *fi = new QFormLayout(insumos);
    // Uses the same search as the production warehouse but its own pair of fields and its own exit
    // check, so the two warehouses of a line can differ.
    cpAlmoxInsumo = pesquisa(QStringLiteral("AlmoxInsumo"), QStringLiteral("CODIGO_ALMOXARIFADO_INSUMO"),
                             QStringLiteral("NOME_ALMOXARIFADO_INSUMO"),
                             [this] { return ReferenciasLinhaProducao::sqlAlmoxarifados(m_linha); },
                             1, 2, [this] { return ReferenciasLinhaProducao::almoxarifadoInsumo(m_linha); });
    chkGeraRequisicao = caixa(insumos, QStringLiteral("chkGeraRequisicao"),
                              tr("Gerar Requisição Automática no Fechamento da OP"), m_linha,
                              "GERA_REQUISICAO_AUTOMATICA");
    cpTipoMov = pesquisa(QStringLiteral("TipoMov"), QStringLiteral("TIPO_MOVIMENTACAO_REQUISICAO"),
                         QStringLiteral("DESC_TIPO_MOVIMENTACAO"),
                         [] { return ReferenciasLinhaProducao::sqlTiposRequisicao(); }, 1, 2,
                         [this] { return ReferenciasLinhaProducao::tipoMovimentoRequisicao(m_linha); });
    chkControlarInsumo = caixa(insumos, QStringLiteral("chkControlarInsumo"),
                               tr("Ativar controle de Consumo de Insumos"), m_linha,
                               "CONTROLAR_INSUMO");
    // The consumption account is taken as the first entry of contas(), so that list must not be
    // empty and its first place must stay reserved for this account. The lambdas below capture the
    // entry by value, because they run long after this function has returned.
    const ContasLinhaProducao::Referencia consumo = ContasLinhaProducao::contas().first();
    cpContaConsumo = pesquisa(QStringLiteral("ContaConsumo"), consumo.tipado, consumo.descricao,
                              [this] { return ContasLinhaProducao::sqlPesquisaConta(m_linha, true); },
                              1, 2, [this, consumo] { return ContasLinhaProducao::sairConta(m_linha, consumo); });
    // The search returns the internal code: the typed number is read from it.
    cpContaConsumo->OnPesquisa = [this, consumo] {
        ApplicationErrorHandler::guard([&] {
            cpContaConsumo->edit->setFocus();
            const QVariant v = pesquisaGlobal(ContasLinhaProducao::sqlPesquisaConta(m_linha, true), 1, 2, 1);
            // No choice came back, so the row and the text in the edit remain as they were.
            if (v.isNull() || !v.isValid())
                return;
            ContasLinhaProducao::escolherConta(m_linha, consumo, v);
            // The exit check is run by hand so that an account picked in the search goes through
            // the same steps as a typed one. It must come after escolherConta, which puts the
            // chosen account into the row; before it, the check would look at the previous
            // account.
            cpContaConsumo->edit->OnExit(cpContaConsumo->edit);
        });
    };
    fi->addRow(tr("Almoxarifado"), cpAlmoxInsumo);
    fi->addRow(chkGeraRequisicao);
    fi->addRow(tr("Tipo Movimentação"), cpTipoMov);
    fi->addRow(chkControlarInsumo);
    fi->addRow(tr("Conta Contabil"), cpContaConsumo);
    auto *nota = new QLabel(tr("Caso a Conta Contábil não seja informada aqui o sistema utilizará"
                               " as definições de contabilização dentro do grupo do material"),
                            insumos);
    nota->setWordWrap(true);
    fi->addRow(nota);
#ifdef TORVA_LINHAS_GRADE_INSUMOS
    // The group box becomes the parent and the grid goes below the note. The grid works on the
    // same line dataset as the other controls.
    grdInsumos = new GradeInsumos(m_linha, insumos);
    fi->addRow(grdInsumos);
#endif
    esquerda->addWidget(insumos);
    esquerda->addStretch(1);

    auto *direita = new QVBoxLayout;
    auto *retorno = new QGroupBox(tr("Retorno de Matéria-Prima"), pagina);
    auto *fr = new QFormLayout(retorno);
    chkRetornoMP = caixa(retorno, QStringLiteral("chkRetornoMP"),
                         tr("Utiliza Retorno de Matéria-Prima ao Estoque"), m_linha,
                         "UTILIZA_RETORNO_MATERIA_PRIMA");
    cpTipoMovRetorno = pesquisa(QStringLiteral("TipoMovRetorno"),
                                QStringLiteral("TP_MOV_ENTRADA_RETORNO_DES"),
                                QStringLiteral("DESC_MOV_ENTRADA_RETORNO_DES"),
                                [] { return ReferenciasLinhaProducao::sqlTiposRetorno(); }, 3, 2,
                                [this] { return ReferenciasLinhaProducao::tipoMovimentoRetorno(m_linha); });
    fr->addRow(chkRetornoMP);
    fr->addRow(tr("Tipo de Movimento Entrada"), cpTipoMovRetorno);
    direita->addWidget(retorno);
    chkUnMedidaInsumo = caixa(pagina, QStringLiteral("chkUnMedidaInsumo"),
                              tr("Utiliza Unidade de Medida do Insumo Consumido"), m_linha,
                              "UTILIZA_UN_MEDIDA_INSUMO_CONS");
    direita->addWidget(chkUnMedidaInsumo);
    auto *gera = new QGroupBox(pagina);
    auto *fg = new QFormLayout(gera);
    chkGeraMP = caixa(gera, QStringLiteral("chkGeraMP"),
                      tr("Gerar Matéria-Prima, conforme Ficha Técnica dos Produtos a Produzir"),
                      m_linha, "GERA_MATERIA_PRIMA_PRODUTO");
    // The check answers true whatever the lookup finds, so an unknown lot never refuses the exit.
    // The warehouse fields differ here: they return the lookup's own result.
    cpLote = pesquisa(QStringLiteral("Lote"), QStringLiteral("NUMERO_LOTE"),
                      QStringLiteral("DESCRICAO_LOTE"),
                      [this] { return ReferenciasLinhaProducao::sqlLotes(m_linha); }, 3, 2,
                      [this] {
                          ReferenciasLinhaProducao::lote(m_linha);
                          return true;
                      });
    // Like the lot, this field never refuses the exit. Both are opened or locked together by
    // chkGeraMP.
    cpProcedencia = pesquisa(QStringLiteral("Procedencia"), QStringLiteral("ID_PROCEDENCIA"),
                             QStringLiteral("DESCRICAO_PROCEDENCIA"),
                             [] { return ReferenciasLinhaProducao::sqlProcedencias(); }, 1, 1,
                             [this] {
                                 ReferenciasLinhaProducao::procedencia(m_linha);
                                 return true;
                             });
    fg->addRow(chkGeraMP);
    fg->addRow(tr("Lote"), cpLote);
    fg->addRow(tr("Procedência"), cpProcedencia);
    direita->addWidget(gera);
    chkExibirQtdProg = caixa(pagina, QStringLiteral("chkExibirQtdProg"),
                             tr("Exibir quantidade Programada na Entrada de Produção"), m_linha,
                             "EXIBIR_QNTD_PROG_ENT_PROD");
    chkSubstMP = caixa(pagina, QStringLiteral("chkSubstMP"),
                       tr("Permitir Substituir Matéria Prima na Entrada de Produção"), m_linha,
                       "PERMITIR_SUBST_MP_ENT_PROD");
    chkBloqueiaVencida = caixa(pagina, QStringLiteral("chkBloqueiaVencida"),
                               tr("Bloqueia Matéria-Prima vencida na Entrada de Produção"),
                               m_linha, "BLOQUEIA_MATERIA_PRIMA_VENCIDA");
    chkValidacaoProcedencia = caixa(pagina, QStringLiteral("chkValidacaoProcedencia"),
                                    tr("Ativar validação Procedência da Matéria-Prima"), m_linha,
                                    "ATIVAR_VALIDACAO_PROCEDENCIA");
    chkObrigaOrdemRecebimento = caixa(pagina, QStringLiteral("chkObrigaOrdemRecebimento"),
                                      tr("Obrigatório Informar Ordem de Recebimento na OP"
                                         " (Matéria-Prima)"),
                                      m_linha, "OBRIGA_ORDEM_RECEBIMENTO_OP");
    for (QWidget *w : std::initializer_list<QWidget *>{chkExibirQtdProg, chkSubstMP,
                                                       chkBloqueiaVencida,
                                                       chkValidacaoProcedencia,
                                                       chkObrigaOrdemRecebimento})
        direita->addWidget(w);
    auto *fo = new QFormLayout;
    edtLocalRecebimento = edicao(pagina, QStringLiteral("edtLocalRecebimento"), m_linha,
                                 "LOCAL_RECEBIMENTO_ANIMAIS");
    fo->addRow(tr("Local Recebimento de Animais"), edtLocalRecebimento);
    // This label is kept in a member, unlike the other row captions, so that the class can treat
    // it together with its edit; changing only the edit's visibility would leave a caption with
    // nothing beside it.
    lblDiasLimite = new QLabel(tr("Limite dias Data Abate"), pagina);
    edtDiasLimite = edicao(pagina, QStringLiteral("edtDiasLimite"), m_linha, "DIAS_LIMITE_DATA_ABATE");
    fo->addRow(lblDiasLimite, edtDiasLimite);
    direita->addLayout(fo);
    auto *conjunta = new QGroupBox(pagina);
    auto *fc = new QFormLayout(conjunta);
    chkProducaoConjunta = caixa(conjunta, QStringLiteral("chkProducaoConjunta"),
                                tr("Produção Conjunta (Consumo de Matéria-Prima e Outros Insumos"
                                   " por Ordem de Produção)"),
                                m_linha, "PRODUCAO_CONJUNTA");
    dtInicioConjunta = new TDBDateEdit(conjunta);
    dtInicioConjunta->setObjectName(QStringLiteral("dtInicioConjunta"));
    dtInicioConjunta->setDataField(&m_linha, QStringLiteral("INICIO_PRODUCAO_CONJUNTA"));
    fc->addRow(chkProducaoConjunta);
    fc->addRow(tr("Data Início"), dtInicioConjunta);
    direita->addWidget(conjunta);
    direita->addStretch(1);
    colunas->addLayout(esquerda, 1);
    colunas->addLayout(direita, 1);

    // States only, no data: the edit and its button are switched together so that neither offers a
    // way to set a movement type while returns are off.
    connect(chkRetornoMP, &QCheckBox::toggled, this, [this](bool on) {
        cpTipoMovRetorno->edit->setEnabled(on);
        cpTipoMovRetorno->botao->setEnabled(on);
    });
    // Code and description are cleared as a pair when the user unticks the box. Emptying the code
    // alone would leave the name of a movement type on screen that the row no longer refers to.
    // Ticking the box leaves both fields untouched.
    connect(chkRetornoMP, &QCheckBox::clicked, this, [this](bool on) {
        ApplicationErrorHandler::guard([&] {
            if (!on) {
                escreve(QStringLiteral("TP_MOV_ENTRADA_RETORNO_DES"), QVariant());
                escreve(QStringLiteral("DESC_MOV_ENTRADA_RETORNO_DES"), QVariant());
            }
        });
    });
    // The edits become read-only instead of disabled, so their text can still be selected and
    // copied; the button is disabled because it would otherwise still open a search.
    connect(chkGeraMP, &QCheckBox::toggled, this, [this](bool on) {
        for (EditPesquisa *cp : {cpLote, cpProcedencia}) {
            cp->edit->setReadOnly(!on);
            cp->botao->setEnabled(on);
        }
    });
    // Lot and origin only apply when raw material is generated, so unticking empties all four
    // fields, the two codes with their descriptions. A null QVariant is written, not an empty text
    // or 0.
    connect(chkGeraMP, &QCheckBox::clicked, this, [this](bool on) {
        ApplicationErrorHandler::guard([&] {
            if (!on)
                for (const char *c : {"NUMERO_LOTE", "DESCRICAO_LOTE", "ID_PROCEDENCIA",
                                      "DESCRICAO_PROCEDENCIA"})
                    escreve(QString::fromLatin1(c), QVariant());
        });
    });
    // Connected to toggled, so the rule also runs when a loaded record changes the box and must
    // not assume that the user is editing.
    connect(chkProducaoConjunta, &QCheckBox::toggled, this, [this] { regraProducaoConjunta(); });
    // The initial states before any record: unchecked boxes.
    cpTipoMovRetorno->edit->setEnabled(false);
    cpTipoMovRetorno->botao->setEnabled(false);
    // toggled is emitted on a change only. If the first record has chkGeraMP off, the box stays as
    // created and no signal arrives, so without these lines the fields would remain open. The
    // movement type above is locked for the same reason.
    for (EditPesquisa *cp : {cpLote, cpProcedencia}) {
        cp->edit->setReadOnly(true);
        cp->botao->setEnabled(false);
    }
    return pagina;
}

// The options are nested: chkLoteAtivar governs the group, and inside it chkLoteOp governs the
// default behaviour. The states are not set here; both boxes call regrasLoteAbate, which keeps the
// dependencies in one place.
QWidget *TF_LinhaProducaoDetalhe::criaLoteAbate()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsLoteAbate"));
    auto *v = new QVBoxLayout(pagina);
    chkLoteAtivar = caixa(pagina, QStringLiteral("chkLoteAtivar"), tr("Ativar"), m_linha,
                          "LOTE_ABATE_ETIQUETA");
    grpOpcoesLote = new QGroupBox(pagina);
    grpOpcoesLote->setObjectName(QStringLiteral("grpOpcoesLote"));
    auto *g = new QVBoxLayout(grpOpcoesLote);
    chkLoteOp = caixa(grpOpcoesLote, QStringLiteral("chkLoteOp"),
                      tr("Permite usuário controlar a ativação na OP"), m_linha,
                      "LOTE_ABATE_ETIQUETA_OP");
    grpComportamento = new QGroupBox(grpOpcoesLote);
    grpComportamento->setObjectName(QStringLiteral("grpComportamento"));
    auto *gc = new QVBoxLayout(grpComportamento);
    // The default is stored as 1 or 0, given here as text because the radio group takes its values
    // as strings: "Ativo" writes "1" and "Inativo" writes "0".
    rgComportamento = new TDBRadioGroup(tr("Comportamento Padrão"), {tr("Ativo"), tr("Inativo")},
                                        {QStringLiteral("1"), QStringLiteral("0")},
                                        grpComportamento);
    rgComportamento->setObjectName(QStringLiteral("rgComportamento"));
    rgComportamento->setDataField(&m_linha, QStringLiteral("LOTE_ABATE_ETIQUETA_OP_DEFAULT"));
    gc->addWidget(rgComportamento);
    chkLoteDestino = caixa(grpOpcoesLote, QStringLiteral("chkLoteDestino"),
                           tr("Informar Lote Abate na Pesagem de Produção de Acordo com"
                              " Exigências do Mercado Destino"),
                           m_linha, "LOTE_ABATE_ETIQUETA_OP_DESTINO");
    g->addWidget(chkLoteOp);
    g->addWidget(grpComportamento);
    g->addWidget(chkLoteDestino);
    v->addWidget(chkLoteAtivar);
    v->addWidget(grpOpcoesLote);
    v->addStretch(1);
    // Covers changes that come from loading a record as well as those made by the user.
    connect(chkLoteAtivar, &QCheckBox::toggled, this,
            [this] { ApplicationErrorHandler::guard([this] { regrasLoteAbate(); }); });
    // A click on "Ativar" always starts the user control over.
    connect(chkLoteAtivar, &QCheckBox::clicked, this, [this] {
        ApplicationErrorHandler::guard([this] {
            // Written on ticking and on unticking alike, since the handler ignores the new state.
            // Qt emits toggled before clicked, so the rules have already run once with the old
            // value of this field; the second call below is needed for them to see the 0.
            escreve(QStringLiteral("LOTE_ABATE_ETIQUETA_OP"), 0);
            regrasLoteAbate();
        });
    });
    connect(chkLoteOp, &QCheckBox::toggled, this,
            [this] { ApplicationErrorHandler::guard([this] { regrasLoteAbate(); }); });
    return pagina;
}

// Prepares the user dataset and its grid, but does not open the queries. The grid relies on the
// column order of selecao(): 1 is the type, 2 to 5 are the shifts, and 6 and 7 stay hidden. A
// change to that SELECT must be carried over to the delegates, the click handler and
// ajustaColunasUsuarios.
QWidget *TF_LinhaProducaoDetalhe::criaUsuarios()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsUsuarios"));
    Q_UsuarioLinhaProducao = new Query(m_linha.database(), this);
    Q_UsuarioLinhaProducao->setObjectName(QStringLiteral("Q_UsuarioLinhaProducao"));
    Q_UsuarioLinhaProducao->setSql(UsuariosLinhaProducao::selecao());
    Q_UsuarioLinhaProducao->setUpdateSql(UsuariosLinhaProducao::escrita());
    // Posted rows stay in memory until the updates are applied. This is what allows the grid to
    // post after each click and still lets the whole editor be saved or dropped as one.
    Q_UsuarioLinhaProducao->setCachedUpdates(true);
    Q_TipoUsuario = new Query(m_linha.database(), this);
    Q_TipoUsuario->setObjectName(QStringLiteral("Q_TipoUsuario"));
    Q_TipoUsuario->setSql(UsuariosLinhaProducao::sqlTipos());

    auto *v = new QVBoxLayout(pagina);
    grdUsuarios = new QTableView(pagina);
    grdUsuarios->setObjectName(QStringLiteral("grdUsuarios"));
    mdlUsuarios = new QueryModel(Q_UsuarioLinhaProducao, grdUsuarios);
    mdlUsuarios->setCaption(QStringLiteral("USUARIO"), tr("Usuário"));
    mdlUsuarios->setCaption(QStringLiteral("TIPO_USUARIO"), tr("Tipo"));
    // Shift fields are numbered from 1: n = 3 sets the caption of TURNO3 to "3º".
    for (int n = 1; n <= 4; ++n)
        mdlUsuarios->setCaption(QStringLiteral("TURNO%1").arg(n), tr("%1º").arg(n));
    // The view opens an editor only on cells the model reports as editable, so the type drop-down
    // depends on this.
    mdlUsuarios->setReadOnly(false);
    grdUsuarios->setModel(mdlUsuarios);
    // The grid is passed as parent because setItemDelegateForColumn does not take ownership of the
    // delegate.
    grdUsuarios->setItemDelegateForColumn(1, new DelegateTipoUsuario(this, grdUsuarios));
    for (int c = 2; c <= 5; ++c)
        grdUsuarios->setItemDelegateForColumn(c, new CheckBoxDelegate(grdUsuarios));
    // Typing on a cell does not start an edit; it takes a double click or a click on a row already
    // selected.
    grdUsuarios->setEditTriggers(QAbstractItemView::DoubleClicked
                                 | QAbstractItemView::SelectedClicked);
    grdUsuarios->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A single click anywhere in a shift cell flips it, with no editor involved. The shift is the
    // column less one: column 2 gives shift 1 and column 5 gives shift 4. Clicks on other columns
    // are ignored here.
    connect(grdUsuarios, &QTableView::clicked, this, [this](const QModelIndex &i) {
        if (i.column() >= 2 && i.column() <= 5)
            alternaTurno(i.row(), i.column() - 1);
    });
    // Which columns show depends on the line and on the data just opened, so they are worked out
    // again each time the dataset is reset.
    connect(Q_UsuarioLinhaProducao, &Query::reset, this, [this] { ajustaColunasUsuarios(); });
    auto *botoes = new QHBoxLayout;
    B_IncluiUsuario = new QPushButton(tr("Inclui Usuário"), pagina);
    B_IncluiUsuario->setObjectName(QStringLiteral("B_IncluiUsuario"));
    B_ExcluiUsuario = new QPushButton(tr("Exclui Usuário"), pagina);
    B_ExcluiUsuario->setObjectName(QStringLiteral("B_ExcluiUsuario"));
    botoes->addWidget(B_IncluiUsuario);
    botoes->addWidget(B_ExcluiUsuario);
    botoes->addStretch(1);
    v->addWidget(grdUsuarios, 1);
    v->addLayout(botoes);
    connect(B_IncluiUsuario, &QPushButton::clicked, this, [this] { IncluiUsuarioClick(); });
    connect(B_ExcluiUsuario, &QPushButton::clicked, this, [this] { ExcluiUsuarioClick(); });
    // Type and shifts are changed in the grid itself, so there is no separate modify action on
    // this form. The add and delete actions call the same methods as the two buttons, which keeps
    // the checks and the confirmation identical on both paths.
    Modifica1->setVisible(false);
    connect(Adiciona1, &QAction::triggered, this, [this] { IncluiUsuarioClick(); });
    connect(Exclui1, &QAction::triggered, this, [this] { ExcluiUsuarioClick(); });
    return pagina;
}

// Hides the columns that do not apply to the current line. It may be called before the page is
// built or the users are opened, and then does nothing. Grid and dataset are created together in
// criaUsuarios, so testing the grid's pointer is enough before using the dataset.
void TF_LinhaProducaoDetalhe::ajustaColunasUsuarios()
{
    if (!grdUsuarios || !Q_UsuarioLinhaProducao->isActive())
        return;
    // The tests run from left to right, so the field is read only when the line's dataset is open
    // and has a row. Without a row the line counts as not using shifts.
    const bool turnos = m_linha.isActive() && !m_linha.isEmpty()
                        && m_linha.fieldByName(QStringLiteral("UTILIZA_TURNO_PRODUCAO")).asInteger() == 1;
    // The user type is shown only for lines that work with shifts, just like the shift columns
    // themselves.
    grdUsuarios->setColumnHidden(1, !turnos);
    // A shift column needs both conditions: the line uses shifts and that shift is defined. With
    // only shifts 1 and 2 defined, columns 2 and 3 show while 4 and 5 are hidden; with shifts off,
    // all four are hidden.
    for (int n = 1; n <= 4; ++n)
        grdUsuarios->setColumnHidden(1 + n, !(turnos && UsuariosLinhaProducao::turnoDefinido(n)));
    grdUsuarios->setColumnHidden(6, true);
    grdUsuarios->setColumnHidden(7, true);
}

// Lets the user pick someone and adds that person to the cached dataset, so nothing reaches the
// database yet. The row takes the line's key as it is at this moment, not at saving time, so a new
// line needs its key before users are added. A user already in the list is silently left alone.
void TF_LinhaProducaoDetalhe::IncluiUsuarioClick()
{
    ApplicationErrorHandler::guard([this] {
        const QVariant escolhido = pesquisaGlobal(UsuariosLinhaProducao::sqlPesquisa(m_linha), 1, 1, 1);
        if (escolhido.isNull() || !escolhido.isValid())
            return;
        // The search reads the database: a user added in this session but not saved yet.
        if (Q_UsuarioLinhaProducao->locate({QStringLiteral("USUARIO")}, {escolhido}))
            return;
        UsuariosLinhaProducao::inserir(*Q_UsuarioLinhaProducao,
                                       m_linha.value(QStringLiteral("ID_LINHA_PRODUCAO")),
                                       escolhido.toString());
    });
}

// Deletes the dataset's current row after a confirmation. With an empty list it returns before
// asking. As updates are cached, the row leaves the database only when the editor's changes are
// saved.
void TF_LinhaProducaoDetalhe::ExcluiUsuarioClick()
{
    ApplicationErrorHandler::guard([this] {
        if (Q_UsuarioLinhaProducao->isEmpty())
            return;
        // Anything other than an explicit Yes keeps the row.
        if (DialogService::confirm(tr("Deseja excluir o Registro?"),
                                   DialogService::Yes | DialogService::No, tr("Confirmação"), this)
            != DialogService::Yes)
            return;
        Q_UsuarioLinhaProducao->deleteRecord();
    });
}

// Flips one shift of the user in the given grid row. turno must be 1 to 4, as it completes the
// field name; the click handler guarantees this by filtering the columns.
void TF_LinhaProducaoDetalhe::alternaTurno(int row, int turno)
{
    ApplicationErrorHandler::guard([&] {
        Query &u = *Q_UsuarioLinhaProducao;
        // The dataset edits its current row, which need not be the one clicked, so it has to be
        // positioned before edit().
        u.moveTo(row);
        u.edit();
        Field &f = u.fieldByName(QStringLiteral("TURNO%1").arg(turno));
        // 1 becomes 0 and any other value becomes 1, so the field ends up as one of the two
        // whatever it held before.
        f.setValue(f.asInteger() == 1 ? 0 : 1);
        // Runs between setting the value and posting: it needs the new value, and whatever it
        // changes in the row is then stored by the same post.
        UsuariosLinhaProducao::turnoAlterado(u, turno);
        u.post();
    });
}

// Called by the type column's delegate when its drop-down is committed. tipo is the stored code,
// "O" or "G", not the caption. The steps mirror alternaTurno: position, edit, set, apply the rule,
// post.
void TF_LinhaProducaoDetalhe::alteraTipo(int row, const QString &tipo)
{
    ApplicationErrorHandler::guard([&] {
        Query &u = *Q_UsuarioLinhaProducao;
        u.moveTo(row);
        u.edit();
        u.fieldByName(QStringLiteral("TIPO_USUARIO")).setValue(tipo);
        UsuariosLinhaProducao::tipoAlterado(u);
        u.post();
    });
}
