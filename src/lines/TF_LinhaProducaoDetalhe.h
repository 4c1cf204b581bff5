#pragma once

#include "framework/forms/DataAwareControls.h"
#include "framework/forms/TF_DetailGrid5.h"
#include "lines/ValidacaoLinhaProducao.h"

#include <QComboBox>
#include <QString>
#include <functional>

class AbaProcessos;
class EditPesquisa;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;
class QueryModel;

// The conveyor supplier drop-down: shows the supplier's name ("Nenhum" for none) and stores
// its code; OnAlterado runs after the user picked another one.
class ComboFornecedorEsteira : public QComboBox
{
    Q_OBJECT
public:
    explicit ComboFornecedorEsteira(QWidget *parent = nullptr);
    void setDataField(Query *dataset, const QString &fieldName);
    QString codigo() const; // of the row shown
    std::function<void()> OnAlterado;

private:
    FieldLink m_link;
};

// The editor of one production line: every control is bound to the current row of the line
// list's dataset. The line and everything its pages hold (users, processes with stations and
// products, inputs, indicators with items) are saved together in one transaction; closing
// without saving drops them.
class TF_LinhaProducaoDetalhe : public TF_DetailGrid5
{
    Q_OBJECT
public:
    TF_LinhaProducaoDetalhe(Query &linha, QWidget *parent = nullptr);

    Query &linha() const { return m_linha; }
    ValidacaoLinhaProducao validacao;
    // The key of the line being deleted (its row is gone when the children follow).
    QVariant idExcluindo;

    // Defaults of a new line, the editor's part: the error label layout starts disabled.
    void novaLinha();

    // Header.
    TDBEdit *edtLinha = nullptr;
    EditPesquisa *cpEmpresa = nullptr;
    TDBEdit *edtDescricao = nullptr;
    EditPesquisa *cpObjetoCusto = nullptr;
    TDBRadioGroup *rgTipoProcesso = nullptr;
    TDBCheckBox *chkAtiva = nullptr;
    QWidget *pnlTipoAbate = nullptr;
    TDBRadioGroup *rgTipoAbate = nullptr;
    TDBCheckBox *chkPlanoArmazenagem = nullptr;
    QTabWidget *pcLinha = nullptr;
    QWidget *tsGeral = nullptr, *tsMateriaPrima = nullptr, *tsProcessos = nullptr,
            *tsLoteAbate = nullptr, *tsUsuarios = nullptr, *tsContabilidade = nullptr,
            *tsIndicadores = nullptr, *tsApi = nullptr, *tsAutomacao = nullptr;

    // Geral.
    TDBEdit *edtCodigoFabrica = nullptr;
    EditPesquisa *cpAlmoxProducao = nullptr;
    EditPesquisa *cpEndereco = nullptr;
    TDBEdit *edtSif = nullptr;
    TDBEdit *edtLocalProducao = nullptr;
    TDBEdit *edtDiasProducao = nullptr;
    TDBEdit *edtReabertura = nullptr;
    TDBEdit *edtDiasFuturo = nullptr;
    TDBCheckBox *chkDesativarControlePc = nullptr;
    TDBCheckBox *chkPermiteSelecionarOp = nullptr;
    TDBCheckBox *chkLocalizaOp = nullptr;
    EditPesquisa *cpLayoutEtq = nullptr;
    TDBCheckBox *chkDataProducaoIgual = nullptr;
    TDBCheckBox *chkInformarQtdePecas = nullptr;
    TDBCheckBox *chkPossuiEtapas = nullptr;
    TDBRadioGroup *rgValidaEncerramento = nullptr;
    TDBCheckBox *chkUtilizaTurno = nullptr;
    TDBCheckBox *chkOpProducao = nullptr, *chkOpReprocesso = nullptr,
                *chkOpReclassificacao = nullptr;
    TDBRadioGroup *rgIdentificaProduto = nullptr;
    TDBCheckBox *chkPermiteAltDtImpres = nullptr;
    TDBCheckBox *chkControleQtdEtq = nullptr;
    TDBCheckBox *chkDiasValidade = nullptr;
    TDBCheckBox *chkLoteCondenacoes = nullptr;
    TDBCheckBox *chkRecebimentoProducao = nullptr;
    TDBCheckBox *chkMixCorte = nullptr;
    TDBCheckBox *chkEditarTara = nullptr;

