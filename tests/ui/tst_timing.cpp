/*
 * Drives timing from the task buttons through the timer window on the test clock. It checks the
 * window's text, the log entry each stop appends and where the timer window is placed. Each test
 * gets a fresh TestProgram whose clock is set after start to 09:05:20 on 2026-03-02, so every
 * expected start time reads 09:05. Ticks never come from the QTimer running: tests move the clock
 * and then call tmrWatch_Timer themselves, so each count depends only on how far the clock was
 * moved. Top-most requests and the desktop rectangle go through t->placement, which records the
 * calls and lets a test choose the screen.
 */
#include "TestProgram.h"
#include "app/LogWindow.h"
#include "files/LogDocument.h"
#include "log/TimeLog.h"
#include "timing/TimerDisplay.h"
#include "timing/TimingCommands.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

// Timing a task through the real windows: the task button, the timer window,
// its tick and every way of stopping it.
class TestTiming : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void timedCycleAppendsTheEntryLine();
    void clicksOnTheNewTimer_data();
    void clicksOnTheNewTimer();
    void stopTriggers_data();
    void stopTriggers();
    void keysThatKeepTiming_data();
    void keysThatKeepTiming();
    void stopBeforeFirstTickCountsOneMinute();
    void timingPastMidnightCountsRealTime();
    void secondStartIsIgnored();
    void ctrlTTogglesTopMost();
    void alwaysOnTopPlacesAtEachTick();
    void minimisedTitleShowsTheCount();
    void timerWindowReopensWhereItWasLeft();
    void rememberedPlaceOffScreenOpensAtMainCorner();
    void rememberedPlaceFarOut_data();
    void rememberedPlaceFarOut();
    void taskButtonShortcutStartsTiming();
    void screenReaderReadsTheTaskAndTheCount();
    void onWaylandOpensInTheMiddleOfTheScreen();

private:
    // These reach through t, so they may be called only between init and cleanup; cleanup resets t
    // and with it the program and its windows.
    LogWindow &window() { return t->program->logWindow(); }
    TimingCommands &timing() { return t->program->timing(); }
    TimerDisplay &display() { return t->program->timing().timerDisplay(); }
    void startDesign();
    std::unique_ptr<TestProgram> t;
};

// Not the usual 400 ms, so the window is seen to take the desktop's own.
constexpr int DoubleClickMs = 500;

void TestTiming::initTestCase()
{
    // Set once for the run, before any program is made: the rows of clicksOnTheNewTimer_data place
    // presses at 499 and 500 ms, on either side of this interval.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(DoubleClickMs);
}

void TestTiming::init()
{
    // Each test gets a new program, so no timing, log entry or remembered timer place carries over
    // from the test before.
    t = std::make_unique<TestProgram>();
    t->start();
    // The ampersand makes Alt+D this button's shortcut, which taskButtonShortcutStartsTiming
    // presses; the task it times shows as DESIGN.
    window().btnPhase[0]->setText(QStringLiteral("&Design"));
    // Set after start, so timing starts at 09:05:20; the 20 seconds mean a stop 7 min 10 s later
    // falls at 09:12:30 and prints as 09:12.
    t->clock->set(QDateTime(QDate(2026, 3, 2), QTime(9, 5, 20)));
}

void TestTiming::cleanup()
{
    // Checked before the reset, while the program and its dialogs still exist.
    QVERIFY(t->allAnswered());
    t.reset();
}

void TestTiming::startDesign()
{
    // A real click on the first task button, the path a user takes. A failed QVERIFY here returns
    // only from this helper; the calling test goes on but is already marked failed.
    QTest::mouseClick(window().btnPhase[0], Qt::LeftButton);
    QVERIFY(timing().tmrWatch()->isActive());
}

