/*
 * Drives Reminders through scripted runs. run turns each event into a change to a Reading, to the
 * Limits or to a FakeClock. It calls Check once at the start and again after every simulated
 * minute, recording each reminder returned along with the minute it came. The rows cover two
 * reminders: the one for nothing timed, which counts time at the desk since the last break or
 * stop, and the one for a long timing, given once at each multiple of its limit. The other tests
 * check the wording from SpanText and how Read clamps stored minutes.
 */
#include "FakePlatform.h"
#include "desktop/Reminders.h"

#include <QTest>

// When the program reminds the user, and in which words: each row is a run
// of events on a test clock, read once at the start and then once a
// minute, and the reminders given along it, each with the minute it came.
class TestReminders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void remindsAtTheRightTimes_data();
    void remindsAtTheRightTimes();
    void spanText_data();
    void spanText();
    void limitsFromPreferences_data();
    void limitsFromPreferences();
};

namespace {

// Runs the events (see remindsAtTheRightTimes_data) and gives the
// reminders as "minute: title: caption, caption".
QStringList run(const QStringList &events)
{
    // The clock's first bootMs is kept so that each reminder can be stamped with the whole minutes
    // since the start.
    FakeClock clock;
    const qint64 begin = clock.bootMs();
    Reminders reminders;
    Reminders::Limits limits;
    Reminders::Reading reading;
    // Idle time starts known and 0, so the user counts as at the desk from the first reading.
    reading.idleMs = 0;
    QStringList given;
    const auto read = [&] {
        // Only the time is refreshed for each reading; every other field keeps whatever the events
        // last set.
        reading.bootMs = clock.bootMs();
        if (const auto reminder = reminders.Check(reading, limits)) {
            QStringList captions;
            for (const Reminders::Action &action : reminder->actions)
                captions << action.caption;
            given << QStringLiteral("%1: %2: %3")
                         .arg((clock.bootMs() - begin) / 60000)
                         .arg(reminder->title, captions.join(QStringLiteral(", ")));
        }
    };
    read();
    for (const QString &event : events) {
        const QStringList words = event.split(QLatin1Char(' '));
        const QString &kind = words.constFirst();
        if (kind == QLatin1String("limits")) {
            // The idle minutes come first, then the timing minutes, so "limits 0 90" turns off the
            // nothing-timed reminder and sets 90 minutes for a long timing.
            limits = {words.value(1).toInt(), words.value(2).toInt()};
        } else if (kind == QLatin1String("idle")) {
            reading.idleMs = words.value(1).toLongLong() * 1000;
        } else if (kind == QLatin1String("unknown")) {
            reading.idleMs.reset();
        } else if (kind == QLatin1String("start")) {
            reading.timedSinceBootMs = clock.bootMs();
            // The name is padded with spaces to 9 characters, while the expected titles show it
            // without padding.
            reading.task = words.value(1).leftJustified(9);
            // Starting a task also makes it the last task timed, which the nothing-timed reminder
            // later offers to start.
            reading.lastTask = reading.task;
        } else if (kind == QLatin1String("stop")) {
            reading.timedSinceBootMs.reset();
        } else if (kind == QLatin1String("last")) {
            reading.lastTask = words.value(1).leftJustified(9);
        } else if (kind == QLatin1String("restart")) {
            reminders.Restart();
        } else if (kind == QLatin1String("sleep")) {
            // Time passes with no call to Check, as across a suspend, so the next reading sees the
            // whole gap at once.
            clock.suspend(words.value(1).toLongLong() * 60000);
        } else if (kind == QLatin1String("wait")) {
            for (int minute = 0; minute < words.value(1).toInt(); ++minute) {
                clock.advance(60000);
                read();
            }
        } else {
            // An unknown event ends the run with a single entry naming it, so the row fails and
            // shows the bad event.
            return {QStringLiteral("unknown event: ") + event};
        }
    }
    return given;
}

// Its captions offer to start the last task timed and to open the program.
const QString Untimed = QStringLiteral("Nothing is being timed: Start DESIGN, Open Brindlewax");
QString untimedAt(int minute)
{
    return QStringLiteral("%1: ").arg(minute) + Untimed;
}

} // namespace

