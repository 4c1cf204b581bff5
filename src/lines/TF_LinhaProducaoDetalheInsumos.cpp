/*
 * Edits the debit account that a production line uses for one material family and group. Each of
 * the three fields can be typed or picked from a search, and both ways end in the same exit
 * method, which looks the entry up and writes its code and description to the row in MainTable.
 * The group depends on the family and the account on the line's company, so the family should be
 * settled before the group. bind must have tied the edits to the dataset first, because the exit
 * methods read the text of the edits.
 */
#include "TF_LinhaProducaoDetalheInsumos.h"

#include "AbaProcessosCampos.h"
#include "GradeInsumosRegras.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "framework/ApplicationErrorHandler.h"
#include "framework/DialogService.h"

#include <QFormLayout>
#include <QToolButton>

// The line is kept by reference and read only when a search or check needs it, so it must outlive
// the window.
TF_LinhaProducaoDetalheInsumos::TF_LinhaProducaoDetalheInsumos(Query &linha, QWidget *parent)
    : TF_DetailGrid5(parent)
    , m_linha(linha)
{
    setObjectName(QStringLiteral("TF_LinhaProducaoDetalheInsumos"));
    setWindowTitle(tr("Linha Produção Insumos"));
    auto *form = new QFormLayout;
    edtFamilia = new CampoPesquisa(QStringLiteral("Familia"), this);
    edtGrupo = new CampoPesquisa(QStringLiteral("Grupo"), this);
    edtConta = new CampoPesquisa(QStringLiteral("Conta"), this);
    form->addRow(tr("Família"), edtFamilia);
    form->addRow(tr("Grupo"), edtGrupo);
    form->addRow(tr("Conta Débito"), edtConta);
    clientLayout()->addLayout(form);
    FirstTabField = edtFamilia->edit;
    edtFamilia->edit->OnExit = [this](QWidget *) { FamiliaExit(); };
    edtGrupo->edit->OnExit = [this](QWidget *) { GrupoExit(); };
    edtConta->edit->OnExit = [this](QWidget *) { ContaExit(); };
    edtFamilia->OnPesquisa = [this] {
        ApplicationErrorHandler::guard([this] {
            const QVariant v = abrePesquisa(GradeInsumosRegras::sqlPesquisaFamilia(), 1, 2, 1);
            if (v.isNull())
                return;
            // Only the field is set here, while FamiliaExit reads the edit's text, so this relies
            // on the bound edit showing the new value at once.
            MainTable->fieldByName(QStringLiteral("CODIGO_FAMILIA")).setValue(v);
            FamiliaExit();
        });
    };
    edtGrupo->OnPesquisa = [this] {
        ApplicationErrorHandler::guard([this] {
            const QVariant familia = MainTable->value(QStringLiteral("CODIGO_FAMILIA"));
            // Groups are searched within a family; with none on the row no search is opened.
            if (familia.isNull())
                return;
            const QVariant v = abrePesquisa(
                GradeInsumosRegras::sqlPesquisaGrupo(
                    familia, m_linha.value(QStringLiteral("ID_LINHA_PRODUCAO"))),
                1, 2, 1);
            if (v.isNull())
                return;
            MainTable->fieldByName(QStringLiteral("CODIGO_GRUPO")).setValue(v);
            GrupoExit();
        });
    };
    edtConta->OnPesquisa = [this] {
        ApplicationErrorHandler::guard([this] {
            const QVariant v = abrePesquisa(
                GradeInsumosRegras::sqlPesquisaConta(m_linha.value(QStringLiteral("CODIGO_EMPRESA"))),
                1, 2, 1);
            if (v.isNull())
                return;
            MainTable->fieldByName(QStringLiteral("CODIGO_CONTA_DEBITO")).setValue(v);
            // The search returns the account's code, but the edit is bound to CONTA, the number
            // the user types. The number is therefore fetched and set as well, or ContaExit would
            // look up the previous text.
            MainTable->fieldByName(QStringLiteral("CONTA"))
                .setValue(GradeInsumosRegras::numeroConta(v));
            ContaExit();
        });
    };
    resize(560, 180);
}

// Each search field takes two columns, the one typed into and the description beside it, so
// whatever the exit methods write to the row appears without further steps.
void TF_LinhaProducaoDetalheInsumos::bind(Query *insumos)
{
    edtFamilia->edit->setDataField(insumos, QStringLiteral("CODIGO_FAMILIA"));
    edtFamilia->descricao->setDataField(insumos, QStringLiteral("DESC_FAMILIA"));
    edtGrupo->edit->setDataField(insumos, QStringLiteral("CODIGO_GRUPO"));
    edtGrupo->descricao->setDataField(insumos, QStringLiteral("DESC_GRUPO"));
    // Unlike family and group, the account edit does not show the stored code: CODIGO_CONTA_DEBITO
    // has no control and is filled by ContaExit alone or by the search.
    edtConta->edit->setDataField(insumos, QStringLiteral("CONTA"));
    edtConta->descricao->setDataField(insumos, QStringLiteral("DESC_CONTA"));
}

