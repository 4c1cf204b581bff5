/*
 * Builds toolbar buttons and menu actions for a window and handles Enter as a move to the next
 * cell or control. A menu action does its work by clicking its button, so the command's code is
 * connected in one place.
 */
#include "FormCommands.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>

namespace FormCommands {

QToolButton *addButton(QWidget *toolbar, const QString &objectName, const QString &caption,
                       const QString &hint)
{
    auto *b = new QToolButton(toolbar);
    b->setObjectName(objectName);
    b->setText(caption);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    b->setFixedSize(70, 26);
    // Without a layout the button is still a child of the toolbar, but the caller has to place it.
    if (toolbar->layout())
        toolbar->layout()->addWidget(b);
    return b;
}

QAction *addMenuItem(QMenu *menu, QWidget *window, const QString &objectName,
                     const QString &caption, const QKeySequence &shortcut, QToolButton *clicks)
{
    auto *a = new QAction(caption, window);
    a->setObjectName(objectName);
    a->setShortcut(shortcut);
    a->setShortcutContext(Qt::WindowShortcut);
    menu->addAction(a);
    // Qt matches a window shortcut through the widgets that own the action, so the action is added
    // to the window besides the pop-up menu.
    window->addAction(a);
    if (clicks) {
        // The button is the context object, so the connection ends when it is destroyed.
        QObject::connect(a, &QAction::triggered, clicks, [clicks] {
            if (clicks->isEnabled())
                clicks->click();
        });
    }
    return a;
}

} // namespace FormCommands

bool HandleEnterKey(QWidget *window, QWidget *focused, bool keepMemoEnter)
{
    if (!focused)
        return false;
    if (auto *grid = qobject_cast<QAbstractItemView *>(focused)) {
        const QModelIndex current = grid->currentIndex();
        if (!grid->model() || !current.isValid())
            return false;
        const int columns = grid->model()->columnCount();
        // With 5 columns, column 4 goes to (4 + 1) % 5 = 0 in the same row. max avoids a division
        // by zero.
        const int next = (current.column() + 1) % std::max(columns, 1);
        grid->setCurrentIndex(grid->model()->index(current.row(), next));
        return true;
    }
    if (keepMemoEnter && (qobject_cast<QPlainTextEdit *>(focused)
                          || qobject_cast<QTextEdit *>(focused)))
        return false;
    // The focus chain is a ring, so the walk ends on returning to the start. The key counts as
    // taken even if no control accepts the focus.
    if (QWidget *next = focused->nextInFocusChain(); next && next != focused) {
        // The next control in tab order that can take the focus.
        for (QWidget *w = next; w && w != focused; w = w->nextInFocusChain()) {
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
                && window->isAncestorOf(w)) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    return true;
}
