/*
 * Runs a modal search over the caller's SQL and returns the texts of one result column, from one
 * row or several. Open reads parametrosPesquisa, opens the statement once without rows to fill the
 * field combo, then shows the dialog; showEvent starts the first real search through
 * B_LocalizaClick, which the later searches reuse. B_OKClick copies the chosen texts into m_result
 * and closes the dialog. The parameters must be set before each Open, because Open puts the
 * defaults back before it returns.
 */
#include "TF_PesquisaGlobal5Report.h"

#include "SearchCondition.h"
#include "framework/ApplicationErrorHandler.h"
#include "framework/DialogService.h"
#include "framework/QueryDialect.h"
#include "framework/SqlMarkers.h"
#include "framework/forms/FormCommands.h"
#include "framework/forms/GridDelegates.h"
#include "db/Query.h"
#include "db/QueryModel.h"

#include <QEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report = nullptr;

namespace {

// In upper case because field names are upper-cased before they are compared with it.
const QString sel = QStringLiteral("SEL");

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_PesquisaGlobal5Report"));
    setWindowTitle(tr("Pesquisa "));
    auto *outer = new QVBoxLayout(this);
    auto *bar = new QWidget(this);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    using FormCommands::addButton;
    B_OK = addButton(bar, QStringLiteral("B_OK"), tr("&OK"), {});
    B_Cancela = addButton(bar, QStringLiteral("B_Cancela"), tr("&Cancela"), {});
    B_Localiza = addButton(bar, QStringLiteral("B_Localiza"), tr("&Localizar"),
                           tr("Localiza um registro"));
    barLayout->addStretch();
    outer->addWidget(bar);
    m_searchPanel = new QWidget(this);
    auto *panel = new QHBoxLayout(m_searchPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    ComboBox1 = new QComboBox(m_searchPanel);
    ComboBox2 = new QComboBox(m_searchPanel);
    // The order of this list matters: DefaultOperator is a position in it, counted from 1.
    ComboBox2->addItems(SearchCondition::operators());
    Word_Search = new QLineEdit(m_searchPanel);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    RadioMaiuscula = new QRadioButton(tr("&Maiúsculas"), m_searchPanel);
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(tr("Mi&núsculas"), m_searchPanel);
    RadioIdentico = new QRadioButton(tr("&Idêntico"), m_searchPanel);
    chkAtivos = new QCheckBox(tr("Ativos"), m_searchPanel);
    chkInativos = new QCheckBox(tr("Inativos"), m_searchPanel);
    for (QWidget *w : std::initializer_list<QWidget *>{ComboBox1, ComboBox2, Word_Search,
                                                       RadioMaiuscula, RadioMinuscula,
                                                       RadioIdentico, chkAtivos, chkInativos})
        panel->addWidget(w, w == Word_Search ? 1 : 0);
    outer->addWidget(m_searchPanel);
    m_selectionBar = new QWidget(this);
    auto *selection = new QHBoxLayout(m_selectionBar);
    selection->setContentsMargins(0, 0, 0, 0);
    B_SelecionarTodos = new QToolButton(m_selectionBar);
    B_SelecionarTodos->setText(tr("Selecionar Todos"));
    B_DesmarcarTodos = new QToolButton(m_selectionBar);
    B_DesmarcarTodos->setText(tr("Desmarcar Todos"));
    B_InverterSelecao = new QToolButton(m_selectionBar);
    B_InverterSelecao->setText(tr("Inverter Seleção"));
    selection->addWidget(B_SelecionarTodos);
    selection->addWidget(B_DesmarcarTodos);
    selection->addWidget(B_InverterSelecao);
    selection->addStretch();
    outer->addWidget(m_selectionBar);

    m_query = new Query(QStringLiteral("Data_Base"), this);
    m_query->setCachedUpdates(true); // the check column is edited in memory only
    m_model = new QueryModel(m_query, this);
    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(m_model);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    QPalette selected = cxGrid1->palette();
    // The number holds red in its low byte, then green, then blue: 6956042 gives 10, 36, 106.
    selected.setColor(QPalette::Highlight, QColor(6956042 & 0xFF, (6956042 >> 8) & 0xFF,
                                                  (6956042 >> 16) & 0xFF));
    selected.setColor(QPalette::HighlightedText, Qt::white);
    cxGrid1->setPalette(selected);
    // Gives red for a row whose flag is not 1 and an invalid colour for the others. The flag
    // column is looked up at each call, so the one delegate serves look-ups with different
    // statements.
    cxGrid1->setItemDelegate(new RowColourDelegate(
        [this](int row) { return inactiveRow(row) ? QColor(Qt::red) : QColor(); }, cxGrid1));
    outer->addWidget(cxGrid1, 1);
    resize(680, 440);

    connect(B_OK, &QToolButton::clicked, this, &TF_PesquisaGlobal5Report::B_OKClick);
    connect(B_Cancela, &QToolButton::clicked, this, &QDialog::reject);
    connect(B_Localiza, &QToolButton::clicked, this, &TF_PesquisaGlobal5Report::B_LocalizaClick);
    connect(Word_Search, &QLineEdit::returnPressed, this,
            &TF_PesquisaGlobal5Report::B_LocalizaClick);
    // Uses clicked and not toggled: setChecked does not emit clicked, so the presets in Open start
    // no search of their own.
    connect(chkAtivos, &QCheckBox::clicked, this, &TF_PesquisaGlobal5Report::B_LocalizaClick);
    connect(chkInativos, &QCheckBox::clicked, this, &TF_PesquisaGlobal5Report::B_LocalizaClick);
    connect(B_SelecionarTodos, &QToolButton::clicked, this, [this] { setAll(1); });
    connect(B_DesmarcarTodos, &QToolButton::clicked, this, [this] { setAll(0); });
    connect(B_InverterSelecao, &QToolButton::clicked, this, [this] { setAll(2); });
    // The first click of a double click may already have toggled the mark through the handler
    // below, so the row is set to 1 outright, before B_OKClick collects the marked rows.
    connect(cxGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        if (parametrosPesquisa.utilizaMultiplasSelecao)
            setSel(i.row(), 1);
        B_OKClick();
    });
    // A click toggles the mark only in the SEL column; elsewhere it just moves the current row.
    // The grid column is compared with the field index, so the model must show the fields in query
    // order.
    connect(cxGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        const Field *f = m_query->findField(sel);
        if (parametrosPesquisa.utilizaMultiplasSelecao && f && i.column() == f->index())
            setSel(i.row(), m_query->cell(i.row(), f->index()).toInt() == 1 ? 0 : 1);
    });
    resetParameters();
}

