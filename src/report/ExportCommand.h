#pragma once

#include "report/Period.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class CommonDialog;
class Dialogs;
class LogDocument;
class TimeLog;
struct Report;

// What an export of a further file type writes, and what to tell the
// user once it is written (empty: nothing).
struct ExportedFile
{
    QByteArray bytes;
    QString note;
};

// A file type of the export made by a capability above the report: it
// writes the log's entries of a range.
struct ExportType
{
    QString description; // with its pattern: "iCalendar (*.ics)"
    QString extension;   // without the dot
    std::function<ExportedFile(const DateRange &range)> make;
};

// What an export reads and asks through.
struct ExportUses
{
    const TimeLog &log;
    const LogDocument &document; // the export is suggested beside the log's file
    CommonDialog &dialog;
    Dialogs &dialogs;
    QList<ExportType> more = {}; // offered after CSV and JSON
};

// Exporting through the save dialog: the file type chosen there decides what
// is written. An existing file is replaced only after the user's word; a
// failed write is reported and leaves the old file whole.
namespace ExportCommand {

// File > Export...: every entry of the log, as CSV, JSON or a further type.
void ExportLog(const ExportUses &uses);

// The report window's Export...: the report's table, or the entries of its
// period, each as CSV or JSON; the entries also as a further type.
void ExportReport(const ExportUses &uses, const Report &report);

} // namespace ExportCommand
