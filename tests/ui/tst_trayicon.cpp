#include "TestProgram.h"
#include "app/LogWindow.h"
#include "log/TimeLog.h"
#include "timing/TimerDisplay.h"
#include "tray/TrayIcon.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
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
    void quitGoesThroughTheCloseGuard_data();
    void quitGoesThroughTheCloseGuard();
    void clickShowsTheWindowInUse_data();
    void clickShowsTheWindowInUse();

private:
    LogWindow &window() { return t->program->logWindow(); }
    TimerDisplay &display() { return t->program->timerDisplay(); }
    TrayIcon &icon() { return *t->program->trayIcon(); }
    // The menu as it is made when it opens.
    QAction *action(const QString &name)
    {
        icon().RebuildMenu();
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
    t->tray->available = true;
    t->start();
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
    QTest::addColumn<bool>("shown");
    QTest::newRow("tray, no preference yet") << true << QVariant() << true;
    QTest::newRow("tray, turned off") << true << QVariant(false) << false;
    QTest::newRow("no tray") << false << QVariant() << false;
    QTest::newRow("no tray, turned on") << false << QVariant(true) << false;
}

void TestTrayIcon::shownWhenTrayAndPreferenceAllow()
{
    QFETCH(bool, available);
    QFETCH(QVariant, preference);
    QFETCH(bool, shown);
    t = std::make_unique<TestProgram>();
    t->tray->available = available;
    if (preference.isValid())
        t->preferences->setValue(TrayIcon::ShowKey, preference);
    t->start();
    QCOMPARE(t->tray->shown, shown);
    if (shown) {
        QCOMPARE(t->tray->toolTip, QStringLiteral("Not timing"));
        QCOMPARE(t->tray->menu, icon().menu());
    }
}

void TestTrayIcon::toolTipFollowsTheTiming()
{
    QTest::mouseClick(window().btnPhase[0], Qt::LeftButton);
    QCOMPARE(t->tray->toolTip, QStringLiteral("DESIGN 00:00:00"));
    t->clock->advance((3600 + 23 * 60 + 5) * 1000);
    window().tmrWatch_Timer();
    QCOMPARE(t->tray->toolTip, QStringLiteral("DESIGN 01:23:05"));
    display().close();
    QCOMPARE(t->tray->toolTip, QStringLiteral("Not timing"));
}

void TestTrayIcon::menuOffersTheTaskButtons()
{
    // The default names leave the last five buttons unused.
    window().btnPhase[2]->setText(QString());
    window().btnPhase[2]->setVisible(false);
    icon().RebuildMenu();
    QStringList captions;
    for (const QAction *entry : icon().menu()->actions())
        captions.append(entry->isSeparator() ? QStringLiteral("-") : entry->text());
    QCOMPARE(captions, QStringList({"&Design", "&Code", "&Test", "&PSQ", "-", "&Stop Timing",
                                    "Show &Log", "-", "&Quit"}));
    QVERIFY(!action(QStringLiteral("trayStop"))->isEnabled());
    action(QStringLiteral("trayTask(0)"))->trigger();
    QVERIFY(action(QStringLiteral("trayStop"))->isEnabled());
}

void TestTrayIcon::menuStartsATask()
{
    action(QStringLiteral("trayTask(1)"))->trigger();
    QVERIFY(window().tmrWatch()->isActive());
    QCOMPARE(t->program->CurrentTask, QStringLiteral("CODE     "));
    QVERIFY(display().isVisible());
    QVERIFY(!window().isVisible());
}

void TestTrayIcon::menuSwitchesTasksAsTwoClicksWould()
{
    action(QStringLiteral("trayTask(0)"))->trigger();
    t->clock->advance(10 * 60 * 1000);
    window().tmrWatch_Timer();
    // The menu's own action runs the switch; the menu stays whole meanwhile.
    QAction *code = action(QStringLiteral("trayTask(1)"));
    code->trigger();
    QCOMPARE(t->program->log().lines(), QStringList({"09:05 09:15   11 DESIGN    "}));
    QVERIFY(window().tmrWatch()->isActive());
    QCOMPARE(t->program->CurrentTask, QStringLiteral("CODE     "));
    QCOMPARE(display().lblActivity->text(), QStringLiteral("CODE     "));
    QCOMPARE(t->program->StartClock, QStringLiteral("09:15"));
    QVERIFY(display().isVisible());
    QVERIFY(!window().isVisible());
}

void TestTrayIcon::menuStopsTheTiming()
{
    action(QStringLiteral("trayTask(0)"))->trigger();
    t->clock->advance(5 * 60 * 1000);
    window().tmrWatch_Timer();
    action(QStringLiteral("trayStop"))->trigger();
    QVERIFY(!window().tmrWatch()->isActive());
    QCOMPARE(t->program->log().lines(), QStringList({"09:05 09:10    6 DESIGN    "}));
    QVERIFY(!display().isVisible());
    QVERIFY(window().isVisible());
}

void TestTrayIcon::quitGoesThroughTheCloseGuard_data()
{
    QTest::addColumn<bool>("timing");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("open");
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
    window().tmrWatch_Timer();
    if (!timing)
        display().close();
    t->dialogs->answerMessage(answer);
    action(QStringLiteral("trayQuit"))->trigger();
    QCOMPARE(t->dialogs->messages.size(), 1);
    QVERIFY(t->dialogs->messages.first().prompt.contains(QStringLiteral("has been modified")));
    // The timing was stopped first: its entry is what the guard asks about.
    QVERIFY(!window().tmrWatch()->isActive());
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
        display().showMinimized();
    } else {
        window().hide();
    }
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
