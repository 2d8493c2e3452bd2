/*
 * Drives the running test program's reminder watch through one table row at a time. Each row
 * chooses whether the fake desktop offers notifications and whether the untimed-minutes preference
 * is written. It may start timing DESIGN, hides the log window, then moves the fake clock one
 * check at a time and calls Check directly. It then compares the single notification the fake
 * notifier recorded, with its title and captions, invokes the row's action by the notification's
 * key, and checks whether timing runs and whether the window came back. init gives each row a
 * fresh program, and cleanup checks allAnswered before dropping it.
 */
#include "FakeDesktopServices.h"
#include "TestProgram.h"
#include "app/LogWindow.h"
#include "desktop/ReminderWatch.h"
#include "log/TimeLog.h"
#include "timing/TaskTimer.h"
#include "timing/TimerDisplay.h"
#include "timing/TimingCommands.h"

#include <QPushButton>
#include <QTest>

// The reminders in the running program: the notification the user sees,
// what its actions do, and none where the desktop shows no notifications.
// The clock and the idle time are the test's; the reminders are weighed as
// their timer would weigh them, once a minute.
class TestReminderWatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void reminders_data();
    void reminders();

private:
    LogWindow &window() { return t->program->logWindow(); }
    TimingCommands &timing() { return t->program->timing(); }
    // True while the timing commands' task timer runs; every row's expected state after its
    // minutes is read through this.
    bool timed() { return timing().taskTimer().IsRunning(); }
    // A minute at a time, the user at the desk all along.
    void passMinutes(int minutes);

    // Made by init for each row and reset by cleanup, so no row sees another row's clock,
    // preferences or notifications.
    std::unique_ptr<TestProgram> t;
};

void TestReminderWatch::init()
{
    t = std::make_unique<TestProgram>();
    t->start();
    // Every row goes through the reminder watch, so a program started without one fails here
    // rather than at the first Check.
    QVERIFY(t->program->reminders());
}

void TestReminderWatch::cleanup()
{
    // Checked while the program still exists; the reset that follows destroys it together with its
    // fakes.
    QVERIFY(t->allAnswered());
    t.reset();
}

void TestReminderWatch::passMinutes(int minutes)
{
    for (int i = 0; i < minutes; ++i) {
        // Each step moves the fake clock by exactly one check interval, so the number of steps is
        // the number of checks the watch makes.
        t->clock->advance(ReminderWatch::CheckMs);
        // Set before every check, so each check sees a user active two seconds ago.
        t->idle->idleMs = 2000;
        // Called directly instead of through the watch's own timer, so the test alone decides how
        // many checks happen.
        t->program->reminders()->Check();
    }
}

void TestReminderWatch::reminders_data()
{
    QTest::addColumn<bool>("service");      // the desktop shows notifications
    QTest::addColumn<int>("untimedLimit");  // the preference, -1 for none kept
    QTest::addColumn<bool>("timeFirst");    // DESIGN is timed, stopped after a minute unless kept
    QTest::addColumn<bool>("keepTiming");   // and is still timed while the minutes pass
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("title");     // the notification shown, empty for none
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("action");    // chosen on it
    QTest::addColumn<bool>("timedAfter");
    QTest::addColumn<bool>("windowShown");

    const QString longTitle = QStringLiteral("DESIGN has been timed for 4 hours");
    const QStringList longCaptions{"Stop now", "Keep timing"};
    const QString idleTitle = QStringLiteral("Nothing is being timed");
    const QStringList idleCaptions{"Start DESIGN", "Open Brindlewax"};
    // The long-timing rows differ only in minutes and action: 240 checks bring the four-hour
    // notice and 239 bring none; stop ends timing and shows the window, keep leaves both as they
    // were.
    QTest::newRow("timed for 4 hours, stop now")
        << true << -1 << true << true << 240 << longTitle << longCaptions << "stop" << false << true;
    QTest::newRow("timed for 4 hours, keep timing")
        << true << -1 << true << true << 240 << longTitle << longCaptions << "keep" << true << false;
    QTest::newRow("timed for under 4 hours")
        << true << -1 << true << true << 239 << "" << QStringList{} << "" << true << false;
    // With a limit of 30, DESIGN is stopped after one minute and 31 more pass untimed, crossing
    // the limit; start-last restarts DESIGN, and open shows the window without timing.
    QTest::newRow("nothing timed for 30 minutes, start the last task")
        << true << 30 << true << false << 31 << idleTitle << idleCaptions << "start-last" << true
        << false;
    QTest::newRow("nothing timed for 30 minutes, open the window")
        << true << 30 << true << false << 31 << idleTitle << idleCaptions << "open" << false << true;
    // No task was ever timed, so there is no last task to start and only the open caption is
    // offered.
    QTest::newRow("nothing timed yet: nothing to start")
        << true << 30 << false << false << 31 << idleTitle << QStringList{"Open Brindlewax"} << ""
        << false << false;
    // The preference is left unwritten, so even 300 untimed minutes bring no notification.
    QTest::newRow("nothing timed, off by default")
        << true << -1 << true << false << 300 << "" << QStringList{} << "" << false << false;
    // Without the service, four hours of timing show nothing, and timing continues.
    QTest::newRow("no notification service")
        << false << 30 << true << true << 240 << "" << QStringList{} << "" << true << false;
}

void TestReminderWatch::reminders()
{
    QFETCH(bool, service);
    QFETCH(int, untimedLimit);
    QFETCH(bool, timeFirst);
    QFETCH(bool, keepTiming);
    QFETCH(int, minutes);
    QFETCH(QString, title);
    QFETCH(QStringList, captions);
    QFETCH(QString, action);
    QFETCH(bool, timedAfter);
    QFETCH(bool, windowShown);
    // Set before any minute passes, so every check in the row sees the same desktop.
    t->notifier->desktop =
        service ? FakeNotifier::Desktop::WithService : FakeNotifier::Desktop::WithoutService;
    // -1 leaves the preference unwritten, so the row exercises the program's default.
    if (untimedLimit >= 0)
        t->preferences->setValue(QStringLiteral("RemindUntimedMinutes"), untimedLimit);
    if (timeFirst) {
        // The first phase button starts DESIGN, the task the final comparison expects by name.
        QTest::mouseClick(window().btnPhase[0], Qt::LeftButton);
        QVERIFY(timed());
        if (!keepTiming) {
            // One minute of timing happens first, so a last task exists; closing the timer display
            // is what stops timing here.
            passMinutes(1);
            timing().timerDisplay().close();
            QVERIFY(!timed());
        }
    }
    // Hidden so that windowShown shows whether a chosen action brought the window back.
    window().hide();
    passMinutes(minutes);

    // At most one notification is expected, so the count also catches a reminder repeated on later
    // checks.
    QCOMPARE(t->notifier->notifications.size(), title.isEmpty() ? 0 : 1);
    if (!title.isEmpty()) {
        const FakeNotifier::Notification &shown = t->notifier->notifications.first();
        QCOMPARE(shown.title, title);
        QStringList shownCaptions;
        // Only the captions are compared; the actions are reached through invoke.
        for (const Notifier::Action &offered : shown.actions)
            shownCaptions << offered.caption;
        QCOMPARE(shownCaptions, captions);
        if (!action.isEmpty())
            t->notifier->invoke(shown.key, action);
    }
    QCOMPARE(timed(), timedAfter);
    if (timedAfter)
        QCOMPARE(timing().CurrentTask(), QStringLiteral("DESIGN   "));
    QCOMPARE(window().isVisible(), windowShown);
}

QTEST_MAIN(TestReminderWatch)
#include "tst_reminderwatch.moc"