void TestTiming::timedCycleAppendsTheEntryLine()
{
    startDesign();
    // Starting hides the log window and shows the timer window in its place.
    QVERIFY(!window().isVisible());
    QVERIFY(display().isVisible());
    QCOMPARE(display().windowTitle(), QStringLiteral("Brindlewax"));
    // The task name is padded to nine characters, as it will be in the entry.
    QCOMPARE(display().lblActivity->text(), QStringLiteral("DESIGN   "));
    QCOMPARE(display().lblStartTime->text(), QStringLiteral("09:05 AM"));
    QCOMPARE(display().lblElapsedTime->text(), QStringLiteral("00:00:00"));
    // The interval the timer is started with; no test waits for it, each calls the tick itself.
    QCOMPARE(timing().tmrWatch()->interval(), 990);
    QCOMPARE(t->program->timing().StartClock(), QStringLiteral("09:05"));

    // 7 min 10 s after 09:05:20 the clock reads 09:12:30.
    t->clock->advance((7 * 60 + 10) * 1000);
    // Called directly: moving the clock fires nothing, so the count changes only here.
    timing().tmrWatch_Timer();
    QCOMPARE(display().lblElapsedTime->text(), QStringLiteral("00:07:10"));

    // Clicking the count is one way to stop; stopTriggers covers the others.
    QTest::mouseClick(display().lblElapsedTime, Qt::LeftButton);
    QVERIFY(!display().isVisible());
    QVERIFY(window().isVisible());
    QVERIFY(!timing().tmrWatch()->isActive());
    TimeLog &log = t->program->log();
    QCOMPARE(log.count(), 1);
    // Start and stop read as hh:mm and the minutes take four columns. 7 min 10 s gives 8, one more
    // than the whole minutes, as 3 min 5 s gives 4 in stopTriggers and 0.5 s gives 1 below.
    QCOMPARE(log.line(0), QStringLiteral("09:05 09:12    8 DESIGN    "));
    // The date is the start day, month-day-year in two digits each.
    QCOMPARE(log.date(0), QStringLiteral("03-02-26"));
    // The log window's list shows the same line the log holds.
    QCOMPARE(window().List1->model()->index(0, 0).data().toString(), log.line(0));
    QVERIFY(t->program->document().IsModified());
    // The new entry is not left selected in the list.
    QVERIFY(window().List1->selectionModel()->selectedIndexes().isEmpty());
}

void TestTiming::clicksOnTheNewTimer_data()
{
    // Mouse events that reach the timer window, each "kind@ms after it
    // opened"; whether they stop the timing.
    QTest::addColumn<QString>("target"); // the window or one of its labels
    QTest::addColumn<QString>("events");
    QTest::addColumn<bool>("stops");
    // A press less than DoubleClickMs after the window opened is taken as the rest of the click
    // that opened it; at 499 ms it is ignored, at 500 ms it is a new click.
    QTest::newRow("a click at once") << "window" << "press@0 release@60" << false;
    QTest::newRow("the rest of a double-click on the task button")
        << "window" << "press@120 dblclick@120 release@180" << false;
    QTest::newRow("the rest of a double-click, on the count")
        << "lblElapsedTime" << "press@120 dblclick@120 release@180" << false;
    QTest::newRow("a click just within the interval") << "window" << "press@499 release@560"
                                                       << false;
    // A release alone never stops the timing, nor does a late release whose press came within the
    // interval.
    QTest::newRow("a release whose press came before") << "window" << "release@700" << false;
    QTest::newRow("a press within the interval, released after it")
        << "lblActivity" << "press@300 release@900" << false;
    QTest::newRow("a click once the interval is over") << "window" << "press@500 release@560"
                                                        << true;
    QTest::newRow("a click on the task once the interval is over")
        << "lblActivity" << "press@800 release@900" << true;
}

