// The Options menu commands.
#include "app/LogWindow.h"

void LogWindow::mnuFont_Click()
{
}

void LogWindow::mnuSettings_Click()
{
}

void LogWindow::mnuRestore_Click()
{
}

