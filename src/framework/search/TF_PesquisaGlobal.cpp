/*
 * Runs a modal search over a statement the caller has put into the dialog's query. Open shows the
 * dialog, and showEvent empties the word and runs the first search, so the grid is filled as it
 * appears. Each search binds the word, wrapped in % by the chosen mode, to the WordSearch
 * parameter if the statement has one. OK copies the chosen row into Results and one of its cells
 * into m_result before Open closes the query. A title click rewrites the statement itself, so its
 * order also holds for later searches until another statement is set.
 */
#include "TF_PesquisaGlobal.h"

#include "SearchCondition.h"
#include "framework/ApplicationErrorHandler.h"
#include "framework/DialogService.h"
#include "framework/SqlMarkers.h"
#include "framework/forms/FormCommands.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/QueryModel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesquisaGlobal *F_PesquisaGlobal = nullptr;

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_PesquisaGlobal"));
    setWindowTitle(tr("Pesquisa "));
    auto *outer = new QVBoxLayout(this);
    auto *bar = new QWidget(this);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    B_OK = FormCommands::addButton(bar, QStringLiteral("B_OK"), tr("&OK"), {});
    B_Cancela = FormCommands::addButton(bar, QStringLiteral("B_Cancela"), tr("&Cancela"), {});
    B_Pesquisar = FormCommands::addButton(bar, QStringLiteral("B_Pesquisar"), tr("&Pesquisar"),
                                          {});
    barLayout->addStretch();
    outer->addWidget(bar);
    m_panel = new QWidget(this);
    auto *panel = new QHBoxLayout(m_panel);
    panel->setContentsMargins(0, 0, 0, 0);
    m_modeLabel = new QLabel(tr("Modo de Pesquisa:"), m_panel);
    panel->addWidget(m_modeLabel);
    RadioConteudo = new QRadioButton(tr("Conteúdo"), m_panel);
    RadioConteudo->setChecked(true);
    RadioIniciado = new QRadioButton(tr("Iniciado por"), m_panel);
    RadioFinalizado = new QRadioButton(tr("Finalizado por"), m_panel);
    // This text is not searched for: showEvent clears it before the first search.
    edtPesquisa = new QLineEdit(QStringLiteral("%"), m_panel);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    panel->addWidget(RadioConteudo);
    panel->addWidget(RadioIniciado);
    panel->addWidget(RadioFinalizado);
    panel->addWidget(edtPesquisa, 1);
    outer->addWidget(m_panel);
    m_query = new Query(QStringLiteral("Data_Base"), this);
    m_query->setObjectName(QStringLiteral("Query"));
    m_model = new QueryModel(m_query, this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_model);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    outer->addWidget(DBGrid1, 1);
    resize(600, 400);
    connect(B_Pesquisar, &QToolButton::clicked, this, &TF_PesquisaGlobal::B_PesquisarClick);
    connect(edtPesquisa, &QLineEdit::returnPressed, this, &TF_PesquisaGlobal::B_PesquisarClick);
    connect(B_Cancela, &QToolButton::clicked, this, &QDialog::reject);
    connect(B_OK, &QToolButton::clicked, this, [this] {
        // Without a current cell OK takes the first row.
        const int row = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
        Results.clear();
        // With no rows Results stays empty and m_result becomes null, yet the dialog is still
        // accepted.
        if (m_query->isActive() && row < m_query->recordCount()) {
            for (int c = 0; c < m_query->fieldCount(); ++c)
                Results << m_query->cell(row, c);
        }
        // ResultField counts from 1: a value of 2 reads Results[1]. Outside the row, value() gives
        // a null QVariant.
        m_result = Results.value(ResultField - 1);
        accept();
    });
    // Goes through the button, so a double click runs the same code as OK.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, B_OK, &QToolButton::click);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TF_PesquisaGlobal::DBGrid1TitleClick);
}

void TF_PesquisaGlobal::retranslateUi()
{
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    B_Pesquisar->setText(tr("&Pesquisar"));
    m_modeLabel->setText(tr("Modo de Pesquisa:"));
    RadioConteudo->setText(tr("Conteúdo"));
    RadioIniciado->setText(tr("Iniciado por"));
    RadioFinalizado->setText(tr("Finalizado por"));
}

