/*
 * Replaces real windows in tests: messageBox and execDialog record what they were given and return
 * a number at once. Both take from the same answer queue, so an answer goes to whichever is called
 * next, and tests must queue answers in the order the windows will appear.
 */
#include "FakeDialogService.h"

#include <QDialog>
#include <QLabel>

void FakeDialogService::queueAnswer(int answer)
{
    QMutexLocker lock(&m_mutex);
    m_answers.append(answer);
}

int FakeDialogService::messageBox(const QString &text, const QString &caption, Icon icon,
                                  int buttons, int defaultButton, QWidget *)
{
    QMutexLocker lock(&m_mutex);
    m_shown.append({text, caption, icon, buttons, {}});
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    // A defaultButton of 0 counts as no default, and the result is then Ok.
    return defaultButton ? defaultButton : Ok;
}

int FakeDialogService::execDialog(QDialog &dialog)
{
    // findChildren also descends into nested widgets. The labels are gathered before locking,
    // since the mutex is needed just for the two lists.
    QStringList labels;
    for (const QLabel *l : dialog.findChildren<QLabel *>())
        if (!l->text().isEmpty())
            labels << l->text();
    QMutexLocker lock(&m_mutex);
    m_shown.append({labels.join('\n'), dialog.windowTitle(), Icon::None, 0, dialog.objectName()});
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    return QDialog::Accepted;
}

QList<FakeDialogService::Shown> FakeDialogService::shown() const
{
    QMutexLocker lock(&m_mutex);
    // Returns a copy, so the caller can walk it after the lock is released.
    return m_shown;
}

QStringList FakeDialogService::texts() const
{
    QMutexLocker lock(&m_mutex);
    QStringList out;
    for (const auto &s : m_shown)
        out << s.text;
    return out;
}

QString FakeDialogService::lastText() const
{
    QMutexLocker lock(&m_mutex);
    return m_shown.isEmpty() ? QString() : m_shown.last().text;
}

void FakeDialogService::clear()
{
    QMutexLocker lock(&m_mutex);
    m_shown.clear();
    m_answers.clear();
}
