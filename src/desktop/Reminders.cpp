/*
 * Holds the state behind the two reminders between readings: when work at the desk without a
 * timing began, when its reminder was last shown, which timing the long-timing count belongs to,
 * and how many multiples were reminded. Check() weighs the long timing first and returns at most
 * one reminder a reading.
 */
#include "desktop/Reminders.h"

#include "common/Public.h"
#include "platform/Preferences.h"

#include <QtGlobal>

namespace {

int readMinutes(const Preferences &preferences, const QString &key, int fallback, int longest)
{
    bool number = false;
    const int minutes = preferences.value(key, fallback).toInt(&number);
    // A value that is not a number falls back to the default; a number is clamped, so -5 reads as
    // 0 (off) and a huge one as the longest.
    return number ? qBound(0, minutes, longest) : fallback;
}

} // namespace

Reminders::Limits Reminders::Read(const Preferences &preferences)
{
    return {readMinutes(preferences, IdleMinutesKey, DefaultIdleMinutes, LongestIdleMinutes),
            readMinutes(preferences, TimingMinutesKey, DefaultTimingMinutes, LongestTimingMinutes)};
}

std::optional<Reminders::Reminder> Reminders::Check(const Reading &reading, const Limits &limits)
{
    if (std::optional<Reminder> due = checkLongTiming(reading, limits.timingMinutes))
        return due;
    return checkNothingTimed(reading, limits.idleMinutes);
}

std::optional<Reminders::Reminder> Reminders::checkNothingTimed(const Reading &reading, int minutes)
{
    const bool atDesk = reading.idleMs && *reading.idleMs < AwayAfterMs;
    // A running timing, an idle time of a minute or more, or no readable idle time ends the span
    // at the desk.
    if (reading.timedSinceBootMs || !atDesk) {
        m_atDeskSinceMs.reset();
        return std::nullopt;
    }
    if (!m_atDeskSinceMs)
        m_atDeskSinceMs = reading.bootMs;
    const qint64 spanMs = qint64(minutes) * 60 * 1000;
    // With 30 minutes and work since 0 ms, the reminder comes at the first reading at 1800000 ms
    // or later, and the next no sooner than 30 minutes after it.
    if (minutes <= 0 || reading.bootMs - *m_atDeskSinceMs < spanMs)
        return std::nullopt;
    if (m_nothingTimedShownMs && reading.bootMs - *m_nothingTimedShownMs < spanMs)
        return std::nullopt;
    m_nothingTimedShownMs = reading.bootMs;
    Reminder reminder{Kind::NothingTimed, QStringLiteral("Nothing is being timed"), {}};
    const QString last = reading.lastTask.trimmed();
    if (!last.isEmpty())
        reminder.actions.append({StartLastAction, QStringLiteral("Start ") + last});
    reminder.actions.append({OpenAction, QStringLiteral("Open ") + Public::AppTitle});
    return reminder;
}

std::optional<Reminders::Reminder> Reminders::checkLongTiming(const Reading &reading, int minutes)
{
    if (!reading.timedSinceBootMs) {
        m_timingStartMs.reset();
        return std::nullopt;
    }
    // A new start time means a new timing, so its count of reminded multiples starts from 0.
    if (m_timingStartMs != reading.timedSinceBootMs) {
        m_timingStartMs = reading.timedSinceBootMs;
        m_timingSteps = 0;
    }
    if (minutes <= 0)
        return std::nullopt;
    // With a limit of 240 minutes, 250 minutes into a timing gives 1 step and "4 hours"; at 480
    // minutes steps reaches 2 and "8 hours" follows.
    const qint64 steps = (reading.bootMs - *reading.timedSinceBootMs) / (qint64(minutes) * 60 * 1000);
    if (steps <= m_timingSteps)
        return std::nullopt;
    m_timingSteps = steps;
    return Reminder{Kind::LongTiming,
                    QStringLiteral("%1 has been timed for %2").arg(reading.task.trimmed(), SpanText(steps * minutes)),
                    {{StopAction, QStringLiteral("Stop now")}, {KeepAction, QStringLiteral("Keep timing")}}};
}

QString Reminders::SpanText(qint64 minutes)
{
    // For example, 120 gives "2 hours", 150 gives "2.5 hours", 90 gives "1.5 hours" and 30 gives
    // "30 minutes".
    if (minutes >= 60 && minutes % 60 == 0) {
        const qint64 hours = minutes / 60;
        return hours == 1 ? QStringLiteral("1 hour") : QStringLiteral("%1 hours").arg(hours);
    }
    if (minutes > 60 && minutes % 30 == 0)
        return QStringLiteral("%1.5 hours").arg(minutes / 60);
    return minutes == 1 ? QStringLiteral("1 minute") : QStringLiteral("%1 minutes").arg(minutes);
}
