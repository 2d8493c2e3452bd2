// File menu commands.
#include "app/LogWindow.h"
#include "app/Program.h"
#include "files/FileLib.h"

void LogWindow::mnuFileNew_Click()
{
    FileLib::FileNew(m_program);
}

void LogWindow::mnuFileOpen_Click()
{
    FileLib::FileOpen(m_program);
}

void LogWindow::mnuFileSave_Click()
{
    FileLib::FileSave(m_program);
}

void LogWindow::mnuFileSaveAs_Click()
{
    FileLib::FileSaveAs(m_program);
}

// A modified log is never dropped without the user's word, and a save that
// fails keeps the window and the log.
bool LogWindow::QueryClose()
{
    return !m_program.LogModified || FileLib::QuerySaveChanges(m_program);
}
