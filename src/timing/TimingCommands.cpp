// The main window's side of timing a task: its task buttons, the tick of
// tmrWatch and the stop that appends the entry.
#include "app/LogWindow.h"
#include "app/Program.h"
#include "common/Public.h"
#include "log/InsertEntriesCommand.h"
#include "log/LogHistory.h"
#include "log/TimeLog.h"
#include "timing/TaskTimer.h"
#include "timing/TimerDisplay.h"

#include <QPushButton>

void LogWindow::btnPhase_Click(int index)
{
    StartTask(Public::TaskLabel(btnPhase[size_t(index)]->text()));
}

void LogWindow::StartTask(const QString &label)
{
    if (!m_timer->Start(label))
        return;
    // From here the timer's place is its own.
    m_startPlacePending = false;
    hide();
    m_program.timerDisplay().Open();
}

void LogWindow::tmrWatch_Timer()
{
    m_timer->TickNow(); // the display follows the tick
}

void LogWindow::UpdateTimerDisplay()
{
    TimerDisplay &display = m_program.timerDisplay();
    display.ShowCount(m_timer->Count().CountText());
    if (m_program.AlwaysOnTop)
        m_program.placement().SetTopMost(&display, true);
}

void LogWindow::cmdStop_Click()
{
    show();
    const auto entry = m_timer->Stop();
    if (!entry)
        return;
    if (btnPhase[0]->isVisible())
        btnPhase[0]->setFocus();
    // The line exists only now, so the entry is one change, made at the stop.
    TimeLog &log = m_program.log();
    m_program.history().push(new InsertEntriesCommand(
        log, {{log.count()}, {entry->date}, {entry->line}}, QStringLiteral("Timed Entry")));
    ShowLastEntry();
    m_timer->Recorded();
    if (entry->capped)
        m_program.dialogs().MsgBox(TaskTimer::LimitMessage(m_program.CurrentTask),
                                   MsgBoxStyle::Exclamation);
}

void LogWindow::TimingLimitReached()
{
    if (m_program.hasTimerDisplay() && m_program.timerDisplay().isVisible())
        m_program.timerDisplay().close();
    else
        cmdStop_Click();
}
