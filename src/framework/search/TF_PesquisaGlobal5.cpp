/*
 * Lets the user search, sort and pick a row from any statement, and returns one cell of that row.
 * Open wraps the caller's SQL as a derived table with marker lines after it, fills the combo boxes
 * from the opened query and shows the dialog. Searches and title clicks pass the current lines
 * through SqlMarkers, set the result and reopen the query. OK stores the cell in m_result, which
 * Open returns after closing the query, so the cell must be read while the query is still open.
 */
#include "TF_PesquisaGlobal5.h"

#include "SearchCondition.h"
#include "framework/ApplicationErrorHandler.h"
#include "framework/QueryDialect.h"
#include "framework/SqlMarkers.h"
#include "framework/forms/FormCommands.h"
#include "db/Query.h"
#include "db/QueryModel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;

namespace {

// Ties the wait cursor to a scope. Qt keeps override cursors on a stack, so each set needs one
// restore, and the destructor also does that when opening the query throws.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_PesquisaGlobal5"));
    setWindowTitle(tr("Pesquisa "));
    auto *outer = new QVBoxLayout(this);
    auto *bar = new QWidget(this);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    B_OK = FormCommands::addButton(bar, QStringLiteral("B_OK"), tr("&OK"), {});
    B_Cancela = FormCommands::addButton(bar, QStringLiteral("B_Cancela"), tr("&Cancela"), {});
    B_Localiza = FormCommands::addButton(bar, QStringLiteral("B_Localiza"), tr("&Localizar"),
                                         tr("Localiza um registro"));
    barLayout->addStretch();
    outer->addWidget(bar);

    m_searchPanel = new QWidget(this);
    m_searchPanel->setObjectName(QStringLiteral("Panel_Search"));
    auto *panel = new QHBoxLayout(m_searchPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    ComboBox1 = new QComboBox(m_searchPanel);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(m_searchPanel);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    Word_Search = new QLineEdit(m_searchPanel);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    // The filter turns Enter in the word box into a search, and the one on the grid turns Enter
    // into OK.
    Word_Search->installEventFilter(this);
    RadioMaiuscula = new QRadioButton(tr("&Maiúsculas"), m_searchPanel);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(tr("Mi&núsculas"), m_searchPanel);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(tr("&Idêntico"), m_searchPanel);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    panel->addWidget(ComboBox1);
    panel->addWidget(ComboBox2);
    panel->addWidget(Word_Search, 1);
    panel->addWidget(RadioMaiuscula);
    panel->addWidget(RadioMinuscula);
    panel->addWidget(RadioIdentico);
    outer->addWidget(m_searchPanel);

    m_query = new Query(QStringLiteral("Data_Base"), this);
    m_query->setObjectName(QStringLiteral("Query"));
    m_model = new QueryModel(m_query, this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_model);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont bold = DBGrid1->horizontalHeader()->font();
    bold.setBold(true);
    DBGrid1->horizontalHeader()->setFont(bold);
    DBGrid1->installEventFilter(this);
    outer->addWidget(DBGrid1, 1);
    resize(640, 420);

    auto *menu = new QMenu(this);
    Localizar1 = FormCommands::addMenuItem(menu, this, QStringLiteral("Localizar1"),
                                           tr("&Localizar"), QKeySequence(Qt::Key_F3), nullptr);
    OK1 = FormCommands::addMenuItem(menu, this, QStringLiteral("OK1"), tr("OK"), QKeySequence(),
                                    B_OK);
    Cancela1 = FormCommands::addMenuItem(menu, this, QStringLiteral("Cancela1"), tr("Cancela"),
                                         QKeySequence(), B_Cancela);
    // Localizar1 is given no button above, so it needs its own connection. F3 therefore runs the
    // search even while an empty word keeps B_Localiza disabled.
    connect(Localizar1, &QAction::triggered, this, &TF_PesquisaGlobal5::B_LocalizaClick);

    connect(B_OK, &QToolButton::clicked, this, &TF_PesquisaGlobal5::B_OKClick);
    connect(B_Cancela, &QToolButton::clicked, this, &TF_PesquisaGlobal5::B_CancelaClick);
    connect(B_Localiza, &QToolButton::clicked, this, &TF_PesquisaGlobal5::B_LocalizaClick);
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString &t) { B_Localiza->setEnabled(!t.isEmpty()); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &TF_PesquisaGlobal5::B_OKClick);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TF_PesquisaGlobal5::DBGrid1TitleClick);
    // textChanged fires only on a change, so the state for the empty box must be set by hand.
    B_Localiza->setEnabled(false);
}

