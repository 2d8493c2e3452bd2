/*
 * Times a task through the real log and timer windows while a fake clock, fake idle readings and
 * fake session events stand in for the desktop, with IdleWatch::Poll called by hand as its timer
 * would. Each helper reading advances the clock one poll interval: workFor reports input a second
 * ago, awayFor reports idle time growing from its first reading, and comeBack reports fresh input,
 * the reading at which the away question is asked. Answers queued beforehand keep the time, record
 * it as a negative Interrupted entry, or end the timing at the last input.
 */
#include "FakeDesktopServices.h"
#include "TestProgram.h"
#include "app/LogWindow.h"
#include "files/LogDocument.h"
#include "idle/IdleWatch.h"
#include "log/LogCommands.h"
#include "log/LogHistory.h"
#include "log/TimeLog.h"
#include "timing/TimerDisplay.h"
#include "timing/TimingCommands.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

// Time away while a task is timed, through the real windows: the idle time
// and the clock are the test's, read every few seconds as the watch would.
class TestIdleWatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void answers_data();
    void answers();
    void answerAfterARestartLeavesTheNewTiming_data();
    void answerAfterARestartLeavesTheNewTiming();
    void awayAcrossMidnight();
    void machineAsleep();
    void twoAbsencesRecordedMakeOneInterruption();
    void overnightTooLongForAnInterruptionIsRefused();
    void pollsOnlyWhileTiming();
    void noQuestionWithoutTiming();
    void limitZeroTurnsItOff();
    void lockAndSleep_data();
    void lockAndSleep();

private:
    LogWindow &window() { return t->program->logWindow(); }
    TimingCommands &timing() { return t->program->timing(); }
    IdleWatch &watch() { return *t->program->idleWatch(); }
    QStringList lines() const { return t->program->log().lines(); }
    void startDesign();
    // Readings every few seconds for `seconds`: with input all along, or
    // with none from the start of them.
    void workFor(int seconds);
    void awayFor(int seconds);
    // Input again, seen at the next reading.
    void comeBack();
    void stop();

    std::unique_ptr<TestProgram> t;
};

namespace {
// The helpers' times assume Step divides the seconds they are given, as in the 100 and 2100 used
// below.
constexpr int Step = IdleWatch::PollMs / 1000; // seconds between readings
const QString Design = QStringLiteral("DESIGN   ");
} // namespace

void TestIdleWatch::init()
{
    t = std::make_unique<TestProgram>();
    t->start();
    window().btnPhase[0]->setText(QStringLiteral("&Design"));
    // Timing starts at 09:05:20, so the first entry's start reads 09:05.
    t->clock->set(QDateTime(QDate(2026, 3, 2), QTime(9, 5, 20)));
}

void TestIdleWatch::cleanup()
{
    QVERIFY(t->allAnswered());
    t.reset();
}

void TestIdleWatch::startDesign()
{
    QTest::mouseClick(window().btnPhase[0], Qt::LeftButton);
    // tmrWatch running is the sign a timing is under way.
    QVERIFY(timing().tmrWatch()->isActive());
}

void TestIdleWatch::workFor(int seconds)
{
    for (int s = Step; s <= seconds; s += Step) {
        t->clock->advance(Step * 1000);
        // An idle time of one second puts the last input just before each reading.
        t->idle->idleMs = 1000;
        watch().Poll();
    }
}

void TestIdleWatch::awayFor(int seconds)
{
    for (int s = Step; s <= seconds; s += Step) {
        t->clock->advance(Step * 1000);
        // Idle time equal to the seconds since the absence began puts the last input exactly at
        // the last workFor reading, 09:07:00 in most tests.
        t->idle->idleMs = qint64(s) * 1000;
        watch().Poll();
    }
}

void TestIdleWatch::comeBack()
{
    t->clock->advance(Step * 1000);
    t->idle->idleMs = 0;
    watch().Poll();
}

void TestIdleWatch::stop()
{
    // Runs the watch timer's handler directly and closes the timer display; the check after it
    // shows the timing has ended.
    timing().tmrWatch_Timer();
    t->program->timing().timerDisplay().close();
    QVERIFY(!timing().tmrWatch()->isActive());
}

