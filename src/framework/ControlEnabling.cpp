/*
 * Walks a widget tree and locks or unlocks its input controls. HabilitaControles recurses into
 * plain containers, stops at compound controls, and hands each child widget to applyRule, which
 * picks the change by class and dynamic property.
 */
#include "ControlEnabling.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTableView>
#include <QTextEdit>
#include <QVariant>

namespace {

// A property that was not set gives an invalid QVariant, which reads as false.
bool flag(const QWidget *w, const char *property)
{
    return w->property(property).toBool();
}

// Controls made of inner widgets (a spin box's line edit, a view's scroll bars): their insides
// are theirs, never walked.
bool isCompoundControl(const QWidget *w)
{
    // Both classes derive from QAbstractScrollArea, so they must be let out before the test below;
    // otherwise the controls placed inside them would not be reached.
    if (qobject_cast<const QScrollArea *>(w) || qobject_cast<const QMdiArea *>(w))
        return false;
    return qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractScrollArea *>(w)
           || qobject_cast<const QAbstractButton *>(w)
           || qobject_cast<const QCalendarWidget *>(w);
}

void applyRule(QWidget *w, bool enable)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        if (flag(w, ControlKind::NumericEditProperty))
            edit->setEnabled(enable);
        else
            edit->setReadOnly(!enable);
        // A line edit ends here on either path, so the rules below don't touch it.
        return;
    }
    if (qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)
        || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QAbstractButton *>(w)
        || qobject_cast<QTableView *>(w) || flag(w, ControlKind::RadioGroupProperty)) {
        w->setEnabled(enable);
        return;
    }
    if (qobject_cast<QComboBox *>(w) && flag(w, ControlKind::LookupComboProperty))
        w->setEnabled(enable);
}

} // namespace

void HabilitaControles(QWidget *container, bool habilitar)
{
    if (!container)
        return;
    const QObjectList children = container->children();
    for (QObject *child : children) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w)
            continue;
        // A container marked as a radio group is not compound: its children are handled first,
        // then the container itself.
        if (!isCompoundControl(w))
            HabilitaControles(w, habilitar);
        applyRule(w, habilitar);
    }
}
