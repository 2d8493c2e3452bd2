#pragma once

#include "report/Period.h"

#include <QString>

#include <functional>

class Program;
struct Report;

// Exporting through the save dialog: the file type chosen there decides what
// is written. An existing file is replaced only after the user's word; a
// failed write is reported and leaves the old file whole.
namespace ExportCommand {

// File > Export...: every entry of the log, as CSV or JSON.
void ExportLog(Program &program);

// The report window's Export...: the report's table, or the entries of its
// period, each as CSV or JSON.
void ExportReport(Program &program, const Report &report);

} // namespace ExportCommand
