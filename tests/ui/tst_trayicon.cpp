/*
 * Checks the tray icon against a running program: when it is shown, its tooltip, and how its
 * menu's task, stop, show-log and quit actions drive the same timing the task buttons do. The tray
 * is t->tray, whose available flag a test sets before start and whose shown, toolTip and menu
 * fields the tests read back. The action helper rebuilds the menu on each call, as it is rebuilt
 * when it opens, so actions taken earlier may belong to a menu since replaced.
 */
#include "TestProgram.h"
#include "app/LogWindow.h"
#include "config/ConfigCommands.h"
#include "log/TimeLog.h"
#include "timing/TimerDisplay.h"
#include "timing/TimingCommands.h"
#include "tray/TrayIcon.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

// The tray icon's tooltip and menu against the real task timer; whether the
// desktop has a tray is the test's to say.
class TestTrayIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void shownWhenTrayAndPreferenceAllow_data();
    void shownWhenTrayAndPreferenceAllow();
    void toolTipFollowsTheTiming();
    void menuOffersTheTaskButtons();
    void menuStartsATask();
    void menuSwitchesTasksAsTwoClicksWould();
    void menuStopsTheTiming();
    void menuMarksTheRunningTask();
    void showLogWhileTimingLeavesTheTimerInSight_data();
    void showLogWhileTimingLeavesTheTimerInSight();
    void quitGoesThroughTheCloseGuard_data();
    void quitGoesThroughTheCloseGuard();
    void clickShowsTheWindowInUse_data();
    void clickShowsTheWindowInUse();

private:
    LogWindow &window() { return t->program->logWindow(); }
    TimingCommands &timing() { return t->program->timing(); }
    TimerDisplay &display() { return t->program->timing().timerDisplay(); }
    TrayIcon &icon() { return *t->program->trayIcon(); }
    // The menu as it is made when it opens.
    QAction *action(const QString &name)
    {
        // menuMarksTheRunningTask relies on this rebuild to compare the menu that was open with a
        // newly built one.
        icon().RebuildMenu();
        // Found by object name: trayTask(n) for the nth task button, trayStop, trayShowLog and
        // trayQuit.
        auto *found = icon().menu()->findChild<QAction *>(name);
        if (!found)
            failTest(QStringLiteral("no action ") + name);
        return found;
    }

    std::unique_ptr<TestProgram> t;
};

void TestTrayIcon::init()
{
    t = std::make_unique<TestProgram>();
    // Set before start, so the icon shows from the start in every test but the one that makes its
    // own program.
    t->tray->available = true;
    t->start();
    // Set after start; each start reads 09:05 from 09:05:20.
    t->clock->set(QDateTime(QDate(2026, 3, 2), QTime(9, 5, 20)));
}

void TestTrayIcon::cleanup()
{
    QVERIFY(t->allAnswered());
    t.reset();
}

void TestTrayIcon::shownWhenTrayAndPreferenceAllow_data()
{
    QTest::addColumn<bool>("available");
    QTest::addColumn<QVariant>("preference");
    QTest::addColumn<bool>("appears"); // a tray starts after the program (as at login)
    QTest::addColumn<bool>("shown");
    QTest::newRow("tray, no preference yet") << true << QVariant() << false << true;
    QTest::newRow("tray, turned off") << true << QVariant(false) << false << false;
    QTest::newRow("no tray") << false << QVariant() << false << false;
    QTest::newRow("no tray, turned on") << false << QVariant(true) << false << false;
    QTest::newRow("a tray starts later") << false << QVariant() << true << true;
    QTest::newRow("a tray starts later, turned off") << false << QVariant(false) << true << false;
}

void TestTrayIcon::shownWhenTrayAndPreferenceAllow()
{
    QFETCH(bool, available);
    QFETCH(QVariant, preference);
    QFETCH(bool, appears);
    QFETCH(bool, shown);
    // Replaces the program init made, so the tray's availability and the preference can be set
    // before this one starts.
    t = std::make_unique<TestProgram>();
    t->tray->available = available;
    if (preference.isValid())
        t->preferences->setValue(TrayIcon::ShowKey, preference);
    t->start();
    // Before the tray appears nothing is shown; after it appears, the preference alone decides.
    if (appears) {
        QVERIFY(!t->tray->shown);
        t->tray->appear();
    }
    QCOMPARE(t->tray->shown, shown);
    if (shown) {
        // A shown icon starts with the idle tooltip and uses the program's menu.
        QCOMPARE(t->tray->toolTip, QStringLiteral("Not timing"));
        QCOMPARE(t->tray->menu, icon().menu());
    }
}

