// Commands that edit the log: comments, clearing, totals, interruptions.
#include "app/LogWindow.h"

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

