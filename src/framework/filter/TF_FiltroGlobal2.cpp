/*
 * Collects criteria in a grid of cell widgets and turns them into the WHERE part of a list's
 * query. Filtro takes a snapshot of the query's field names, parameter values and SQL, fills the
 * grid from Q_Criterio and blocks while the dialog runs. OK calls aplica, which builds the new
 * lines, tries them on QryTeste, reopens the list's query with them and then copies the grid back
 * to Q_Criterio. A refused filter keeps the dialog open with its rows. aplica works on the state
 * set by Filtro, so it cannot run before it.
 */
#include "TF_FiltroGlobal2.h"

#include "framework/ApplicationErrorHandler.h"
#include "framework/DialogService.h"
#include "framework/QueryDialect.h"
#include "framework/SqlMarkers.h"
#include "framework/forms/FormCommands.h"
#include "db/Dialect.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Grid columns, in the same order as the members of Criterio, the columns of Q_Criterio and the
// header labels. loadRows, saveRows and criterios match them by position, so a change of order
// must be made in all of these places.
enum Column { Conector, Campo, Operador, Valor1, Valor2 };

} // namespace

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_FiltroGlobal2"));
    setWindowTitle(tr("Filtro"));
    auto *outer = new QVBoxLayout(this);
    auto *bar = new QWidget(this);
    // The layout has to exist before the buttons are made, because addButton places a button
    // through the toolbar's layout.
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    B_OK = FormCommands::addButton(bar, QStringLiteral("B_OK"), tr("&OK"), {});
    B_Cancela = FormCommands::addButton(bar, QStringLiteral("B_Cancela"), tr("&Cancela"), {});
    auto *insert = FormCommands::addButton(bar, QStringLiteral("B_Insere"), QStringLiteral("+"),
                                           {});
    auto *remove = FormCommands::addButton(bar, QStringLiteral("B_Remove"), QStringLiteral("-"),
                                           {});
    barLayout->addStretch();
    outer->addWidget(bar);
    auto *title = new QLabel(tr("Critério de Seleção"), this);
    title->setObjectName(QStringLiteral("lblTitulo"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    outer->addWidget(title);
    m_grid = new QTableWidget(0, 5, this);
    m_grid->setObjectName(QStringLiteral("grdCriterios"));
    m_grid->setHorizontalHeaderLabels({QString(), tr("Campo"), tr("Operador"), tr("Valor"),
                                       QString()});
    m_grid->verticalHeader()->setVisible(false);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(Conector, 50);
    m_grid->setColumnWidth(Campo, 150);
    m_grid->setColumnWidth(Operador, 110);
    m_grid->setColumnWidth(Valor1, 150);
    // Eight criteria at a time.
    m_grid->setMinimumHeight(m_grid->horizontalHeader()->sizeHint().height() + 8 * 30 + 4);
    outer->addWidget(m_grid);
    resize(640, 340);

    // applied is still false when aplica refuses the filter or throws, so accept is not reached
    // and the user can correct the rows.
    connect(B_OK, &QToolButton::clicked, this, [this] {
        bool applied = false;
        ApplicationErrorHandler::guard([&] { applied = aplica(); });
        if (applied)
            accept();
    });
    connect(B_Cancela, &QToolButton::clicked, this, &QDialog::reject);
    connect(insert, &QToolButton::clicked, this, [this] { adicionaCriterio(); });
    // currentRow is -1 when no cell is current; removeCriterio ignores that.
    connect(remove, &QToolButton::clicked, this, [this] { removeCriterio(m_grid->currentRow()); });

    Q_Criterio = new Query(QStringLiteral("Data_Base"), this);
    Q_Criterio->setObjectName(QStringLiteral("Q_Criterio"));
    Q_Criterio->setCachedUpdates(true);
    // The statements hold nothing but SQL comments, so posting a criterion has no table to write
    // to.
    UpdateSql comments;
    comments.insertSql = QStringLiteral("/* inserido para permitir inserir */");
    comments.modifySql = QStringLiteral("/* inserido para permitir modificar */");
    comments.deleteSql = QStringLiteral("/* inserido para permitir excluir */");
    Q_Criterio->setUpdateSql(comments);
    Q_Criterio->setSql(FilterBuilder::criteriaSql(dialectOf(*Q_Criterio)));
    // A separate query for the trial, so a statement the database rejects never touches the list's
    // own query.
    QryTeste = new Query(QStringLiteral("Data_Base"), this);
    QryTeste->setObjectName(QStringLiteral("QryTeste"));
}

// Returns after the dialog is closed. Filtro drops the parameter values right afterwards, so an
// override must not return while aplica may still be called.
void TF_FiltroGlobal2::showModal()
{
    exec();
}

void TF_FiltroGlobal2::Filtro(Query *MTable)
{
    // Reset first, so a cancelled dialog reports false even if an earlier run applied a filter.
    OK = false;
    m_table = MTable;
    m_fieldNames = MTable->fieldNames();
    // value(0) gives an empty name when the query has no fields.
    CampoDefault = m_fieldNames.value(0);
    ParametersValues.clear();
    // Values are kept by name because aplica has to set them again after it replaces the SQL text.
    for (const QString &name : MTable->paramNames())
        ParametersValues.append({name, MTable->param(name).value()});
    m_originalSql = MTable->sql();
    // Needs m_fieldNames and CampoDefault, which fill the field combo of each row.
    loadRows();
    showModal();
    ParametersValues.clear();
}

void TF_FiltroGlobal2::adicionaCriterio(const Criterio &c)
{
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    auto *conector = new QComboBox(m_grid);
    conector->addItems({QStringLiteral("E"), QStringLiteral("OU")});
    // Blank parts take the defaults: "E", CampoDefault and "IGUAL". The combos are not editable,
    // so a text that is not among the items leaves the first item selected.
    conector->setCurrentText(c.conector.trimmed().isEmpty() ? QStringLiteral("E")
                                                            : c.conector.trimmed());
    auto *campo = new QComboBox(m_grid);
    campo->addItems(m_fieldNames);
    campo->setCurrentText(c.campo.trimmed().isEmpty() ? CampoDefault : c.campo.trimmed());
    auto *operador = new QComboBox(m_grid);
    operador->addItems(FilterBuilder::operators());
    operador->setCurrentText(c.operador.trimmed().isEmpty() ? QStringLiteral("IGUAL")
                                                            : c.operador.trimmed());
    auto *valor1 = new QLineEdit(c.valor1.trimmed(), m_grid);
    auto *valor2 = new QLineEdit(c.valor2.trimmed(), m_grid);
    m_grid->setCellWidget(row, Conector, conector);
    m_grid->setCellWidget(row, Campo, campo);
    m_grid->setCellWidget(row, Operador, operador);
    m_grid->setCellWidget(row, Valor1, valor1);
    m_grid->setCellWidget(row, Valor2, valor2);
    // The row is looked up by its combo at the time of the change, since removals shift rows:
    // after row 0 of three is removed, the combo created in row 2 sits in row 1. A captured row
    // number would then point to the wrong line.
    connect(operador, &QComboBox::currentTextChanged, this, [this, operador] {
        for (int r = 0; r < m_grid->rowCount(); ++r)
            if (m_grid->cellWidget(r, Operador) == operador)
                operatorChanged(r);
    });
    // The signal was connected after the operator was set, so the value boxes get their first
    // state here. The cell widgets must already be in place.
    operatorChanged(row);
    m_grid->setCurrentCell(row, Valor1);
}

// Matches the value boxes to the operator: "NULO" takes no value, "ENTRE" takes two, the others
// one. A box that is not used is emptied as well as locked, so a leftover value cannot reach the
// criteria; going from "ENTRE" to "IGUAL" and back loses the second value.
void TF_FiltroGlobal2::operatorChanged(int row)
{
    const QString op = static_cast<QComboBox *>(m_grid->cellWidget(row, Operador))->currentText();
    auto *valor1 = static_cast<QLineEdit *>(m_grid->cellWidget(row, Valor1));
    auto *valor2 = static_cast<QLineEdit *>(m_grid->cellWidget(row, Valor2));
    if (op == QLatin1String("NULO"))
        valor1->clear();
    if (op != QLatin1String("ENTRE"))
        valor2->clear();
    valor1->setReadOnly(op == QLatin1String("NULO"));
    valor2->setReadOnly(op != QLatin1String("ENTRE"));
}

void TF_FiltroGlobal2::removeCriterio(int row)
{
    if (row >= 0 && row < m_grid->rowCount())
        m_grid->removeRow(row);
}

// Reads the live cell widgets, so unsaved typing is included. The casts hold because
// adicionaCriterio puts a combo in the first three columns and a line edit in the last two.
QList<Criterio> TF_FiltroGlobal2::criterios() const
{
    QList<Criterio> out;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const auto combo = [&](int c) {
            return static_cast<QComboBox *>(m_grid->cellWidget(r, c))->currentText();
        };
        const auto edit = [&](int c) {
            return static_cast<QLineEdit *>(m_grid->cellWidget(r, c))->text();
        };
        out.append({combo(Conector), combo(Campo), combo(Operador), edit(Valor1), edit(Valor2)});
    }
    return out;
}

