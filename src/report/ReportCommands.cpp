// The report and export commands of the main window.
#include "app/LogWindow.h"
#include "app/Program.h"
#include "report/ExportCommand.h"
#include "report/ReportWindow.h"

void LogWindow::mnuReport_Click()
{
    m_program.reportWindow().Open();
}

void LogWindow::mnuExport_Click()
{
    ExportCommand::ExportLog(m_program);
}
