// The manual entry command.
#include "app/LogWindow.h"

void LogWindow::mnuUpdate_Click()
{
}