// The timer window opens under the pointer that clicked a task button; what
// is left of that click or of a double-click is no click on the timer.
void TestTiming::clicksOnTheNewTimer()
{
    QFETCH(QString, target);
    QFETCH(QString, events);
    QFETCH(bool, stops);
    startDesign();
    TimerDisplay &d = display();
    // findChild looks the label up by object name, so each label row must match an objectName in
    // TimerDisplay; a wrong name fails at the QVERIFY below.
    QWidget *on = target == QLatin1String("window") ? static_cast<QWidget *>(&d)
                                                     : d.findChild<QLabel *>(target);
    QVERIFY(on);
    // Window rows click near its bottom-right corner; label rows click the label's centre, in the
    // label's own coordinates.
    const QPoint at = target == QLatin1String("window") ? QPoint(d.width() - 5, d.height() - 5)
                                                         : on->rect().center();
    qint64 passedMs = 0;
    // Each event moves the clock by the gap since the one before, so the times in a row count from
    // when the window opened, not between events.
    for (const QString &event : events.split(QLatin1Char(' '))) {
        const qint64 ms = event.section(QLatin1Char('@'), 1).toLongLong();
        t->clock->advance(ms - passedMs);
        passedMs = ms;
        const QString kind = event.section(QLatin1Char('@'), 0, 0);
        // Anything other than press or dblclick is sent as a release.
        if (kind == QLatin1String("press"))
            QTest::mousePress(on, Qt::LeftButton, {}, at);
        else if (kind == QLatin1String("dblclick"))
            QTest::mouseDClick(on, Qt::LeftButton, {}, at);
        else
            QTest::mouseRelease(on, Qt::LeftButton, {}, at);
    }
    QCOMPARE(d.isVisible(), !stops);
    QCOMPARE(timing().tmrWatch()->isActive(), !stops);
    // A stopping row leaves exactly one entry; a row that keeps timing leaves none yet.
    QCOMPARE(t->program->log().count(), stops ? 1 : 0);
    if (stops)
        return;
    // A later click stops it as before.
    t->clock->advance(1000);
    QTest::mouseClick(on, Qt::LeftButton, {}, at);
    QVERIFY(!d.isVisible());
    // At most 1.9 s has passed in any row (900 ms plus 1000), so the entry counts the one minute
    // any stop under a minute gets.
    QCOMPARE(t->program->log().lines(), QStringList{"09:05 09:05    1 DESIGN    "});
}

void TestTiming::stopTriggers_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::newRow("click on window") << "window";
    QTest::newRow("click on count") << "lblElapsedTime";
    QTest::newRow("click on task") << "lblActivity";
    QTest::newRow("click on Started") << "lblStarted";
    QTest::newRow("click on start time") << "lblStartTime";
    QTest::newRow("Space") << "Space";
    QTest::newRow("Enter") << "Return";
    QTest::newRow("keypad Enter") << "Enter";
    QTest::newRow("Ctrl+Enter") << "Ctrl+Return";
    QTest::newRow("Shift+Enter") << "Shift+Return";
    QTest::newRow("Ctrl+D") << "Ctrl+D";
    QTest::newRow("close box") << "close";
}

void TestTiming::stopTriggers()
{
    QFETCH(QString, trigger);
    startDesign();
    // 3 min 5 s: stopped at 09:08:25 and entered as 4 minutes.
    t->clock->advance(3 * 60 * 1000 + 5000);
    timing().tmrWatch_Timer();

    TimerDisplay &d = display();
    // Rows starting with lbl name a label, close closes the window, and any other row is read as a
    // QKeySequence, so Return and Enter are the main and keypad keys.
    if (trigger == QLatin1String("window"))
        QTest::mouseClick(&d, Qt::LeftButton, {}, QPoint(d.width() - 5, d.height() - 5));
    else if (trigger.startsWith(QLatin1String("lbl")))
        QTest::mouseClick(d.findChild<QLabel *>(trigger), Qt::LeftButton);
    else if (trigger == QLatin1String("close"))
        d.close();
    else
        QTest::keySequence(&d, QKeySequence(trigger));

    QVERIFY(!d.isVisible());
    // Whatever the trigger, the log window comes back.
    QVERIFY(window().isVisible());
    QCOMPARE(t->program->log().count(), 1);
    QCOMPARE(t->program->log().line(0), QStringLiteral("09:05 09:08    4 DESIGN    "));
}

void TestTiming::keysThatKeepTiming_data()
{
    QTest::addColumn<QString>("keys");
    QTest::newRow("Alt+Enter") << "Alt+Return";
    QTest::newRow("D alone") << "D";
    QTest::newRow("Ctrl+Shift+D") << "Ctrl+Shift+D";
    QTest::newRow("Escape") << "Esc";
}

void TestTiming::keysThatKeepTiming()
{
    QFETCH(QString, keys);
    startDesign();
    // None of these stop the timing; Escape in particular does not close the timer window.
    QTest::keySequence(&display(), QKeySequence(keys));
    QVERIFY(display().isVisible());
    QVERIFY(timing().tmrWatch()->isActive());
    QCOMPARE(t->program->log().count(), 0);
    // Closing stops the timing, as the close row of stopTriggers shows, so this test ends with
    // none running.
    display().close();
}

void TestTiming::stopBeforeFirstTickCountsOneMinute()
{
    startDesign();
    // Half a second with no tick between: the entry still counts one minute.
    t->clock->advance(500);
    display().close();
    QCOMPARE(t->program->log().line(0), QStringLiteral("09:05 09:05    1 DESIGN    "));
}

