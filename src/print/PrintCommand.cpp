// The print command.
#include "app/LogWindow.h"
#include "app/Program.h"
#include "log/TimeLog.h"
#include "platform/Printer.h"
#include "print/Printout.h"

namespace {

// Hands the steps to the printer; false when the printer did not take them.
bool Play(const QList<PrinterStep> &steps, Printer &printer)
{
    bool ok = true;
    for (const PrinterStep &step : steps) {
        switch (step.kind) {
        case PrinterStep::Kind::Font:
            printer.SetFont(step.text, step.size);
            break;
        case PrinterStep::Kind::Text:
            printer.PrintAt(step.column, step.text);
            break;
        case PrinterStep::Kind::EndLine:
            printer.EndLine();
            break;
        case PrinterStep::Kind::EndDoc:
            ok = printer.EndDoc() && ok;
            break;
        }
    }
    return ok;
}

} // namespace

void LogWindow::mnuPrint_Click()
{
    CommonDialog &dialog = m_program.CMDialog1();
    // The print title and flags are for this dialog only.
    const QString otherTitle = dialog.DialogTitle;
    const int otherFlags = dialog.Flags;
    dialog.DialogTitle = QStringLiteral("Print");
    dialog.CancelError = true;
    dialog.Flags = 256;
    const int result = dialog.ShowPrinter();
    dialog.DialogTitle = otherTitle;
    dialog.Flags = otherFlags;
    if (result == CommonDialog::cdlCancel)
        return;

    PrintoutSource source;
    source.logTitle = windowTitle();
    source.name = m_program.PageTitle.Name;
    source.project = m_program.PageTitle.Project;
    source.date = m_program.PageTitle.Date;
    source.dates = m_program.log().dates();
    source.lines = m_program.log().lines();
    source.printLogName = m_program.PrtLogName != 0;
    source.printTotals = m_program.PrtTotals != 0;
    if (source.printTotals)
        source.totals = Find_Total_Times();

    if (!Play(Printout::Steps(source), m_program.printer()))
        m_program.dialogs().MsgBox(QStringLiteral("The log could not be printed."));
}