void TestTrayIcon::toolTipFollowsTheTiming()
{
    QTest::mouseClick(window().btnPhase[0], Qt::LeftButton);
    // The tooltip is the unpadded task and the count, set at the start without waiting for a tick.
    QCOMPARE(t->tray->toolTip, QStringLiteral("DESIGN 00:00:00"));
    t->clock->advance((3600 + 23 * 60 + 5) * 1000);
    timing().tmrWatch_Timer();
    // 1 h 23 min 5 s after the start, read at the tick.
    QCOMPARE(t->tray->toolTip, QStringLiteral("DESIGN 01:23:05"));
    display().close();
    // Stopping puts the idle tooltip back.
    QCOMPARE(t->tray->toolTip, QStringLiteral("Not timing"));
}

void TestTrayIcon::menuOffersTheTaskButtons()
{
    // The default names leave the last five buttons unused.
    QStringList names = t->program->config().TaskCaptions();
    // Blanking the third caption drops its entry, so only named buttons appear, in button order,
    // ahead of Stop Timing, Show Log and Quit.
    names[2] = QString();
    t->program->config().SetTaskCaptions(names);
    icon().RebuildMenu();
    QStringList captions;
    for (const QAction *entry : icon().menu()->actions())
        captions.append(entry->isSeparator() ? QStringLiteral("-") : entry->text());
    QCOMPARE(captions, QStringList({"&Design", "&Code", "&Test", "&PSQ", "-", "&Stop Timing",
                                    "Show &Log", "-", "&Quit"}));
    // Stop is disabled until a timing runs; triggering a task action enables it in the rebuilt
    // menu.
    QVERIFY(!action(QStringLiteral("trayStop"))->isEnabled());
    action(QStringLiteral("trayTask(0)"))->trigger();
    QVERIFY(action(QStringLiteral("trayStop"))->isEnabled());
}

void TestTrayIcon::menuStartsATask()
{
    // A menu task starts timing just as its button does: timer shown, log hidden.
    action(QStringLiteral("trayTask(1)"))->trigger();
    QVERIFY(timing().tmrWatch()->isActive());
    QCOMPARE(t->program->timing().CurrentTask(), QStringLiteral("CODE     "));
    QVERIFY(display().isVisible());
    QVERIFY(!window().isVisible());
}

void TestTrayIcon::menuSwitchesTasksAsTwoClicksWould()
{
    action(QStringLiteral("trayTask(0)"))->trigger();
    t->clock->advance(10 * 60 * 1000);
    // Ten minutes on, the clock reads 09:15:20.
    timing().tmrWatch_Timer();
    // The menu's own action runs the switch; the menu stays whole meanwhile.
    QAction *code = action(QStringLiteral("trayTask(1)"));
    code->trigger();
    // Triggering another task stops the first, entered as 11 minutes, and starts the second at
    // 09:15 without the log window coming back.
    QCOMPARE(t->program->log().lines(), QStringList({"09:05 09:15   11 DESIGN    "}));
    QVERIFY(timing().tmrWatch()->isActive());
    QCOMPARE(t->program->timing().CurrentTask(), QStringLiteral("CODE     "));
    QCOMPARE(display().lblActivity->text(), QStringLiteral("CODE     "));
    QCOMPARE(t->program->timing().StartClock(), QStringLiteral("09:15"));
    QVERIFY(display().isVisible());
    QVERIFY(!window().isVisible());
}

void TestTrayIcon::menuStopsTheTiming()
{
    action(QStringLiteral("trayTask(0)"))->trigger();
    t->clock->advance(5 * 60 * 1000);
    timing().tmrWatch_Timer();
    QAction *stop = action(QStringLiteral("trayStop"));
    stop->trigger();
    QVERIFY(!timing().tmrWatch()->isActive());
    // 5 minutes gives 6.
    QCOMPARE(t->program->log().lines(), QStringList({"09:05 09:10    6 DESIGN    "}));
    QVERIFY(!display().isVisible());
    QVERIFY(window().isVisible());
    // The menu as it stood, should it show again before it is made anew.
    QVERIFY(!stop->isEnabled());
}

void TestTrayIcon::menuMarksTheRunningTask()
{
    // Each action call rebuilds, so these checks read marks from menus made after each change.
    QVERIFY(!action(QStringLiteral("trayTask(0)"))->isChecked());
    action(QStringLiteral("trayTask(1)"))->trigger();
    QVERIFY(action(QStringLiteral("trayTask(1)"))->isChecked());
    QVERIFY(!action(QStringLiteral("trayTask(0)"))->isChecked());
    // Switched from the menu as it stands, and stopped: the marks follow.
    action(QStringLiteral("trayTask(0)"))->trigger();
    // The menu whose action was just triggered: its marks change in place, without a rebuild.
    QMenu *menu = icon().menu();
    QVERIFY(menu->findChild<QAction *>(QStringLiteral("trayTask(0)"))->isChecked());
    QVERIFY(!menu->findChild<QAction *>(QStringLiteral("trayTask(1)"))->isChecked());
    display().close();
    // Stopping clears the mark in the open menu and in the next one built.
    QVERIFY(!menu->findChild<QAction *>(QStringLiteral("trayTask(0)"))->isChecked());
    QVERIFY(!action(QStringLiteral("trayTask(0)"))->isChecked());
}

