#pragma once

#include "config/PreferenceKeys.h"

#include <QList>
#include <QString>

#include <optional>

class Preferences;

// Decides when to remind the user, from readings the timing gives every
// so often: that nothing is being timed while the user works at the
// desk, and that a timing has run for long. Every span is measured on the
// boot-time clock, as the timing's own count is; the wall clock plays no
// part.
//
// At most one reminder of each kind comes in that kind's own span: the
// reminder that nothing is timed at most once in its minutes, the one of a
// long timing once at each whole multiple of its limit ("4 hours", then
// "8 hours").
class Reminders
{
public:
    // The user's preferences. Nothing timed: minutes of work at the desk
    // without a timing before the reminder, 0 (the default) turns it off.
    // A long timing: minutes of one timing before the reminder, 0 never.
    static inline const QString IdleMinutesKey = PreferenceKeys::RemindUntimedMinutes;
    static constexpr int DefaultIdleMinutes = PreferenceKeys::DefaultRemindUntimedMinutes;
    static constexpr int LongestIdleMinutes = PreferenceKeys::LongestRemindUntimedMinutes;
    static inline const QString TimingMinutesKey = PreferenceKeys::RemindTimingMinutes;
    static constexpr int DefaultTimingMinutes = PreferenceKeys::DefaultRemindTimingMinutes;
    static constexpr int LongestTimingMinutes = PreferenceKeys::LongestRemindTimingMinutes;

    // The user counts as at the desk while the desktop's idle time stays
    // below this (ms).
    static constexpr qint64 AwayAfterMs = 60 * 1000;

    // The actions a reminder offers, by their ids.
    static inline const QString StartLastAction = QStringLiteral("start-last");
    static inline const QString OpenAction = QStringLiteral("open");
    static inline const QString StopAction = QStringLiteral("stop");
    static inline const QString KeepAction = QStringLiteral("keep");

    struct Limits
    {
        int idleMinutes = DefaultIdleMinutes;
        int timingMinutes = DefaultTimingMinutes;
    };

    // The limits the preferences hold, each kept within 0 and its longest.
    static Limits Read(const Preferences &preferences);

    struct Reading
    {
        qint64 bootMs = 0;
        // The desktop's idle time; nothing where it cannot be read, and then
        // the user never counts as at the desk. While the screen is locked
        // the caller gives nothing too.
        std::optional<qint64> idleMs;
        // Set while a task is timed: the boot-time reading at its start.
        std::optional<qint64> timedSinceBootMs;
        QString task;     // the label of the task being timed
        QString lastTask; // the label of the task timed last, empty for none
    };

    enum class Kind { NothingTimed, LongTiming };

    struct Action
    {
        QString id;
        QString caption;
    };

    struct Reminder
    {
        Kind kind = Kind::NothingTimed;
        QString title;
        QList<Action> actions;
    };

    // One reading: the reminder due now, if any.
    std::optional<Reminder> Check(const Reading &reading, const Limits &limits);

    // The user was away in a way the idle time may not show (the screen
    // was locked, the machine slept): the work at the desk counts anew from
    // the next reading.
    void Restart() { m_atDeskSinceMs.reset(); }

    // A span of minutes in words: whole hours in hours ("1 hour",
    // "4 hours"), a whole number of hours and a half with a decimal
    // ("2.5 hours"), anything else in minutes ("45 minutes", "100 minutes").
    static QString SpanText(qint64 minutes);

private:
    std::optional<Reminder> checkNothingTimed(const Reading &reading, int minutes);
    std::optional<Reminder> checkLongTiming(const Reading &reading, int minutes);

    std::optional<qint64> m_atDeskSinceMs;      // work without a timing began
    std::optional<qint64> m_nothingTimedShownMs; // the last such reminder
    std::optional<qint64> m_timingStartMs;      // the timing the steps count for
    qint64 m_timingSteps = 0;                   // multiples of the limit reminded
};
