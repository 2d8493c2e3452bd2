#pragma once

#include "print/Printout.h"

#include <QList>

class Printer;
class Program;

// Printing through the common dialog's print dialog and the printer.
namespace PrintJob {

// Shows the print dialog titled "Print" (cancel error on, flags 256); the
// title and flags are for this dialog only. False when the user cancelled.
bool ChoosePrinter(Program &program);

// Hands the steps to the printer; false when the printer did not take them.
bool Play(const QList<PrinterStep> &steps, Printer &printer);

} // namespace PrintJob
