#pragma once

#include "print/Printout.h"

#include <QList>

class CommonDialog;
class Printer;

// Printing through the common dialog's print dialog and the printer.
namespace PrintJob {

// Shows the print dialog titled "Print" (cancel error on, flags 256); the
// title and flags are for this dialog only. False when the user cancelled.
bool ChoosePrinter(CommonDialog &dialog);

// Hands the steps to the printer; false when the printer did not take them.
bool Play(const QList<PrinterStep> &steps, Printer &printer);

} // namespace PrintJob
