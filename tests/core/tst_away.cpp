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

QDateTime at(const QString &hms, int dayOffset = 0)
{
    return QDateTime(Day.addDays(dayOffset), QTime::fromString(hms, QStringLiteral("HH:mm:ss")));
}

} // namespace

void TestAway::question_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<QString>("task");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stopAnswer");
    QTest::newRow("within the hour")
        << at("10:12:40") << at("10:47:05") << "DESIGN   "
        << "You were away from 10:12 to 10:47 (35 minutes) while timing DESIGN."
        << "Stop at 10:12";
    QTest::newRow("one minute")
        << at("10:12:59") << at("10:13:59") << "CODE     "
        << "You were away from 10:12 to 10:13 (1 minute) while timing CODE." << "Stop at 10:12";
    QTest::newRow("across midnight")
        << at("23:50:10") << at("00:20:00", 1) << "TEST     "
        << "You were away from 23:50 to 00:20 (30 minutes) while timing TEST." << "Stop at 23:50";
    QTest::newRow("overnight")
        << at("18:05:00") << at("08:05:00", 1) << "PSQ      "
        << "You were away from 18:05 to 08:05 (840 minutes) while timing PSQ." << "Stop at 18:05";
}

void TestAway::question()
{
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(QString, task);
    QFETCH(QString, text);
    QFETCH(QString, stopAnswer);
    const AwaySpan span{from, to};
    QCOMPARE(span.Question(task), text);
    QCOMPARE(span.Answers(), QStringList({QStringLiteral("Keep it"),
                                          QStringLiteral("Record it as an interruption"),
                                          stopAnswer}));
    QCOMPARE(span.Answers().at(AwaySpan::DefaultAnswer),
             QStringLiteral("Record it as an interruption"));
    QCOMPARE(span.Answers().at(AwaySpan::EscapeAnswer), QStringLiteral("Keep it"));
}

void TestAway::interruptionLine_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("recorded")
        << "10:00 11:00   61 DESIGN    " << qint64(35)
        << "00:00 00:00  -35 DESIGN    " " Interrupted" << "";
    QTest::newRow("the whole entry")
        << "10:00 10:35   36 CODE      " << qint64(36)
        << "00:00 00:00  -36 CODE      " " Interrupted" << "";
    QTest::newRow("longer than the entry")
        << "10:00 10:10   11 CODE      " << qint64(12) << ""
        << "Invalid input: interruption time can't be longer than the time spent in the "
           "previous phase.  Input ignored.";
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
    QTest::newRow("away before the start") << at("10:30:00") << at("10:30:00") << true;
    QTest::newRow("started after the return") << at("11:30:00") << QDateTime() << false;
}

void TestAway::within()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, from);
    QFETCH(bool, kept);
    const std::optional<AwaySpan> span = AwaySpan{at("10:00:00"), at("11:00:00")}.Within(start);
    QCOMPARE(span.has_value(), kept);
    if (kept) {
        QCOMPARE(span->from, from);
        QCOMPARE(span->to, at("11:00:00"));
    }
}

// Each reading is "seconds after 10:00:00 = idle seconds" ("-" when the
// desktop cannot tell); a span comes out as "from-to@reading", the reading
// counted from 0.
void TestAway::readings_data()
{
    QTest::addColumn<QString>("readings");
    QTest::addColumn<int>("limitMinutes");
    QTest::addColumn<QString>("spans");
    QTest::newRow("busy") << "5=1 10=3 15=0 20=2" << 1 << "";
    QTest::newRow("away then back")
        << "5=5 60=60 65=65 70=70 75=2" << 1 << "10:00:00-10:01:13@4";
    QTest::newRow("still away: no question yet") << "5=5 60=60 65=65 70=70" << 1 << "";
    QTest::newRow("shorter than the limit") << "5=5 30=30 35=1" << 1 << "";
    QTest::newRow("limit 0 sees nothing") << "5=5 600=600 605=1" << 0 << "";
    QTest::newRow("asked once per absence")
        << "60=60 65=1 70=6 75=1" << 1 << "10:00:00-10:01:04@1";
    QTest::newRow("two absences, the second asleep")
        << "60=60 65=1 200=135 205=1" << 1 << "10:00:00-10:01:04@1;10:01:04-10:03:24@3";
    QTest::newRow("asleep, idle time restarted on waking")
        << "5=5 10=1 1810=2" << 10 << "10:00:09-10:30:08@2";
    QTest::newRow("asleep, idle time counted through the sleep")
        << "5=5 10=1 1810=1801 1815=0" << 10 << "10:00:09-10:30:15@3";
    QTest::newRow("asleep, shorter than the limit") << "5=1 10=1 200=2" << 10 << "";
    QTest::newRow("asleep, no idle monitor") << "5=- 10=- 1810=-" << 10 << "10:00:10-10:30:10@2";
    QTest::newRow("no idle monitor, awake") << "5=- 10=- 15=-" << 1 << "";
    QTest::newRow("clock set back") << "5=1 3=0 8=0" << 1 << "";
}

void TestAway::readings()
{
    QFETCH(QString, readings);
    QFETCH(int, limitMinutes);
    QFETCH(QString, spans);
    AwayTracker tracker(5000);
    const QDateTime start = at("10:00:00");
    tracker.Reset(start);
    QStringList seen;
    const QStringList steps = readings.split(QLatin1Char(' '));
    for (int i = 0; i < steps.size(); ++i) {
        const QStringList parts = steps.at(i).split(QLatin1Char('='));
        const QDateTime now = start.addSecs(parts.at(0).toInt());
        const std::optional<qint64> idle = parts.at(1) == QLatin1String("-")
            ? std::nullopt
            : std::optional<qint64>(parts.at(1).toLongLong() * 1000);
        if (const auto span = tracker.Read(now, idle, qint64(limitMinutes) * 60000))
            seen.append(span->from.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('-')
                        + span->to.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('@')
                        + QString::number(i));
    }
    QCOMPARE(seen.join(QLatin1Char(';')), spans);
}

QTEST_GUILESS_MAIN(TestAway)
#include "tst_away.moc"
