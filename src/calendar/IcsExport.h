#pragma once

#include "calendar/CalendarEntries.h"
#include "report/Period.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QTimeZone>

class TimeLog;

// What an export is made of besides the log.
struct IcsOptions
{
    QString logName;    // the log's name, part of every UID
    QTimeZone zone;     // the zone the log's clock times were taken in
    QDateTime stamp;    // when the export is made (DTSTAMP), from the program's clock
    DateRange range;    // all entries unless a period is given
};

// The log's entries as iCalendar (RFC 5545), made with libical so that
// folding, escaping and time zones are right: one VEVENT per timed or manual
// entry with a date, DTSTART and DTEND in the zone, named by its IANA id,
// with the zone's VTIMEZONE from the years of the entries on. A zone that
// libical does not know gives floating times (the same clock time
// wherever the calendar is shown); UTC gives times in UTC.
//
// Text is UTF-8 with CR LF line ends, as iCalendar has it.
namespace IcsExport {

// "-//Ostrovane//Brindlewax <version>//EN"
QString ProductId();

struct Calendar
{
    QByteArray text;         // one VCALENDAR holding every event
    CalendarEntries entries; // the events written and what was left out
};

struct Events
{
    QMap<QString, QByteArray> texts; // UID -> a VCALENDAR of that event with its VTIMEZONE
    CalendarEntries entries;
};

// The events as one calendar, or each on its own, for publishing.
QByteArray CalendarText(const QList<CalendarEvent> &events, const QTimeZone &zone,
                        const QDateTime &stamp);
QMap<QString, QByteArray> EventTexts(const QList<CalendarEvent> &events, const QTimeZone &zone,
                                     const QDateTime &stamp);

// The same from the log's entries.
Calendar Export(const TimeLog &log, const IcsOptions &options);
Events ExportEvents(const TimeLog &log, const IcsOptions &options);

} // namespace IcsExport
