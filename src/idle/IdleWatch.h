#pragma once

#include "config/PreferenceKeys.h"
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
class QTimer;
class TaskTimer;
class TimeLog;
class TimingCommands;

// Watches for the user being away while a task is timed: reads the desktop's
// idle time every few seconds while the timing runs (never otherwise), and
// on the user's return asks once whether the time away stays work, becomes
// an interruption after the timing's entry, or ends the timing where the
// user left.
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

Q_SIGNALS:
    // An interruption was appended after the timing's entry.
    void entryAppended();

private:
    void timingStarted();
    void timingStopped();
    void entryRecorded();
    void ask(const AwaySpan &span);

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
};
