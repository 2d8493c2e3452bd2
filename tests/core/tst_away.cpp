/*
 * Checks the time-away logic with fixed clocks. AwaySpan turns one absence into the question shown
 * on return, its answers and an interruption line, and trims itself to a timing start. AwayTracker
 * turns a stream of idle readings into such spans. Wall times fall on 2 March 2026, and boot-clock
 * values count from that day's midnight. This lets a row set the wall clock during an absence: the
 * step is subtracted from the boot value only, so the two clocks disagree.
 */
#include "idle/AwaySpan.h"
#include "idle/AwayTracker.h"

#include <QTest>

// Time away while timing: the span the idle readings make, the question
// about it and the interruption it records.
class TestAway : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void question_data();
    void question();
    void interruptionLine_data();
    void interruptionLine();
    void within_data();
    void within();
    void readings_data();
    void readings();
};

namespace {

const QDate Day(2026, 3, 2);

// Builds a wall time on Day, or dayOffset days later; hms must be in HH:mm:ss form.
QDateTime at(const QString &hms, int dayOffset = 0)
{
    return QDateTime(Day.addDays(dayOffset), QTime::fromString(hms, QStringLiteral("HH:mm:ss")));
}

// The boot-time clock of these tests reads the milliseconds since the day
// began, as long as nobody sets the wall clock.
qint64 bootAt(const QDateTime &wall)
{
    // At 10:00:00, for example, this gives 36,000,000.
    return QDateTime(Day, QTime(0, 0)).msecsTo(wall);
}

// A span whose wall clock was set by `wallStepS` seconds during it.
AwaySpan span(const QDateTime &from, const QDateTime &to, qint64 wallStepS = 0)
{
    // The boot clock runs on while the wall clock jumps, so only the end's boot value loses the
    // step. With 10:12:40 to 09:47:05 and wallStepS -3600, it ends at the boot value of 10:47:05.
    return AwaySpan{from, to, bootAt(from), bootAt(to) - wallStepS * 1000};
}

} // namespace

void TestAway::question_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<QString>("task");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stopAnswer");
    QTest::addColumn<qint64>("wallStepS"); // the wall clock set while away
    QTest::newRow("within the hour")
        << at("10:12:40") << at("10:47:05") << "DESIGN   "
        << "You were away from 10:12 to 10:47 (35 minutes) while timing DESIGN."
        << "Stop at 10:12" << qint64(0);
    // Sixty seconds that cross a minute boundary give 10:12 to 10:13, shown as "1 minute" in the
    // singular.
    QTest::newRow("one minute")
        << at("10:12:59") << at("10:13:59") << "CODE     "
        << "You were away from 10:12 to 10:13 (1 minute) while timing CODE." << "Stop at 10:12"
        << qint64(0);
    QTest::newRow("across midnight")
        << at("23:50:10") << at("00:20:00", 1) << "TEST     "
        << "You were away from 23:50 to 00:20 (30 minutes) while timing TEST." << "Stop at 23:50"
        << qint64(0);
    // Fourteen hours from 18:05 to 08:05 the next day: 14 × 60 = 840 minutes.
    QTest::newRow("overnight")
        << at("18:05:00") << at("08:05:00", 1) << "PSQ      "
        << "You were away from 18:05 to 08:05 (840 minutes) while timing PSQ." << "Stop at 18:05"
        << qint64(0);
    // The wall clock says the span ends before it began, yet 35 minutes are expected. So the
    // length follows the boot clock (10:12:40 to 10:47:05), while the times shown stay the wall
    // clock's.
    QTest::newRow("wall clock set back an hour meanwhile")
        << at("10:12:40") << at("09:47:05") << "DESIGN   "
        << "You were away from 10:12 to 09:47 (35 minutes) while timing DESIGN."
        << "Stop at 10:12" << qint64(-3600);
    QTest::newRow("wall clock set forward meanwhile, seconds apart")
        << at("10:12:40") << at("11:47:05") << "DESIGN   "
        << "You were away from 10:12 to 11:47 (35 minutes) while timing DESIGN."
        << "Stop at 10:12" << qint64(3600);
}

