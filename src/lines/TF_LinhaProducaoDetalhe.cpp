/*
 * Edits one production line across several tabs, working directly on the Query shared with the
 * list. Fields are bound to that record, and the regra methods adjust controls and dependent
 * values to its contents. Users, processes, inputs and indicators keep their own pending changes
 * until OnCommit applies them with the line. aoMostrar() prepares everything each time the window
 * is shown, since the same window serves one line after another; reject() asks about changes that
 * exist only in the pages.
 */
#include "lines/TF_LinhaProducaoDetalhe.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "framework/ApplicationErrorHandler.h"
#include "framework/ControlEnabling.h"
#include "framework/ValueLookups.h"
#include "lines/EditPesquisa.h"
#include "lines/ExclusaoLinhaProducao.h"
#include "lines/ReferenciasLinhaProducao.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "framework/DialogService.h"
#include "framework/RecordChanges.h"
#include "lines/AbaIndicadores.h"
#include "lines/AbaProcessos.h"
#include "lines/GradeInsumos.h"

TF_LinhaProducaoDetalhe::TF_LinhaProducaoDetalhe(Query &linha, QWidget *parent)
    : TF_DetailGrid5(parent)
    , m_linha(linha)
{
    setObjectName(QStringLiteral("TF_LinhaProducaoDetalhe"));
    setWindowTitle(tr("Detalhes Linha de Produção"));
    criaCabecalho();

    pcLinha = new QTabWidget(this);
    pcLinha->setObjectName(QStringLiteral("pcLinha"));
    tsGeral = criaGeral();
    tsMateriaPrima = criaMateriaPrima();
    // This page and the indicators page receive the line's Query itself, so they follow the record
    // being edited.
    abaProcessos = new AbaProcessos(m_linha, this);
    tsProcessos = abaProcessos;
    tsLoteAbate = criaLoteAbate();
    tsUsuarios = criaUsuarios();
    tsContabilidade = criaContabilidade();
    abaIndicadores = new AbaIndicadores(m_linha, this);
    tsIndicadores = abaIndicadores;
    tsApi = criaApi();
    tsAutomacao = criaAutomacao();
    pcLinha->addTab(tsGeral, tr("Geral"));
    pcLinha->addTab(tsMateriaPrima, tr("Matéria-Prima/Insumos"));
    pcLinha->addTab(tsProcessos, tr("Processos de Produção"));
    pcLinha->addTab(tsLoteAbate, tr("Controle de Lote Abate na OP"));
    pcLinha->addTab(tsUsuarios, tr("Usuários"));
    pcLinha->addTab(tsContabilidade, tr("Contabilidade"));
    pcLinha->addTab(tsIndicadores, tr("Indicadores"));
    pcLinha->addTab(tsApi, tr("API Integração"));
    pcLinha->addTab(tsAutomacao, tr("Automação"));
    clientLayout()->addWidget(pcLinha, 1);
    connect(pcLinha, &QTabWidget::currentChanged, this, [this] { ajustaColunasUsuarios(); });

    FirstTabField = edtDescricao;
    OnShow = [this] { aoMostrar(); };
    // Users, processes with their stations and products, inputs and indicators with their
    // items go with the line, in its transaction; a deleted line takes its rows along.
    OnCommit = [this](bool excluindo) { aplicaFilhos(excluindo); };
    // Closed without saving: what the pages hold is dropped (after a save nothing is left).
    connect(this, &QDialog::finished, this, [this] { descartaFilhos(); });
    // The validation reports the missing return movement through this hook. The tab is switched
    // first, since a field on a hidden page can't be seen taking the focus.
    validacao.aoFaltarMovimentoRetorno = [this] {
        pcLinha->setCurrentWidget(tsMateriaPrima);
        if (cpTipoMovRetorno->edit->isEnabled())
            cpTipoMovRetorno->edit->setFocus();
    };
    resize(900, 640);
}

bool TF_LinhaProducaoDetalhe::emEdicao() const
{
    return m_linha.state() == Query::State::Edit || m_linha.state() == Query::State::Insert;
}

