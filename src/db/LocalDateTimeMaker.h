#pragma once

#include <QDateTime>
#include <limits>

// Makes local date-times (Qt::LocalTime) from wall-clock dates and times, equal to
// QDateTime(date, time) but cheaper for runs of values: a value equal to the previous one is
// copied, and within an hour whose UTC offset is the same from an hour before to an hour after
// (no daylight-saving change near), the instant is the wall-clock time less that offset, so
// the system's zone is asked once per value instead of twice. Anything else (a change of
// offset near, a result that does not show the same date and time) takes the plain way.
class LocalDateTimeMaker
{
public:
    QDateTime make(QDate date, QTime time);

private:
    static constexpr qint64 noHour = std::numeric_limits<qint64>::min();

    qint64 m_lastWall = noHour;
    QDateTime m_last;
    qint64 m_hour = noHour; // hour (wall-clock msecs / 3 600 000) of the offset below
    qint64 m_offset = 0;    // wall-clock msecs less epoch msecs in that hour
    bool m_offsetUsable = false;
};
