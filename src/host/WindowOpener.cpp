/*
 * Creates a window by class name and either shows it and returns, or runs it until it closes.
 * Before a modal run, open compares the workstation's clock with the server's. runModally leaves a
 * QDialog to DialogService and runs other widgets in a local event loop that CloseWatcher ends.
 */
#include "WindowOpener.h"

#include "ServerClockCheck.h"
#include "framework/ApplicationErrorHandler.h"
#include "framework/DialogService.h"
#include "framework/ServerFunctions.h"
#include "framework/WindowRegistry.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace {

// Ends a local event loop when a window that is not a dialog closes or goes away.
class CloseWatcher : public QObject
{
public:
    CloseWatcher(QWidget *window, QEventLoop *loop)
        : m_loop(loop)
    {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, loop, &QEventLoop::quit);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Closing a widget hides it, so Hide ends the loop even when the object lives on; the
        // destroyed signal covers a window that is deleted.
        if (event->type() == QEvent::Hide)
            m_loop->quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop *m_loop = nullptr;
};

void runModally(QWidget *window)
{
    if (auto *dialog = qobject_cast<QDialog *>(window)) {
        DialogService::instance().execDialog(*dialog);
        return;
    }
    window->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // Declared after the loop and so destroyed before it, while m_loop still points to a live
    // object.
    CloseWatcher watcher(window, &loop);
    window->show();
    loop.exec(QEventLoop::DialogExec);
}

} // namespace

void WindowOpener::open(const QString &className, bool modal)
{
    // Becomes null if the window is deleted elsewhere, which keeps the clean-up below from
    // deleting it twice.
    QPointer<QWidget> window;
    try {
        window = WindowRegistry::create(className);
        if (!window) {
            DialogService::warning(
                QCoreApplication::translate("WindowOpener",
                                            "A janela %1 não está disponível.")
                    .arg(className));
            return;
        }
        if (!modal) {
            window->show();
            return;
        }
        const QDateTime server = DataHoraServidor();
        if (!ServerClockCheck::clocksAgree(server, ServerClockCheck::localNow())) {
            DialogService::warning(QCoreApplication::translate(
                "WindowOpener", "Data/hora do servidor é muito diferente do computador local."));
        } else {
            runModally(window);
        }
    } catch (const std::exception &e) {
        ApplicationErrorHandler::handle(e);
        // Only a non-modal window is removed here; a modal one is left to the delete at the end.
        if (!modal && window)
            window->deleteLater();
    } catch (...) {
        ApplicationErrorHandler::handleUnknown();
        if (!modal && window)
            window->deleteLater();
    }
    // Reached after a normal run, a refusal and a handled exception alike; deleting null does
    // nothing.
    if (modal)
        delete window.data();
}
