#include "calendar/CalendarCommand.h"

#include "calendar/CalendarEntries.h"
#include "calendar/IcsExport.h"

#include <QFileInfo>
#include <QSet>
#include <QTextStream>

namespace CalendarCommand {

namespace {

int complain(QTextStream &err, const QString &message, int status)
{
    err << "brindlewax: " << message << Qt::endl;
    return status;
}

int exportIcs(const QTimeZone &zone, const QDateTime &stamp, const QStringList &logs,
              const QStringList &names, const DateRange &range, QTextStream &out,
              QTextStream &err)
{
    CalendarEntries all;
    qsizetype unreadable = 0;
    // A log named twice (or by two paths) goes in once: its events would
    // have the same UIDs, or the same entries under other UIDs.
    QSet<QString> given;
    for (qsizetype i = 0; i < logs.size(); ++i) {
        const QString canonical = QFileInfo(logs.at(i)).canonicalFilePath();
        if (!canonical.isEmpty()) {
            if (given.contains(canonical))
                continue;
            given.insert(canonical);
        }
        CalendarReader reader(names.at(i), range);
        const ReportCommand::Entry add = [&reader](QStringView d, QStringView l) {
            reader.add(d, l);
        };
        // A log that cannot be read whole gives no event: a calendar
        // imported from the export would otherwise lose its later entries
        // without a word in it.
        if (!ReportCommand::ReadLog(logs.at(i), add, err)) {
            ++unreadable;
            continue;
        }
        CalendarEntries entries = reader.take();
        all.events += std::move(entries.events);
        all.withoutDate += entries.withoutDate;
        all.withoutTimes += entries.withoutTimes;
    }
    if (unreadable == logs.size())
        return ReportCommand::Unreadable;

    // iCalendar text is UTF-8 with CR LF line ends: written as the bytes
    // libical made.
    out << QString::fromUtf8(IcsExport::CalendarText(all.events, zone, stamp));
    out.flush();
    const bool written = out.status() == QTextStream::Ok;
    // Said after the calendar, so that it is the last line a terminal shows.
    if (const QString leftOut = CalendarEvents::LeftOutText(all); !leftOut.isEmpty())
        complain(err, leftOut, ReportCommand::Done);
    if (unreadable > 0)
        complain(err,
                 QStringLiteral("the export is incomplete: %1 of %2 logs could not be read")
                     .arg(unreadable)
                     .arg(logs.size()),
                 ReportCommand::Unreadable);
    if (!written)
        return complain(err, QStringLiteral("cannot write the output"), ReportCommand::Unreadable);
    return unreadable > 0 ? ReportCommand::Unreadable : ReportCommand::Done;
}

} // namespace

ReportCommand::MoreExport IcsFormat(const QTimeZone &zone, const QDateTime &stamp)
{
    return {QStringLiteral("ics"),
            [zone, stamp](const QStringList &logs, const QStringList &names,
                          const DateRange &range, QTextStream &out, QTextStream &err) {
                return exportIcs(zone, stamp, logs, names, range, out, err);
            }};
}

} // namespace CalendarCommand