// Events: "limits I T" sets the minutes of both reminders; "idle S" makes
// the idle time read S seconds from now on, "unknown" unreadable; "start
// TASK" and "stop" a timing; "last TASK" names the task timed last;
// "restart" says the user was away (locked); "sleep M" sleeps M minutes
// without a reading; "wait M" lets M minutes pass, reading each.
void TestReminders::remindsAtTheRightTimes_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("reminders");

    QTest::newRow("nothing timed is off by default")
        << QStringList{"last DESIGN", "wait 600"} << QStringList{};
    QTest::newRow("nothing timed after the minutes at the desk")
        << QStringList{"limits 30 240", "last DESIGN", "wait 29"} << QStringList{};
    // The reminder repeats every 30 minutes at the desk: at 30, 60 and 90.
    QTest::newRow("nothing timed, once in its minutes")
        << QStringList{"limits 30 240", "last DESIGN", "wait 90"}
        << QStringList{untimedAt(30), untimedAt(60), untimedAt(90)};
    // The count restarts at the first reading with idle 0, minute 31, so the reminder comes at 31
    // + 30 = 61; the reading at minute 30 still sees 600 seconds idle.
    QTest::newRow("nothing timed counts anew after time away")
        << QStringList{"limits 30 240", "last DESIGN", "wait 20", "idle 600", "wait 10", "idle 0", "wait 31"}
        << QStringList{untimedAt(61)};
    QTest::newRow("idle time below a minute is at the desk")
        << QStringList{"limits 30 240", "last DESIGN", "idle 59", "wait 30"} << QStringList{untimedAt(30)};
    // The first reading after the lock is at minute 21, so the reminder comes at 21 + 30 = 51.
    QTest::newRow("nothing timed counts anew after a lock")
        << QStringList{"limits 30 240", "last DESIGN", "wait 20", "restart", "wait 31"}
        << QStringList{untimedAt(51)};
    // With no task timed before, only the caption for opening the program remains.
    QTest::newRow("nothing timed without a task timed before")
        << QStringList{"limits 30 240", "wait 30"}
        << QStringList{QStringLiteral("30: Nothing is being timed: Open Brindlewax")};
    // Without a readable idle time, the nothing-timed reminder is never given.
    QTest::newRow("nothing timed needs the idle time")
        << QStringList{"limits 30 240", "last DESIGN", "unknown", "wait 120"} << QStringList{};
    QTest::newRow("nothing timed while timing")
        << QStringList{"limits 30 240", "start DESIGN", "wait 120"} << QStringList{};
    // The first untimed reading is at minute 11, so the reminder comes at 11 + 30 = 41.
    QTest::newRow("nothing timed after a timing stops")
        << QStringList{"limits 30 240", "start DESIGN", "wait 10", "stop", "wait 31"}
        << QStringList{untimedAt(41)};

    const QString longTiming = QStringLiteral("DESIGN has been timed for %1: Stop now, Keep timing");
    QTest::newRow("a long timing, none before its limit")
        << QStringList{"start DESIGN", "wait 239"} << QStringList{};
    // With the default limits, a timing reminds at 240 and 480 minutes and at no minute between.
    QTest::newRow("a long timing, once at each multiple")
        << QStringList{"start DESIGN", "wait 500"}
        << QStringList{QStringLiteral("240: ") + longTiming.arg(QStringLiteral("4 hours")),
                       QStringLiteral("480: ") + longTiming.arg(QStringLiteral("8 hours"))};
    // A limit of 0 turns off the long-timing reminder.
    QTest::newRow("a long timing never with 0")
        << QStringList{"limits 0 0", "start DESIGN", "wait 1500"} << QStringList{};
    QTest::newRow("a long timing at 90 minutes")
        << QStringList{"limits 0 90", "start DESIGN", "wait 270"}
        << QStringList{QStringLiteral("90: ") + longTiming.arg(QStringLiteral("1.5 hours")),
                       QStringLiteral("180: ") + longTiming.arg(QStringLiteral("3 hours")),
                       QStringLiteral("270: ") + longTiming.arg(QStringLiteral("4.5 hours"))};
    // The reading at minute 302 is past only the first multiple, 240, so there is one reminder,
    // worded by that multiple as 4 hours.
    QTest::newRow("a long timing counts the time asleep, once")
        << QStringList{"start DESIGN", "wait 1", "sleep 300", "wait 1"}
        << QStringList{QStringLiteral("302: ") + longTiming.arg(QStringLiteral("4 hours"))};
    // Stopping resets the count: CODE starts at minute 200 and reaches 240 minutes at 440, while
    // DESIGN's 200 minutes gave nothing.
    QTest::newRow("a new timing counts anew")
        << QStringList{"start DESIGN", "wait 200", "stop", "start CODE", "wait 240"}
        << QStringList{QStringLiteral("440: CODE has been timed for 4 hours: Stop now, Keep timing")};
}

