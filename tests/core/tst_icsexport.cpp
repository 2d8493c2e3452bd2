/*
 * Exports a small time log to iCalendar text through IcsExport and parses the result back with
 * libical, so each check sees what a calendar program would read and not just the bytes written.
 * smallLog builds one shared TimeLog on its first call. options fixes the log name, zone and
 * stamp, so two exports of the same log can be compared. readBack turns the text into ReadEvent
 * records with their times converted to UTC. The slots check event fields, line folding, zone
 * handling, UID stability, period selection, one-event exports and the left-out summary.
 */
#include "calendar/IcsExport.h"
#include "log/TimeLog.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <libical/ical.h>

// The log's entries as iCalendar, read back with libical as a calendar
// would read them.
class TestIcsExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each _data slot fills the table of rows for the slot of the same name without the suffix,
    // and QtTest runs that slot once per row.
    void eventsReadBack_data();
    void eventsReadBack();
    void linesAreFolded();
    void zones_data();
    void zones();
    void uidsStayTheSame();
    void periodChoosesEntries();
    void eachEventOnItsOwn();
    void leftOutText_data();
    void leftOutText();
};

namespace {

// Exactly 200 characters: the 25-character lead plus 175 x's, far longer than one 75-octet content
// line, so its DESCRIPTION has to fold.
const QString Comment200 = QStringLiteral("Sprint review, part two; ") + QString(175, QLatin1Char('x'));

// A small log: a plain entry, one across midnight, one with a comment and
// two interruptions, a 200-character comment, a summer entry, a line
// without a date, and the first entry again.
TimeLog *smallLog()
{
    // Static so every test reads the same log; the isEmpty check fills it only on the first call,
    // so later calls don't append the entries a second time.
    static TimeLog log;
    if (log.isEmpty()) {
        // Dates are month-day-year: 03-02-26 becomes March 2 in the expected rows. These nine
        // lines give six events. The two negative-minute lines end up in the REVIEW entry before
        // them (70 − 8 − 10 = 52 minutes, 18 interrupted). The dateless line is counted in
        // withoutDate, and the repeated first line stays an event of its own.
        const QList<std::pair<QString, QString>> entries = {
            {"03-02-26", "09:05 09:50   45 DESIGN    "},
            {"03-02-26", "23:30 00:45   75 CODE      "},
            {"03-03-26", "10:00 11:10   70 REVIEW    Budget, scope; plan"},
            {"03-03-26", "00:00 00:00   -8 REVIEW     Interrupted"},
            {"03-03-26", "00:00 00:00  -10 REVIEW     Interrupted"},
            {"03-04-26", "13:00 16:20  200 MEETING   " + Comment200},
            {"07-15-26", " 9:30 10:15   45 CODE      "},
            {"", "11:00 12:00   60 DESIGN    "},
            {"03-02-26", "09:05 09:50   45 DESIGN    "},
        };
        for (const auto &[date, line] : entries)
            log.append(date, line);
    }
    return &log;
}

// Fixes every input besides the log that reaches the text: the stamp becomes each event's DTSTAMP,
// and the log name takes part in the UIDs, as uidsStayTheSame shows.
IcsOptions options(const char *zone = "Europe/Berlin")
{
    IcsOptions o;
    o.logName = QStringLiteral("work.tlg");
    // An unknown name gives an invalid QTimeZone, which the zones test expects to come out as
    // floating times.
    o.zone = QTimeZone(zone);
    o.stamp = QDateTime(QDate(2026, 3, 5), QTime(17, 0, 30), QTimeZone::utc());
    return o;
}

// Deleter so a parsed calendar is released with libical's own free function when its Component
// goes out of scope.
struct ComponentFree
{
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// One VEVENT as libical reads it; startText and tzid keep DTSTART as written, so a TZID time, a
// UTC time ending in Z and a floating time can be told apart.
struct ReadEvent
{
    QString uid, summary, description;
    QDateTime start, end; // in UTC; floating times as they stand
    QByteArray startText, tzid;
};

// A null zone means a floating time, which becomes a QDateTime in local time with the same fields.
// Any zoned time, UTC included, is converted to UTC so it compares with berlin(). Example: 09:05
// under the Berlin VTIMEZONE in March comes out as 08:05 UTC.
QDateTime instant(icaltimetype t)
{
    if (t.zone == nullptr)
        return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
    const icaltimetype u = icaltime_convert_to_zone(t, icaltimezone_get_utc_timezone());
    return QDateTime(QDate(u.year, u.month, u.day), QTime(u.hour, u.minute, u.second), QTimeZone::utc());
}

// A missing property gives a null QString, so an absent DESCRIPTION compares as empty; the text
// comes back from libical already unescaped.
QString propertyText(icalcomponent *c, icalproperty_kind kind)
{
    icalproperty *p = icalcomponent_get_first_property(c, kind);
    return p ? QString::fromUtf8(icalvalue_get_text(icalproperty_get_value(p))) : QString();
}

// The calendar's events in order, each time read through the calendar's
// own VTIMEZONE.
QList<ReadEvent> readBack(const QByteArray &text, Component *keep = nullptr)
{
    // Owning the parsed tree in Component frees it on every return path.
    Component calendar(icalparser_parse_string(text.constData()));
    QList<ReadEvent> events;
    // Text libical cannot parse gives no events, and the callers' size checks then fail.
    if (!calendar)
        return events;
    for (icalcomponent *e = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
        ReadEvent r;
        r.uid = QString::fromUtf8(icalcomponent_get_uid(e));
        r.summary = propertyText(e, ICAL_SUMMARY_PROPERTY);
        r.description = propertyText(e, ICAL_DESCRIPTION_PROPERTY);
        // Times are converted here, while the calendar still holds the VTIMEZONE that a DTSTART
        // with a TZID is read through.
        r.start = instant(icalcomponent_get_dtstart(e));
        r.end = instant(icalcomponent_get_dtend(e));
        icalproperty *start = icalcomponent_get_first_property(e, ICAL_DTSTART_PROPERTY);
        // The raw value, for example 20260302T090500 with a TZID or 20260302T090500Z for UTC, as
        // the zones rows expect.
        r.startText = icalproperty_get_value_as_string(start);
        // UTC and floating times carry no TZID, so tzid stays empty for them.
        if (icalparameter *tzid = icalproperty_get_first_parameter(start, ICAL_TZID_PARAMETER))
            r.tzid = icalparameter_get_tzid(tzid);
        events.append(r);
    }
    if (keep)
        *keep = std::move(calendar);
    return events;
}

// Expected instants are built in Berlin local time and turned into UTC, the form instant()
// returns. Winter entries shift by one hour and the July one by two: 09:30 becomes 07:30 UTC.
QDateTime berlin(int month, int day, int hour, int minute)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), QTimeZone("Europe/Berlin")).toUTC();
}

} // namespace