// Lets the rule methods run at any time, including while the record is only being read: outside
// Edit and Insert nothing is written.
void TF_LinhaProducaoDetalhe::escreve(const QString &campo, const QVariant &valor)
{
    if (!emEdicao())
        return;
    Field &f = m_linha.fieldByName(campo);
    // An equal value isn't written again, so applying the rules doesn't by itself mark the record
    // as changed. The null test keeps "no value" apart from a real one: a null field given 0 is
    // written, because true differs from false.
    if (f.value() != valor || f.isNull() != (!valor.isValid() || valor.isNull()))
        f.setValue(valor);
}

// Creates a code field with its description and search button. sql is a function and not a text,
// so the statement is built from the record as it stands when the user searches. sair checks the
// code and returns false to refuse it; it may be empty.
EditPesquisa *TF_LinhaProducaoDetalhe::pesquisa(const QString &nome, const QString &campo,
                                                const QString &descricao,
                                                std::function<QString()> sql, int operador,
                                                int coluna, std::function<bool()> sair)
{
    auto *cp = new EditPesquisa(nome, this);
    cp->edit->setDataField(&m_linha, campo);
    if (!descricao.isEmpty())
        cp->descricao->setDataField(&m_linha, descricao);
    else
        cp->descricao->hide();
    TDBEdit *edit = cp->edit;
    cp->edit->OnExit = [this, edit, sair](QWidget *) {
        // Focus leaves the field after the line was saved or cancelled too (the window
        // closing): nothing was typed since, and filling in a description then would write
        // into a record no longer being edited, an error shown after a good save.
        if (m_linha.state() == Query::State::Browse)
            return;
        // The refocus is queued because the focus change is still under way inside this handler
        // and would override a direct setFocus(). Using edit as the context drops the call if the
        // field is destroyed first.
        if (sair && !sair() && edit->isEnabled())
            QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
    };
    cp->OnPesquisa = [this, cp, campo, sql, operador, coluna] {
        ApplicationErrorHandler::guard([&] {
            cp->edit->setFocus();
            const QVariant v = pesquisaGlobal(sql(), 1, coluna, operador);
            // No choice was made, so the present code and the edit state stay untouched.
            if (v.isNull() || !v.isValid())
                return;
            // Besides allowing the write below, leaving Browse is what lets OnExit run its check;
            // it returns at once in that state.
            if (m_linha.state() == Query::State::Browse)
                m_linha.edit();
            m_linha.fieldByName(campo).setValue(v);
            // Setting the value from code isn't leaving the field, so the exit check is called by
            // hand to fill the description or refuse the choice.
            if (cp->edit->OnExit)
                cp->edit->OnExit(cp->edit);
        });
    };
    return cp;
}