void TestIdleWatch::answers_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<qint64>("wallStepS"); // the wall clock set just before the return
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("totals");
    const QString asked =
        QStringLiteral("You were away from 09:07 to 09:42 (35 minutes) while timing DESIGN.");
    // Answers 0, 1 and 2 follow the buttons' order. Keep gives 09:05 to 09:45, 40 minutes;
    // recording adds -35 and leaves 5; stopping ends at 09:07, 1 minute 40 rounded to 2.
    QTest::newRow("keep it") << 0 << qint64(0) << asked
                             << QStringList{"09:05 09:45   40 DESIGN    "}
                             << "\tDESIGN    40\t\r\t  Total   40";
    QTest::newRow("record it as an interruption")
        << 1 << qint64(0) << asked
        << QStringList{"09:05 09:45   40 DESIGN    ", "00:00 00:00  -35 DESIGN     Interrupted"}
        << "\tDESIGN    5\t\r\t  Total   5";
    QTest::newRow("stop when away") << 2 << qint64(0) << asked
                                    << QStringList{"09:05 09:07    2 DESIGN    "}
                                    << "\tDESIGN    2\t\r\t  Total   2";
    // The time away is what passed; the clock texts are the clock's.
    QTest::newRow("recorded, the clock set back an hour meanwhile")
        << 1 << qint64(-3600)
        << "You were away from 09:07 to 08:42 (35 minutes) while timing DESIGN."
        << QStringList{"09:05 08:45   40 DESIGN    ", "00:00 00:00  -35 DESIGN     Interrupted"}
        << "\tDESIGN    5\t\r\t  Total   5";
}

void TestIdleWatch::answers()
{
    QFETCH(int, answer);
    QFETCH(qint64, wallStepS);
    QFETCH(QString, prompt);
    QFETCH(QStringList, log);
    QFETCH(QString, totals);
    startDesign();
    workFor(100);  // to 09:07:00, the last input
    awayFor(2100); // 35 minutes, to 09:42:00
    QVERIFY(t->dialogs->asks.isEmpty());
    // Only the wall clock moves, so elapsed time still says 35 minutes.
    t->clock->stepWall(wallStepS * 1000);
    t->dialogs->answerAsk(answer);
    comeBack();
    QCOMPARE(t->dialogs->asks.size(), 1);
    const AskCall &asked = t->dialogs->asks.first();
    QCOMPARE(asked.prompt, prompt);
    QCOMPARE(asked.title, QStringLiteral("Away from the Desk"));
    QCOMPARE(asked.buttons, QStringList({"Keep it", "Record it as an interruption", "Stop at 09:07"}));
    QCOMPARE(asked.defaultIndex, -1); // no default: a stray Enter answers nothing
    // Escape picks Keep it, which changes nothing.
    QCOMPARE(asked.escapeIndex, 0);

    if (answer == 2) {
        // Ended as a stop ends it: the timer window closed, the log shown.
        QVERIFY(!timing().tmrWatch()->isActive());
        QVERIFY(!t->program->timing().timerDisplay().isVisible());
        QVERIFY(window().isVisible());
    } else {
        QVERIFY(timing().tmrWatch()->isActive());
        workFor(180); // to 09:45:00
        stop();
    }
    QCOMPARE(lines(), log);
    QCOMPARE(t->program->logCommands().Find_Total_Times(), totals);
    QVERIFY(t->program->document().IsModified());
    // The interruption is a change of its own: undone, the entry stays.
    if (answer == 1) {
        t->program->history().undo();
        QCOMPARE(lines(), log.mid(0, 1));
    }
}

void TestIdleWatch::answerAfterARestartLeavesTheNewTiming_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("record it as an interruption") << 1;
    QTest::newRow("stop when away") << 2;
}

// While the question waits, the user stops the timing and starts another
// one; the answer was about the first.
void TestIdleWatch::answerAfterARestartLeavesTheNewTiming()
{
    QFETCH(int, answer);
    startDesign();
    workFor(100);
    awayFor(2100); // to 09:42:00
    // The callback runs while the question is open: three seconds later it stops DESIGN and starts
    // CODE with the second phase button.
    t->dialogs->answerAsk([this, answer](const AskCall &) {
        t->clock->advance(3000);
        stop();
        QTest::mouseClick(window().btnPhase[1], Qt::LeftButton);
        return answer;
    });
    comeBack();
    QCOMPARE(t->dialogs->asks.size(), 1);
    QVERIFY(timing().tmrWatch()->isActive());
    QCOMPARE(t->program->timing().CurrentTask(), QStringLiteral("CODE     "));
    t->clock->advance(10 * 60 * 1000);
    stop();
    // DESIGN ends at the stop, 37 minutes with no Interrupted line, and CODE runs on untouched by
    // either answer.
    QCOMPARE(lines(), QStringList({"09:05 09:42   37 DESIGN    ", "09:42 09:52   11 CODE      "}));
}

