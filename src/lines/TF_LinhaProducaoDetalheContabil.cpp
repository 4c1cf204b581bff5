// The tab "Contabilidade": accounts and histories of the line's production entries.
#include "lines/TF_LinhaProducaoDetalhe.h"

#include "db/Query.h"
#include "framework/ApplicationErrorHandler.h"
#include "lines/EditPesquisa.h"
#include "lines/ContasLinhaProducao.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the whole page once and hands it back for the caller to place. Every account and history
// edit is made by the conta or historico helper below, which also files it in camposContabeis
// under its column name. The enabling step at the end looks edits up there, so it has to stay
// after the rows that create them.
QWidget *TF_LinhaProducaoDetalhe::criaContabilidade()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsContabilidade"));
    auto *v = new QVBoxLayout(pagina);

    const auto conta = [this](const QString &tipado) {
        ContasLinhaProducao::Referencia ref;
        // The loop does not stop at a match, so the last entry with this tipado wins. A tipado
        // missing from the list leaves ref default-constructed and the edit is built from that
        // blank reference; the names passed in below must therefore match the list exactly.
        for (const auto &r : ContasLinhaProducao::contas())
            if (r.tipado == tipado)
                ref = r;
        // The exit handler copies ref, because this local is gone long before the user leaves the
        // edit.
        EditPesquisa *cp = pesquisa(tipado, ref.tipado, ref.descricao, {}, 1, 2,
                                     [this, ref] { return ContasLinhaProducao::sairConta(m_linha, ref); });
        cp->OnPesquisa = [this, cp, ref] {
            ApplicationErrorHandler::guard([&] {
                cp->edit->setFocus();
                // The query text is built when the search is opened, not when the page is, so it
                // follows the line's values at that moment.
                const QVariant v = pesquisaGlobal(
                    ContasLinhaProducao::sqlPesquisaConta(m_linha, ref.folha), 1, 2, 1);
                // Without a chosen value the handler returns before the line is touched.
                if (v.isNull() || !v.isValid())
                    return;
                ContasLinhaProducao::escolherConta(m_linha, ref, v);
                // The exit handler is run by hand so that a picked account goes through the same
                // handling as a typed one.
                cp->edit->OnExit(cp->edit);
            });
        };
        camposContabeis.insert(tipado, cp);
        return cp;
    };
    // Follows the same steps as conta, but its search takes nothing from the line, so the
    // histories offered do not depend on it.
    const auto historico = [this](const QString &tipado) {
        ContasLinhaProducao::Referencia ref;
        for (const auto &r : ContasLinhaProducao::historicos())
            if (r.tipado == tipado)
                ref = r;
        EditPesquisa *cp = pesquisa(tipado, ref.tipado, ref.descricao, {}, 1, 2,
                                     [this, ref] { return ContasLinhaProducao::sairHistorico(m_linha, ref); });
        cp->OnPesquisa = [this, cp, ref] {
            ApplicationErrorHandler::guard([&] {
                cp->edit->setFocus();
                const QVariant v = pesquisaGlobal(ContasLinhaProducao::sqlPesquisaHistorico(), 1, 2, 1);
                if (v.isNull() || !v.isValid())
                    return;
                ContasLinhaProducao::escolherHistorico(m_linha, ref, v);
                cp->edit->OnExit(cp->edit);
            });
        };
        camposContabeis.insert(tipado, cp);
        return cp;
    };
    // Capturing by reference works here because grupo is called only while this method runs; the
    // search handlers above outlive the method and so copy what they need.
    const auto grupo = [&](const QString &titulo) {
        auto *g = new QGroupBox(titulo, pagina);
        v->addWidget(g);
        return new QFormLayout(g);
    };
    QFormLayout *mo = grupo(tr("Mão de Obra (M.O)"));
    mo->addRow(tr("Conta Débito"), conta(QStringLiteral("CONTA_DEBITO_MO")));
    mo->addRow(tr("Conta Crédito"), conta(QStringLiteral("CONTA_CREDITO_MO")));
    mo->addRow(tr("Histórico"), historico(QStringLiteral("CODIGO_HISTORICO_MO")));
    QFormLayout *cif = grupo(tr("Custos Indiretos (C.I.F)"));
    cif->addRow(tr("Conta Débito"), conta(QStringLiteral("CONTA_DEBITO_CIF")));
    cif->addRow(tr("Conta Crédito"), conta(QStringLiteral("CONTA_CREDITO_CIF")));
    cif->addRow(tr("Histórico"), historico(QStringLiteral("CODIGO_HISTORICO_CIF")));
    QFormLayout *ins = grupo(tr("Insumos"));
    ins->addRow(tr("Histórico"), historico(QStringLiteral("CODIGO_HISTORICO_INS")));

    auto *paginas = new QTabWidget(pagina);
    paginas->setObjectName(QStringLiteral("pcContabil"));
    auto *pa = new QWidget(paginas);
    auto *fpa = new QFormLayout(pa);
    // The label stands where the other pages have a debit edit: this page offers the credit
    // account and the history alone.
    fpa->addRow(new QLabel(tr("(Conta Débito parametrizada no Grupo de Família)"), pa));
    fpa->addRow(tr("Conta Crédito"), conta(QStringLiteral("CONTA_CREDITO_PA")));
    fpa->addRow(tr("Histórico"), historico(QStringLiteral("CODIGO_HISTORICO_PA")));
    auto *el = new QWidget(paginas);
    auto *fel = new QFormLayout(el);
    chkFecharOpElaboracao = new TDBCheckBox(
        tr("Permite Fechamento Parcial de Ordens de Produção (Produtos em Elaboração)"), el);
    chkFecharOpElaboracao->setObjectName(QStringLiteral("chkFecharOpElaboracao"));
    chkFecharOpElaboracao->setDataField(&m_linha, QStringLiteral("PERMITE_FECHAR_OP_ELABORACAO"));
    fel->addRow(chkFecharOpElaboracao);
    fel->addRow(tr("Conta Débito"), conta(QStringLiteral("CONTA_DEBITO_ELABORA")));
    fel->addRow(tr("Conta Crédito"), conta(QStringLiteral("CONTA_CREDITO_ELABORA")));
    fel->addRow(tr("Histórico"), historico(QStringLiteral("CODIGO_HISTORICO_ELABORA")));
    paginas->addTab(pa, tr("Produto Acabado"));
    paginas->addTab(el, tr("Produção em Elaboração"));
    v->addWidget(paginas);
    v->addStretch(1);

    const auto elaboracao = [this](bool on) {
        for (const char *c : {"CONTA_DEBITO_ELABORA", "CONTA_CREDITO_ELABORA",
                              "CODIGO_HISTORICO_ELABORA"}) {
            // These names must equal the ones passed to conta and historico above, since the
            // lookup by name is the only link to the edits.
            EditPesquisa *cp = camposContabeis.value(QString::fromLatin1(c));
            cp->edit->setEnabled(on);
            cp->botao->setEnabled(on);
        }
    };
    // toggled also fires when the box is changed by code, so the three edits follow the box
    // whether the user clicks it or its bound field sets it.
    connect(chkFecharOpElaboracao, &QCheckBox::toggled, this, elaboracao);
    // A new box starts unchecked and emits nothing for it, so the first state is set by hand.
    elaboracao(false);
    return pagina;
}