void TF_LinhaProducaoDetalhe::criaCabecalho()
{
    auto *grade = new QGridLayout;
    edtLinha = new TDBEdit(this);
    edtLinha->setObjectName(QStringLiteral("edtLinha"));
    edtLinha->setDataField(&m_linha, QStringLiteral("ID_LINHA_PRODUCAO"));
    // The key comes from the sequence when the line is inserted, so it is shown but can't be typed
    // or reached by tabbing.
    edtLinha->setReadOnly(true);
    edtLinha->setFocusPolicy(Qt::NoFocus);
    edtLinha->setMaximumWidth(90);
    // The exit function returns true in all cases, since the company lookup reports no refusal.
    cpEmpresa = pesquisa(QStringLiteral("Empresa"), QStringLiteral("CODIGO_EMPRESA"),
                         QStringLiteral("RAZAO_SOCIAL"),
                         [this] { return ReferenciasLinhaProducao::sqlEmpresas(m_linha); }, 1, 2,
                         [this] {
                             ReferenciasLinhaProducao::empresa(m_linha);
                             return true;
                         });
    edtDescricao = new TDBEdit(this);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setDataField(&m_linha, QStringLiteral("DESCRICAO"));
    cpObjetoCusto = pesquisa(QStringLiteral("ObjetoCusto"), QStringLiteral("CODIGO_OBJETO_CUSTO"),
                             QStringLiteral("DESC_OBJETO_CUSTO"),
                             [] { return ReferenciasLinhaProducao::sqlObjetosCusto(); }, 1, 2,
                             [this] { return ReferenciasLinhaProducao::objetoCusto(m_linha); });
    // Texts and stored codes are paired by position: "Tendal", third in the first list, is stored
    // as "T". regrasTipoProcesso compares the codes, so keep both lists in step.
    rgTipoProcesso = new TDBRadioGroup(
        tr("Tipo Processo"),
        {tr("Desossa"), tr("Abate/Miúdos"), tr("Tendal"), tr("Industrializado"),
         tr("Beneficiamento Externo")},
        {QStringLiteral("D"), QStringLiteral("M"), QStringLiteral("T"), QStringLiteral("I"),
         QStringLiteral("B")},
        this);
    rgTipoProcesso->setObjectName(QStringLiteral("rgTipoProcesso"));
    rgTipoProcesso->setDataField(&m_linha, QStringLiteral("TIPO_PROCESSO"));
    // idClicked is sent for clicks and not when a loaded record selects a button, which is why
    // aoMostrar calls the rules itself.
    if (auto *grupo = rgTipoProcesso->findChild<QButtonGroup *>())
        connect(grupo, &QButtonGroup::idClicked, this,
                [this] { ApplicationErrorHandler::guard([this] { regrasTipoProcesso(); }); });
    chkAtiva = new TDBCheckBox(tr("Ativa"), this);
    chkAtiva->setObjectName(QStringLiteral("chkAtiva"));
    chkAtiva->setDataField(&m_linha, QStringLiteral("ATIVA"));

    // Both slaughter controls share this panel so that regrasTipoProcesso can show or hide them in
    // one call.
    pnlTipoAbate = new QWidget(this);
    pnlTipoAbate->setObjectName(QStringLiteral("pnlTipoAbate"));
    auto *abate = new QHBoxLayout(pnlTipoAbate);
    abate->setContentsMargins(0, 0, 0, 0);
    rgTipoAbate = new TDBRadioGroup(tr("Tipo Abate"), {tr("Bovinos"), tr("Suínos")},
                                    {QStringLiteral("B"), QStringLiteral("S")}, pnlTipoAbate);
    rgTipoAbate->setObjectName(QStringLiteral("rgTipoAbate"));
    rgTipoAbate->setDataField(&m_linha, QStringLiteral("TIPO_ABATE"));
    chkPlanoArmazenagem = new TDBCheckBox(tr("Utiliza Plano de Armazenagem"), pnlTipoAbate);
    chkPlanoArmazenagem->setObjectName(QStringLiteral("chkPlanoArmazenagem"));
    chkPlanoArmazenagem->setDataField(&m_linha, QStringLiteral("UTILIZA_PLANO_ARMAZENAGEM"));
    abate->addWidget(rgTipoAbate);
    abate->addWidget(chkPlanoArmazenagem);

    grade->addWidget(new QLabel(tr("Linha"), this), 0, 0);
    grade->addWidget(edtLinha, 0, 1);
    grade->addWidget(chkAtiva, 0, 2);
    grade->addWidget(new QLabel(tr("Empresa"), this), 1, 0);
    grade->addWidget(cpEmpresa, 1, 1, 1, 2);
    grade->addWidget(new QLabel(tr("Descrição"), this), 2, 0);
    grade->addWidget(edtDescricao, 2, 1, 1, 2);
    grade->addWidget(new QLabel(tr("Objeto de Custo"), this), 3, 0);
    grade->addWidget(cpObjetoCusto, 3, 1, 1, 2);
    grade->addWidget(rgTipoProcesso, 0, 3, 4, 1);
    grade->addWidget(pnlTipoAbate, 0, 4, 4, 1);
    grade->setColumnStretch(2, 1);
    clientLayout()->addLayout(grade);
}

void TF_LinhaProducaoDetalhe::novaLinha()
{
    // A new line starts with the error label closed to input; the list calls this right after
    // filling in the defaults.
    cpEtqErro->edit->setEnabled(false);
    cpEtqErro->botao->setEnabled(false);
}

