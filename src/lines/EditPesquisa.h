#pragma once

#include "framework/forms/DataAwareControls.h"

#include <QVariant>
#include <QWidget>
#include <functional>

class QToolButton;

// A reference of the line editor: the code edit, its search button and the description beside
// it. F3 in the edit presses the button while the button is enabled.
class EditPesquisa : public QWidget
{
    Q_OBJECT
public:
    explicit EditPesquisa(const QString &nome, QWidget *parent = nullptr);

    TDBEdit *edit = nullptr;
    QToolButton *botao = nullptr;
    TDBEdit *descricao = nullptr; // read-only

    std::function<void()> OnPesquisa;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The shared search dialog in word-search style; null when the user cancels.
QVariant pesquisaGlobal(const QString &sql, int campoResultado, int campoPadrao,
                        int operadorPadrao);
