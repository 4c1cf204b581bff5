// The tabs "Automação" and "API Integração": conveyor supplier, connection, pre-labels and the
// integration switch.
#include "lines/TF_LinhaProducaoDetalhe.h"

#include "db/Query.h"
#include "framework/ApplicationErrorHandler.h"
#include "integration/TF_LinhaProducaoDetalheMaroventAPIContingencia.h"
#include "lines/EditPesquisa.h"
#include "lines/ReferenciasLinhaProducao.h"
#include "lines/RegrasFornecedorEsteira.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

// Builds two pages of the production line form and reacts to their inputs. The controls are bound
// to columns of the shared row m_linha, so edits travel through that row and not through separate
// variables. Picking a supplier in the combo writes its code to the row first, then calls
// fornecedorAlterado, which adapts the visible fields and may reset the row's settings. The flag
// vControle, shared by the click handlers and the supplier change, silences the mutual exclusion
// of the two quantity boxes while code is changing them. Both build methods must run before the
// other methods, which use the widgets they create.
ComboFornecedorEsteira::ComboFornecedorEsteira(QWidget *parent)
    : QComboBox(parent)
{
    // An empty supplier code is stored as a null QVariant, so choosing that entry writes null to
    // the column instead of an empty string.
    for (const auto &f : RegrasFornecedorEsteira::fornecedores())
        addItem(f.first, f.second.isEmpty() ? QVariant() : QVariant(f.second));
    m_link.refresh = [this] {
        const Field *f = m_link.field();
        const QString codigo = f ? f->asString() : QString();
        // With no bound field or an empty code the last entry is selected, so the order of the
        // supplier list matters. A code that is not in the list gives -1 from findData, which
        // leaves the combo with nothing selected.
        int i = codigo.isEmpty() ? count() - 1 : findData(codigo);
        // Following the row must not look like a change of selection to listeners, so signals are
        // held back until the refresh ends.
        QSignalBlocker bloqueio(this);
        setCurrentIndex(i);
    };
    // activated fires only for a choice made by the user, even when the same entry is picked
    // again; setCurrentIndex in the refresh does not trigger it. The write comes before OnAlterado
    // because the callback works on the row and expects the new code there.
    connect(this, &QComboBox::activated, this, [this](int index) {
        ApplicationErrorHandler::guard([&] {
            m_link.write(itemData(index));
            if (OnAlterado)
                OnAlterado();
        });
    });
}

void ComboFornecedorEsteira::setDataField(Query *dataset, const QString &fieldName)
{
    m_link.bind(dataset, fieldName);
}

// Gives an empty string both for the entry with a null code and when nothing is selected; callers
// cannot tell the two apart.
QString ComboFornecedorEsteira::codigo() const
{
    return currentData().toString();
}

