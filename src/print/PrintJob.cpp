/*
 * ChoosePrinter shows the print dialog with its own title and flags and puts the caller's back
 * afterwards; Play hands a list of printer steps to the printer in order.
 */
#include "print/PrintJob.h"

#include "platform/CommonDialog.h"
#include "platform/Printer.h"

namespace PrintJob {

bool ChoosePrinter(CommonDialog &dialog)
{
    const QString otherTitle = dialog.DialogTitle;
    const int otherFlags = dialog.Flags;
    dialog.DialogTitle = QStringLiteral("Print");
    dialog.CancelError = true;
    dialog.Flags = 256;
    const int result = dialog.ShowPrinter();
    dialog.DialogTitle = otherTitle;
    dialog.Flags = otherFlags;
    // Only the cancel result counts as a refusal; any other result goes on to print.
    return result != CommonDialog::cdlCancel;
}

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
            // Only EndDoc reports failure; once ok is false it stays false while the later steps
            // still play.
            ok = printer.EndDoc() && ok;
            break;
        }
    }
    return ok;
}

} // namespace PrintJob
