// Commands that edit the log: comments, clearing, totals, interruptions.
#include "app/LogWindow.h"
#include "app/Program.h"
#include "log/TimeLog.h"
#include "log/Totals.h"

QString LogWindow::Find_Total_Times() const
{
    return TotalTimesText(m_program.log().lines());
}

void LogWindow::cmdInterrupt_Click()
{
}

void LogWindow::List1_DblClick()
{
}

void LogWindow::mnuClearLog_Click()
{
}

void LogWindow::mnuTotal_Click()
{
}

