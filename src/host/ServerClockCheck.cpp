#include "ServerClockCheck.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

struct Clock
{
    QMutex mutex; // the clock may be replaced by a test while a window export reads it
    std::function<QDateTime()> now;
};

Clock &localClockState()
{
    static Clock c;
    return c;
}

} // namespace

bool ServerClockCheck::clocksAgree(const QDateTime &server, const QDateTime &local)
{
    // Compare local wall-clock readings, so a daylight-saving change between them does not
    // count as a difference.
    const QDateTime serverLocal = server.toLocalTime();
    const QDateTime localLocal = local.toLocalTime();
    const QDateTime s(serverLocal.date(), serverLocal.time(), Qt::UTC);
    const QDateTime l(localLocal.date(), localLocal.time(), Qt::UTC);
    const qint64 diff = s.msecsTo(l);
    return diff <= ToleranceMs && diff >= -ToleranceMs;
}

QDateTime ServerClockCheck::localNow()
{
    std::function<QDateTime()> now;
    {
        QMutexLocker lock(&localClockState().mutex);
        now = localClockState().now;
    }
    return now ? now() : QDateTime::currentDateTime();
}

void ServerClockCheck::setLocalClock(std::function<QDateTime()> now)
{
    QMutexLocker lock(&localClockState().mutex);
    localClockState().now = std::move(now);
}