QWidget *TF_LinhaProducaoDetalhe::criaAutomacao()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsAutomacao"));
    auto *v = new QVBoxLayout(pagina);
    auto *f = new QFormLayout;
    cbEsteira = new ComboFornecedorEsteira(pagina);
    cbEsteira->setObjectName(QStringLiteral("cbEsteira"));
    cbEsteira->setDataField(&m_linha, QStringLiteral("FORNECEDOR_ESTEIRA_AUTOMAT"));
    cbEsteira->OnAlterado = [this] { fornecedorAlterado(); };
    chkEsteiraAutomatizada = new TDBCheckBox(tr("Utiliza Esteira Automatizada"), pagina);
    chkEsteiraAutomatizada->setObjectName(QStringLiteral("chkEsteiraAutomatizada"));
    chkEsteiraAutomatizada->setDataField(&m_linha, QStringLiteral("UTILIZA_ESTEIRA_AUTOMATIZADA"));
    // The box stays hidden but is still needed: it mirrors its column, and the handlers below and
    // atualizaPainelFornecedor read isChecked() from it to decide what may be edited or cleared.
    chkEsteiraAutomatizada->setVisible(false);
    f->addRow(tr("Esteira"), cbEsteira);

    // Host and port each get a container of their own, so atualizaPainelFornecedor can hide the
    // label and the edit together with one call.
    pnlHost = new QWidget(pagina);
    pnlHost->setObjectName(QStringLiteral("pnlHost"));
    auto *h = new QHBoxLayout(pnlHost);
    h->setContentsMargins(0, 0, 0, 0);
    edtHost = new TDBEdit(pnlHost);
    edtHost->setObjectName(QStringLiteral("edtHost"));
    edtHost->setDataField(&m_linha, QStringLiteral("HOST_AUTOMATIZACAO"));
    h->addWidget(new QLabel(tr("Host Server Automação"), pnlHost));
    h->addWidget(edtHost, 1);
    pnlPorta = new QWidget(pagina);
    pnlPorta->setObjectName(QStringLiteral("pnlPorta"));
    auto *p = new QHBoxLayout(pnlPorta);
    p->setContentsMargins(0, 0, 0, 0);
    edtPorta = new TDBEdit(pnlPorta);
    edtPorta->setObjectName(QStringLiteral("edtPorta"));
    edtPorta->setDataField(&m_linha, QStringLiteral("PORT_AUTOMATIZACAO"));
    p->addWidget(new QLabel(tr("Porta Automação"), pnlPorta));
    p->addWidget(edtPorta, 1);
    f->addRow(pnlHost);
    f->addRow(pnlPorta);
    auto *t = new QHBoxLayout;
    lblTimeout = new QLabel(tr("Timeout Pesagem"), pagina);
    lblTimeout->setObjectName(QStringLiteral("lblTimeout"));
    edtTimeout = new TDBEdit(pagina);
    edtTimeout->setObjectName(QStringLiteral("edtTimeout"));
    edtTimeout->setDataField(&m_linha, QStringLiteral("TIMEOUT_PESAGEM"));
    lblMilisegundos = new QLabel(tr("Milisegundos"), pagina);
    t->addWidget(lblTimeout);
    t->addWidget(edtTimeout);
    t->addWidget(lblMilisegundos);
    t->addStretch(1);
    f->addRow(t);

    // Shared recipe for the three label layout fields, which differ only in name, id column and
    // description column. The inner callback copies both column names, so it stays usable after
    // this helper has returned.
    const auto layoutPre = [this](const QString &nome, const QString &coluna,
                                  const QString &descricao) {
        return pesquisa(nome, coluna, descricao,
                        [] { return ReferenciasLinhaProducao::sqlLayoutsPreEtiqueta(); }, 3, 2,
                        [this, coluna, descricao] {
                            return ReferenciasLinhaProducao::layout(m_linha, coluna, descricao);
                        });
    };
    cpEtqProduto = layoutPre(QStringLiteral("EtqProduto"), QStringLiteral("ID_LAYOUT_PRE_ETQ_PRODUTO"),
                             QStringLiteral("DESCRICAO_ETQPROD"));
    cpEtqQuantidade = layoutPre(QStringLiteral("EtqQuantidade"),
                                QStringLiteral("ID_LAYOUT_PRE_ETQ_QUANTIDADE"),
                                QStringLiteral("DESCRICAO_ETQQTD"));
    cpEtqErro = layoutPre(QStringLiteral("EtqErro"), QStringLiteral("ID_LAYOUT_PRE_ETQ_ERRO"),
                          QStringLiteral("DESCRICAO_ETQERRO"));
    f->addRow(tr("Modelo Pré-Etiqueta Produto"), cpEtqProduto);
    f->addRow(tr("Modelo Pré-Etiqueta Quantidade"), cpEtqQuantidade);
    f->addRow(tr("Modelo Etiqueta de Erro"), cpEtqErro);
    edtCodigoLinha = new TDBEdit(pagina);
    edtCodigoLinha->setObjectName(QStringLiteral("edtCodigoLinha"));
    edtCodigoLinha->setDataField(&m_linha, QStringLiteral("PRE_ETIQUETA_LINHAPRODUCAO"));
    f->addRow(tr("Código Linha"), edtCodigoLinha);
    v->addLayout(f);

    // Captures by reference, which holds only because it is called within this method. The boxes
    // appear on the page in the order of the calls.
    const auto caixa = [&](const QString &nome, const QString &texto, const char *campo) {
        auto *c = new TDBCheckBox(texto, pagina);
        c->setObjectName(nome);
        c->setDataField(&m_linha, QString::fromLatin1(campo));
        v->addWidget(c);
        return c;
    };
    chkImprimeErro = caixa(QStringLiteral("chkImprimeErro"), tr("Imprimir Etiqueta de Erro"),
                           "IMPRIME_ETIQUETA_ERRO");
    chkPreEtqSaida = caixa(QStringLiteral("chkPreEtqSaida"),
                           tr("Automatizar Leitura de Pré-Etiqueta na Saída de Produção"),
                           "PRE_ETIQUETA_SAIDA_PRODUCAO");
    chkPreEtqQtdProdutos = caixa(QStringLiteral("chkPreEtqQtdProdutos"),
                                 tr("Utilizar Quantidade de Peças na Pré-Etiquetade Produto"),
                                 "PRE_ETIQUETA_QTD_PRODUTOS");
    chkUtilizaPreEtqQtd = caixa(QStringLiteral("chkUtilizaPreEtqQtd"),
                                tr("Utilizar Etiqueta de Quantidade de Peças"),
                                "UTILIZA_PRE_ETQ_QUANTIDADE");
    chkIdAlfanumerico = caixa(QStringLiteral("chkIdAlfanumerico"),
                              tr("Utilizar ID Alfanumérico na Pré-Etiqueta"),
                              "PRE_ETIQUETA_IDALFANUMERICO");
    v->addWidget(chkEsteiraAutomatizada);
    v->addStretch(1);

    // The two quantity options exclude each other.
    const auto exclusao = [this](TDBCheckBox *caixa, TDBCheckBox *outra, const char *campoOutra) {
        // toggled also fires when the box changes because the row changed, so this handler only
        // enables or disables the other box and never writes data.
        connect(caixa, &QCheckBox::toggled, this, [this, outra](bool marcado) {
            if (vControle != 1)
                outra->setEnabled(!marcado);
        });
        // Clearing the other option is tied to clicked, so only the user can cause it. Ticking
        // chkPreEtqQtdProdutos first disables chkUtilizaPreEtqQtd through toggled, then writes 0
        // to UTILIZA_PRE_ETQ_QUANTIDADE here. Unticking it enables the other box and writes
        // nothing.
        connect(caixa, &QCheckBox::clicked, this, [this, campoOutra](bool marcado) {
            if (vControle == 1)
                return;
            // While the flag is 1, a toggled signal set off by the write below cannot change which
            // box is enabled.
            vControle = 1;
            ApplicationErrorHandler::guard([&] {
                if (marcado)
                    escreve(QString::fromLatin1(campoOutra), 0);
            });
            // Placed after guard and not inside it, so that an error caught there does not leave
            // the exclusion switched off.
            vControle = 0;
        });
    };
    exclusao(chkPreEtqQtdProdutos, chkUtilizaPreEtqQtd, "UTILIZA_PRE_ETQ_QUANTIDADE");
    exclusao(chkUtilizaPreEtqQtd, chkPreEtqQtdProdutos, "PRE_ETIQUETA_QTD_PRODUTOS");
    // The quantity label box needs both conditions: automation on and the competing option
    // unticked. With automation on and chkPreEtqQtdProdutos ticked it stays disabled.
    connect(chkEsteiraAutomatizada, &QCheckBox::toggled, this, [this](bool on) {
        chkUtilizaPreEtqQtd->setEnabled(on && !chkPreEtqQtdProdutos->isChecked());
    });
    // Outside editing, or without automation, the handler returns early and leaves the layout
    // field as it was, neither enabling nor disabling it.
    connect(chkImprimeErro, &QCheckBox::toggled, this, [this](bool on) {
        if (!emEdicao() || !chkEsteiraAutomatizada->isChecked())
            return;
        cpEtqErro->edit->setEnabled(on);
        cpEtqErro->botao->setEnabled(on);
    });
    // Unticking by hand empties the error layout, id and description together so they cannot
    // disagree. Using clicked keeps a row that merely loads with the option off from losing its
    // stored layout.
    connect(chkImprimeErro, &QCheckBox::clicked, this, [this](bool on) {
        if (on || !emEdicao() || !chkEsteiraAutomatizada->isChecked())
            return;
        ApplicationErrorHandler::guard([&] {
            escreve(QStringLiteral("ID_LAYOUT_PRE_ETQ_ERRO"), QVariant());
            escreve(QStringLiteral("DESCRICAO_ETQERRO"), QVariant());
        });
    });
    return pagina;
}

