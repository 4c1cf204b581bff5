#pragma once

#include "framework/DialogService.h"

#include <QList>
#include <QMutex>
#include <QStringList>

// Answers every box and modal window without a person, and records what was shown.
// Install in initTestCase: DialogService::install(&m_dialogs).
class FakeDialogService : public DialogService
{
public:
    struct Shown
    {
        QString text;     // box text, or the window's label texts joined by "\n"
        QString caption;  // box caption, or window title
        Icon icon = Icon::None;
        int buttons = 0;
        QString objectName; // of a window run through execDialog
    };

    // Answers given in order; when none are queued, the default button (or the dialog's
    // Accepted result).
    void queueAnswer(int answer);

    int messageBox(const QString &text, const QString &caption, Icon icon, int buttons,
                   int defaultButton, QWidget *parent) override;
    int execDialog(QDialog &dialog) override;

    QList<Shown> shown() const;
    QStringList texts() const;
    QString lastText() const;
    void clear();

private:
    mutable QMutex m_mutex; // boxes may be raised from hand-overs while a test thread reads
    QList<Shown> m_shown;
    QList<int> m_answers;
};