void TestIdleWatch::awayAcrossMidnight()
{
    // Away from 23:50 to 00:20 crosses midnight; the entry runs 23:40 to 00:25, 46 minutes, with
    // -30 recorded.
    t->clock->set(QDateTime(QDate(2026, 3, 2), QTime(23, 40, 0)));
    startDesign();
    workFor(600); // to 23:50:00
    awayFor(1800); // to 00:20:00
    t->dialogs->answerAsk(1);
    comeBack();
    QCOMPARE(t->dialogs->asks.size(), 1);
    QCOMPARE(t->dialogs->asks.first().prompt,
             QStringLiteral("You were away from 23:50 to 00:20 (30 minutes) while timing DESIGN."));
    workFor(300);
    stop();
    QCOMPARE(lines(), QStringList({"23:40 00:25   46 DESIGN    ",
                                   "00:00 00:00  -30 DESIGN     Interrupted"}));
    // Both take the date the timing started on.
    QCOMPARE(t->program->log().date(1), QStringLiteral("03-02-26"));
}

void TestIdleWatch::machineAsleep()
{
    startDesign();
    workFor(100); // to 09:07:00
    // Asleep for 40 minutes: no reading meanwhile, and the desktop's idle
    // time starts afresh on waking.
    t->clock->advance(40 * 60 * 1000);
    // Two seconds idle on waking puts the new input at 09:46:58, and the last reading's one second
    // put the old at 09:06:59, hence 09:06 to 09:46 and an entry ending 09:06.
    t->idle->idleMs = 2000;
    t->dialogs->answerAsk(2);
    watch().Poll();
    QCOMPARE(t->dialogs->asks.size(), 1);
    QCOMPARE(t->dialogs->asks.first().prompt,
             QStringLiteral("You were away from 09:06 to 09:46 (40 minutes) while timing DESIGN."));
    QCOMPARE(lines(), QStringList({"09:05 09:06    2 DESIGN    "}));
}

void TestIdleWatch::twoAbsencesRecordedMakeOneInterruption()
{
    startDesign();
    // 15 and 12 minutes recorded add up to one -27 line instead of two.
    workFor(100);
    awayFor(900); // 15 minutes
    t->dialogs->answerAsk(1);
    comeBack();
    workFor(600);
    awayFor(720); // 12 minutes
    t->dialogs->answerAsk(1);
    comeBack();
    QCOMPARE(t->dialogs->asks.size(), 2);
    stop();
    QCOMPARE(lines().size(), 2);
    QCOMPARE(lines().last(), QStringLiteral("00:00 00:00  -27 DESIGN     Interrupted"));
}

void TestIdleWatch::overnightTooLongForAnInterruptionIsRefused()
{
    t->clock->set(QDateTime(QDate(2026, 3, 2), QTime(17, 0, 0)));
    startDesign();
    workFor(300); // to 17:05
    // The 1021 minutes away exceed the 999 an interruption may hold.
    t->clock->advance(qint64(17) * 3600 * 1000); // asleep until 10:05 the next day
    t->idle->idleMs = 0;
    t->dialogs->answerAsk(1);
    watch().Poll();
    QCOMPARE(t->dialogs->asks.size(), 1);
    QCOMPARE(t->dialogs->asks.first().prompt,
             QStringLiteral("You were away from 17:04 to 10:05 (1021 minutes) while timing DESIGN."));
    // OK answers the refusal that appears when the timing stops; the entry keeps all 1026 minutes.
    t->dialogs->answerMessage(MsgBoxResult::OK);
    stop();
    QCOMPARE(t->dialogs->messages.size(), 1);
    QCOMPARE(t->dialogs->messages.first().prompt,
             QStringLiteral("Invalid input: interruption time can't be longer than 999 minutes.  "
                            "Input ignored."));
    QCOMPARE(lines(), QStringList({"17:00 10:05 1026 DESIGN    "}));
}

void TestIdleWatch::pollsOnlyWhileTiming()
{
    QVERIFY(!watch().tmrIdle()->isActive());
    startDesign();
    QVERIFY(watch().tmrIdle()->isActive());
    QCOMPARE(watch().tmrIdle()->interval(), IdleWatch::PollMs);
    stop();
    QVERIFY(!watch().tmrIdle()->isActive());
}