void TestTiming::timingPastMidnightCountsRealTime()
{
    t->clock->set(QDateTime(QDate(2026, 3, 2), QTime(23, 50, 0)));
    startDesign();
    // The clock jumps 30 minutes across midnight with no tick between.
    t->clock->set(QDateTime(QDate(2026, 3, 3), QTime(0, 20, 0)));
    timing().tmrWatch_Timer();
    QCOMPARE(display().lblElapsedTime->text(), QStringLiteral("00:30:00"));
    display().close();
    // The stop time wraps to 00:20 and the minutes count the 30 that passed, 31 by the one-more
    // rule, not a negative span; the date stays the start day.
    QCOMPARE(t->program->log().line(0), QStringLiteral("23:50 00:20   31 DESIGN    "));
    QCOMPARE(t->program->log().date(0), QStringLiteral("03-02-26"));
}

void TestTiming::secondStartIsIgnored()
{
    startDesign();
    t->clock->advance(60000);
    // StartTask while a timing runs leaves the running task and its start time as they were.
    timing().StartTask(QStringLiteral("CODE     "));
    QCOMPARE(t->program->timing().CurrentTask(), QStringLiteral("DESIGN   "));
    QCOMPARE(t->program->timing().StartClock(), QStringLiteral("09:05"));
    display().close();
    // Only the first task makes an entry.
    QCOMPARE(t->program->log().count(), 1);
}

void TestTiming::ctrlTTogglesTopMost()
{
    startDesign();
    QVERIFY(!t->program->timing().AlwaysOnTop);
    // Each Ctrl+T flips AlwaysOnTop and asks the placement to match it, so two presses make two
    // calls.
    QTest::keyClick(&display(), Qt::Key_T, Qt::ControlModifier);
    QVERIFY(t->program->timing().AlwaysOnTop);
    QVERIFY(t->placement->isTopMost(&display()));
    QTest::keyClick(&display(), Qt::Key_T, Qt::ControlModifier);
    QVERIFY(!t->program->timing().AlwaysOnTop);
    QVERIFY(!t->placement->isTopMost(&display()));
    QCOMPARE(t->placement->calls.size(), 2);
    // Toggling neither hides nor stops the timer.
    QVERIFY(display().isVisible());
    display().close();
}

void TestTiming::alwaysOnTopPlacesAtEachTick()
{
    t->program->timing().AlwaysOnTop = true;
    startDesign();
    QCOMPARE(t->placement->calls.size(), 0); // an ordinary window until its first tick
    timing().tmrWatch_Timer();
    timing().tmrWatch_Timer();
    // With AlwaysOnTop set before start, each tick makes one placement call: two ticks, two calls.
    QCOMPARE(t->placement->calls.size(), 2);
    QVERIFY(t->placement->isTopMost(&display()));
    display().close();
}

void TestTiming::minimisedTitleShowsTheCount()
{
    startDesign();
    // While minimised the title carries the count, 65 s as 00:01:05; once shown normally, the next
    // tick puts the program's name back.
    display().showMinimized();
    t->clock->advance(65000);
    timing().tmrWatch_Timer();
    QCOMPARE(display().windowTitle(), QStringLiteral("00:01:05"));
    display().showNormal();
    t->clock->advance(1000);
    timing().tmrWatch_Timer();
    QCOMPARE(display().windowTitle(), QStringLiteral("Brindlewax"));
    display().close();
}

void TestTiming::timerWindowReopensWhereItWasLeft()
{
    startDesign();
    // With no place remembered, the timer's frame opens at the main window's top-left corner.
    QCOMPARE(display().frameGeometry().topLeft(), window().frameGeometry().topLeft());
    display().move(300, 200);
    display().close();
    // The place is kept in twips, 15 to the pixel: 300 px is 4500.
    QCOMPARE(t->program->timing().TimerLeft, 300 * 15);
    QCOMPARE(t->program->timing().TimerTop, 200 * 15);
    startDesign();
    // The second start reads the stored place back and opens there.
    QCOMPARE(display().pos(), QPoint(300, 200));
    display().close();
}

void TestTiming::rememberedPlaceOffScreenOpensAtMainCorner()
{
    t->placement->screen = QRect(0, 0, 1024, 768);
    t->program->timing().TimerLeft = 30000; // 2000 px: on no screen
    t->program->timing().TimerTop = 1500;
    startDesign();
    // Off every screen, the remembered place is dropped and the timer opens at the main window's
    // corner.
    QCOMPARE(display().frameGeometry().topLeft(), window().frameGeometry().topLeft());
    display().close();
}

