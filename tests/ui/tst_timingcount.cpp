#include "TestProgram.h"
#include "app/LogWindow.h"
#include "log/TimeLog.h"
#include "timing/TimerDisplay.h"
#include "timing/TimingCommands.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The count a timing shows and the entry it makes, from the time that
// passed, whatever the wall clock was set to meanwhile, and never more
// minutes than an entry holds.
class TestTimingCount : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void countAndEntry_data();
    void countAndEntry();
    void longTimingStopsAtTheLongestEntry_data();
    void longTimingStopsAtTheLongestEntry();

private:
    LogWindow &window() { return t->program->logWindow(); }
    TimingCommands &timing() { return t->program->timing(); }
    TimerDisplay &display() { return t->program->timing().timerDisplay(); }
    void startDesign();
    std::unique_ptr<TestProgram> t;
};

void TestTimingCount::init()
{
    t = std::make_unique<TestProgram>();
    t->start();
    window().btnPhase[0]->setText(QStringLiteral("&Design"));
    t->clock->set(QDateTime(QDate(2026, 3, 2), QTime(9, 5, 20)));
}

void TestTimingCount::cleanup()
{
    QVERIFY(t->allAnswered());
    t.reset();
}

void TestTimingCount::startDesign()
{
    QTest::mouseClick(window().btnPhase[0], Qt::LeftButton);
    QVERIFY(timing().tmrWatch()->isActive());
}

void TestTimingCount::countAndEntry_data()
{
    QTest::addColumn<qint64>("timedMs");   // time that passed while timing
    QTest::addColumn<qint64>("wallStepS"); // the wall clock set meanwhile
    QTest::addColumn<QString>("count");    // at the last tick
    QTest::addColumn<QString>("line");
    QTest::newRow("7 min 59.4 s") << qint64(479400) << qint64(0) << "00:07:59"
                                  << "09:05 09:13    8 DESIGN    ";
    QTest::newRow("7 min 59.6 s") << qint64(479600) << qint64(0) << "00:08:00"
                                  << "09:05 09:13    9 DESIGN    ";
    // The minutes are the time that passed; the stop shows the clock.
    QTest::newRow("77 s, the clock set back an hour")
        << qint64(77000) << qint64(-3600) << "00:01:17" << "09:05 08:06    2 DESIGN    ";
    QTest::newRow("5 min, the clock set on a day")
        << qint64(300000) << qint64(86400) << "00:05:00" << "09:05 09:10    6 DESIGN    ";
}

void TestTimingCount::countAndEntry()
{
    QFETCH(qint64, timedMs);
    QFETCH(qint64, wallStepS);
    QFETCH(QString, count);
    QFETCH(QString, line);
    startDesign();
    t->clock->advance(timedMs / 2);
    t->clock->stepWall(wallStepS * 1000);
    t->clock->advance(timedMs - timedMs / 2);
    timing().tmrWatch_Timer();
    QCOMPARE(display().lblElapsedTime->text(), count);
    display().close();
    QCOMPARE(t->program->log().lines(), QStringList{line});
}

void TestTimingCount::longTimingStopsAtTheLongestEntry_data()
{
    QTest::addColumn<qint64>("timedS");   // time that passed at the last tick
    QTest::addColumn<bool>("stopped");    // by the tick
    QTest::addColumn<QString>("line");    // stopped by the tick or then at once
    QTest::newRow("9998 min 59 s: 9999 minutes, running")
        << qint64(9998 * 60 + 59) << false << "09:05 07:44 9999 DESIGN    ";
    QTest::newRow("9999 min: stopped there")
        << qint64(9999 * 60) << true << "09:05 07:44 9999 DESIGN    ";
    QTest::newRow("a week, the last tick after a suspend: stopped at 9999 min")
        << qint64(7 * 24 * 3600) << true << "09:05 07:44 9999 DESIGN    ";
}

// No timing makes a line whose minutes the log's four columns cannot hold.
void TestTimingCount::longTimingStopsAtTheLongestEntry()
{
    QFETCH(qint64, timedS);
    QFETCH(bool, stopped);
    QFETCH(QString, line);
    startDesign();
    t->clock->advance(timedS * 1000);
    if (stopped)
        t->dialogs->answerMessage(MsgBoxResult::OK);
    timing().tmrWatch_Timer();
    QCOMPARE(timing().tmrWatch()->isActive(), !stopped);
    QCOMPARE(display().isVisible(), !stopped);
    if (!stopped)
        display().close();
    QCOMPARE(t->program->log().lines(), QStringList{line});
    QCOMPARE(t->program->log().date(0), QStringLiteral("03-02-26"));
    QCOMPARE(t->dialogs->messages.size(), stopped ? 1 : 0);
    if (stopped) {
        QCOMPARE(t->dialogs->messages.first().prompt,
                 QStringLiteral("The timing of DESIGN stopped at 9999 minutes, the longest one "
                                "entry can hold."));
        QVERIFY(window().isVisible());
    }
}

QTEST_MAIN(TestTimingCount)
#include "tst_timingcount.moc"
