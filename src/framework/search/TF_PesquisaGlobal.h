#pragma once

#include <QDialog>
#include <QVariant>

class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;
class QToolButton;
class Query;
class QueryModel;

// The first member of the search family: the caller writes its own statement with the
// parameter :WordSearch into Query and sets ResultField and WordSearch before Open. The typed
// word is bound as the parameter, never written into the statement.
class TF_PesquisaGlobal : public QDialog
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget *parent = nullptr);

    Query *Query1() const { return m_query; }
    int ResultField = 1;
    bool WordSearch = false;
    QVariantList Results;

    QVariant Open();
    // Column i (1-based) of the row chosen by the last OK; null out of range.
    QVariant GetResults(int index) const;

    // The title-click rewrite: the statement around its first "where" and "order by" (found
    // without regard to case) re-sorted by the field; ascending, or descending when the same
    // field was sorted ascending already.
    static QString sortedSql(const QString &sql, const QString &fieldName);

    QTableView *DBGrid1 = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QRadioButton *RadioConteudo = nullptr;
    QRadioButton *RadioIniciado = nullptr;
    QRadioButton *RadioFinalizado = nullptr;
    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
    QToolButton *B_Pesquisar = nullptr;

public slots:
    void B_PesquisarClick();
    void DBGrid1TitleClick(int column);

protected:
    virtual void showModal();
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    QString pattern() const;
    QLabel *m_modeLabel = nullptr;

    Query *m_query = nullptr;
    QueryModel *m_model = nullptr;
    QWidget *m_panel = nullptr;
    QVariant m_result;
};

extern TF_PesquisaGlobal *F_PesquisaGlobal;
