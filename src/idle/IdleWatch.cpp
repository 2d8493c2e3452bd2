#include "idle/IdleWatch.h"

#include "log/InsertEntriesCommand.h"
#include "log/LogHistory.h"
#include "log/TimeLog.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/IdleSource.h"
#include "platform/SessionEvents.h"
#include "timing/TaskTimer.h"
#include "timing/TimerDisplay.h"
#include "timing/TimingCommands.h"

#include <QApplication>
#include <QTimer>

IdleWatch::IdleWatch(TimingCommands &timing, TimeLog &log, LogHistory &history, Clock &clock,
                     IdleSource &idleSource, Dialogs &dialogs, Preferences &preferences,
                     QObject *parent)
    : QObject(parent)
    , m_timing(timing)
    , m_log(log)
    , m_history(history)
    , m_clock(clock)
    , m_idleSource(idleSource)
    , m_dialogs(dialogs)
    , m_preferences(preferences)
    , m_timer(timing.taskTimer())
    , m_tmrIdle(new QTimer(this))
    , m_tracker(PollMs)
{
    m_tmrIdle->setObjectName(QStringLiteral("tmrIdle"));
    m_tmrIdle->setInterval(PollMs);
    // A few milliseconds late is of no matter; the system may gather wakeups.
    m_tmrIdle->setTimerType(Qt::VeryCoarseTimer);
    connect(m_tmrIdle, &QTimer::timeout, this, &IdleWatch::Poll);
    connect(&m_timer, &TaskTimer::started, this, &IdleWatch::timingStarted);
    connect(&m_timer, &TaskTimer::stopped, this, &IdleWatch::timingStopped);
    connect(&timing, &TimingCommands::entryRecorded, this, &IdleWatch::entryRecorded);
}

qint64 IdleWatch::LimitMs() const
{
    return PreferenceKeys::IdleLimitMs(m_preferences);
}

int IdleWatch::LimitMinutes() const
{
    return PreferenceKeys::IdleLimitMinutes(m_preferences);
}

void IdleWatch::timingStarted()
{
    m_tracker.Reset(m_clock.now(), m_clock.bootMs());
    m_waiting.reset();
    m_interruptMinutes = 0;
    m_suspendGap = SuspendGap();
    m_suspendGap.Read(m_clock.bootMs(), m_clock.monotonicMs());
    m_leftAt.reset();
    if (m_locked || m_asleep)
        leaving();
    m_tmrIdle->start();
}

void IdleWatch::timingStopped()
{
    m_tmrIdle->stop();
    m_waiting.reset();
    m_leftAt.reset();
}

void IdleWatch::Poll()
{
    if (m_asking || !m_timer.IsRunning())
        return;
    const qint64 limitMs = LimitMs();
    const QDateTime now = m_clock.now();
    const qint64 nowMs = m_clock.bootMs();
    const std::optional<qint64> idle =
        limitMs > 0 ? m_idleSource.IdleMs() : std::nullopt;
    const std::optional<qint64> slept = m_suspendGap.Read(nowMs, m_clock.monotonicMs());
    // While the screen is locked or the machine asleep, the return asks
    // about the whole of it.
    if (m_leftAt)
        return;
    if (slept) {
        // A sleep the desktop did not report: the span is the sleep itself,
        // and the idle readings start afresh after it.
        const AwaySpan sleep{now.addMSecs(-*slept), now, nowMs - *slept, nowMs};
        m_tracker.Reset(now, nowMs);
        const std::optional<AwaySpan> span =
            sleep.Within(m_timer.StartTime(), m_timer.StartBootMs());
        if (span && span->DurationMs() >= ShortestAwayMs)
            m_waiting = span;
    } else if (const std::optional<AwaySpan> back = m_tracker.Read(now, nowMs, idle, limitMs)) {
        // Time before the timing began is none of its business.
        const std::optional<AwaySpan> span =
            back->Within(m_timer.StartTime(), m_timer.StartBootMs());
        if (span && span->DurationMs() >= limitMs)
            m_waiting = span;
    }
    askWhenFree();
}

void IdleWatch::Follow(SessionEvents &events)
{
    connect(&events, &SessionEvents::locked, this, &IdleWatch::Locked);
    connect(&events, &SessionEvents::unlocked, this, &IdleWatch::Unlocked);
    connect(&events, &SessionEvents::suspending, this, &IdleWatch::Suspending);
    connect(&events, &SessionEvents::resumed, this, &IdleWatch::Resumed);
}

void IdleWatch::Locked()
{
    m_locked = true;
    leaving();
}

void IdleWatch::Unlocked()
{
    m_locked = false;
    returning();
}

void IdleWatch::Suspending()
{
    m_asleep = true;
    leaving();
}

void IdleWatch::Resumed()
{
    m_asleep = false;
    returning();
}

void IdleWatch::leaving()
{
    if (m_leftAt || !m_timer.IsRunning())
        return;
    const qint64 nowMs = m_clock.bootMs();
    m_leftAt = AwaySpan{m_clock.now(), QDateTime(), nowMs, nowMs};
}

void IdleWatch::returning()
{
    if (m_locked || m_asleep || !m_leftAt)
        return;
    AwaySpan span = *std::exchange(m_leftAt, std::nullopt);
    span.to = m_clock.now();
    span.toMs = m_clock.bootMs();
    // The sleep just reported is no second one at the next reading, and the
    // idle time the lock or the sleep built up is not asked about again.
    m_suspendGap.Read(span.toMs, m_clock.monotonicMs());
    m_tracker.Reset(span.to, span.toMs);
    if (!m_timer.IsRunning() || span.DurationMs() < ShortestAwayMs)
        return;
    m_waiting = span;
    askWhenFree();
}

void IdleWatch::askWhenFree()
{
    if (m_asking)
        return;
    // Another question open (the recovery's, an input box) goes first.
    if (m_waiting && !QApplication::activeModalWidget()) {
        const AwaySpan span = *m_waiting;
        m_waiting.reset();
        ask(span);
    }
}

void IdleWatch::ask(const AwaySpan &span)
{
    m_asking = true;
    const QDateTime started = m_timer.StartTime();
    const int answer = m_dialogs.Ask(span.Question(m_timer.CurrentTask()), Title,
                                               span.Answers(), AwaySpan::NoDefault,
                                               AwaySpan::EscapeAnswer);
    m_asking = false;
    // The timing may have ended meanwhile; the answer was about it alone.
    if (!m_timer.IsRunning() || m_timer.StartTime() != started)
        return;
    switch (answer) {
    case AwaySpan::RecordInterruption:
        m_interruptMinutes += span.Minutes();
        break;
    case AwaySpan::StopAtStart:
        m_timer.SetEnd(span.from, span.fromMs);
        // Ends as a click on the timer window does; the entry stops at `from`.
        m_timing.timerDisplay().close();
        break;
    default:
        break;
    }
}

void IdleWatch::entryRecorded()
{
    const qint64 minutes = m_interruptMinutes;
    m_interruptMinutes = 0;
    TimeLog &log = m_log;
    if (minutes <= 0 || log.isEmpty())
        return;
    const qsizetype last = log.count() - 1;
    QString refusal;
    const QString line = AwaySpan::InterruptionLine(log.line(last), minutes, refusal);
    if (line.isEmpty()) {
        m_dialogs.MsgBox(refusal);
        return;
    }
    // The interruption takes the date of the entry it interrupts, and is a
    // change of its own, undone as the Interrupt command's is.
    m_history.push(new InsertEntriesCommand(
        log, {{log.count()}, {log.date(last)}, {line}}, QStringLiteral("Interruption")));
    Q_EMIT entryAppended();
}
