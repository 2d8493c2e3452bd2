/*
 * Drives Reminders from a coarse one-minute timer. Each Check() builds a reading from the clock
 * and either the running timer or the idle time, then shows the reminder due through the Notifier
 * under one key per kind. The timer's started and stopped signals close the notification they make
 * stale. The session's lock, suspend, unlock and resume events mark the user away or restart the
 * count of work at the desk. Actions chosen on a notification come back through actionChosen().
 */
#include "desktop/ReminderWatch.h"

#include "config/ConfigCommands.h"
#include "common/Public.h"
#include "desktop/TaskChoice.h"
#include "platform/Clock.h"
#include "platform/IdleSource.h"
#include "platform/Notifier.h"
#include "platform/SessionEvents.h"
#include "timing/TaskTimer.h"
#include "timing/TimerDisplay.h"
#include "timing/TimingCommands.h"

#include <QTimer>
#include <QWidget>

ReminderWatch::ReminderWatch(TimingCommands &timing, const ConfigCommands &config,
                             const Clock &clock, IdleSource &idleSource, Notifier &notifier,
                             const Preferences &preferences, QWidget &mainWindow, QObject *parent)
    : QObject(parent)
    , m_timing(timing)
    , m_config(config)
    , m_clock(clock)
    , m_idleSource(idleSource)
    , m_notifier(notifier)
    , m_preferences(preferences)
    , m_mainWindow(mainWindow)
    , m_tmrRemind(new QTimer(this))
{
    m_tmrRemind->setObjectName(QStringLiteral("tmrRemind"));
    m_tmrRemind->setInterval(CheckMs);
    // A reminder some seconds late is of no matter; the system may gather wakeups.
    m_tmrRemind->setTimerType(Qt::VeryCoarseTimer);
    connect(m_tmrRemind, &QTimer::timeout, this, &ReminderWatch::Check);
    connect(&m_notifier, &Notifier::actionInvoked, this, &ReminderWatch::actionChosen);
    // The started signal records the last task's label, which the nothing-timed reminder offers to
    // start again.
    TaskTimer &timer = timing.taskTimer();
    connect(&timer, &TaskTimer::started, this, &ReminderWatch::timingStarted);
    connect(&timer, &TaskTimer::stopped, this, &ReminderWatch::timingStopped);
}

void ReminderWatch::Follow(SessionEvents &events)
{
    connect(&events, &SessionEvents::locked, this, &ReminderWatch::away);
    connect(&events, &SessionEvents::suspending, this, &ReminderWatch::away);
    connect(&events, &SessionEvents::unlocked, this, &ReminderWatch::back);
    connect(&events, &SessionEvents::resumed, this, &ReminderWatch::back);
}

void ReminderWatch::Start()
{
    m_tmrRemind->start();
}

void ReminderWatch::Check()
{
    const Reminders::Limits limits = Reminders::Read(m_preferences);
    TaskTimer &timer = m_timing.taskTimer();
    Reminders::Reading reading;
    reading.bootMs = m_clock.bootMs();
    reading.lastTask = m_lastTask;
    // While a task runs no idle time is read; the start time alone resets the count of work at the
    // desk.
    if (timer.IsRunning()) {
        reading.timedSinceBootMs = timer.StartBootMs();
        reading.task = timer.CurrentTask();
    } else if (limits.idleMinutes > 0 && !m_away) {
        // The idle time is read only when the reminder of it is on.
        reading.idleMs = m_idleSource.IdleMs();
    }
    const std::optional<Reminders::Reminder> due = m_reminders.Check(reading, limits);
    if (!due)
        return;
    QList<Notifier::Action> actions;
    for (const Reminders::Action &action : due->actions)
        actions.append({action.id, action.caption});
    // The key lets timingStarted() and timingStopped() close this notification later.
    m_notifier.Show(due->kind == Reminders::Kind::NothingTimed ? NothingTimedKey : LongTimingKey,
                    due->title, QString(), actions);
}

void ReminderWatch::actionChosen(const QString &key, const QString &actionId)
{
    // A stop is carried out only while a task still runs, since the timing may have ended after
    // the notification was shown.
    if (key == NothingTimedKey && actionId == Reminders::StartLastAction)
        startLastTask();
    else if (key == NothingTimedKey && actionId == Reminders::OpenAction)
        showMainWindow();
    else if (key == LongTimingKey && actionId == Reminders::StopAction
             && m_timing.taskTimer().IsRunning())
        m_timing.timerDisplay().close(); // as a click on the timer window
    // "Keep timing" leaves the timing as it is.
}

void ReminderWatch::timingStarted()
{
    m_lastTask = m_timing.taskTimer().CurrentTask().trimmed();
    m_notifier.Close(NothingTimedKey);
}

void ReminderWatch::timingStopped()
{
    m_notifier.Close(LongTimingKey);
}

void ReminderWatch::away()
{
    m_away = true;
}

void ReminderWatch::back()
{
    m_away = false;
    // Restarting the count means the minutes before a lock or sleep do not add to the work at the
    // desk after it.
    m_reminders.Restart();
}

void ReminderWatch::startLastTask()
{
    if (m_timing.taskTimer().IsRunning())
        return;
    // The labels are built as ProgramTiming::Tasks() builds them, so the saved label maps back to
    // a caption by index; a task no longer in the captions starts nothing.
    QStringList labels;
    for (const QString &caption : m_config.TaskCaptions())
        labels << Public::TaskLabel(caption);
    if (const std::optional<int> index = TaskChoice::Find(labels, m_lastTask))
        m_timing.btnPhase_Click(m_config.TaskCaptions().at(*index));
}

void ReminderWatch::showMainWindow()
{
    // showNormal() brings a minimized window back to its normal size before it is raised.
    if (m_mainWindow.isMinimized())
        m_mainWindow.showNormal();
    else
        m_mainWindow.show();
    m_mainWindow.raise();
    m_mainWindow.activateWindow();
}
