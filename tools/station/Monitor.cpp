#include "Monitor.h"

#include <QDateTime>
#include <QMutex>
#include <QTextStream>

namespace {

// Keeps lines of the label thread and of the main thread whole.
QMutex &outputLock()
{
    static QMutex lock;
    return lock;
}

void write(const QString &text)
{
    QMutexLocker locker(&outputLock());
    static QTextStream out(stdout);
    out << text << Qt::endl;
}

} // namespace

void Monitor::line(const QString &text)
{
    write(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss:zzz"))
          + QStringLiteral(": ") + text);
}

void Monitor::plain(const QString &text)
{
    write(text);
}
