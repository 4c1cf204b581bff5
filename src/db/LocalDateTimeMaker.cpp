/*
 * Turns wall-clock dates and times into local date-times, remembering the last value and the last
 * hour's offset between calls. make() counts wall-clock milliseconds from 1970 as if there were no
 * zone, and offsetAt() subtracts the real instant from such a count to get the zone's offset.
 * Calls change what is remembered, so threads must not share one object without a lock.
 */
#include "LocalDateTimeMaker.h"

namespace {

constexpr qint64 msecsPerHour = 3600000;
constexpr qint64 msecsPerDay = 86400000;
constexpr qint64 epochJulianDay = 2440588; // 1970-01-01

qint64 wallMSecs(QDate date, QTime time)
{
    return (date.toJulianDay() - epochJulianDay) * msecsPerDay + time.msecsSinceStartOfDay();
}

qint64 floorDiv(qint64 a, qint64 b)
{
    // C++ division rounds toward zero, which would put -1 ms in hour 0; rounding down puts it in
    // hour -1.
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Offset of the local zone at a wall-clock time; false when that time is skipped or shifted.
bool offsetAt(qint64 wall, qint64 &offset)
{
    const qint64 day = floorDiv(wall, msecsPerDay);
    const QDate date = QDate::fromJulianDay(day + epochJulianDay);
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(wall - day * msecsPerDay));
    const QDateTime local(date, time);
    if (!local.isValid() || local.date() != date || local.time() != time)
        return false;
    offset = wall - local.toMSecsSinceEpoch();
    return true;
}

} // namespace

QDateTime LocalDateTimeMaker::make(QDate date, QTime time)
{
    if (!date.isValid() || !time.isValid())
        return QDateTime(date, time);
    const qint64 wall = wallMSecs(date, time);
    if (wall == m_lastWall)
        return m_last;
    const qint64 hour = floorDiv(wall, msecsPerHour);
    if (hour != m_hour) {
        m_hour = hour;
        qint64 before = 0, after = 1;
        // For 10:25 the probes are 09:00 and 11:59:59.999; equal offsets at both are taken to hold
        // in between.
        m_offsetUsable = offsetAt((hour - 1) * msecsPerHour, before)
                         && offsetAt((hour + 2) * msecsPerHour - 1, after) && before == after;
        m_offset = before;
    }
    QDateTime dt;
    if (m_offsetUsable) {
        dt = QDateTime::fromMSecsSinceEpoch(wall - m_offset, Qt::LocalTime);
        if (dt.date() != date || dt.time() != time)
            dt = QDateTime(date, time);
    } else {
        dt = QDateTime(date, time);
    }
    m_lastWall = wall;
    m_last = dt;
    return dt;
}
