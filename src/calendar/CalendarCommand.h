#pragma once

#include "report/ReportCommand.h"

#include <QDateTime>
#include <QTimeZone>

// The calendar from the command line, without a window:
//
//   brindlewax --export ics [--period P] LOG...
//
// prints one iCalendar of the dated entries of the logs in the period; the
// entries left out (no date, no readable times) are counted on standard
// error. Several logs go into the one calendar: an event's UID holds its
// log's name, the name an export of several logs gives each log.
namespace CalendarCommand {

// The ics format of --export: times in `zone`, the log's clock, and
// `stamp` (now) as the time the events were made.
ReportCommand::MoreExport IcsFormat(const QTimeZone &zone, const QDateTime &stamp);

} // namespace CalendarCommand
