// The Help menu commands.
#include "app/LogWindow.h"

void LogWindow::mnuQuickHelp_Click()
{
}

void LogWindow::mnuHelpReference_Click()
{
}

void LogWindow::mnuWebHelp_Click()
{
}

void LogWindow::mnuAbout_Click()
{
}
