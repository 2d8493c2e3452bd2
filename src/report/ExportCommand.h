#pragma once

#include "report/Period.h"

#include <QString>

#include <functional>

class CommonDialog;
class Dialogs;
class LogDocument;
class TimeLog;
struct Report;

// What an export reads and asks through.
struct ExportUses
{
    const TimeLog &log;
    const LogDocument &document; // the export is suggested beside the log's file
    CommonDialog &dialog;
    Dialogs &dialogs;
};

// Exporting through the save dialog: the file type chosen there decides what
// is written. An existing file is replaced only after the user's word; a
// failed write is reported and leaves the old file whole.
namespace ExportCommand {

// File > Export...: every entry of the log, as CSV or JSON.
void ExportLog(const ExportUses &uses);

// The report window's Export...: the report's table, or the entries of its
// period, each as CSV or JSON.
void ExportReport(const ExportUses &uses, const Report &report);

} // namespace ExportCommand