void TestTiming::rememberedPlaceFarOut_data()
{
    QTest::addColumn<QRect>("screens"); // the desktop the windows stand on
    QTest::addColumn<QPoint>("left");   // where the timer window was left
    QTest::addColumn<bool>("reopens");  // there again, else at the main window's corner
    QTest::newRow("right of 2184 px on a wide desktop")
        << QRect(0, 0, 3840, 2160) << QPoint(3000, 2000) << true;
    QTest::newRow("left of a second screen") << QRect(-2560, 0, 4480, 1440) << QPoint(-2400, 100)
                                             << true;
    // -4000, 3000 lies outside the 1920 by 1080 desktop, so the main window's corner is used.
    QTest::newRow("on no screen") << QRect(0, 0, 1920, 1080) << QPoint(-4000, 3000) << false;
}

// Places beyond a 16-bit count of twips (2,184 px) are kept whole.
void TestTiming::rememberedPlaceFarOut()
{
    QFETCH(QRect, screens);
    QFETCH(QPoint, left);
    QFETCH(bool, reopens);
    t->placement->screen = screens;
    startDesign();
    display().move(left);
    display().close();
    // Checked before the reopen, so a fault in storing is told apart from one in placing.
    QCOMPARE(t->program->timing().TimerLeft, left.x() * 15);
    QCOMPARE(t->program->timing().TimerTop, left.y() * 15);
    startDesign();
    QCOMPARE(display().frameGeometry().topLeft(),
             reopens ? left : window().frameGeometry().topLeft());
    display().close();
}

void TestTiming::taskButtonShortcutStartsTiming()
{
    // The keystroke goes to the window's handle, so the log window must be active first.
    window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
    QTest::keyClick(window().windowHandle(), Qt::Key_D, Qt::AltModifier);
    // A shortcut presses the button visibly, then clicks it.
    QTRY_VERIFY(timing().tmrWatch()->isActive());
    QCOMPARE(t->program->timing().CurrentTask(), QStringLiteral("DESIGN   "));
    display().close();
}

// The timer window is named by its task for a screen reader, and its count
// is a text of its own that follows the timing.
void TestTiming::screenReaderReadsTheTaskAndTheCount()
{
    startDesign();
    // The local display and window hide the members of the same names for the rest of this test.
    TimerDisplay &display = timing().timerDisplay();
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&display);
    QVERIFY(window);
    // The accessible name is the task without its padding.
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("DESIGN"));
    t->clock->advance(5000);
    timing().tmrWatch_Timer();
    QAccessibleInterface *count = QAccessible::queryAccessibleInterface(display.lblElapsedTime);
    QVERIFY(count);
    QCOMPARE(count->role(), QAccessible::StaticText);
    // The count's name follows the tick: 5 s reads 00:00:05.
    QCOMPARE(count->text(QAccessible::Name), QStringLiteral("00:00:05"));
    QCOMPARE(count->text(QAccessible::Description), QStringLiteral("Time so far"));
}

// Natively on Wayland the place the timer window was left is not used: it
// opens in the middle of the main window's screen.
void TestTiming::onWaylandOpensInTheMiddleOfTheScreen()
{
    // This picks the Wayland placement. The remembered 100 px place lies on the screen, so
    // ignoring it is the only reason the timer would not open there.
    t->program->timing().WindowSystem = QStringLiteral("wayland");
    t->program->timing().TimerLeft = 1500; // 100 px, on the screen
    t->program->timing().TimerTop = 1500;
    startDesign();
    // The middle is taken from the available area of the main window's screen.
    const QRect area = window().screen()->availableGeometry();
    const QRect placed = display().frameGeometry();
    // The frame the desktop adds is known only once the window shows.
    QVERIFY2(qAbs(placed.center().x() - area.center().x()) <= 4
                 && qAbs(placed.center().y() - area.center().y()) <= 4,
             qPrintable(QStringLiteral("%1,%2 %5x%6 in %3x%4").arg(placed.x()).arg(placed.y())
                            .arg(area.width()).arg(area.height()).arg(placed.width()).arg(placed.height())));
    display().close();
}

QTEST_MAIN(TestTiming)
#include "tst_timing.moc"
