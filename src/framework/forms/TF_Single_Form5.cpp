/*
 * Adds the exit command and Enter-key navigation to the plain frame. The constructor ties the
 * button and its Esc menu item to close(); showEvent() then puts this window as event filter on
 * its child widgets, and eventFilter() hands a plain Enter to HandleEnterKey().
 */
#include "TF_Single_Form5.h"

#include "FormCommands.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

TF_Single_Form5::TF_Single_Form5(QWidget *parent)
    : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("TF_Single_Form5"));
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    B_Sair = FormCommands::addButton(ToolBar1, QStringLiteral("B_Sair"), tr("&Sair"),
                                     tr("Fechar a tela"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Sair1 = FormCommands::addMenuItem(PopupMenu1, this, QStringLiteral("Sair1"), tr("&Sair"),
                                      QKeySequence(Qt::Key_Escape), B_Sair);
    connect(B_Sair, &QToolButton::clicked, this, &QWidget::close);
    QCoreApplication::processEvents();
}

void TF_Single_Form5::showEvent(QShowEvent *event)
{
    // Done at show time so that controls added by derived constructors are included. Installing
    // the same filter again on a later show does not make it run twice.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    TF_Global_Form5::showEvent(event);
}

bool TF_Single_Form5::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // An ignored key travels on to parent widgets, which are filtered too; testing for the
        // focused widget handles it once.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && key->modifiers() == Qt::NoModifier && watched == focusWidget())
            return HandleEnterKey(this, focusWidget(), true);
    }
    return TF_Global_Form5::eventFilter(watched, event);
}