void TF_LinhaProducaoDetalhe::aoMostrar()
{
    Q_TipoUsuario->close();
    Q_TipoUsuario->open();
    {
        const QVariant flag = ValorConfiguracao(QStringLiteral("utiliza_ctb_custo"));
        // A missing setting counts as 0, which hides the accounting tab and the inputs grid.
        utilizaCtbCusto = flag.isNull() ? 0 : flag.toInt();
    }
    const bool alterando = m_linha.state() == Query::State::Edit;
    // The company can be chosen only while the line is new; the UPDATE statement doesn't write it,
    // so a later change would be lost.
    cpEmpresa->edit->setEnabled(!alterando);
    cpEmpresa->botao->setEnabled(!alterando);
    edtCodigoFabrica->setEnabled(!alterando);
    if (alterando) {
        edtDescricao->setFocus();
    } else {
        cpEmpresa->edit->setFocus();
        // Fills in the company name for the code already in the new record, without waiting for
        // the user to leave the field.
        ReferenciasLinhaProducao::empresa(m_linha);
    }
    Q_UsuarioLinhaProducao->close();
    // Set between close and open, so the users loaded are those of the line now shown and not of
    // the previous one.
    Q_UsuarioLinhaProducao->setParam(QStringLiteral("ID_LINHA_PRODUCAO"),
                                     m_linha.value(QStringLiteral("ID_LINHA_PRODUCAO")));
    Q_UsuarioLinhaProducao->open();
    atualizaPainelFornecedor();
    abaProcessos->abrir();
    static_cast<AbaIndicadores *>(abaIndicadores)->abrir();
    regrasTipoProcesso();
    pcLinha->setCurrentWidget(tsGeral);
    regrasLoteAbate();
    regraLocalizaOp();
    // Only the exact value 1 shows the tab. It is decided on every show, because the window is
    // reused and the setting is read again each time.
    pcLinha->setTabVisible(pcLinha->indexOf(tsContabilidade), utilizaCtbCusto == 1);
    pcLinha->setTabVisible(pcLinha->indexOf(tsProcessos),
                           m_linha.fieldByName(QStringLiteral("POSSUI_ETAPAS_PRODUCAO")).asInteger() == 1);
    if (grdInsumos) {
        grdInsumos->setVisible(utilizaCtbCusto == 1);
        // Leftovers from the previous line are dropped before loading, and also when the grid
        // stays hidden, so they can't be applied to this one.
        static_cast<GradeInsumos *>(grdInsumos)->descartar();
        if (utilizaCtbCusto == 1)
            static_cast<GradeInsumos *>(grdInsumos)->abrir();
    }
    rgModoOperacao->setEnabled(false);
    regraProducaoConjunta();
    // Keeps the supplier the record had on opening; the supplier panel is then refreshed again
    // with vEsteira and vControle set for this line.
    vEsteira = m_linha.fieldByName(QStringLiteral("FORNECEDOR_ESTEIRA_AUTOMAT")).asString();
    vControle = 0;
    atualizaPainelFornecedor();
    ajustaColunasUsuarios();
}

void TF_LinhaProducaoDetalhe::regrasTipoProcesso()
{
    // Without a current record the type is empty, no comparison below matches, and the controls
    // tied to a type are hidden or disabled.
    const QString tipo = m_linha.isActive() && !m_linha.isEmpty()
                             ? m_linha.fieldByName(QStringLiteral("TIPO_PROCESSO")).asString()
                             : QString();
    pnlFormaEntrada->setVisible(tipo == QLatin1String("D") || tipo == QLatin1String("I"));
    const bool abate = tipo == QLatin1String("M");
    chkDataProducaoIgual->setEnabled(abate);
    // Only type "M" may keep this option; for the others it is forced to 0 along with disabling
    // the box. For "T", the day limit appears, the entry form panel is hidden and the cut mix is
    // disabled.
    if (!abate)
        escreve(QStringLiteral("DATA_PRODUCAO_IGUAL_PROGRAM"), 0);
    lblDiasLimite->setVisible(tipo == QLatin1String("T"));
    edtDiasLimite->setVisible(tipo == QLatin1String("T"));
    pnlTipoAbate->setVisible(abate);
    chkMixCorte->setEnabled(tipo == QLatin1String("D"));
}

void TF_LinhaProducaoDetalhe::regrasLoteAbate()
{
    // Two levels: the first box opens the options, and the behaviour group needs the second box
    // too. With the first ticked and the second not, only the options are enabled.
    HabilitaControles(grpOpcoesLote, chkLoteAtivar->isChecked());
    HabilitaControles(grpComportamento, chkLoteAtivar->isChecked() && chkLoteOp->isChecked());
}

void TF_LinhaProducaoDetalhe::regraLocalizaOp()
{
    const bool marcado = chkLocalizaOp->isChecked();
    cpLayoutEtq->edit->setEnabled(marcado);
    cpLayoutEtq->botao->setEnabled(marcado);
    chkLocalizaOp->setEnabled(chkPermiteSelecionarOp->isChecked());
    // Id and description are cleared together, so a layout that can no longer be edited isn't left
    // in the record.
    if (!marcado) {
        escreve(QStringLiteral("DESCRICAO_ETIQUETA"), QVariant());
        escreve(QStringLiteral("ID_LAYOUT_ETQ_ENTRADA_DESOSSA"), QVariant());
    }
}

