#include "ReportTestLog.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <libical/ical.h>

#include <memory>

// File > Export and the report window's Export... as iCalendar, on the
// platform's doubles; the file read back with libical as a calendar reads it.
// And Tools > Publish to Calendar... reached from the main window.
class TestCalendarExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void exportsIcs_data();
    void exportsIcs();
    void failedIcsExportIsReported();
    void publishWantsASavedLog();

private:
    QString path(const QString &name) const { return QDir(t->dir.path()).filePath(name); }

    std::unique_ptr<TestProgram> t;
};

namespace {

struct ComponentFree
{
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// Each event's summary and start ("TZID DATE-TIME"), in order; "(no calendar)"
// when the file is none.
QStringList eventsIn(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no file)")};
    Component calendar(icalparser_parse_string(in.readAll().constData()));
    if (!calendar || icalcomponent_isa(calendar.get()) != ICAL_VCALENDAR_COMPONENT)
        return {QStringLiteral("(no calendar)")};
    QStringList events;
    for (icalcomponent *event = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
         event; event = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
        const icaltimetype start = icalcomponent_get_dtstart(event);
        events << QString::fromUtf8(icalcomponent_get_summary(event)) + QLatin1Char(' ')
                + QString::fromUtf8(icaltime_get_tzid(start)) + QLatin1Char(' ')
                + QString::fromUtf8(icaltime_as_ical_string(start));
    }
    return events;
}

} // namespace

void TestCalendarExport::initTestCase()
{
    // The log's clock times are local times of the zone the program runs in.
    qputenv("TZ", "Europe/Berlin");
}

void TestCalendarExport::init()
{
    t = StartWithReportLog();
}

void TestCalendarExport::cleanup()
{
    QVERIFY(t->allAnswered());
    t.reset();
    QLocale::setDefault(QLocale::c());
}

void TestCalendarExport::exportsIcs_data()
{
    QTest::addColumn<bool>("fromReport"); // the report window's Export...; else File > Export
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<QString>("filterName");
    QTest::addColumn<int>("moreUndated"); // lines without a date added to the log
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("message"); // after the export; empty for none

    const QString berlin = QStringLiteral(" Europe/Berlin ");
    const QStringList all = {"DESIGN" + berlin + "20260227T090000", "CODE" + berlin + "20260228T090000",
                             "DESIGN" + berlin + "20260301T090000", "TEST" + berlin + "20260302T090000",
                             "CODE" + berlin + "20260304T080000"};
    QTest::newRow("all entries, one without a date")
        << false << 3 << "iCalendar (*.ics)" << 0 << all << "1 entry without a date was left out";
    QTest::newRow("all entries, three without a date")
        << false << 3 << "iCalendar (*.ics)" << 2 << all << "3 entries without a date were left out";
    QTest::newRow("the report's period")
        << true << 5 << "Entries of the period as iCalendar (*.ics)" << 2
        << QStringList{all.at(3), all.at(4)} << QString();
}

void TestCalendarExport::exportsIcs()
{
    QFETCH(bool, fromReport);
    QFETCH(int, filterIndex);
    QFETCH(QString, filterName);
    QFETCH(int, moreUndated);
    QFETCH(QStringList, events);
    QFETCH(QString, message);
    for (int i = 0; i < moreUndated; ++i)
        t->program->log().append(QStringLiteral("junk"), QString());

    QString filter;
    t->commonDialog->answer(FakeCommonDialog::Kind::Save, [&](CommonDialog &d) {
        filter = d.Filter;
        d.FileName = path(QStringLiteral("work"));
        d.FilterIndex = filterIndex;
        return 0;
    });
    if (!message.isEmpty())
        t->dialogs->answerMessage(MsgBoxResult::OK);
    if (fromReport)
        QTest::mouseClick(OpenReport(*t).cmdExport, Qt::LeftButton);
    else
        t->program->logWindow().mnuExport->trigger();

    QVERIFY2(filter.split(QLatin1Char('|')).indexOf(filterName) == 2 * (filterIndex - 1),
             qPrintable(filter));
    QCOMPARE(eventsIn(path(QStringLiteral("work.ics"))), events);
    QCOMPARE(t->dialogs->messages.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(t->dialogs->messages.first().prompt, message);
}

void TestCalendarExport::failedIcsExportIsReported()
{
    t->commonDialog->answer(FakeCommonDialog::Kind::Save, [this](CommonDialog &d) {
        d.FileName = path(QStringLiteral("no such folder/work.ics"));
        d.FilterIndex = 3;
        return 0;
    });
    t->dialogs->answerMessage(MsgBoxResult::OK);
    t->program->logWindow().mnuExport->trigger();
    // The failure alone: the entries left out of a file not written are no news.
    QCOMPARE(t->dialogs->messages.size(), 1);
    QVERIFY2(t->dialogs->messages.first().prompt.startsWith(
                 QStringLiteral("The export could not be written to ")
                 + path(QStringLiteral("no such folder/work.ics")) + QStringLiteral(": ")),
             qPrintable(t->dialogs->messages.first().prompt));
}

void TestCalendarExport::publishWantsASavedLog()
{
    // The calendar knows the entries by the log's file name: an untitled
    // log would publish them again under other names once it is saved.
    t->dialogs->answerMessage(MsgBoxResult::OK);
    t->program->logWindow().mnuPublish->trigger();
    QCOMPARE(t->dialogs->messages.size(), 1);
    QCOMPARE(t->dialogs->messages.first().prompt,
             QStringLiteral("Save the log before publishing it: the calendar knows its entries by "
                            "the log's file."));
    QVERIFY(t->keyring->calls.isEmpty());
}

QTEST_MAIN(TestCalendarExport)
#include "tst_calendarexport.moc"
