// The manual entry command.
#include "app/LogWindow.h"
#include "app/Program.h"
#include "entry/LogUpdate.h"

void LogWindow::mnuUpdate_Click()
{
    m_program.logUpdate().ShowModal();
}
