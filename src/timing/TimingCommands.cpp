// The main window's side of timing a task: its task buttons, the tick of
// tmrWatch, the stop that appends the entry and the status line.
#include "app/LogWindow.h"
#include "app/Program.h"
#include "common/Public.h"
#include "log/InsertEntriesCommand.h"
#include "log/LogHistory.h"
#include "log/TimeLog.h"
#include "timing/TaskTimer.h"
#include "timing/TimerDisplay.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

#include <utility>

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
    ScrollToLastEntry();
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

void LogWindow::buildStatusLine()
{
    m_status = statusBar();
    lblTiming = new QLabel(m_status);
    lblTiming->setObjectName(QStringLiteral("lblTiming"));
    m_status->addWidget(lblTiming, 1);
    m_status->hide();
}

void LogWindow::ShowTimingState()
{
    const bool timing = m_timer->IsRunning();
    for (QPushButton *button : btnPhase)
        button->setEnabled(!timing);
    lblTiming->setText(timing ? QStringLiteral("Timing %1 since %2. Click the timer window to stop.")
                                    .arg(m_program.CurrentTask.trimmed(), m_program.StartClock)
                              : QString());
    if (timing == !m_status->isHidden())
        return;
    m_status->setHidden(!timing);
    // The window grows by the status line's height while it shows, so the
    // log and the buttons keep their room, and gives it back after.
    const int grow = timing && !(isMinimized() || isMaximized() || isFullScreen())
        ? m_status->sizeHint().height()
        : 0;
    const int change = timing ? grow : -std::exchange(m_grownForStatus, 0);
    m_grownForStatus += grow;
    if (change != 0)
        resize(width(), height() + change);
    else
        layOutList(frameGeometry().size());
}
