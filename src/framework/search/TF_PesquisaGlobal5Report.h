#pragma once

#include "TF_PesquisaGlobal5.h"

#include <QDialog>
#include <QStringList>
#include <optional>

class QCheckBox;

// The arguments of the report variant of the search dialog.
struct TParametrosPesquisa
{
    QString Sql;
    QVariant ResultField = 1;
    QVariant DefaultField = 2;
    QVariant DefaultOperator = 3;
    QString nomeCampoAtivo; // the column that flags active rows
    pgStyle Style = pgStyle::pgWordSearch;
    bool utilizaMultiplasSelecao = false; // the statement then has a column "SEL" (0/1)
};

// The search dialog that returns a list: one or several rows chosen (column "SEL"), with the
// active/inactive filter when the statement has a flag column. Every search rebuilds the
// statement from the caller's text, so only the newest condition applies.
class TF_PesquisaGlobal5Report : public QDialog
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget *parent = nullptr);

    TParametrosPesquisa parametrosPesquisa;

    // The texts of the chosen column of the chosen rows; nothing when cancelled.
    std::optional<QStringList> Open();

    Query *query() const { return m_query; }
    QTableView *cxGrid1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QLineEdit *Word_Search = nullptr;
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;
    QCheckBox *chkAtivos = nullptr;
    QCheckBox *chkInativos = nullptr;
    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
    QToolButton *B_Localiza = nullptr;
    QToolButton *B_SelecionarTodos = nullptr;
    QToolButton *B_DesmarcarTodos = nullptr;
    QToolButton *B_InverterSelecao = nullptr;

    // Whether a row is drawn as inactive (its flag is not 1).
    bool inactiveRow(int row) const;

public slots:
    void B_LocalizaClick();
    void B_OKClick();

protected:
    virtual void showModal();
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    void resetParameters();
    void setAll(int mode); // 0 clear, 1 set, 2 toggle
    void setSel(int row, int value);
    int resultColumn() const;

    Query *m_query = nullptr;
    QueryModel *m_model = nullptr;
    QWidget *m_searchPanel = nullptr;
    QWidget *m_selectionBar = nullptr;
    QString m_activeField;
    std::optional<QStringList> m_result;
};

extern TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report;