void TestIdleWatch::noQuestionWithoutTiming()
{
    // An hour idle with nothing timed; readings staying 0 shows idle time is never even read.
    t->idle->idleMs = 3600 * 1000;
    watch().Poll();
    t->clock->advance(5000);
    t->idle->idleMs = 0;
    watch().Poll();
    QCOMPARE(t->idle->readings, 0);
    QVERIFY(t->dialogs->asks.isEmpty());
}

void TestIdleWatch::limitZeroTurnsItOff()
{
    // A limit of 0 turns off both the idle question and the sleep check, as the hour's jump below
    // shows.
    t->preferences->setValue(IdleWatch::LimitKey, 0);
    startDesign();
    workFor(100);
    awayFor(1800);
    comeBack();
    t->clock->advance(3600 * 1000); // asleep too
    watch().Poll();
    QVERIFY(t->dialogs->asks.isEmpty());
    QCOMPARE(t->idle->readings, 0);
    stop();
    QCOMPARE(lines().size(), 1);
}

void TestIdleWatch::lockAndSleep_data()
{
    QTest::addColumn<bool>("timed");
    QTest::addColumn<int>("limit"); // minutes without input that count as away
    QTest::addColumn<QString>("away"); // what happens for 30 minutes from 09:07
    QTest::addColumn<QString>("prompt"); // the question on return, empty for none

    const QString asked =
        QStringLiteral("You were away from 09:07 to 09:37 (30 minutes) while timing DESIGN.");
    QTest::newRow("locked, then unlocked") << true << 0 << "lock" << asked;
    QTest::newRow("locked past the idle limit: asked once") << true << 10 << "lock" << asked;
    QTest::newRow("asleep, then awake") << true << 0 << "sleep" << asked;
    QTest::newRow("asleep, nothing reported") << true << 0 << "unreported sleep" << asked;
    // A wall clock step alone or a 30-second lock asks nothing, while a suspend shows as time away
    // even without sleep events.
    QTest::newRow("the wall clock set forward") << true << 0 << "wall clock" << "";
    QTest::newRow("locked for a few seconds") << true << 0 << "short lock" << "";
    QTest::newRow("locked, nothing timed") << false << 0 << "lock" << "";
    QTest::newRow("asleep, nothing timed") << false << 0 << "sleep" << "";
}

// A locked screen and a sleep are time away whatever the idle limit; the
// question comes on return and its answer does what it says.
void TestIdleWatch::lockAndSleep()
{
    QFETCH(bool, timed);
    QFETCH(int, limit);
    QFETCH(QString, away);
    QFETCH(QString, prompt);
    t->preferences->setValue(IdleWatch::LimitKey, limit);
    // Waits until the program watches session events, which may begin only after the event loop
    // has run.
    QTRY_VERIFY(t->sessionEvents->watching);
    if (timed)
        startDesign();
    workFor(100); // to 09:07:00
    if (!prompt.isEmpty())
        t->dialogs->answerAsk(1); // record it as an interruption
    FakeSessionEvents &events = *t->sessionEvents;
    if (away == QLatin1String("lock")) {
        events.lock();
        awayFor(1800);
        events.unlock();
    } else if (away == QLatin1String("short lock")) {
        events.lock();
        awayFor(30);
        events.unlock();
    } else if (away == QLatin1String("sleep")) {
        events.sleep();
        t->clock->suspend(1800 * 1000);
        events.wake();
    } else if (away == QLatin1String("unreported sleep")) {
        t->clock->suspend(1800 * 1000);
    } else {
        // Only the wall clock jumps; no time passes on the clock that measures absence.
        t->clock->stepWall(1800 * 1000);
    }
    comeBack();
    workFor(60);
    // In the row with a 10-minute limit the idle time also exceeds it, yet only one question is
    // asked.
    QCOMPARE(t->dialogs->asks.size(), prompt.isEmpty() ? 0 : 1);
    if (prompt.isEmpty())
        return;
    QCOMPARE(t->dialogs->asks.first().prompt, prompt);
    QCOMPARE(t->dialogs->asks.first().title, IdleWatch::Title);
    stop();
    QCOMPARE(lines().size(), 2);
    QCOMPARE(lines().last(), QStringLiteral("00:00 00:00  -30 DESIGN     Interrupted"));
}

QTEST_MAIN(TestIdleWatch)
#include "tst_idlewatch.moc"