void TestIcsExport::eventsReadBack_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QString>("description");
    // Indices are the six events in log order. The dateless line and the interruption lines give
    // no events of their own, so the duplicate first entry sits at index 5.
    QTest::newRow("timed") << 0 << "DESIGN" << berlin(3, 2, 9, 5) << berlin(3, 2, 9, 50) << "45 minutes";
    // The stop time 00:45 is earlier than the start, so the event ends on the next day.
    QTest::newRow("across midnight") << 1 << "CODE" << berlin(3, 2, 23, 30) << berlin(3, 3, 0, 45)
                                     << "75 minutes";
    // The comment comes first, then the total less interruptions: 70 − 8 − 10 = 52 minutes, with
    // 18 interrupted.
    QTest::newRow("comment and interruptions") << 2 << "REVIEW" << berlin(3, 3, 10, 0) << berlin(3, 3, 11, 10)
                                               << "Budget, scope; plan\n52 minutes, 18 interrupted";
    QTest::newRow("200-character comment") << 3 << "MEETING" << berlin(3, 4, 13, 0) << berlin(3, 4, 16, 20)
                                           << Comment200 + "\n200 minutes";
    // Typed with a leading blank (" 9:30") and in summer time, so the one VTIMEZONE must also
    // yield the summer offset.
    QTest::newRow("summer time, typed in") << 4 << "CODE" << berlin(7, 15, 9, 30) << berlin(7, 15, 10, 15)
                                           << "45 minutes";
    QTest::newRow("the first entry again") << 5 << "DESIGN" << berlin(3, 2, 9, 5) << berlin(3, 2, 9, 50)
                                           << "45 minutes";
}

