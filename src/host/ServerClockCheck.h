#pragma once

#include <QDateTime>
#include <functional>

// A modal window opens only when the workstation's clock is within three hours (0.125 day) of
// the database server's; dates the window records come from the server, times the user sees
// from the workstation.
namespace ServerClockCheck {

inline constexpr qint64 ToleranceMs = 3LL * 60 * 60 * 1000;

// True when the clocks differ by 0.125 day or less, either way.
bool clocksAgree(const QDateTime &server, const QDateTime &local);

// The workstation's clock; tests replace it (an empty function restores the real one).
QDateTime localNow();
void setLocalClock(std::function<QDateTime()> clock);

} // namespace ServerClockCheck
