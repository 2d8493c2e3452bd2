#include "calendar/IcsExport.h"

#include "log/TimeLog.h"

#include <libical/ical.h>

#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct ComponentFree
{
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// The zone the times are written in: a zone of libical's own with its
// VTIMEZONE, UTC, or none (floating times).
class Zone
{
public:
    explicit Zone(const QTimeZone &zone)
    {
        const QByteArray id = zone.isValid() ? zone.id() : QByteArray();
        icaltimezone *found = id.isEmpty() ? nullptr : icaltimezone_get_builtin_timezone(id.constData());
        if (found && found == icaltimezone_get_utc_timezone()) {
            m_zone = found;
        } else if (found && icaltimezone_get_component(found)) {
            m_zone = found;
            m_id = id;
        }
    }

    // A local date and time of the log in this zone.
    icaltimetype time(const QDate &day, const QTime &clock) const
    {
        icaltimetype t = icaltime_null_time();
        t.year = day.year();
        t.month = day.month();
        t.day = day.day();
        t.hour = clock.hour();
        t.minute = clock.minute();
        t.second = clock.second();
        t.is_date = 0;
        return m_zone ? icaltime_set_timezone(&t, m_zone) : t;
    }

    // DTSTART or DTEND with its TZID.
    icalproperty *stamped(icalproperty *property) const
    {
        if (!m_id.isEmpty())
            icalproperty_add_parameter(property, icalparameter_new_tzid(m_id.constData()));
        return property;
    }

    // The VTIMEZONE for events from `firstYear` on, named by the zone's IANA
    // id (libical's own name carries a prefix that calendars do not know),
    // its history before that year left out. Null for UTC and floating times.
    Component definition(int firstYear) const
    {
        if (m_id.isEmpty())
            return nullptr;
        Component vtimezone(icalcomponent_new_clone(icaltimezone_get_component(m_zone)));
        // A local time early on 1 January may be the 31st in UTC.
        icaltimetype from = icaltime_null_time();
        from.year = firstYear - 1;
        from.month = 12;
        from.day = 30;
        from = icaltime_set_timezone(&from, icaltimezone_get_utc_timezone());
        icaltimezone_truncate_vtimezone(vtimezone.get(), from, icaltime_null_time(), 0);
        if (icalproperty *tzid = icalcomponent_get_first_property(vtimezone.get(), ICAL_TZID_PROPERTY))
            icalproperty_set_tzid(tzid, m_id.constData());
        return vtimezone;
    }

private:
    icaltimezone *m_zone = nullptr;
    QByteArray m_id; // empty for UTC and floating times
};

icaltimetype utcTime(const QDateTime &when)
{
    const QDateTime utc = when.toUTC();
    icaltimetype t = icaltime_null_time();
    t.year = utc.date().year();
    t.month = utc.date().month();
    t.day = utc.date().day();
    t.hour = utc.time().hour();
    t.minute = utc.time().minute();
    t.second = utc.time().second();
    t.is_date = 0;
    return icaltime_set_timezone(&t, icaltimezone_get_utc_timezone());
}

QByteArray textOf(icalcomponent *component)
{
    char *text = icalcomponent_as_ical_string_r(component);
    QByteArray bytes(text);
    icalmemory_free_buffer(text);
    return bytes;
}

const QByteArray CalendarEnd = QByteArrayLiteral("END:VCALENDAR\r\n");

// Events a thread writes at least, and the most threads an export uses.
constexpr qsizetype MinRun = 2000;
constexpr qsizetype MaxThreads = 4;

// The text of a VCALENDAR with the VTIMEZONE and without its last line, to
// which the events and that line are added.
QByteArray calendarHead(Component vtimezone)
{
    Component calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(IcsExport::ProductId().toUtf8().constData()));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    if (vtimezone)
        icalcomponent_add_component(calendar.get(), vtimezone.release());
    QByteArray text = textOf(calendar.get());
    Q_ASSERT(text.endsWith(CalendarEnd));
    text.chop(CalendarEnd.size());
    return text;
}

// Writes events one at a time through one VEVENT whose values are set anew
// for each: libical makes every line, and a log of any length neither
// builds a tree of all its events nor allocates one for each.
class EventWriter
{
public:
    EventWriter(const Zone &zone, const QDateTime &stamp)
        : m_zone(zone)
        , m_event(icalcomponent_new_vevent())
    {
        m_uid = add(icalproperty_new_uid(""));
        add(icalproperty_new_dtstamp(utcTime(stamp)));
        const icaltimetype any = zone.time(QDate(2000, 1, 1), QTime(0, 0));
        m_start = add(zone.stamped(icalproperty_new_dtstart(any)));
        m_end = add(zone.stamped(icalproperty_new_dtend(any)));
        m_summary = add(icalproperty_new_summary(""));
        m_description = add(icalproperty_new_description(""));
    }

