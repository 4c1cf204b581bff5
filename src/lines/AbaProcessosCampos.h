#pragma once

#include "framework/forms/DataAwareControls.h"

#include <QComboBox>
#include <QWidget>
#include <functional>

class QToolButton;

// An edit with its search button and the description beside it; F3 in the edit presses the
// button while the button is enabled.
class CampoPesquisa : public QWidget
{
    Q_OBJECT
public:
    explicit CampoPesquisa(const QString &nome, QWidget *parent = nullptr);

    TDBEdit *edit = nullptr;
    QToolButton *botao = nullptr;
    TDBEdit *descricao = nullptr; // read-only

    // What the button does.
    std::function<void()> OnPesquisa;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// A drop-down of the weighing modes ("AUTOMÁTICA", "MANUAL") over a text field; what the user
// types is kept in upper case.
class ComboPesagem : public QComboBox
{
    Q_OBJECT
public:
    explicit ComboPesagem(QWidget *parent = nullptr);
    void setDataField(Query *dataset, const QString &fieldName);

private:
    FieldLink m_link;
    bool m_refreshing = false;
};

// Runs the shared search dialog; null when the user cancels.
QVariant abrePesquisa(const QString &sql, int campoResultado, int campoPadrao,
                      int operadorPadrao);