void TF_PesquisaGlobal5::retranslateUi()
{
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
    Localizar1->setText(tr("&Localizar"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
}

void TF_PesquisaGlobal5::changeEvent(QEvent *event)
{
    // A subclass's retranslateUi runs here too, so its own captions survive a language change.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

QStringList TF_PesquisaGlobal5::operatorList() const
{
    return SearchCondition::operators();
}

void TF_PesquisaGlobal5::showModal()
{
    exec();
}

// Field and operator numbers count from 1. The query is opened before the dialog is shown because
// the field list comes from its result. There is no guard here, unlike in the search and title
// click slots, so an exception from opening reaches the caller and no dialog appears.
QVariant TF_PesquisaGlobal5::Open(const QString &SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString &OrderField)
{
    m_result = QVariant();
    m_resultField = ResultField;
    m_query->close();
    // The alias lets PostgreSQL take the statement as a derived table.
    QStringList lines = {QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(") T"),
                         SqlMarkers::Where, SqlMarkers::OrderBy};
    if (!OrderField.trimmed().isEmpty())
        lines << QStringLiteral("ORDER BY ") + SqlMarkers::quoteField(OrderField.trimmed());
    m_query->setSql(lines);
    m_query->open();
    hideRowid();
    // Must be set before showModal, as showEvent reads it to decide which widget gets the focus.
    m_style = Style;
    if (Style == pgStyle::pgWordSearch) {
        B_Localiza->setVisible(true);
        m_searchPanel->setVisible(true);
        Localizar1->setEnabled(true);
        ComboBox1->clear();
        ComboBox1->addItems(m_query->fieldNames());
        // Chosen before ROWID is removed, so DefaultField counts all columns of the statement,
        // ROWID included. A DefaultField of 0 gives index -1, which selects nothing.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        if (handlesRowid()) {
            // Runs backwards, since removing an entry shifts the ones after it.
            for (int i = ComboBox1->count() - 1; i >= 0; --i)
                if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID"))
                    ComboBox1->removeItem(i);
        }
        ComboBox2->clear();
        ComboBox2->addItems(operatorList());
        // The number is a position in operatorList, so its meaning depends on the class that
        // supplies the list.
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    } else {
        B_Localiza->setVisible(false);
        m_searchPanel->setVisible(false);
        // Also turns off F3, which would otherwise search with the panel hidden.
        Localizar1->setEnabled(false);
    }
    showModal();
    m_query->close();
    return m_result;
}

// Follows each open in this class. It sets every column, not just ROWID: if ROWID was column 0 in
// one statement and a name is column 0 in the next, the name must become visible again. A hidden
// column still counts for ResultField.
void TF_PesquisaGlobal5::hideRowid()
{
    for (int c = 0; c < m_query->fieldCount(); ++c)
        DBGrid1->setColumnHidden(c, handlesRowid()
                                        && m_query->field(c).name().toUpper()
                                               == QLatin1String("ROWID"));
}

void TF_PesquisaGlobal5::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_style == pgStyle::pgWordSearch) {
        Word_Search->setFocus();
        // The word of an earlier use is kept but selected, so typing replaces it.
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
    // A current row from the start lets Enter in the grid or OK work without a click.
    if (m_query->recordCount() > 0)
        DBGrid1->setCurrentIndex(m_model->index(0, 0));
}

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    ApplicationErrorHandler::guard([this] { search(); });
}

void TF_PesquisaGlobal5::search()
{
    // The field comes only from the query's own fields.
    const QString field = ComboBox1->currentText();
    // With nothing chosen in the combo box the text is empty and matches no field, so the search
    // ends here and the grid stays as it was.
    if (!m_query->fieldNames().contains(field))
        return;
    const SearchCondition::CaseMode mode =
        RadioMaiuscula->isChecked()   ? SearchCondition::CaseMode::Maiusculas
        : RadioMinuscula->isChecked() ? SearchCondition::CaseMode::Minusculas
                                      : SearchCondition::CaseMode::Identico;
    const QString line = SearchCondition::whereLine(field, ComboBox2->currentText(),
                                                    Word_Search->text(), mode,
                                                    dialectOf(*m_query));
    {
        // The block ends before the row handling, so the normal cursor is back by the time
        // B_OKClick may close the dialog.
        WaitCursor wait;
        // Starts from the query's current lines, not from the SQL given to Open, so an order
        // written by a title click is passed along.
        m_query->setSql(SqlMarkers::withSearchCondition(m_query->sql(), line));
        m_query->open();
    }
    // The reopened query needs its ROWID column hidden again before the rows are used.
    hideRowid();
    const int rows = m_query->recordCount();
    // A single hit is taken as the answer and closes the dialog, unless the subclass turns this
    // off. With no hits the dialog stays open for another word.
    if (rows == 1 && autoOkOnSingleRow()) {
        DBGrid1->setCurrentIndex(m_model->index(0, 0));
        B_OKClick();
    } else if (rows >= 1) {
        m_query->first();
        DBGrid1->setCurrentIndex(m_model->index(0, 0));
    }
}

void TF_PesquisaGlobal5::B_OKClick()
{
    m_result = QVariant();
    // Without a current cell the first row is used. With no rows the result stays null but the
    // dialog is still accepted, so Open returns null just as after Cancel.
    const int row = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
    // m_resultField counts from 1 and cells from 0, so a ResultField of 3 reads cell 2.
    if (m_query->isActive() && row < m_query->recordCount())
        m_result = m_query->cell(row, m_resultField - 1);
    accept();
}

void TF_PesquisaGlobal5::B_CancelaClick()
{
    m_result = QVariant();
    reject();
}

// Sorts by the clicked column's name, not its number. The query's field list and the grid share
// the same column order, hidden ROWID included, so the section number can be used as it is.
void TF_PesquisaGlobal5::DBGrid1TitleClick(int column)
{
    ApplicationErrorHandler::guard([&] {
        if (column < 0 || column >= m_query->fieldCount())
            return;
        const QString name = m_query->field(column).name();
        // Declared inside the guarded function, so an exception restores the cursor on its way to
        // the handler.
        WaitCursor wait;
        m_query->setSql(SqlMarkers::searchSortBy(m_query->sql(), name));
        m_query->open();
        hideRowid();
    });
}

bool TF_PesquisaGlobal5::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && watched == Word_Search) {
            B_LocalizaClick();
            // Returning true consumes the key, so the watched widget does not handle it as well.
            return true;
        }
        if (enter && watched == DBGrid1) {
            B_OKClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
