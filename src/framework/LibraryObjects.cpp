/*
 * Keeps a process-wide registry of create and release functions. Modules fill it through add;
 * createAll and releaseAll then run the functions in ascending order number, with the created flag
 * deciding whether a call has work to do.
 */
#include "LibraryObjects.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>

namespace {

struct Entry
{
    int order = 0;
    std::function<void()> create;
    std::function<void()> release;
};

struct Objects
{
    QMutex mutex; // registrations come from static initialisers of any module
    QList<Entry> entries;
    bool created = false;
};

Objects &objects()
{
    // Built on first use, so a static initialiser may register before this module's own statics
    // are ready.
    static Objects o;
    return o;
}

// Returns a sorted copy, so the lock is released before the stored functions run and one of them
// may call add without deadlocking. The stable sort keeps registration order among equal numbers.
QList<Entry> sortedEntries()
{
    QMutexLocker lock(&objects().mutex);
    QList<Entry> entries = objects().entries;
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &a, const Entry &b) { return a.order < b.order; });
    return entries;
}

} // namespace

bool LibraryObjects::add(int order, std::function<void()> create, std::function<void()> release)
{
    QMutexLocker lock(&objects().mutex);
    objects().entries.append({order, std::move(create), std::move(release)});
    return true;
}

bool LibraryObjects::createAll()
{
    if (objects().created)
        return false;
    // Set before the functions run, so a create function that gets back here returns false instead
    // of starting a second round.
    objects().created = true;
    for (const Entry &e : sortedEntries()) {
        if (e.create)
            e.create();
    }
    return true;
}

void LibraryObjects::releaseAll()
{
    if (!objects().created)
        return;
    objects().created = false;
    for (const Entry &e : sortedEntries()) {
        if (e.release)
            e.release();
    }
}

bool LibraryObjects::created()
{
    return objects().created;
}
