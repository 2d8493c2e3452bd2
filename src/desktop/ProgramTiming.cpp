/*
 * Carries out the control service's requests as the user's own clicks would. A start stops any
 * timing and then clicks the task's button, and a stop closes the timer window. An interruption is
 * pushed onto the undo history as an inserted log line. Tasks() and Current() read the button
 * captions and the running timer.
 */
#include "desktop/ProgramTiming.h"

#include "common/Public.h"
#include "config/ConfigCommands.h"
#include "log/InsertEntriesCommand.h"
#include "log/Interruption.h"
#include "log/LogHistory.h"
#include "log/TimeLog.h"
#include "platform/Clock.h"
#include "timing/TaskTimer.h"
#include "timing/TimerDisplay.h"
#include "timing/TimingCommands.h"

ProgramTiming::ProgramTiming(TimingCommands &timing, const ConfigCommands &config, TimeLog &log,
                             LogHistory &history, const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_timing(timing)
    , m_config(config)
    , m_log(log)
    , m_history(history)
    , m_clock(clock)
{
}

QStringList ProgramTiming::Tasks() const
{
    QStringList labels;
    for (const QString &caption : m_config.TaskCaptions())
        labels << Public::TaskLabel(caption);
    return labels;
}

void ProgramTiming::Start(int index)
{
    // As a click on the timer window, then on the task's button.
    Stop();
    // Should the timer still run after the close, no button is clicked.
    if (m_timing.taskTimer().IsRunning())
        return;
    // value() gives an empty caption for an index out of range rather than failing.
    m_timing.btnPhase_Click(m_config.TaskCaptions().value(index));
}

bool ProgramTiming::Stop()
{
    if (!m_timing.taskTimer().IsRunning())
        return false;
    // Closing the timer window is the stop the user makes: it records the
    // entry and brings the main window back.
    m_timing.timerDisplay().close();
    return true;
}

QString ProgramTiming::Interrupt(int minutes)
{
    // The minutes are checked as the text a user would type in the Interrupt command.
    const QString answer = QString::number(minutes);
    if (!Interruption::IsAnswer(answer))
        return QStringLiteral("An interruption lasts at least one minute");
    // With an empty log there is no last line, and Interruption::Line decides the outcome from
    // that.
    const std::optional<QString> last = m_log.isEmpty()
        ? std::nullopt
        : std::optional<QString>(m_log.line(m_log.count() - 1));
    const Interruption::Entry entry = Interruption::Line(last, answer);
    if (entry.outcome != Interruption::Outcome::Recorded)
        return Interruption::RefusalMessage(entry.outcome);
    // The interruption takes the date of the entry it interrupts.
    m_history.push(new InsertEntriesCommand(
        m_log, {{m_log.count()}, {m_log.date(m_log.count() - 1)}, {entry.line}},
        QStringLiteral("Interruption")));
    Q_EMIT entryAppended();
    return QString();
}

TimingControl::State ProgramTiming::Current() const
{
    const TaskTimer &timer = m_timing.taskTimer();
    if (!timer.IsRunning())
        return {};
    return {true, timer.CurrentTask(), timer.StartTime(),
            qMax<qint64>(0, (m_clock.bootMs() - timer.StartBootMs()) / 1000)};
}
