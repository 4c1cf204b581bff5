#pragma once

#include "framework/DialogService.h"

#include <atomic>

// Nobody sits at a headless station: every box and message window is written to the monitor
// and answered with its default button, so nothing ever blocks.
class ConsoleDialogService : public DialogService
{
public:
    int messageBox(const QString &text, const QString &caption, Icon icon, int buttons,
                   int defaultButton, QWidget *parent) override;
    int execDialog(QDialog &dialog) override;

    int shownCount() const { return m_shown.load(); }

private:
    std::atomic<int> m_shown = 0;
};
