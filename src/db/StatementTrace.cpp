/*
 * Keeps one process-wide observer behind a mutex, with an atomic flag beside it that lets callers
 * skip timing and locking while nobody listens.
 */
#include "StatementTrace.h"

#include <QMutex>
#include <atomic>

namespace {
// Guards the observer while it is replaced or called.
QMutex g_lock;
StatementTrace::Observer g_observer;
std::atomic<bool> g_active{false};
} // namespace

void StatementTrace::install(Observer observer)
{
    QMutexLocker lock(&g_lock);
    g_observer = std::move(observer);
    g_active = static_cast<bool>(g_observer);
}

bool StatementTrace::active()
{
    return g_active.load(std::memory_order_relaxed);
}

void StatementTrace::report(const TracedStatement &statement)
{
    // Held during the call and not recursive, so an observer must not call install() or run a
    // traced statement itself.
    QMutexLocker lock(&g_lock);
    if (g_observer)
        g_observer(statement);
}
