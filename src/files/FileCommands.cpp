// File menu commands.
#include "app/LogWindow.h"

void LogWindow::mnuFileNew_Click()
{
}

void LogWindow::mnuFileOpen_Click()
{
}

void LogWindow::mnuFileSave_Click()
{
}

void LogWindow::mnuFileSaveAs_Click()
{
}

bool LogWindow::QueryClose()
{
    return true;
}
