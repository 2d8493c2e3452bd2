// The print command.
#include "app/LogWindow.h"
#include "app/Program.h"
#include "log/TimeLog.h"
#include "log/Totals.h"
#include "print/PrintJob.h"
#include "print/Printout.h"

// Runs the printer dialog, gathers the title and entries from the program and plays them to the
// printer; a cancel prints nothing.
void LogWindow::mnuPrint_Click()
{
    if (!PrintJob::ChoosePrinter(m_program))
        return;

    PrintoutSource source;
    source.logTitle = windowTitle();
    source.name = m_program.PageTitle.Name;
    source.project = m_program.PageTitle.Project;
    source.date = m_program.PageTitle.Date;
    source.dates = m_program.log().dates();
    source.lines = m_program.log().lines();
    // The program keeps these options as integers; any nonzero value turns that part on.
    source.printLogName = m_program.PrtLogName != 0;
    source.printTotals = m_program.PrtTotals != 0;
    // The totals text is worked out only when it will be printed.
    if (source.printTotals)
        source.totals = TotalTimesText(m_program.log());

    if (!PrintJob::Play(Printout::Steps(source), m_program.printer()))
        m_program.dialogs().MsgBox(QStringLiteral("The log could not be printed."));
}
