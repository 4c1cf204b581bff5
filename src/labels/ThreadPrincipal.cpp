/*
 * Runs work directly when already on the main thread or when no application object exists, and
 * otherwise queues it there and waits for the result.
 */
#include "ThreadPrincipal.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

bool ExecutarNaThreadPrincipal(const std::function<void()> &trabalho)
{
    bool ok = false;
    auto executar = [&]() {
        try {
            trabalho();
            ok = true;
        } catch (...) {
            ok = false;
        }
    };
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        executar();
        return ok;
    }
    // Blocking keeps the captured locals alive; used from the main thread itself it would
    // deadlock, hence the branch above.
    QMetaObject::invokeMethod(app, executar, Qt::BlockingQueuedConnection);
    return ok;
}
