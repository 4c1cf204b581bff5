/*
 * Lists production lines, active or inactive, and connects the list's dataset to the detail window
 * that edits them. Both windows work on the same MainTable: the list supplies its statements,
 * fills new records and reloads it for the radio choice, while the detail window validates the
 * record before it is posted. The window registers itself by name at program start, so it can be
 * created without its class being known.
 */
#include "lines/TF_LinhaProducao.h"

#include "db/Query.h"
#include "db/QueryModel.h"
#include "framework/ApplicationErrorHandler.h"
#include "framework/ServerFunctions.h"
#include "framework/WindowRegistry.h"
#include "lines/PadroesLinhaProducao.h"
#include "lines/SqlLinhaProducao.h"
#include "lines/TF_LinhaProducaoDetalhe.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

namespace {

const bool registrada = [] {
    WindowRegistry::registerWindow(QStringLiteral("TF_LinhaProducao"),
                                   [](QWidget *parent) { return new TF_LinhaProducao(parent); });
    return true;
}();

} // namespace

TF_LinhaProducao::TF_LinhaProducao(QWidget *parent)
    : TF_EntryGrid5(parent)
{
    (void)registrada;
    setObjectName(QStringLiteral("TF_LinhaProducao"));
    setWindowTitle(tr("Linha de Produção"));
    B_Localiza->setVisible(false);

    MainTable->setObjectName(QStringLiteral("MainTable"));
    MainTable->setSql(SqlLinhaProducao::selecao(*MainTable->database()));
    MainTable->setUpdateSql(SqlLinhaProducao::escrita());
    // The key is drawn from the sequence at insert time and not at save time, so the detail pages
    // can already link their rows to it. F_Detalhe is tested because this handler is set before
    // the window is created.
    MainTable->afterInsert = [this](Query &q) {
        q.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO"))
            .setValue(qlonglong(ProximoSequencial(QStringLiteral("torva_pcp.sq_linha_producao"))));
        for (const auto &padrao : PadroesLinhaProducao::valores())
            q.fieldByName(padrao.first).setValue(padrao.second);
        if (F_Detalhe)
            F_Detalhe->novaLinha();
    };

    auto *painel = new QGroupBox(this);
    auto *h = new QHBoxLayout(painel);
    rbAtivos = new QRadioButton(tr("Ativos"), painel);
    rbAtivos->setObjectName(QStringLiteral("rbAtivos"));
    rbInativos = new QRadioButton(tr("Inativos"), painel);
    rbInativos->setObjectName(QStringLiteral("rbInativos"));
    rgAtivos = new QButtonGroup(this);
    // The button ids double as the values of the :ativa parameter, 1 for active and 0 for
    // inactive, so checkedId() can be passed on directly.
    rgAtivos->addButton(rbAtivos, 1);
    rgAtivos->addButton(rbInativos, 0);
    rbAtivos->setChecked(true);
    h->addWidget(rbAtivos);
    h->addWidget(rbInativos);
    h->addStretch(1);
    clientLayout()->addWidget(painel);
    connect(rgAtivos, &QButtonGroup::idClicked, this,
            [this] { ApplicationErrorHandler::guard([this] { abreLista(); }); });

    grdLinhas = new QTableView(this);
    grdLinhas->setObjectName(QStringLiteral("grdLinhas"));
    clientLayout()->addWidget(grdLinhas, 1);
    setGrid(grdLinhas);
    GridModel->setCaption(QStringLiteral("CODIGO_EMPRESA"), tr("Empresa"));
    GridModel->setCaption(QStringLiteral("ID_LINHA_PRODUCAO"), tr("Linha"));
    GridModel->setCaption(QStringLiteral("DESCRICAO"), tr("Descrição"));
    connect(grdLinhas, &QTableView::doubleClicked, this, [this] {
        // Going through the button gives a double click the same path and the same enabled state
        // as pressing it.
        if (B_Altera->isEnabled())
            B_Altera->click();
    });

    F_Detalhe = new TF_LinhaProducaoDetalhe(*MainTable, this);
    setDetailWindow(F_Detalhe);
    // Assigned only after F_Detalhe exists, because the lambda uses it without a null test.
    MainTable->beforePost = [this](Query &q) { F_Detalhe->validacao.validar(q); };
    resize(640, 480);
}

void TF_LinhaProducao::abreLista()
{
    // The parameter is changed while the dataset is closed, so the next open runs with the new
    // choice.
    MainTable->close();
    MainTable->setParam(QStringLiteral("ativa"), rgAtivos->checkedId());
    MainTable->open();
}

void TF_LinhaProducao::FormShow()
{
    MainTable->close();
    // Must be set before the inherited FormShow runs, so that the list follows the radio group
    // from the first display.
    MainTable->setParam(QStringLiteral("ativa"), rgAtivos->checkedId());
    TF_EntryGrid5::FormShow();
}

void TF_LinhaProducao::MainTableAfterOpen()
{
    TF_EntryGrid5::MainTableAfterOpen();
    // Only company, line and description are listed.
    const QStringList visiveis{QStringLiteral("codigo_empresa"), QStringLiteral("id_linha_producao"),
                               QStringLiteral("descricao")};
    const QStringList nomes = MainTable->fieldNames();
    // Names are compared in lower case, so it doesn't matter whether the database reports
    // "DESCRICAO" or "descricao".
    for (int c = 0; c < nomes.size(); ++c)
        grdLinhas->setColumnHidden(c, !visiveis.contains(nomes.at(c).toLower()));
    QHeaderView *titulos = grdLinhas->horizontalHeader();
    // moveSection() expects visual positions, while index() is the column's place in the dataset;
    // visualIndex() converts it even if the header was already rearranged.
    titulos->moveSection(
        titulos->visualIndex(MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).index()), 0);
    grdLinhas->setColumnWidth(MainTable->fieldByName(QStringLiteral("DESCRICAO")).index(), 320);
}

void TF_LinhaProducao::B_ExcluiClick()
{
    // The id is saved before the inherited delete, because the detail window needs it in
    // aplicaFilhos to remove the dependent rows, when the current record may no longer be this
    // one.
    if (MainTable->isActive() && !MainTable->isEmpty())
        F_Detalhe->idExcluindo = MainTable->value(QStringLiteral("ID_LINHA_PRODUCAO"));
    TF_EntryGrid5::B_ExcluiClick();
}