void TestIcsExport::eventsReadBack()
{
    QFETCH(int, index);
    QFETCH(QString, summary);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QString, description);
    const IcsExport::Calendar calendar = IcsExport::Export(*smallLog(), options());
    QCOMPARE(calendar.entries.withoutDate, 1);
    QCOMPARE(calendar.entries.withoutTimes, 0);
    const QList<ReadEvent> events = readBack(calendar.text);
    // Six events from nine lines, as traced in smallLog.
    QCOMPARE(events.size(), 6);
    const ReadEvent &event = events.at(index);
    QCOMPARE(event.summary, summary);
    QCOMPARE(event.start, start);
    QCOMPARE(event.end, end);
    QCOMPARE(event.description, description);
    // Every event carries the zone of the options, summer or winter.
    QCOMPARE(event.tzid, QByteArray("Europe/Berlin"));
    // A UID is 32 lowercase hex digits, then a fixed domain part.
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{32}@ostrovane\\.example$")).match(event.uid).hasMatch(),
             qPrintable(event.uid));

    // UIDs must differ even for the identical DESIGN entries at indices 0 and 5.
    QSet<QString> uids;
    for (const ReadEvent &e : events)
        uids.insert(e.uid);
    QCOMPARE(uids.size(), events.size());
    QVERIFY(calendar.text.contains("\r\nPRODID:-//Ostrovane//Brindlewax " BRINDLEWAX_VERSION "//EN\r\n"));
    // One DTSTAMP per event, all taken from the fixed stamp in options.
    QCOMPARE(calendar.text.count("\r\nDTSTAMP:20260305T170030Z\r\n"), 6);
    // A single VTIMEZONE for the calendar, although events fall in both winter and summer time.
    QCOMPARE(calendar.text.count("BEGIN:VTIMEZONE"), 1);
}

void TestIcsExport::linesAreFolded()
{
    const QByteArray text = IcsExport::Export(*smallLog(), options()).text;
    QVERIFY(text.endsWith("END:VCALENDAR\r\n"));
    bool folded = false;
    // Splitting on LF leaves each CR at its line's end; a line starting with a space continues a
    // folded one.
    for (const QByteArray &line : text.split('\n')) {
        QVERIFY2(line.size() <= 76, line.constData()); // 75 octets and the CR
        folded = folded || line.startsWith(' ');
    }
    // At least one fold must appear; the 200-character comment alone needs one.
    QVERIFY(folded);
    // The raw text escapes commas and semicolons with a backslash and writes the newline between
    // comment and total as \n; this phrase must also not be folded inside.
    QVERIFY(text.contains("Budget\\, scope\\; plan\\n52 minutes\\, 18 interrupted"));
}

void TestIcsExport::zones_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QByteArray>("tzid");
    QTest::addColumn<QByteArray>("startText");
    QTest::addColumn<QDateTime>("start");
    // 09:05 on March 2 in New York is still standard time, five hours behind UTC, so 14:05 UTC.
    QTest::newRow("New York") << QByteArray("America/New_York") << QByteArray("America/New_York")
                              << QByteArray("20260302T090500")
                              << QDateTime(QDate(2026, 3, 2), QTime(14, 5), QTimeZone::utc());
    // UTC is written with a trailing Z and needs no TZID and no VTIMEZONE.
    QTest::newRow("UTC") << QByteArray("UTC") << QByteArray() << QByteArray("20260302T090500Z")
                         << QDateTime(QDate(2026, 3, 2), QTime(9, 5), QTimeZone::utc());
    // An unknown zone name falls back to floating times: no TZID, no Z, and instant() compares the
    // fields as local time.
    QTest::newRow("unknown zone: floating") << QByteArray("Nowhere/Else") << QByteArray()
                                            << QByteArray("20260302T090500")
                                            << QDateTime(QDate(2026, 3, 2), QTime(9, 5));
}

void TestIcsExport::zones()
{
    QFETCH(QByteArray, zone);
    QFETCH(QByteArray, tzid);
    QFETCH(QByteArray, startText);
    QFETCH(QDateTime, start);
    const QByteArray text = IcsExport::Export(*smallLog(), options(zone.constData())).text;
    const QList<ReadEvent> events = readBack(text);
    QCOMPARE(events.size(), 6);
    QCOMPARE(events.first().tzid, tzid);
    QCOMPARE(events.first().startText, startText);
    QCOMPARE(events.first().start, start);
    // A VTIMEZONE is written exactly when DTSTART carries a TZID.
    QCOMPARE(text.count("BEGIN:VTIMEZONE"), tzid.isEmpty() ? 0 : 1);
}

