#pragma once

#include "config/PreferenceKeys.h"
#include "desktop/SuspendGap.h"
#include "idle/AwayTracker.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

class Clock;
class Dialogs;
class IdleSource;
class LogHistory;
class Preferences;
class SessionEvents;
class QTimer;
class TaskTimer;
class TimeLog;
class TimingCommands;

// Watches for the user being away while a task is timed: reads the desktop's
// idle time every few seconds while the timing runs (never otherwise), and
// on the user's return asks once whether the time away stays work, becomes
// an interruption after the timing's entry, or ends the timing where the
// user left. A locked screen and a sleeping machine are time away too,
// whatever the limit: from the lock or the sleep to the unlock or the wake,
// as the desktop reports them, or, for a sleep nothing reported, as long as
// the boot-time clock ran ahead of the monotonic one.
class IdleWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr int PollMs = 5000;
    // The user's preference: minutes without input that count as away
    // (0 turns the watch off).
    static inline const QString LimitKey = PreferenceKeys::IdleMinutes;
    static constexpr int DefaultLimit = PreferenceKeys::DefaultIdleMinutes;
    static constexpr int LongestLimit = PreferenceKeys::LongestIdleMinutes;
    static inline const QString Title = QStringLiteral("Away from the Desk");
    // A lock or a sleep shorter than this is not asked about: it holds no
    // whole minute of the question (ms).
    static constexpr qint64 ShortestAwayMs = 60 * 1000;

    // Follows the timing's task timer; an interruption goes into `log`
    // through `history`.
    IdleWatch(TimingCommands &timing, TimeLog &log, LogHistory &history, Clock &clock,
              IdleSource &idleSource, Dialogs &dialogs, Preferences &preferences,
              QObject *parent);

    // The limit as the preferences hold it, within 0 and LongestLimit
    // minutes; the Settings dialog keeps whole minutes, a part of a minute
    // kept by other means counts too.
    qint64 LimitMs() const;
    int LimitMinutes() const;
    QTimer *tmrIdle() const { return m_tmrIdle; }

    // One reading of the idle time; asks when the user has come back.
    void Poll();

    // Follows the session's locks and sleeps from now on.
    void Follow(SessionEvents &events);
    // The screen locked or the machine went to sleep; the user is back once
    // neither holds any longer.
    void Locked();
    void Unlocked();
    void Suspending();
    void Resumed();

Q_SIGNALS:
    // An interruption was appended after the timing's entry.
    void entryAppended();

private:
    void timingStarted();
    void timingStopped();
    void entryRecorded();
    void ask(const AwaySpan &span);
    void leaving();
    void returning();
    void askWhenFree();

    TimingCommands &m_timing;
    TimeLog &m_log;
    LogHistory &m_history;
    Clock &m_clock;
    IdleSource &m_idleSource;
    Dialogs &m_dialogs;
    Preferences &m_preferences;
    TaskTimer &m_timer;
    QTimer *m_tmrIdle;
    AwayTracker m_tracker;
    std::optional<AwaySpan> m_waiting; // to be asked when no other question is open
    bool m_asking = false;
    qint64 m_interruptMinutes = 0;     // recorded once the timing's entry is in the log
    SuspendGap m_suspendGap;           // a sleep no signal reported
    bool m_locked = false;
    bool m_asleep = false;
    // When the lock or the sleep began, while either holds during a timing.
    std::optional<AwaySpan> m_leftAt;
};