    // Matéria-Prima/Insumos.
    QWidget *pnlFormaEntrada = nullptr;
    TDBRadioGroup *rgFormaEntrada = nullptr;
    TDBCheckBox *chkPesagem = nullptr;
    EditPesquisa *cpAlmoxInsumo = nullptr;
    TDBCheckBox *chkGeraRequisicao = nullptr;
    EditPesquisa *cpTipoMov = nullptr;
    TDBCheckBox *chkControlarInsumo = nullptr;
    EditPesquisa *cpContaConsumo = nullptr;
    QWidget *grdInsumos = nullptr; // the input accounts grid, when cost accounting is used
    TDBCheckBox *chkRetornoMP = nullptr;
    EditPesquisa *cpTipoMovRetorno = nullptr;
    TDBCheckBox *chkUnMedidaInsumo = nullptr;
    TDBCheckBox *chkGeraMP = nullptr;
    EditPesquisa *cpLote = nullptr;
    EditPesquisa *cpProcedencia = nullptr;
    TDBCheckBox *chkExibirQtdProg = nullptr;
    TDBCheckBox *chkSubstMP = nullptr;
    TDBEdit *edtLocalRecebimento = nullptr;
    TDBCheckBox *chkBloqueiaVencida = nullptr;
    TDBCheckBox *chkValidacaoProcedencia = nullptr;
    QLabel *lblDiasLimite = nullptr;
    TDBEdit *edtDiasLimite = nullptr;
    TDBCheckBox *chkProducaoConjunta = nullptr;
    TDBDateEdit *dtInicioConjunta = nullptr;
    TDBCheckBox *chkObrigaOrdemRecebimento = nullptr;

    // Controle de Lote Abate na OP.
    TDBCheckBox *chkLoteAtivar = nullptr;
    QWidget *grpOpcoesLote = nullptr;
    TDBCheckBox *chkLoteOp = nullptr;
    QWidget *grpComportamento = nullptr;
    TDBRadioGroup *rgComportamento = nullptr;
    TDBCheckBox *chkLoteDestino = nullptr;

    // Usuários.
    Query *Q_UsuarioLinhaProducao = nullptr;
    Query *Q_TipoUsuario = nullptr;
    QTableView *grdUsuarios = nullptr;
    QueryModel *mdlUsuarios = nullptr;
    QPushButton *B_IncluiUsuario = nullptr;
    QPushButton *B_ExcluiUsuario = nullptr;
    void IncluiUsuarioClick();
    void ExcluiUsuarioClick();
    void alternaTurno(int row, int turno);
    void alteraTipo(int row, const QString &tipo);

    // Contabilidade (typed field -> its edit).
    QHash<QString, EditPesquisa *> camposContabeis;
    TDBCheckBox *chkFecharOpElaboracao = nullptr;
    int utilizaCtbCusto = 0;

    // Automação.
    ComboFornecedorEsteira *cbEsteira = nullptr;
    TDBCheckBox *chkEsteiraAutomatizada = nullptr;
    QWidget *pnlHost = nullptr, *pnlPorta = nullptr;
    TDBEdit *edtHost = nullptr, *edtPorta = nullptr, *edtTimeout = nullptr;
    QLabel *lblTimeout = nullptr, *lblMilisegundos = nullptr;
    EditPesquisa *cpEtqProduto = nullptr, *cpEtqQuantidade = nullptr, *cpEtqErro = nullptr;
    TDBEdit *edtCodigoLinha = nullptr;
    TDBCheckBox *chkImprimeErro = nullptr, *chkPreEtqSaida = nullptr,
                *chkPreEtqQtdProdutos = nullptr, *chkUtilizaPreEtqQtd = nullptr,
                *chkIdAlfanumerico = nullptr;
    QString vEsteira;
    int vControle = 0;
    void atualizaPainelFornecedor();
    void fornecedorAlterado();

    // API Integração.
    TDBCheckBox *chkUtilizaApi = nullptr;
    EditPesquisa *cpApi = nullptr;
    TDBRadioGroup *rgModoOperacao = nullptr;
    QPushButton *B_GerenciarIntegracao = nullptr;
    void GerenciarIntegracaoClick();

    // The sub-pages of other tabs.
    AbaProcessos *abaProcessos = nullptr;
    QWidget *abaIndicadores = nullptr;

    void regrasTipoProcesso();
    bool emEdicao() const;
    // The pages hold changes not yet written.
    bool filhosPendentes() const;

protected:
    void reject() override;
    bool podeGravarEFechar() override;

private:
    QWidget *criaGeral();
    QWidget *criaMateriaPrima();
    QWidget *criaLoteAbate();
    QWidget *criaUsuarios();
    QWidget *criaContabilidade();
    QWidget *criaAutomacao();
    QWidget *criaApi();
    void criaCabecalho();
    void aoMostrar();
    void regrasLoteAbate();
    void regraLocalizaOp();
    void regraProducaoConjunta();
    void ajustaColunasUsuarios();
    void aplicaFilhos(bool excluindo);
    void descartaFilhos();
    // An edit with search: binds code and description, wires F3, the button and the exit.
    EditPesquisa *pesquisa(const QString &nome, const QString &campo, const QString &descricao,
                            std::function<QString()> sql, int operador, int coluna,
                            std::function<bool()> sair);
    void escreve(const QString &campo, const QVariant &valor);

    Query &m_linha;
};