void TestIcsExport::uidsStayTheSame()
{
    // Exports with the given log name and with the stamp moved by whole hours, and lists the UIDs
    // in event order.
    const auto uids = [](const TimeLog &log, const QString &name, int hour) {
        IcsOptions o = options();
        o.logName = name;
        o.stamp = o.stamp.addSecs(hour * 3600);
        QStringList list;
        for (const ReadEvent &e : readBack(IcsExport::Export(log, o).text))
            list << e.uid;
        return list;
    };
    const QStringList first = uids(*smallLog(), QStringLiteral("work.tlg"), 0);
    // A stamp five hours later leaves every UID as it was, so UIDs don't depend on DTSTAMP.
    QCOMPARE(uids(*smallLog(), QStringLiteral("work.tlg"), 5), first);

    // The same lines plus a third copy of the first entry: earlier events keep their UIDs, and the
    // new copy still gets a UID of its own.
    TimeLog longer;
    longer.appendAll(smallLog()->dates(), smallLog()->lines());
    longer.append(QStringLiteral("03-02-26"), QStringLiteral("09:05 09:50   45 DESIGN    "));
    const QStringList more = uids(longer, QStringLiteral("work.tlg"), 0);
    QCOMPARE(more.mid(0, first.size()), first);
    QCOMPARE(QSet<QString>(more.cbegin(), more.cend()).size(), more.size());

    // Another log name gives entirely different UIDs for the same entries.
    for (const QString &uid : uids(*smallLog(), QStringLiteral("home.tlg"), 0))
        QVERIFY(!first.contains(uid));
}

void TestIcsExport::periodChoosesEntries()
{
    IcsOptions o = options();
    // Both ends count: March 3 and March 4. The entry from 23:30 on March 2 ends on March 3 yet
    // stays out, because it is dated March 2.
    o.range = {QDate(2026, 3, 3), QDate(2026, 3, 4)};
    const IcsExport::Calendar period = IcsExport::Export(*smallLog(), o);
    const QList<ReadEvent> events = readBack(period.text);
    // Only REVIEW, with its interruptions, and MEETING remain.
    QCOMPARE(events.size(), 2);
    QCOMPARE(events.at(0).description, QStringLiteral("Budget, scope; plan\n52 minutes, 18 interrupted"));
    // With a period chosen, the dateless line is not reported as left out.
    QCOMPARE(period.entries.withoutDate, 0);

    const QList<ReadEvent> all = readBack(IcsExport::Export(*smallLog(), options()).text);
    // An event's UID does not depend on which other entries are exported with it: these are
    // indices 2 and 3 of the full export.
    QCOMPARE(events.at(0).uid, all.at(2).uid);
    QCOMPARE(events.at(1).uid, all.at(3).uid);
}

void TestIcsExport::eachEventOnItsOwn()
{
    // One complete calendar text per event, keyed by UID.
    const IcsExport::Events single = IcsExport::ExportEvents(*smallLog(), options());
    const QList<ReadEvent> all = readBack(IcsExport::Export(*smallLog(), options()).text);
    QCOMPARE(single.texts.size(), all.size());
    for (const ReadEvent &expected : all) {
        const QByteArray text = single.texts.value(expected.uid);
        QCOMPARE(text.count("BEGIN:VEVENT"), 1);
        // Each text carries its own VTIMEZONE, so it reads on its own.
        QCOMPARE(text.count("BEGIN:VTIMEZONE"), 1);
        const QList<ReadEvent> read = readBack(text);
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first().start, expected.start);
        QCOMPARE(read.first().end, expected.end);
        QCOMPARE(read.first().description, expected.description);
    }
    // The text of an event is the same in the next export but for its stamp.
    IcsOptions later = options();
    // A day later changes only the date in DTSTAMP, while 170030Z stays. Putting the old date back
    // must therefore give the first text byte for byte; replace edits again in place before the
    // compare.
    later.stamp = later.stamp.addDays(1);
    QByteArray again = IcsExport::ExportEvents(*smallLog(), later).texts.value(all.first().uid);
    QCOMPARE(again.replace("DTSTAMP:20260306", "DTSTAMP:20260305"), single.texts.value(all.first().uid));
}

void TestIcsExport::leftOutText_data()
{
    QTest::addColumn<int>("withoutDate");
    QTest::addColumn<int>("withoutTimes");
    QTest::addColumn<QString>("text");
    // Empty when nothing was left out. Otherwise the wording follows each count, singular or
    // plural, and two counts are joined by "and" before one shared verb.
    QTest::newRow("none") << 0 << 0 << "";
    QTest::newRow("one") << 1 << 0 << "1 entry without a date was left out";
    QTest::newRow("three") << 3 << 0 << "3 entries without a date were left out";
    QTest::newRow("both") << 2 << 1
                          << "2 entries without a date and 1 entry without readable start and stop times "
                             "were left out";
}

void TestIcsExport::leftOutText()
{
    QFETCH(int, withoutDate);
    QFETCH(int, withoutTimes);
    QFETCH(QString, text);
    // LeftOutText is checked on its own, with counts set by hand and not taken from an export.
    CalendarEntries entries;
    entries.withoutDate = withoutDate;
    entries.withoutTimes = withoutTimes;
    QCOMPARE(CalendarEvents::LeftOutText(entries), text);
}

QTEST_GUILESS_MAIN(TestIcsExport)
#include "tst_icsexport.moc"
