/*
 * Prints the log from the menu command: the printer dialog, then a printout built from the log,
 * the page title and the two options, played to the printer, with a message when the printer
 * fails.
 */
#include "print/PrintCommands.h"

#include "log/TimeLog.h"
#include "log/Totals.h"
#include "platform/Dialogs.h"
#include "print/PrintJob.h"
#include "print/Printout.h"

#include <QWidget>

PrintCommands::PrintCommands(TimeLog &log, CommonDialog &dialog, Printer &printer,
                             Dialogs &dialogs, const QWidget &mainWindow)
    : m_log(log)
    , m_dialog(dialog)
    , m_printer(printer)
    , m_dialogs(dialogs)
    , m_mainWindow(mainWindow)
{
}

void PrintCommands::mnuPrint_Click()
{
    if (!PrintJob::ChoosePrinter(m_dialog))
        return;

    PrintoutSource source;
    source.logTitle = m_mainWindow.windowTitle();
    source.name = PageTitle.Name;
    source.project = PageTitle.Project;
    source.date = PageTitle.Date;
    source.dates = m_log.dates();
    source.lines = m_log.lines();
    source.printLogName = PrtLogName != 0;
    // Any nonzero option value turns that part on; the totals text is built only when it will be
    // printed.
    source.printTotals = PrtTotals != 0;
    if (source.printTotals)
        source.totals = TotalTimesText(m_log);

    if (!PrintJob::Play(Printout::Steps(source), m_printer))
        m_dialogs.MsgBox(QStringLiteral("The log could not be printed."));
}
