#pragma once

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <functional>

// Plays the person in front of a modal window of the library: runs an action on the next modal
// window once it is shown, inside its own event loop. A window the action leaves open is
// rejected after a few seconds, so a failing test ends instead of waiting forever.
class ModalDriver
{
public:
    using Action = std::function<void(QWidget *window)>;

    // Queue an action for the next modal window (actions run in the order queued).
    void whenModal(Action action)
    {
        m_actions.append(std::move(action));
        if (m_actions.size() == 1)
            poll();
    }
    int pending() const { return int(m_actions.size()); }
    bool timedOut() const { return m_timedOut; }

private:
    void poll()
    {
        QTimer::singleShot(5, [this] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || w == m_last) {
                if (w != m_last)
                    m_last = nullptr;
                waitMore();
                return;
            }
            // As for a person, the window is active before anything is done in it: until the
            // platform makes it so, setFocus() moves no focus and no field's exit check runs.
            // How long that takes depends on the machine's load, so it is waited for.
            if (!w->isActiveWindow()) {
                w->activateWindow();
                waitMore();
                return;
            }
            m_waits = 0;
            m_last = w;
            // The same window may come back for the next action once it has closed.
            if (auto *d = qobject_cast<QDialog *>(w))
                QObject::connect(d, &QDialog::finished, d, [this] { m_last = nullptr; },
                                 Qt::SingleShotConnection);
            Action action = m_actions.takeFirst();
            QPointer<QWidget> window = w;
            action(w);
            // A window still open after its action is closed after a grace period.
            QTimer::singleShot(5000, [this, window] {
                if (window && window->isVisible()) {
                    m_timedOut = true;
                    if (auto *d = qobject_cast<QDialog *>(window.data()))
                        d->done(QDialog::Rejected);
                }
            });
            if (!m_actions.isEmpty())
                poll();
        });
    }

    // Polls again, or gives up after ten seconds without a window to act on.
    void waitMore()
    {
        if (++m_waits > 2000) {
            m_actions.clear();
            m_timedOut = true;
            return;
        }
        poll();
    }

    QList<Action> m_actions;
    QPointer<QWidget> m_last;
    int m_waits = 0;
    bool m_timedOut = false;
};

// Types text into a widget key by key (any characters, accents included), as a person would.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}