QWidget *TF_LinhaProducaoDetalhe::criaApi()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsApi"));
    auto *v = new QVBoxLayout(pagina);
    chkUtilizaApi = new TDBCheckBox(tr("Utiliza API de Integração Marovent"), pagina);
    chkUtilizaApi->setObjectName(QStringLiteral("chkUtilizaApi"));
    chkUtilizaApi->setDataField(&m_linha, QStringLiteral("UTILIZA_INTEG_API_MAROVENT"));
    // This callback always reports true, whereas the label layout fields pass on the result of
    // their lookup.
    cpApi = pesquisa(QStringLiteral("Api"), QStringLiteral("ID_INTEGRACAO_API"),
                     QStringLiteral("DESCRICAO_API"),
                     [] { return ReferenciasLinhaProducao::sqlIntegracoes(); }, 1, 2, [this] {
                         ReferenciasLinhaProducao::integracaoApi(m_linha);
                         return true;
                     });
    auto *f = new QFormLayout;
    f->addRow(chkUtilizaApi);
    f->addRow(tr("API"), cpApi);
    v->addLayout(f);
    auto *modo = new QGroupBox(tr("Modo Operação"), pagina);
    auto *m = new QHBoxLayout(modo);
    // Online is stored as "0" and Offline as "1"; GerenciarIntegracaoClick writes the same two
    // values, so they must change together.
    rgModoOperacao = new TDBRadioGroup(tr("Modo Operação"), {tr("Online"), tr("Offline")},
                                       {QStringLiteral("0"), QStringLiteral("1")}, modo);
    rgModoOperacao->setObjectName(QStringLiteral("rgModoOperacao"));
    rgModoOperacao->setDataField(&m_linha, QStringLiteral("MODO_OPERACAO_INTEGRACAO"));
    B_GerenciarIntegracao = new QPushButton(tr("Gerenciar Integração"), modo);
    B_GerenciarIntegracao->setObjectName(QStringLiteral("B_GerenciarIntegracao"));
    m->addWidget(rgModoOperacao);
    m->addWidget(B_GerenciarIntegracao);
    v->addWidget(modo);
    v->addStretch(1);
    const auto regra = [this, modo](bool on) {
        cpApi->edit->setEnabled(on);
        cpApi->botao->setEnabled(on);
        modo->setEnabled(on);
    };
    connect(chkUtilizaApi, &QCheckBox::toggled, this, regra);
    // toggled fires only on a change, so a box that starts and stays unticked would never run the
    // rule. This call sets the disabled state from the start.
    regra(false);
    connect(B_GerenciarIntegracao, &QPushButton::clicked, this,
            [this] { GerenciarIntegracaoClick(); });
    return pagina;
}

