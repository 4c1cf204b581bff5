/*
 * Builds a warehouse list window and the detail window it owns, both working on the list's
 * MainTable. The list constructor sets the select and write statements, the insert default and the
 * check before a post, then the grid, and last creates the detail, binds its controls to MainTable
 * and registers it. The detail reads its own company list when its show handler first runs.
 * Delegates and widths address the select's columns by number, so column order is shared knowledge
 * here.
 */
#include "WarehouseWindows.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "db/QueryModel.h"
#include "framework/DialogService.h"
#include "framework/forms/GridDelegates.h"

#include <QHeaderView>

#include <QFormLayout>

TF_AlmoxarifadoDetalhe::TF_AlmoxarifadoDetalhe(QWidget *parent)
    : TF_DetailGrid5(parent)
{
    setObjectName(QStringLiteral("TF_AlmoxarifadoDetalhe"));
    setWindowTitle(QStringLiteral("Almoxarifado"));
    auto *form = new QFormLayout;
    edtCodigo = new TDBEdit(this);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtNome = new TDBEdit(this);
    edtNome->setObjectName(QStringLiteral("edtNome"));
    cbEmpresa = new TDBLookupComboBox(this);
    cbEmpresa->setObjectName(QStringLiteral("cbEmpresa"));
    chkAtivo = new TDBCheckBox(QStringLiteral("Ativo"), this);
    chkAtivo->setObjectName(QStringLiteral("chkAtivo"));
    form->addRow(QStringLiteral("Código"), edtCodigo);
    form->addRow(QStringLiteral("Nome"), edtNome);
    form->addRow(QStringLiteral("Empresa"), cbEmpresa);
    form->addRow(QString(), chkAtivo);
    clientLayout()->addLayout(form);
    FirstTabField = edtCodigo;
    setMinimumWidth(380);
    // Gets its statement here but is opened by OnShow, so this constructor does not read the
    // companies itself.
    Q_Empresa = new Query(QStringLiteral("Data_Base"), this);
    Q_Empresa->setSql(QStringLiteral("SELECT codigo_empresa, razao_social"
                                     " FROM torva_fis.empresa ORDER BY codigo_empresa"));
    // A run that finds Q_Empresa already open just raises showCount, so the company list is read
    // once and kept while the query stays open.
    OnShow = [this] {
        ++showCount;
        if (!Q_Empresa->isActive()) {
            Q_Empresa->open();
            cbEmpresa->setListSource(*Q_Empresa, QStringLiteral("codigo_empresa"),
                                     QStringLiteral("razao_social"));
        }
    };
}

// Ties the controls to the caller's dataset, so an edit made here lands in the row the list shows.
// The names must match columns of that query's select.
void TF_AlmoxarifadoDetalhe::bind(Query *warehouses)
{
    edtCodigo->setDataField(warehouses, QStringLiteral("codigo_almoxarifado"));
    edtNome->setDataField(warehouses, QStringLiteral("nome"));
    cbEmpresa->setDataField(warehouses, QStringLiteral("codigo_empresa"));
    chkAtivo->setDataField(warehouses, QStringLiteral("ativo"));
}

TF_Almoxarifado::TF_Almoxarifado(QWidget *parent)
    : TF_EntryGrid5(parent)
{
    setObjectName(QStringLiteral("TF_Almoxarifado"));
    setWindowTitle(QStringLiteral("Almoxarifado"));
    // The marker lines hold the places of the filter and sort parts. A title click leaves the
    // ORDER BY marker and replaces the line after it, so both must stay entries of their own.
    MainTable->setSql(QStringList{
        QStringLiteral("SELECT a.codigo_almoxarifado, a.nome, a.codigo_empresa, a.ativo"),
        QStringLiteral("FROM torva_mat.almoxarifado a"), QStringLiteral("/* Clausula WHERE */"),
        QStringLiteral("/* Clausula ORDER BY */"),
        QStringLiteral("ORDER BY a.codigo_almoxarifado")});
    UpdateSql u;
    u.insertSql = QStringLiteral(
        "INSERT INTO torva_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa, ativo)"
        " VALUES (:codigo_almoxarifado, :nome, :codigo_empresa, :ativo)");
    // The WHERE uses the old key because the key itself can be edited: changing 2 to 5 must still
    // find the row stored as 2.
    u.modifySql = QStringLiteral(
        "UPDATE torva_mat.almoxarifado SET codigo_almoxarifado = :codigo_almoxarifado,"
        " nome = :nome, codigo_empresa = :codigo_empresa, ativo = :ativo"
        " WHERE codigo_almoxarifado = :old_codigo_almoxarifado");
    u.deleteSql = QStringLiteral(
        "DELETE FROM torva_mat.almoxarifado WHERE codigo_almoxarifado = :old_codigo_almoxarifado");
    MainTable->setUpdateSql(u);
    MainTable->afterInsert = [](Query &q) { q.fieldByName(QStringLiteral("ativo")).setValue(1); };
    // A name of blanks counts as empty. The message is shown here, and AbortSilently then stops
    // the post without a second one.
    MainTable->beforePost = [](Query &q) {
        if (q.fieldByName(QStringLiteral("nome")).asString().trimmed().isEmpty()) {
            DialogService::error(QStringLiteral("Informe o nome do almoxarifado."));
            throw AbortSilently();
        }
    };

    grdAlmoxarifado = new QTableView(this);
    grdAlmoxarifado->setObjectName(QStringLiteral("grdAlmoxarifado"));
    clientLayout()->addWidget(grdAlmoxarifado);
    setGrid(grdAlmoxarifado);
    GridModel->setCaption(QStringLiteral("codigo_almoxarifado"), QStringLiteral("Código"));
    GridModel->setCaption(QStringLiteral("nome"), QStringLiteral("Nome"));
    GridModel->setCaption(QStringLiteral("codigo_empresa"), QStringLiteral("Empresa"));
    GridModel->setCaption(QStringLiteral("ativo"), QStringLiteral("Ativo"));

    // Company names instead of codes, the flag as a check box.
    Query companies;
    // Separate from the detail's Q_Empresa, which waits for its first show, while the grid needs
    // the names at once.
    companies.setSql(QStringLiteral("SELECT codigo_empresa, razao_social FROM torva_fis.empresa"));
    companies.open();
    auto *lookup = new LookupDelegate(grdAlmoxarifado);
    lookup->setList(companies, QStringLiteral("codigo_empresa"), QStringLiteral("razao_social"));
    // Columns 2 and 3 are codigo_empresa and ativo by their position in the select; reordering it
    // means changing these and the widths too.
    grdAlmoxarifado->setItemDelegateForColumn(2, lookup);
    grdAlmoxarifado->setItemDelegateForColumn(3, new CheckBoxDelegate(grdAlmoxarifado));

    detalhe = new TF_AlmoxarifadoDetalhe(this);
    detalhe->bind(MainTable);
    setDetailWindow(detalhe);
    resize(640, 400);
}

void TF_Almoxarifado::MainTableAfterOpen()
{
    TF_EntryGrid5::MainTableAfterOpen();
    grdAlmoxarifado->setColumnWidth(0, 70);
    grdAlmoxarifado->setColumnWidth(1, 220);
    grdAlmoxarifado->setColumnWidth(2, 200);
    grdAlmoxarifado->setColumnWidth(3, 50);
}