namespace {
// Fields may be written only in these two states, so each exit method asks this before it changes
// the row.
bool editando(const Query &q)
{
    return q.state() == Query::State::Edit || q.state() == Query::State::Insert;
}
} // namespace

// A blank text clears code and description quietly. An unknown family does the same after a
// warning and takes the focus back, so the row never keeps a description that belongs to another
// entry.
void TF_LinhaProducaoDetalheInsumos::FamiliaExit()
{
    Query &q = *MainTable;
    if (!editando(q))
        return; // the row was saved or dropped as the window closed
    const QString texto = edtFamilia->edit->text().trimmed();
    const auto limpa = [&q] {
        q.fieldByName(QStringLiteral("CODIGO_FAMILIA")).clear();
        q.fieldByName(QStringLiteral("DESC_FAMILIA")).clear();
    };
    if (texto.isEmpty()) {
        limpa();
        return;
    }
    const auto f = GradeInsumosRegras::buscaFamilia(texto);
    if (!f.encontrado) {
        DialogService::warning(tr("Família não está cadastrada."));
        limpa();
        edtFamilia->edit->setFocus();
        return;
    }
    // The code is written back from the lookup, so the row holds it as the table has it, not as it
    // was typed.
    q.fieldByName(QStringLiteral("DESC_FAMILIA")).setValue(f.descricao);
    q.fieldByName(QStringLiteral("CODIGO_FAMILIA")).setValue(f.codigo);
}

void TF_LinhaProducaoDetalheInsumos::GrupoExit()
{
    Query &q = *MainTable;
    if (!editando(q))
        return; // the row was saved or dropped as the window closed
    const auto limpa = [&q] {
        q.fieldByName(QStringLiteral("CODIGO_GRUPO")).clear();
        q.fieldByName(QStringLiteral("DESC_GRUPO")).clear();
    };
    const QString grupo = edtGrupo->edit->text().trimmed();
    // A group means nothing without its family, so a blank family clears the group too, with no
    // message.
    if (edtFamilia->edit->text().trimmed().isEmpty() || grupo.isEmpty()) {
        limpa();
        return;
    }
    // The lookup uses the family code held by the row, so the same group text can give different
    // results under different families.
    const auto g = GradeInsumosRegras::buscaGrupo(q.value(QStringLiteral("CODIGO_FAMILIA")), grupo);
    if (!g.encontrado) {
        DialogService::warning(tr("Grupo não está cadastrado ou não está ativo."));
        limpa();
        edtGrupo->edit->setFocus();
        return;
    }
    q.fieldByName(QStringLiteral("DESC_GRUPO")).setValue(g.descricao);
    q.fieldByName(QStringLiteral("CODIGO_GRUPO")).setValue(g.codigo);
}

// Turns the typed account number into the stored code. Number 1.1.01, for example, stays in CONTA
// while the code found for it goes to CODIGO_CONTA_DEBITO.
void TF_LinhaProducaoDetalheInsumos::ContaExit()
{
    Query &q = *MainTable;
    if (!editando(q))
        return; // the row was saved or dropped as the window closed
    const QString texto = edtConta->edit->text().trimmed();
    // Blanking the number removes all three columns, otherwise the old code would stay on the row
    // behind an empty edit.
    if (texto.isEmpty()) {
        q.fieldByName(QStringLiteral("CODIGO_CONTA_DEBITO")).clear();
        q.fieldByName(QStringLiteral("DESC_CONTA")).clear();
        q.fieldByName(QStringLiteral("CONTA")).clear();
        return;
    }
    const auto c = GradeInsumosRegras::buscaConta(texto, m_linha.value(QStringLiteral("CODIGO_EMPRESA")));
    if (!c.encontrado) {
        DialogService::warning(tr("Conta Contabil não está ativa ou não está cadastrada."));
        // CONTA is left alone here, so the user sees the rejected number and can correct it; the
        // code and description are dropped because they would belong to an earlier account.
        q.fieldByName(QStringLiteral("CODIGO_CONTA_DEBITO")).clear();
        q.fieldByName(QStringLiteral("DESC_CONTA")).clear();
        edtConta->edit->setFocus();
        return;
    }
    q.fieldByName(QStringLiteral("DESC_CONTA")).setValue(c.descricao);
    q.fieldByName(QStringLiteral("CODIGO_CONTA_DEBITO")).setValue(c.codigo);
}
