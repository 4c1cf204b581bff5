#include "WindowRegistry.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {

struct Registry
{
    QMutex mutex; // registrations may come from static initialisers of any module
    QHash<QString, WindowRegistry::Factory> factories;
};

Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

void WindowRegistry::registerWindow(const QString &className, Factory factory)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.factories.insert(className, std::move(factory));
}

void WindowRegistry::unregisterWindow(const QString &className)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.factories.remove(className);
}

bool WindowRegistry::contains(const QString &className)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    return r.factories.contains(className);
}

QWidget *WindowRegistry::create(const QString &className, QWidget *parent)
{
    Factory factory;
    {
        Registry &r = registry();
        QMutexLocker lock(&r.mutex);
        factory = r.factories.value(className);
    }
    // Run outside the lock: a window's creation may register or look up others.
    return factory ? factory(parent) : nullptr;
}
