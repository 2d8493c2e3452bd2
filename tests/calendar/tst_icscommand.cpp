#include "ReportCommandRun.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <libical/ical.h>

#include <memory>

// brindlewax --export ics, run as a user runs it: the real program, with no
// display; its calendar read back with libical as a calendar reads it.
class TestIcsCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void exports_data();
    void exports();
    void refused_data();
    void refused();

private:
    void write(const QString &name, const QByteArray &bytes);

    QTemporaryDir m_dir;
};

namespace {

// Three dated entries (the second interrupted), and two lines without a date.
const QByteArray Work = "02-28-26 09:00 09:30   30 CODE      \r\n"
                        "junk\r\n"
                        "03-01-26 09:00 10:30   90 DESIGN    \r\n"
                        "03-01-26 00:00 00:00  -10 DESIGN     Interrupted\r\n"
                        "xx-xx-xx 09:00 09:10   10 CODE      \r\n"
                        "03-02-26 10:00 10:20   20 CODE      parser, \"fast\" path\r\n";

struct ComponentFree
{
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// What a calendar reads of the text: each event's summary and start (as
// "TZID DATE-TIME"), in order, and its UIDs; nothing when it is no calendar.
struct ReadBack
{
    bool calendar = false;
    QStringList summaries;
    QStringList starts;
    QSet<QString> uids;
};

ReadBack readBack(const QString &text)
{
    ReadBack read;
    Component calendar(icalparser_parse_string(text.toUtf8().constData()));
    if (!calendar || icalcomponent_isa(calendar.get()) != ICAL_VCALENDAR_COMPONENT)
        return read;
    read.calendar = true;
    for (icalcomponent *event = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
         event; event = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
        read.summaries << QString::fromUtf8(icalcomponent_get_summary(event));
        read.uids.insert(QString::fromUtf8(icalcomponent_get_uid(event)));
        const icaltimetype start = icalcomponent_get_dtstart(event);
        read.starts << QString::fromUtf8(icaltime_get_tzid(start)) + QLatin1Char(' ')
                + QString::fromUtf8(icaltime_as_ical_string(start));
    }
    return read;
}

} // namespace

void TestIcsCommand::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The program writes the log's clock times in the zone it runs in.
    qputenv("TZ", "Europe/Berlin");
    write(QStringLiteral("work.tlg"), Work);
    write(QStringLiteral("one-undated.tlg"), "junk\r\n"
                                             "03-03-26 13:00 14:00   60 TEST      \r\n");
    write(QStringLiteral("empty.tlg"), QByteArray());
}

void TestIcsCommand::write(const QString &name, const QByteArray &bytes)
{
    QFile file(QDir(m_dir.path()).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void TestIcsCommand::exports_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("summaries"); // of the events read back; none when no calendar
    QTest::addColumn<QStringList>("starts");
    QTest::addColumn<QString>("err");

    const QString berlin = QStringLiteral("Europe/Berlin ");
    QTest::newRow("every dated entry, the dateless counted")
        << QStringList{"--export", "ics", "work.tlg"} << 0
        << QStringList{"CODE", "DESIGN", "CODE"}
        << QStringList{berlin + "20260228T090000", berlin + "20260301T090000",
                       berlin + "20260302T100000"}
        << "brindlewax: 2 entries without a date were left out\n";
    QTest::newRow("one dateless entry")
        << QStringList{"--export=ics", "one-undated.tlg"} << 0 << QStringList{"TEST"}
        << QStringList{berlin + "20260303T130000"}
        << "brindlewax: 1 entry without a date was left out\n";
    QTest::newRow("a period")
        << QStringList{"--export", "ics", "--period", "2026-03-01..03-02-26", "work.tlg"} << 0
        << QStringList{"DESIGN", "CODE"}
        << QStringList{berlin + "20260301T090000", berlin + "20260302T100000"} << "";
    QTest::newRow("an empty log") << QStringList{"--export", "ics", "empty.tlg"} << 0
                                  << QStringList{} << QStringList{} << "";
    QTest::newRow("several logs in one calendar")
        << QStringList{"--export", "ics", "work.tlg", "one-undated.tlg"} << 0
        << QStringList{"CODE", "DESIGN", "CODE", "TEST"}
        << QStringList{berlin + "20260228T090000", berlin + "20260301T090000",
                       berlin + "20260302T100000", berlin + "20260303T130000"}
        << "brindlewax: 3 entries without a date were left out\n";
    QTest::newRow("the same log named twice goes in once")
        << QStringList{"--export", "ics", "one-undated.tlg", "./one-undated.tlg"} << 0
        << QStringList{"TEST"} << QStringList{berlin + "20260303T130000"}
        << "brindlewax: 1 entry without a date was left out\n";
    QTest::newRow("a log that cannot be read is left out")
        << QStringList{"--export", "ics", "missing.tlg", "one-undated.tlg"} << 1
        << QStringList{"TEST"} << QStringList{berlin + "20260303T130000"}
        << "brindlewax: cannot read missing.tlg: No such file or directory\n"
           "brindlewax: 1 entry without a date was left out\n"
           "brindlewax: the export is incomplete: 1 of 2 logs could not be read\n";
}

void TestIcsCommand::exports()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, summaries);
    QFETCH(QStringList, starts);
    QFETCH(QString, err);

    const CommandResult result = runCommand(m_dir.path(), arguments);
    QCOMPARE(result.err, err);
    QCOMPARE(result.status, status);
    QVERIFY(result.out.startsWith(QLatin1String("BEGIN:VCALENDAR\r\n")));
    QVERIFY(result.out.endsWith(QLatin1String("END:VCALENDAR\r\n")));
    const ReadBack read = readBack(result.out);
    QVERIFY(read.calendar);
    QCOMPARE(read.summaries, summaries);
    QCOMPARE(read.starts, starts);
    QCOMPARE(read.uids.size(), summaries.size());
}

void TestIcsCommand::refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");

    QTest::newRow("reversed period")
        << QStringList{"--export", "ics", "--period", "2026-03-02..2026-03-01", "work.tlg"} << 2
        << "brindlewax: the period \"2026-03-02..2026-03-01\" ends before it begins: give its "
           "first day first\n";
    QTest::newRow("format of an export")
        << QStringList{"--export", "ics", "--format", "json", "work.tlg"} << 2
        << "brindlewax: --by and --format go with --report; --export takes its format itself "
           "(--export csv)\n";
    QTest::newRow("report and export")
        << QStringList{"--report", "--export", "ics", "work.tlg"} << 2
        << "brindlewax: give --report or --export, not both\n";
    QTest::newRow("no log") << QStringList{"--export", "ics"} << 2
                            << "brindlewax: name the log file to read\n";
    QTest::newRow("missing log")
        << QStringList{"--export", "ics", "missing.tlg"} << 1
        << "brindlewax: cannot read missing.tlg: No such file or directory\n";
    QTest::newRow("ics is no report format")
        << QStringList{"--report", "--format", "ics", "work.tlg"} << 2
        << "brindlewax: unknown format \"ics\": use text, csv or json\n";
}

void TestIcsCommand::refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, err);

    const CommandResult result = runCommand(m_dir.path(), arguments);
    QCOMPARE(result.err, err);
    QCOMPARE(result.status, status);
    QCOMPARE(result.out, QString());
}

QTEST_GUILESS_MAIN(TestIcsCommand)
#include "tst_icscommand.moc"
