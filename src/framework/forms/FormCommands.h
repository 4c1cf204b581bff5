#pragma once

#include <QKeySequence>
#include <QString>

class QAction;
class QMenu;
class QToolButton;
class QWidget;

// The commands of the framework's windows: 70 x 26 toolbar buttons and the pop-up menu items
// that click them (the menu's shortcuts work anywhere in the window).
namespace FormCommands {

QToolButton *addButton(QWidget *toolbar, const QString &objectName, const QString &caption,
                       const QString &hint);
QAction *addMenuItem(QMenu *menu, QWidget *window, const QString &objectName,
                     const QString &caption, const QKeySequence &shortcut,
                     QToolButton *clicks);

} // namespace FormCommands

// Enter moves to the next control; in a grid it moves to the next column, wrapping to the
// first; a memo keeps its Enter when keepMemoEnter. Returns true when the key was taken.
bool HandleEnterKey(QWidget *window, QWidget *focused, bool keepMemoEnter);