void TF_PesquisaGlobal::changeEvent(QEvent *event)
{
    // Made when the library loads, before the session's language is known.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Builds the bound value, not SQL text. "abc" gives %ABC%, ABC% or %ABC by the chosen mode, and an
// empty word gives only the % signs. The word is upper-cased, so the caller's statement has to
// compare it with upper-case text.
QString TF_PesquisaGlobal::pattern() const
{
    const QString t = SearchCondition::asciiUpper(edtPesquisa->text().trimmed());
    if (RadioIniciado->isChecked())
        return t + QLatin1Char('%');
    if (RadioFinalizado->isChecked())
        return QLatin1Char('%') + t;
    return QLatin1Char('%') + t + QLatin1Char('%');
}

void TF_PesquisaGlobal::showModal()
{
    exec();
}

QVariant TF_PesquisaGlobal::Open()
{
    // Cleared first, so leaving the dialog by Cancel or Esc returns null and not the value of an
    // earlier call. Results is not cleared here and keeps the row of the last OK.
    m_result = QVariant();
    m_panel->setVisible(WordSearch);
    B_Pesquisar->setVisible(WordSearch);
    showModal();
    // Closed only after the modal loop ends, since the OK handler reads its cells from the open
    // query.
    m_query->close();
    return m_result;
}

QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    // Index 0 or one past the last column gives a null QVariant, as value() checks the range.
    return Results.value(index - 1);
}

void TF_PesquisaGlobal::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // One dialog object can be shown many times, so the word of the last search is removed before
    // the query runs again.
    edtPesquisa->clear();
    B_PesquisarClick();
}

void TF_PesquisaGlobal::B_PesquisarClick()
{
    ApplicationErrorHandler::guard([this] {
        m_query->close();
        // A statement without the parameter is simply reopened, so the dialog also serves as a
        // plain pick list.
        if (m_query->hasParam(QStringLiteral("WordSearch")))
            m_query->setParam(QStringLiteral("WordSearch"), pattern());
        m_query->open();
        // Selects the first row, so OK has a visible choice straight away.
        if (m_query->recordCount() > 0)
            DBGrid1->setCurrentIndex(m_model->index(0, 0));
    });
}

// Cuts the statement at its first "where" and "order by" and puts it together again with a new
// order. "select * from T where A = 1 order by B", sorted by B, keeps "select * from T" and "A =
// 1" and ends in B ASC; a second click on B finds that ending and writes DESC, and a third returns
// to ASC.
QString TF_PesquisaGlobal::sortedSql(const QString &sql, const QString &fieldName)
{
    static const QRegularExpression where(QStringLiteral("\\bwhere\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    const qsizetype w = sql.indexOf(where);
    const qsizetype o = sql.indexOf(orderBy);
    // The head ends at "where", or else at "order by", or else at the end of the text.
    const qsizetype cut = w >= 0 ? w : (o >= 0 ? o : sql.size());
    QString out = sql.left(cut).trimmed();
    // The 5 is the length of "where"; the condition runs up to "order by" if that follows,
    // otherwise to the end.
    if (w >= 0)
        out += QStringLiteral(" where ") + sql.mid(w + 5, (o > w ? o : sql.size()) - w - 5)
                                               .trimmed();
    const QString quoted = SqlMarkers::quoteField(fieldName);
    const QString oldOrder = o >= 0 ? sql.mid(o) : QString();
    // The text looked for must stay identical to the ascending ending written below, comment
    // included, or the direction would no longer alternate.
    const bool wasAscending = oldOrder.contains(quoted + QStringLiteral(" ASC /* ORDER ASC */"));
    out += QStringLiteral(" order by ") + quoted
           + (wasAscending ? QStringLiteral(" DESC /* ORDER DESC */")
                           : QStringLiteral(" ASC /* ORDER ASC */"));
    return out;
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int column)
{
    if (column < 0 || column >= m_query->fieldCount())
        return;
    // Statement and bound word are saved before the change: the word is bound again after each
    // setSql, and the old statement is the way back if the sorted one fails.
    const QStringList previous = m_query->sql();
    const QVariant value = m_query->hasParam(QStringLiteral("WordSearch"))
                               ? m_query->param(QStringLiteral("WordSearch")).value()
                               : QVariant();
    const auto reopen = [&](const QStringList &sql) {
        m_query->setSql(sql);
        if (m_query->hasParam(QStringLiteral("WordSearch")))
            m_query->setParam(QStringLiteral("WordSearch"), value);
        m_query->open();
    };
    try {
        reopen({sortedSql(m_query->sqlText(), m_query->field(column).name())});
    } catch (const DbError &) {
        DialogService::error(tr("Erro no filtro!"), tr("Erro"), this);
        // The restored statement runs under the guard, so a second failure goes to the error
        // handler and does not leave this slot as an exception.
        ApplicationErrorHandler::guard([&] { reopen(previous); });
    }
}