void TestAway::question()
{
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(QString, task);
    QFETCH(QString, text);
    QFETCH(QString, stopAnswer);
    QFETCH(qint64, wallStepS);
    const AwaySpan away = span(from, to, wallStepS);
    QCOMPARE(away.Question(task), text);
    // The third answer names the wall-clock start, cut to the minute: 10:12:40 and 10:12:59 both
    // give 10:12.
    QCOMPARE(away.Answers(), QStringList({QStringLiteral("Keep it"),
                                          QStringLiteral("Record it as an interruption"),
                                          stopAnswer}));
    // The question comes up by itself: Enter answers nothing.
    QCOMPARE(AwaySpan::NoDefault, -1);
    // Escape takes the first answer, which keeps the time as it was timed.
    QCOMPARE(away.Answers().at(AwaySpan::EscapeAnswer), QStringLiteral("Keep it"));
}

void TestAway::interruptionLine_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("refusal");
    // The entry's own minute column (61 here) bounds the interruption. The new line zeroes both
    // times, negates the minutes and appends " Interrupted" after the task column.
    QTest::newRow("recorded")
        << "10:00 11:00   61 DESIGN    " << qint64(35)
        << "00:00 00:00  -35 DESIGN    " " Interrupted" << "";
    // An interruption equal to the entry's minutes is allowed; 12 against an entry of 11 is
    // refused.
    QTest::newRow("the whole entry")
        << "10:00 10:35   36 CODE      " << qint64(36)
        << "00:00 00:00  -36 CODE      " " Interrupted" << "";
    QTest::newRow("longer than the entry")
        << "10:00 10:10   11 CODE      " << qint64(12) << ""
        << "Invalid input: interruption time can't be longer than the time spent in the "
           "previous phase.  Input ignored.";
    // A cap of 999 applies even when the entry is longer; in this four-character column, "-999" is
    // the widest negative.
    QTest::newRow("too long for the column")
        << "18:00 18:00 1441 PSQ       " << qint64(1000) << ""
        << "Invalid input: interruption time can't be longer than 999 minutes.  Input ignored.";
}

void TestAway::interruptionLine()
{
    QFETCH(QString, entry);
    QFETCH(qint64, minutes);
    QFETCH(QString, line);
    QFETCH(QString, refusal);
    // A refusal returns an empty line and fills refused; an accepted line leaves refused empty.
    QString refused;
    QCOMPARE(AwaySpan::InterruptionLine(entry, minutes, refused), line);
    QCOMPARE(refused, refusal);
}

void TestAway::within_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<bool>("kept");
    QTest::newRow("away after the start") << at("09:00:00") << at("10:00:00") << true;
    // A span that began before the timing started is cut to begin at the start; its end stays
    // 11:00:00.
    QTest::newRow("away before the start") << at("10:30:00") << at("10:30:00") << true;
    // Starting after the return leaves nothing, so from is never compared.
    QTest::newRow("started after the return") << at("11:30:00") << QDateTime() << false;
}

void TestAway::within()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, from);
    QFETCH(bool, kept);
    const std::optional<AwaySpan> within =
        span(at("10:00:00"), at("11:00:00")).Within(start, bootAt(start));
    QCOMPARE(within.has_value(), kept);
    if (kept) {
        QCOMPARE(within->from, from);
        QCOMPARE(within->to, at("11:00:00"));
    }
}