void TF_LinhaProducaoDetalhe::GerenciarIntegracaoClick()
{
    ApplicationErrorHandler::guard([this] {
        // Released when this click is over, also after an error.
        auto janela = std::make_unique<TF_LinhaProducaoDetalheMaroventAPIContingencia>(this);
        // The window gets its line from the current row before it opens. For id 12 and description
        // "Linha A" the caption text is "12-Linha A".
        janela->setIdLinhaProducao(m_linha.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asInteger());
        janela->setDescricaoLinhaProducao(
            m_linha.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asString() + QStringLiteral("-")
            + m_linha.fieldByName(QStringLiteral("DESCRICAO")).asString());
        janela->exec();
        // The window wrote the mode itself; the row shows it without writing it again.
        Field &modo = m_linha.fieldByName(QStringLiteral("MODO_OPERACAO_INTEGRACAO"));
        // Read after exec() returns, so it reflects what was done in the window. Contingency
        // counts as Offline, "1". The field is set only during editing and only when the value
        // differs; otherwise the row is left untouched.
        const QString novo = janela->apiEmContingencia() ? QStringLiteral("1") : QStringLiteral("0");
        if (emEdicao() && modo.asString() != novo)
            modo.setValue(novo);
    });
}

// Not purely visual: during editing with automation on, it also empties TIMEOUT_PESAGEM for every
// supplier that is not serial. Keep that in mind before calling it just to refresh the page.
void TF_LinhaProducaoDetalhe::atualizaPainelFornecedor()
{
    const QString fornecedor = cbEsteira->codigo();
    if (emEdicao() && chkEsteiraAutomatizada->isChecked()) {
        if (!RegrasFornecedorEsteira::ehSerial(fornecedor))
            escreve(QStringLiteral("TIMEOUT_PESAGEM"), QVariant());
    }
    // The default caption is restored first, so "Timeout Ping" does not linger after a switch from
    // a supplier with a host to one without. Both captions describe the same edit and the same
    // column.
    lblTimeout->setText(tr("Timeout Pesagem"));
    lblTimeout->setEnabled(true);
    lblMilisegundos->setEnabled(true);
    edtTimeout->setEnabled(true);
    pnlPorta->setVisible(RegrasFornecedorEsteira::usaPorta(fornecedor));
    pnlHost->setVisible(RegrasFornecedorEsteira::usaHost(fornecedor));
    if (RegrasFornecedorEsteira::usaHost(fornecedor))
        lblTimeout->setText(tr("Timeout Ping"));
    // One supplier code rules out alphanumeric ids; the comparison is exact, including upper and
    // lower case. fornecedorAlterado repeats this rule after its reset, so both places must agree.
    chkIdAlfanumerico->setEnabled(fornecedor != QLatin1String("Aplipack"));
}

// Runs after the combo has written the new code. The panels are updated on every call, but the
// settings are reset only if the code differs from vEsteira.
void TF_LinhaProducaoDetalhe::fornecedorAlterado()
{
    vControle = 0;
    atualizaPainelFornecedor();
    const QString fornecedor = cbEsteira->codigo();
    // Requires the Edit state itself, so a row in any other state keeps its settings when the
    // supplier changes.
    if (fornecedor != vEsteira && m_linha.state() == Query::State::Edit) {
        // Keeps the exclusion handlers quiet while the reset changes several columns. As they then
        // skip enabling the boxes, that is done by hand below.
        vControle = 1;
        RegrasFornecedorEsteira::reiniciar(m_linha, fornecedor);
        chkUtilizaPreEtqQtd->setEnabled(true);
        chkPreEtqQtdProdutos->setEnabled(true);
        chkIdAlfanumerico->setEnabled(fornecedor != QLatin1String("Aplipack"));
    }
    // Remembered even when no reset took place, so the next choice is compared with this one.
    // Going from A to B and back to A in Edit state resets twice; picking A again after that
    // resets nothing.
    vEsteira = fornecedor;
    vControle = 0;
}
