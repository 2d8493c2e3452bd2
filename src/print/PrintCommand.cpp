// The print command.
#include "app/LogWindow.h"

void LogWindow::mnuPrint_Click()
{
}