// Each reading is "seconds after 10:00:00 = idle seconds" ("-" when the
// desktop cannot tell); "~seconds" sets the wall clock that far on (back
// when negative) from there. A span comes out as "from-to@reading", the
// wall clock's readings, the reading counted from 0.
void TestAway::readings_data()
{
    QTest::addColumn<QString>("readings");
    QTest::addColumn<int>("limitMinutes");
    QTest::addColumn<QString>("spans");
    QTest::newRow("busy") << "5=1 10=3 15=0 20=2" << 1 << "";
    // Idle at reading 3 (70=70) puts the last activity at 10:00:00. At reading 4 the user has been
    // back 2 s, so the span ends at 75-2=73 s (10:01:13), and 73 s reaches the one-minute limit.
    QTest::newRow("away then back")
        << "5=5 60=60 65=65 70=70 75=2" << 1 << "10:00:00-10:01:13@4";
    QTest::newRow("still away: no question yet") << "5=5 60=60 65=65 70=70" << 1 << "";
    // Away from 0 s to 35-1=34 s, which is under the 60 s limit.
    QTest::newRow("shorter than the limit") << "5=5 30=30 35=1" << 1 << "";
    QTest::newRow("limit 0 sees nothing") << "5=5 600=600 605=1" << 0 << "";
    // After the report at 64 s, idle only reaches 6 s, so this absence is not asked about twice.
    QTest::newRow("asked once per absence")
        << "60=60 65=1 70=6 75=1" << 1 << "10:00:00-10:01:04@1";
    QTest::newRow("two absences, the second asleep")
        << "60=60 65=1 200=135 205=1" << 1 << "10:00:00-10:01:04@1;10:01:04-10:03:24@3";
    // Readings 10 and 1810 are 30 minutes apart on the boot clock, so the gap counts as away even
    // though idle says 2 s. The span runs from 10-1=9 s to 1810-2=1808 s: 1799 s against a 600 s
    // limit.
    QTest::newRow("asleep, idle time restarted on waking")
        << "5=5 10=1 1810=2" << 10 << "10:00:09-10:30:08@2";
    QTest::newRow("asleep, idle time counted through the sleep")
        << "5=5 10=1 1810=1801 1815=0" << 10 << "10:00:09-10:30:15@3";
    // The 190 s gap is below the ten-minute limit.
    QTest::newRow("asleep, shorter than the limit") << "5=1 10=1 200=2" << 10 << "";
    // With no idle readings, the span runs from the last reading before the gap (10 s) to the
    // first one after it (1810 s).
    QTest::newRow("asleep, no idle monitor") << "5=- 10=- 1810=-" << 10 << "10:00:10-10:30:10@2";
    QTest::newRow("no idle monitor, awake") << "5=- 10=- 15=-" << 1 << "";
    QTest::newRow("clock set back") << "5=1 ~-4 7=0 12=0" << 1 << "";
    // From 0 to 60 s exactly equals the limit, and it is still reported.
    QTest::newRow("exactly the limit") << "5=5 60=60 62=2" << 1 << "10:00:00-10:01:00@2";
    // Only the wall clock jumps; the boot clock moves 5 s, so this is not taken as sleep.
    QTest::newRow("clock set an hour on is no sleep") << "5=1 ~3600 10=1 15=1" << 1 << "";
    // The span's end follows the wall clock that was set back: 75-3600-2 s after 10:00:00 is
    // 09:01:13.
    QTest::newRow("clock set back while away")
        << "5=5 60=60 ~-3600 65=65 70=70 75=2" << 1 << "10:00:00-09:01:13@4";
}

void TestAway::readings()
{
    QFETCH(QString, readings);
    QFETCH(int, limitMinutes);
    QFETCH(QString, spans);
    AwayTracker tracker(5000);
    const QDateTime start = at("10:00:00");
    // Here the tracker's boot clock is the row's seconds from 10:00:00 in milliseconds, starting
    // at 0, not bootAt's count from midnight.
    tracker.Reset(start, 0);
    QStringList seen;
    qint64 wallStepS = 0;
    int reading = 0;
    for (const QString &step : readings.split(QLatin1Char(' '))) {
        if (step.startsWith(QLatin1Char('~'))) {
            wallStepS += step.mid(1).toLongLong();
            // A clock step is not a reading: continue skips the increment, so the index after "@"
            // counts readings only.
            continue;
        }
        const QStringList parts = step.split(QLatin1Char('='));
        const qint64 s = parts.at(0).toLongLong();
        const std::optional<qint64> idle = parts.at(1) == QLatin1String("-")
            ? std::nullopt
            : std::optional<qint64>(parts.at(1).toLongLong() * 1000);
        // The wall time passed in includes every clock step so far; the boot time never does.
        if (const auto back = tracker.Read(start.addSecs(s + wallStepS), s * 1000, idle,
                                           qint64(limitMinutes) * 60000))
            seen.append(back->from.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('-')
                        + back->to.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('@')
                        + QString::number(reading));
        ++reading;
    }
    QCOMPARE(seen.join(QLatin1Char(';')), spans);
}

QTEST_GUILESS_MAIN(TestAway)
#include "tst_away.moc"
