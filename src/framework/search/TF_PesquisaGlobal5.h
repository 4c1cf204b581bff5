#pragma once

#include <QDialog>
#include <QVariant>

class QAction;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableView;
class QToolButton;
class Query;
class QueryModel;

enum class pgStyle { pgSingle, pgWordSearch };

// The look-up dialog: the rows of the caller's statement, narrowed by a word search on a
// chosen field, sorted by a title click; OK hands back one column of the chosen row. One
// instance is made when the library loads and reused for every look-up.
class TF_PesquisaGlobal5 : public QDialog
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget *parent = nullptr);

    // The value of column ResultField (1-based) of the row chosen, or null when cancelled.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString &OrderField = {});

    Query *query() const { return m_query; }
    QTableView *DBGrid1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QLineEdit *Word_Search = nullptr;
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;
    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
    QToolButton *B_Localiza = nullptr;
    QAction *Localizar1 = nullptr;
    QAction *OK1 = nullptr;
    QAction *Cancela1 = nullptr;

public slots:
    void B_LocalizaClick();
    void B_OKClick();
    void B_CancelaClick();
    void DBGrid1TitleClick(int column);

protected:
    // Differences of the family's second member.
    virtual QStringList operatorList() const;
    virtual bool handlesRowid() const { return true; }
    virtual bool autoOkOnSingleRow() const { return true; }
    virtual void showModal();
    // The dialog is made when the library loads, before the session's language is known: it
    // takes the language's texts whenever the language changes.
    virtual void retranslateUi();
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QWidget *m_searchPanel = nullptr;

private:
    void search();
    void hideRowid();

    Query *m_query = nullptr;
    QueryModel *m_model = nullptr;
    pgStyle m_style = pgStyle::pgWordSearch;
    int m_resultField = 1;
    QVariant m_result;
};

extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;
