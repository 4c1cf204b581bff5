/*
 * Routes message boxes and modal windows through one replaceable service. The static shorthands
 * call instance(), which gives the installed service or, without one, an interactive service built
 * on QMessageBox. The interactive one translates the class's own button flags to Qt's and
 * translates the answer back, so callers don't handle Qt button values.
 */
#include "DialogService.h"

#include <QDialog>
#include <QMessageBox>
#include <atomic>

namespace {

QMessageBox::StandardButton toQt(int b)
{
    switch (b) {
    case DialogService::Ok: return QMessageBox::Ok;
    case DialogService::Cancel: return QMessageBox::Cancel;
    case DialogService::Yes: return QMessageBox::Yes;
    case DialogService::No: return QMessageBox::No;
    case DialogService::Abort: return QMessageBox::Abort;
    case DialogService::Retry: return QMessageBox::Retry;
    case DialogService::Ignore: return QMessageBox::Ignore;
    default: return QMessageBox::NoButton;
    }
}

// Tries the flags from 0x1 to 0x40 by doubling until toQt gives the same button: QMessageBox::No
// is found at 0x8, on the fourth pass. A value that matches none of them counts as Cancel.
int fromQt(int b)
{
    for (int flag = DialogService::Ok; flag <= DialogService::Ignore; flag <<= 1)
        if (toQt(flag) == b)
            return flag;
    return DialogService::Cancel;
}

class InteractiveDialogService final : public DialogService
{
public:
    int messageBox(const QString &text, const QString &caption, Icon icon, int buttons,
                   int defaultButton, QWidget *parent) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(caption);
        box.setText(text);
        switch (icon) {
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
        case Icon::Error: box.setIcon(QMessageBox::Critical); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        case Icon::None: break;
        }
        QMessageBox::StandardButtons qtButtons;
        // Each bit of the mask is tested separately: Yes | No is 0xC, so only 0x4 and 0x8 add a
        // button.
        for (int flag = Ok; flag <= Ignore; flag <<= 1)
            if (buttons & flag)
                qtButtons |= toQt(flag);
        box.setStandardButtons(qtButtons);
        // Zero sets no default and leaves the choice to QMessageBox.
        if (defaultButton)
            box.setDefaultButton(toQt(defaultButton));
        return fromQt(box.exec());
    }

    // The result is whatever code the dialog passes to done(), so a window that wants its answer
    // read as a Button must use those values itself.
    int execDialog(QDialog &dialog) override { return dialog.exec(); }
};

InteractiveDialogService &interactive()
{
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid.
    static InteractiveDialogService service;
    return service;
}

// Read from worker threads' hand-overs too; installed once by a test before use.
std::atomic<DialogService *> installed{nullptr};

} // namespace

DialogService &DialogService::instance()
{
    DialogService *s = installed.load();
    return s ? *s : interactive();
}

void DialogService::install(DialogService *service)
{
    // Only the pointer is stored and the previous service is not deleted, so the caller must keep
    // the new one alive while it is installed.
    installed.store(service);
}

void DialogService::warning(const QString &text, const QString &caption, QWidget *parent)
{
    instance().messageBox(text, caption, Icon::Warning, Ok, Ok, parent);
}

void DialogService::error(const QString &text, const QString &caption, QWidget *parent)
{
    instance().messageBox(text, caption, Icon::Error, Ok, Ok, parent);
}

void DialogService::information(const QString &text, const QString &caption, QWidget *parent)
{
    instance().messageBox(text, caption, Icon::Information, Ok, Ok, parent);
}

int DialogService::confirm(const QString &text, int buttons, const QString &caption,
                           QWidget *parent)
{
    // Yes is the default whenever it is offered: Yes | No (0xC) gives Yes, Ok | Cancel (0x3) gives
    // Ok.
    return instance().messageBox(text, caption, Icon::Question, buttons,
                                 (buttons & Yes) ? Yes : Ok, parent);
}