void TF_LinhaProducaoDetalhe::regraProducaoConjunta()
{
    dtInicioConjunta->setEnabled(chkProducaoConjunta->isChecked());
}

void TF_LinhaProducaoDetalhe::aplicaFilhos(bool excluindo)
{
    // For a deletion the id comes from idExcluindo, which the list stored beforehand, and pending
    // page changes are not applied.
    if (excluindo) {
        ExclusaoLinhaProducao::excluirFilhos(idExcluindo);
        return;
    }
    // A user row still being edited is posted first; applyUpdates then has it among the pending
    // changes.
    if (Q_UsuarioLinhaProducao->state() == Query::State::Edit
        || Q_UsuarioLinhaProducao->state() == Query::State::Insert)
        Q_UsuarioLinhaProducao->post();
    Q_UsuarioLinhaProducao->applyUpdates();
    abaProcessos->aplicar();
    if (grdInsumos)
        static_cast<GradeInsumos *>(grdInsumos)->aplicar();
    static_cast<AbaIndicadores *>(abaIndicadores)->aplicar();
}

bool TF_LinhaProducaoDetalhe::filhosPendentes() const
{
    // One page with pending changes is enough. The inputs grid is optional and counts only if it
    // was created.
    return (Q_UsuarioLinhaProducao->isActive() && Q_UsuarioLinhaProducao->updatesPending())
        || abaProcessos->pendente()
        || (grdInsumos && static_cast<GradeInsumos *>(grdInsumos)->pendente())
        || static_cast<AbaIndicadores *>(abaIndicadores)->pendente();
}

void TF_LinhaProducaoDetalhe::descartaFilhos()
{
    if (Q_UsuarioLinhaProducao->isActive()) {
        // Two steps: cancel() drops the row still being edited, cancelUpdates() the rows already
        // posted but not yet applied.
        if (Q_UsuarioLinhaProducao->state() != Query::State::Browse)
            Q_UsuarioLinhaProducao->cancel();
        Q_UsuarioLinhaProducao->cancelUpdates();
    }
    abaProcessos->descartar();
    if (grdInsumos)
        static_cast<GradeInsumos *>(grdInsumos)->descartar();
    static_cast<AbaIndicadores *>(abaIndicadores)->descartar();
}

bool TF_LinhaProducaoDetalhe::podeGravarEFechar()
{
    // The processes' close-time check comes before the save, so a line the station could not
    // run is never written.
    return !abaProcessos || abaProcessos->podeFechar();
}

void TF_LinhaProducaoDetalhe::reject()
{
    // The checks concern only a window on screen; a hidden one goes straight to the inherited
    // reject.
    if (isVisible()) {
        bool fecha = true;
        ApplicationErrorHandler::guard([&] { fecha = podeGravarEFechar(); });
        if (!fecha)
            return;
    }
    // Changes only in the pages: the line itself would close without asking.
    if (isVisible() && !NO_Update && m_linha.isActive() && !m_linha.updatesPending()
        && !RegistroAlterado(&m_linha) && filhosPendentes()) {
        // Reached only when the line itself is unchanged, so a changed line is left to the
        // inherited handling. The texts use the TF_DetailGrid5 translation context and so share
        // that class's translations.
        const int resposta = DialogService::confirm(
            TF_DetailGrid5::tr("Dados alterados. Deseja gravar o registro?"),
            DialogService::Yes | DialogService::No | DialogService::Cancel,
            TF_DetailGrid5::tr("Confirmação"), this);
        if (resposta == DialogService::Cancel)
            return;
        if (resposta == DialogService::Yes) {
            // guard() handles the exception itself, so success has to be recorded separately: the
            // flag turns true only if Grava() returned normally.
            bool gravou = false;
            ApplicationErrorHandler::guard([&] {
                ExecutaOnExit();
                Grava();
                gravou = true;
            });
            if (!gravou)
                return; // the error was shown; the window stays with its changes
        } else {
            // Dropped before the inherited reject runs, so the refused changes are no longer
            // pending when the window closes.
            descartaFilhos();
        }
    }
    TF_DetailGrid5::reject();
}