void TestReminders::remindsAtTheRightTimes()
{
    QFETCH(QStringList, events);
    QFETCH(QStringList, reminders);
    QCOMPARE(run(events), reminders);
}

void TestReminders::spanText_data()
{
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<QString>("text");
    // Whole and half hours are told in hours, and everything else in minutes: 30 stays "30
    // minutes", 100 is "100 minutes" and 150 is "2.5 hours".
    QTest::newRow("a minute") << qint64(1) << "1 minute";
    QTest::newRow("minutes") << qint64(45) << "45 minutes";
    QTest::newRow("half an hour") << qint64(30) << "30 minutes";
    QTest::newRow("an hour") << qint64(60) << "1 hour";
    QTest::newRow("hours") << qint64(240) << "4 hours";
    QTest::newRow("hours and a half") << qint64(150) << "2.5 hours";
    QTest::newRow("an hour and some minutes") << qint64(100) << "100 minutes";
    QTest::newRow("a day") << qint64(1440) << "24 hours";
}

void TestReminders::spanText()
{
    QFETCH(qint64, minutes);
    QFETCH(QString, text);
    QCOMPARE(Reminders::SpanText(minutes), text);
}

void TestReminders::limitsFromPreferences_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<int>("idleMinutes");
    QTest::addColumn<int>("timingMinutes");
    // With nothing stored, idle is 0, which turns that reminder off, and timing is 240.
    QTest::newRow("nothing stored") << QVariantMap() << 0 << 240;
    QTest::newRow("both stored")
        << QVariantMap{{Reminders::IdleMinutesKey, 45}, {Reminders::TimingMinutesKey, 90}} << 45 << 90;
    // Stored values are capped: idle at 240 and timing at 1440.
    QTest::newRow("beyond the longest")
        << QVariantMap{{Reminders::IdleMinutesKey, 241}, {Reminders::TimingMinutesKey, 1441}} << 240 << 1440;
    // Negative values become 0.
    QTest::newRow("below 0") << QVariantMap{{Reminders::IdleMinutesKey, -5}, {Reminders::TimingMinutesKey, -1}}
                             << 0 << 0;
    // Values that are not numbers fall back to the same defaults as nothing stored.
    QTest::newRow("not numbers")
        << QVariantMap{{Reminders::IdleMinutesKey, QStringLiteral("soon")},
                       {Reminders::TimingMinutesKey, QStringLiteral("")}}
        << 0 << 240;
}

void TestReminders::limitsFromPreferences()
{
    QFETCH(QVariantMap, stored);
    QFETCH(int, idleMinutes);
    QFETCH(int, timingMinutes);
    FakePreferences preferences;
    preferences.values = stored;
    const Reminders::Limits limits = Reminders::Read(preferences);
    QCOMPARE(limits.idleMinutes, idleMinutes);
    QCOMPARE(limits.timingMinutes, timingMinutes);
}

QTEST_GUILESS_MAIN(TestReminders)
#include "tst_reminders.moc"