// Repeats the source texts of the constructor, which tr uses as look-up keys: a caption changed
// there must be changed here too.
void TF_PesquisaGlobal5Report::retranslateUi()
{
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
    chkAtivos->setText(tr("Ativos"));
    chkInativos->setText(tr("Inativos"));
    B_SelecionarTodos->setText(tr("Selecionar Todos"));
    B_DesmarcarTodos->setText(tr("Desmarcar Todos"));
    B_InverterSelecao->setText(tr("Inverter Seleção"));
}

void TF_PesquisaGlobal5Report::changeEvent(QEvent *event)
{
    // Made when the library loads, before the session's language is known.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TF_PesquisaGlobal5Report::resetParameters()
{
    // A new struct brings back the member defaults: result column 1, search field 2, operator 3,
    // no flag column and a single choice.
    parametrosPesquisa = TParametrosPesquisa();
}

void TF_PesquisaGlobal5Report::showModal()
{
    // The return code is not needed: Open tells OK from cancel by whether m_result holds a list.
    exec();
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    // Stays empty when the dialog is cancelled. OK without a usable row gives an empty list
    // instead, so callers can tell the two apart.
    m_result.reset();
    const TParametrosPesquisa &p = parametrosPesquisa;
    // When the caller names no flag column, the text ATIVO anywhere in the SQL, in any letter
    // case, is enough to take ATIVO as the flag.
    m_activeField = p.nomeCampoAtivo;
    if (m_activeField.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
        m_activeField = QStringLiteral("ATIVO");
    chkAtivos->setVisible(!m_activeField.isEmpty());
    chkInativos->setVisible(!m_activeField.isEmpty());
    chkAtivos->setChecked(true);
    chkInativos->setChecked(false);
    // The two check boxes sit in this panel, so it stays visible for pgSingle as well when there
    // is a flag column.
    m_searchPanel->setVisible(p.Style == pgStyle::pgWordSearch || !m_activeField.isEmpty());
    B_Localiza->setVisible(p.Style == pgStyle::pgWordSearch);
    m_selectionBar->setVisible(p.utilizaMultiplasSelecao);
    // The field list comes from the statement's own columns.
    m_query->setSql(QStringList{QStringLiteral("SELECT T.*  FROM ("), p.Sql,
                                QStringLiteral(") T "), SqlMarkers::Where,
                                QStringLiteral("WHERE 1 = 0"), SqlMarkers::OrderBy});
    // The false condition brings back the columns without any row, so the combo can be filled
    // before a search has run.
    m_query->open();
    ComboBox1->clear();
    for (const QString &name : m_query->fieldNames())
        if (name.toUpper() != sel && name.compare(m_activeField, Qt::CaseInsensitive) != 0)
            ComboBox1->addItem(name);
    // DefaultField counts from 1 over the combo's entries, which leave out SEL and the flag: with
    // SEL, ID, NAME, ATIVO, the value 2 selects NAME.
    ComboBox1->setCurrentIndex(p.DefaultField.toInt() - 1);
    ComboBox2->setCurrentIndex(p.DefaultOperator.toInt() - 1);
    showModal();
    m_query->close();
    // Must wait until the dialog has ended, since the searches and B_OKClick read the parameters.
    // It also changes what p refers to.
    resetParameters();
    return m_result;
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Word_Search->setFocus();
    // Needs the fields and presets that Open prepared, because B_LocalizaClick checks names
    // against the query's current field list.
    B_LocalizaClick(); // the search runs once when shown
    if (const Field *f = m_query->findField(sel))
        cxGrid1->setColumnHidden(f->index(), !parametrosPesquisa.utilizaMultiplasSelecao);
}

// A null flag converts to 0, so such a row counts as inactive. Without a flag column, or while the
// query is closed, no row does.
bool TF_PesquisaGlobal5Report::inactiveRow(int row) const
{
    if (m_activeField.isEmpty() || !m_query->isActive())
        return false;
    const Field *f = m_query->findField(m_activeField);
    return f && m_query->cell(row, f->index()).toInt() != 1;
}

void TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    // A return inside the lambda ends just this search and leaves the rows already listed as they
    // are.
    ApplicationErrorHandler::guard([this] {
        QStringList conditions;
        if (!m_activeField.isEmpty()) {
            if (!chkAtivos->isChecked() && !chkInativos->isChecked()) {
                DialogService::warning(tr("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
                                       tr("Atenção"), this);
                return;
            }
            if (!m_query->fieldNames().contains(m_activeField, Qt::CaseInsensitive))
                return;
            // Takes the name as the query spells it, since m_activeField may differ in letter case
            // and a quoted name can be case-sensitive on the server.
            const QString active = SqlMarkers::quoteField(
                m_query->findField(m_activeField)->name());
            // Both boxes ticked add no condition. Rows with a null flag are listed only then, as
            // SQL matches null neither with = 1 nor with = 0.
            if (chkAtivos->isChecked() && !chkInativos->isChecked())
                conditions << active + QStringLiteral(" = 1");
            else if (!chkAtivos->isChecked() && chkInativos->isChecked())
                conditions << active + QStringLiteral(" = 0");
        }
        const QString field = ComboBox1->currentText();
        // An empty word narrows nothing (rows with an empty field stay listed).
        if (!Word_Search->text().trimmed().isEmpty() && m_query->fieldNames().contains(field)) {
            using Mode = SearchCondition::CaseMode;
            const Mode mode = RadioMaiuscula->isChecked()   ? Mode::Maiusculas
                              : RadioMinuscula->isChecked() ? Mode::Minusculas
                                                            : Mode::Identico;
            conditions << SearchCondition::whereLine(field, ComboBox2->currentText(),
                                                     Word_Search->text(), mode,
                                                     dialectOf(*m_query))
                              .mid(6); // without "WHERE "
        }
        // Wrapping the caller's SQL as T lets the conditions name its result columns, aliases
        // included, without parsing the statement.
        QStringList lines{QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql,
                          QStringLiteral(") T "), SqlMarkers::Where};
        // With only active rows wanted and a word typed, two conditions are joined by AND; with
        // none, the line is left out and the statement's rows are all listed.
        if (!conditions.isEmpty())
            lines << QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "));
        lines << SqlMarkers::OrderBy;
        m_query->setSql(lines);
        m_query->open();
        // Makes the first row current, so OK pressed straight after a search returns that row in a
        // single choice.
        if (m_query->recordCount() > 0)
            cxGrid1->setCurrentIndex(m_model->index(0, 0));
    });
}

// Turns ResultField, counted from 1, into a query column. SEL is skipped only in multiple
// selection: with SEL, ID, NAME and ResultField 1, the answer is column 1 there and column 0
// otherwise. A number out of range gives -1, which B_OKClick takes as nothing to return.
int TF_PesquisaGlobal5Report::resultColumn() const
{
    QList<int> columns;
    for (int c = 0; c < m_query->fieldCount(); ++c)
        if (m_query->field(c).name().toUpper() != sel
            || !parametrosPesquisa.utilizaMultiplasSelecao)
            columns << c;
    return columns.value(parametrosPesquisa.ResultField.toInt() - 1, -1);
}

void TF_PesquisaGlobal5Report::setSel(int row, int value)
{
    Field *f = m_query->findField(sel);
    if (!f || row < 0 || row >= m_query->recordCount())
        return;
    // The value goes to the query's current record, so the move must come first and the change
    // must stand between edit and post. The query stays on this row afterwards.
    m_query->moveTo(row);
    m_query->edit();
    f->setValue(value);
    m_query->post();
}

void TF_PesquisaGlobal5Report::setAll(int mode)
{
    const Field *f = m_query->findField(sel);
    if (!f)
        return;
    // setSel moves the query's record on every pass, so the grid's row is remembered here and
    // restored after the loop.
    const int current = cxGrid1->currentIndex().row();
    for (int row = 0; row < m_query->recordCount(); ++row) {
        const int now = m_query->cell(row, f->index()).toInt();
        // In toggle mode a 1 becomes 0 and anything else becomes 1, a null mark included.
        setSel(row, mode == 2 ? (now == 1 ? 0 : 1) : mode);
    }
    if (current >= 0) {
        m_query->moveTo(current);
        cxGrid1->setCurrentIndex(m_model->index(current, 0));
    }
}

void TF_PesquisaGlobal5Report::B_OKClick()
{
    QStringList chosen;
    const int column = resultColumn();
    const Field *flag = m_query->findField(sel);
    if (column >= 0 && m_query->isActive()) {
        // A lone row is returned whether it is marked or not, so the user need not tick it.
        if (m_query->recordCount() == 1) {
            chosen << m_query->cell(0, column).toString();
        } else if (parametrosPesquisa.utilizaMultiplasSelecao && flag) {
            // Here only marks count, not the current row; with none set the list stays empty.
            for (int row = 0; row < m_query->recordCount(); ++row)
                if (m_query->cell(row, flag->index()).toInt() == 1)
                    chosen << m_query->cell(row, column).toString();
        } else if (cxGrid1->currentIndex().isValid()) {
            // Also reached in multiple selection when the statement has no SEL column: the current
            // row is then the choice.
            chosen << m_query->cell(cxGrid1->currentIndex().row(), column).toString();
        }
    }
    m_result = chosen;
    accept();
}