    // Adds the text of the event to `out`.
    void write(const CalendarEvent &event, QByteArray &out)
    {
        icalproperty_set_uid(m_uid, event.uid.toUtf8().constData());
        icalproperty_set_dtstart(m_start, m_zone.time(event.startDay, event.start));
        icalproperty_set_dtend(m_end, m_zone.time(event.endDay, event.end));
        icalproperty_set_summary(m_summary, event.summary.toUtf8().constData());
        icalproperty_set_description(m_description, event.description.toUtf8().constData());
        char *text = icalcomponent_as_ical_string_r(m_event.get());
        out.append(text);
        icalmemory_free_buffer(text);
    }

private:
    icalproperty *add(icalproperty *property)
    {
        icalcomponent_add_property(m_event.get(), property);
        return property;
    }

    const Zone &m_zone;
    Component m_event;
    icalproperty *m_uid = nullptr;
    icalproperty *m_start = nullptr;
    icalproperty *m_end = nullptr;
    icalproperty *m_summary = nullptr;
    icalproperty *m_description = nullptr;
};

} // namespace

namespace IcsExport {

QString ProductId()
{
    return QStringLiteral("-//Ostrovane//Brindlewax " BRINDLEWAX_VERSION "//EN");
}

QByteArray CalendarText(const QList<CalendarEvent> &events, const QTimeZone &zone, const QDateTime &stamp)
{
    const Zone writer(zone);
    int firstYear = events.isEmpty() ? 0 : events.first().startDay.year();
    for (const CalendarEvent &event : events)
        firstYear = qMin(firstYear, event.startDay.year());
    QByteArray text = calendarHead(events.isEmpty() ? nullptr : writer.definition(firstYear));

    // libical takes most of the time of a large export, and each event's
    // text is its own: the events are written in runs, each run on a thread
    // of its own with a VEVENT of its own (libical's writing functions keep
    // no shared state), and the runs joined in order.
    const qsizetype runs = qBound<qsizetype>(1, events.size() / MinRun, MaxThreads);
    const unsigned cores = std::thread::hardware_concurrency();
    const qsizetype threads = qMin<qsizetype>(runs, cores > 1 ? qsizetype(cores) : 1);
    std::vector<QByteArray> parts;
    parts.resize(size_t(threads));
    const auto writeRun = [&](qsizetype run) {
        EventWriter eventWriter(writer, stamp);
        const qsizetype from = events.size() * run / threads, to = events.size() * (run + 1) / threads;
        for (qsizetype i = from; i < to; ++i)
            eventWriter.write(events.at(i), parts[size_t(run)]);
    };
    std::vector<std::thread> helpers;
    for (qsizetype run = 1; run < threads; ++run)
        helpers.emplace_back(writeRun, run);
    writeRun(0);
    for (std::thread &helper : helpers)
        helper.join();
    for (const QByteArray &part : parts)
        text += part;
    return text + CalendarEnd;
}

QMap<QString, QByteArray> EventTexts(const QList<CalendarEvent> &events, const QTimeZone &zone,
                                     const QDateTime &stamp)
{
    const Zone writer(zone);
    // One VTIMEZONE a year, so the text of an event depends on the event
    // alone and stays the same from one export to the next.
    std::map<int, QByteArray> heads;
    EventWriter eventWriter(writer, stamp);
    QMap<QString, QByteArray> texts;
    for (const CalendarEvent &event : events) {
        const int year = event.startDay.year();
        auto head = heads.find(year);
        if (head == heads.end())
            head = heads.emplace(year, calendarHead(writer.definition(year))).first;
        QByteArray text = head->second;
        eventWriter.write(event, text);
        texts.insert(event.uid, text + CalendarEnd);
    }
    return texts;
}

Calendar Export(const TimeLog &log, const IcsOptions &options)
{
    Calendar result;
    result.entries = ReadCalendarEntries(log, options.logName, options.range);
    result.text = CalendarText(result.entries.events, options.zone, options.stamp);
    return result;
}

Events ExportEvents(const TimeLog &log, const IcsOptions &options)
{
    Events result;
    result.entries = ReadCalendarEntries(log, options.logName, options.range);
    result.texts = EventTexts(result.entries.events, options.zone, options.stamp);
    return result;
}

} // namespace IcsExport
