/*
 * Stands in for windows by writing their text to the monitor, counting them and returning a reply
 * at once.
 */
#include "ConsoleDialogService.h"

#include "Monitor.h"

#include <QDialog>
#include <QLabel>
#include <QStringList>

int ConsoleDialogService::messageBox(const QString &text, const QString &caption, Icon,
                                     int buttons, int defaultButton, QWidget *)
{
    ++m_shown;
    Monitor::line(QStringLiteral("[caixa \"") + caption + QStringLiteral("\"] ") + text);
    // Zero means no default was named. Buttons are single bits, so the loop below doubles from Ok
    // and takes the first bit offered.
    if (defaultButton)
        return defaultButton;
    // The lowest button offered, as a person pressing Enter on the first one would.
    for (int b = Ok; b <= Ignore; b <<= 1) {
        if (buttons & b)
            return b;
    }
    return Ok;
}

int ConsoleDialogService::execDialog(QDialog &dialog)
{
    ++m_shown;
    QStringList texts;
    // The search is recursive, so labels inside nested widgets are printed too.
    const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
    for (const QLabel *label : labels) {
        if (!label->text().trimmed().isEmpty())
            texts << label->text().trimmed();
    }
    Monitor::line(QStringLiteral("[janela \"") + dialog.windowTitle() + QStringLiteral("\"] ")
                  + texts.join(QStringLiteral(" | ")));
    // The dialog is never executed, so its fields keep the values they already held.
    return QDialog::Accepted;
}
