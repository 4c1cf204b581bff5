#pragma once

#include <QMutex>

// A critical section. The filler after the lock is never read; it keeps the lock alone in
// its part of the object.
class TFixCriticalSection
{
public:
    void Enter() { m_lock.lock(); }
    void Leave() { m_lock.unlock(); }
    bool TryEnter() { return m_lock.tryLock(); }

private:
    QMutex m_lock;
    char FDummy[64] = {};
};

// The process-wide print lock: every label job that prints directly to a port holds it for
// its whole run, so the output of two jobs never interleaves. Lives as long as the process.
TFixCriticalSection &BloqueioImpressao();