void TestTrayIcon::showLogWhileTimingLeavesTheTimerInSight_data()
{
    QTest::addColumn<QPoint>("timerAt"); // where the timer window was put; none: where it opened
    QTest::newRow("where it opened, over the log window") << QPoint();
    QTest::newRow("at the right edge") << QPoint(650, 100);
    QTest::newRow("in the middle, near the bottom") << QPoint(300, 520);
}

void TestTrayIcon::showLogWhileTimingLeavesTheTimerInSight()
{
    QFETCH(QPoint, timerAt);
    // Taken before timing, to compare with the log window's size after the stop.
    const QSize size = window().size();
    action(QStringLiteral("trayTask(0)"))->trigger();
    // A null point leaves the timer where it opened, over the log window.
    if (!timerAt.isNull())
        display().move(timerAt);
    const QRect timer = display().frameGeometry();
    action(QStringLiteral("trayShowLog"))->trigger();
    QVERIFY(window().isVisible());
    QVERIFY(display().isVisible());
    // Showing the log does not move the timer; the log window moves out of its way and stays on
    // the timer's screen.
    QCOMPARE(display().frameGeometry(), timer);
    QVERIFY2(!window().frameGeometry().intersects(timer), "the log window covers the timer");
    QVERIFY(display().screen()->availableGeometry().contains(window().frameGeometry()));
    // The log window says what runs, and its task buttons cannot start another.
    QVERIFY(!window().statusBar()->isHidden());
    QCOMPARE(window().lblTiming->text(),
             QStringLiteral("Timing DESIGN since 09:05. Click the timer window to stop."));
    // The second button stands for the task buttons other than the running one.
    QVERIFY(!window().btnPhase[1]->isEnabled());
    // The status line takes no room from the log's controls.
    QVERIFY(window().centralWidget()->rect().contains(window().cmdInterrupt->geometry()));

    t->clock->advance(60 * 1000);
    // A minute on, clicking the count stops the timing; the status line goes and the log window
    // returns to its earlier size.
    QTest::mouseClick(display().lblElapsedTime, Qt::LeftButton);
    QVERIFY(window().isVisible());
    QVERIFY(window().statusBar()->isHidden());
    QCOMPARE(window().size(), size);
    QVERIFY(window().btnPhase[1]->isEnabled());
    QCOMPARE(t->program->log().count(), 1);
}

void TestTrayIcon::quitGoesThroughTheCloseGuard_data()
{
    QTest::addColumn<bool>("timing");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("open");
    // Each row sets the answer the modified-document prompt gets; Cancel keeps the log window
    // open, No closes it without saving.
    QTest::newRow("cancelled") << false << MsgBoxResult::Cancel << true;
    QTest::newRow("not saved") << false << MsgBoxResult::No << false;
    QTest::newRow("while timing, cancelled") << true << MsgBoxResult::Cancel << true;
}

void TestTrayIcon::quitGoesThroughTheCloseGuard()
{
    QFETCH(bool, timing);
    QFETCH(int, answer);
    QFETCH(bool, open);
    action(QStringLiteral("trayTask(0)"))->trigger();
    t->clock->advance(60 * 1000);
    // this-> is needed because the bool timing fetched above hides the member function.
    this->timing().tmrWatch_Timer();
    // Rows without timing stop before quitting, so in every row the log holds one entry and the
    // document is modified.
    if (!timing)
        display().close();
    t->dialogs->answerMessage(answer);
    action(QStringLiteral("trayQuit"))->trigger();
    // Exactly one prompt, the modified-document one, whether or not a timing ran.
    QCOMPARE(t->dialogs->messages.size(), 1);
    QVERIFY(t->dialogs->messages.first().prompt.contains(QStringLiteral("has been modified")));
    // The timing was stopped first: its entry is what the guard asks about.
    QVERIFY(!this->timing().tmrWatch()->isActive());
    QCOMPARE(t->program->log().count(), 1);
    QCOMPARE(window().isVisible(), open);
}

void TestTrayIcon::clickShowsTheWindowInUse_data()
{
    QTest::addColumn<bool>("timing");
    QTest::newRow("not timing: the log") << false;
    QTest::newRow("timing: the timer") << true;
}

void TestTrayIcon::clickShowsTheWindowInUse()
{
    QFETCH(bool, timing);
    if (timing) {
        action(QStringLiteral("trayTask(0)"))->trigger();
        // Minimised, so the click has to restore the timer as well as show it.
        display().showMinimized();
    } else {
        window().hide();
    }
    // With a timing, a click brings back the timer and leaves the log hidden; otherwise it shows
    // the log window.
    t->tray->click();
    if (timing) {
        QVERIFY(display().isVisible());
        QVERIFY(!display().isMinimized());
        QVERIFY(!window().isVisible());
    } else {
        QVERIFY(window().isVisible());
    }
}

QTEST_MAIN(TestTrayIcon)
#include "tst_trayicon.moc"