void TF_FiltroGlobal2::loadRows()
{
    m_grid->setRowCount(0);
    // A set that is already open is used as it is, which keeps the rows the caller put there.
    if (!Q_Criterio->isActive())
        Q_Criterio->open();
    for (int row = 0; row < Q_Criterio->recordCount(); ++row) {
        const auto cell = [&](int c) { return Q_Criterio->cell(row, c).toString(); };
        adicionaCriterio({cell(0), cell(1), cell(2), cell(3), cell(4)});
    }
}

void TF_FiltroGlobal2::saveRows()
{
    // Reopening gives the empty row set of criteriaSql again; without it the rows of the last run
    // would stay and the grid's rows would be added after them.
    Q_Criterio->close();
    Q_Criterio->open();
    for (const Criterio &c : criterios()) {
        Q_Criterio->append();
        Q_Criterio->field(0).setValue(c.conector);
        Q_Criterio->field(1).setValue(c.campo);
        Q_Criterio->field(2).setValue(c.operador);
        Q_Criterio->field(3).setValue(c.valor1);
        Q_Criterio->field(4).setValue(c.valor2);
        Q_Criterio->post();
    }
}

bool TF_FiltroGlobal2::aplica()
{
    QList<FilterBuilder::FieldInfo> fields;
    for (int i = 0; i < m_table->fieldCount(); ++i)
        fields.append({m_table->field(i).name(), m_table->field(i).type()});
    // Split from the SQL saved by Filtro, so another OK after a refusal starts from the same text
    // and criteria do not pile up.
    const SqlMarkers::FilterSplit split = SqlMarkers::splitForFilter(m_originalSql);
    const QList<Criterio> rows = criterios();
    QStringList where;
    try {
        where = FilterBuilder::whereLines(rows, fields, dialectOf(*m_table));
    } catch (const FilterError &e) {
        DialogService::error(e.message(), tr("Erro"), this);
        return false;
    }
    const QStringList lines = split.body + where;
    const auto setParams = [this](Query &q) {
        // The rewritten text may lack a parameter that the original had, so those it does not know
        // are skipped.
        for (const auto &[name, value] : std::as_const(ParametersValues))
            if (q.hasParam(name))
                q.setParam(name, value);
    };
    try {
        // The parentheses matter because AND binds tighter than OR: "A OR B AND false" would still
        // return the rows matching A, while "(A OR B) AND false" returns none.
        QryTeste->setSql(FilterBuilder::checkLines(split.body, where));
        setParams(*QryTeste);
        QryTeste->open();
        QryTeste->close();
    } catch (const DbError &) {
        DialogService::error(FilterBuilder::invalidCriteriaMessage(), tr("Erro"), this);
        return false;
    }
    // The sort part was left out of the trial and goes back after the criteria. New SQL comes
    // first, then the parameters, then the open.
    m_table->setSql(lines + split.sortPart);
    setParams(*m_table);
    try {
        m_table->open();
    } catch (...) {
        // The check fetches no rows, so a failure on a row's value shows only here: the list
        // goes back to the statement it showed.
        m_table->setSql(m_originalSql);
        setParams(*m_table);
        m_table->open();
        // Passed on once the list is open again. OK stays false and Q_Criterio keeps its former
        // rows.
        throw;
    }
    saveRows();
    OK = true;
    return true;
}
