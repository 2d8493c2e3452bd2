#include "LogFileHelpers.h"
#include "TestProgram.h"
#include "app/LogWindow.h"
#include "files/LogDocument.h"
#include "files/LogFile.h"
#include "log/TimeLog.h"
#include "recovery/TimingRecord.h"
#include "timing/TimerDisplay.h"
#include "timing/TimingCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace LogFileHelpers;

// The program stops without finishing (a crash, a kill, a power cut) and is
// started again on the same folders: what was being timed and what was not
// saved is offered, and comes back as the user chooses.
class TestRecovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void crashThenStart_data();
    void crashThenStart();
    void timingAcrossMidnight();
    void heartbeat_data();
    void heartbeat();
    void restoredLogSurvivesAnotherCrash();
    void undoAfterRecovery_data();
    void undoAfterRecovery();
    void damagedRecords_data();
    void damagedRecords();
    void questionComesFirst();

private:
    LogWindow &window() { return t->program->logWindow(); }
    TimingCommands &timing() { return t->program->timing(); }
    TimeLog &log() { return t->program->log(); }
    // Times the task of button `button` from `start` to `stop`; stops it when
    // `click` is true, leaves it running otherwise.
    void timeTask(int button, const QTime &start, const QTime &stop, bool click);
    // Files in the state folder matching the pattern.
    QStringList stateFiles(const QString &pattern) const;

    std::unique_ptr<TestProgram> t;
    QString m_week; // a saved log of one entry, in the documents folder
};

namespace {

const QDate Day(2026, 12, 14);
const QString Saved = QStringLiteral("08:00 08:30   31 CODE      ");
const QString Unsaved = QStringLiteral("09:05 09:15   11 DESIGN    ");
const QString ToSeen = QStringLiteral("09:20 11:42  143 CODE      ");
const QString ToNow = QStringLiteral("09:20 12:30  191 CODE      ");

QByteArray logBytes(const QStringList &lines)
{
    return LogFile::Format(QStringList(lines.size(), QStringLiteral("12-14-26")), lines);
}

} // namespace

void TestRecovery::init()
{
    t = std::make_unique<TestProgram>();
    t->clock->set(QDateTime(Day, QTime(7, 0)));
    m_week = QDir(t->documentsFolder()).filePath(QStringLiteral("week.tlg"));
    QVERIFY(writeBytes(m_week, logBytes({Saved})));
}

void TestRecovery::cleanup()
{
    QVERIFY(t->allAnswered());
    t.reset();
}

void TestRecovery::timeTask(int button, const QTime &start, const QTime &stop, bool click)
{
    t->clock->set(QDateTime(Day, start));
    QTest::mouseClick(window().btnPhase[size_t(button)], Qt::LeftButton);
    QVERIFY(timing().tmrWatch()->isActive());
    t->clock->set(QDateTime(Day, stop));
    timing().tmrWatch_Timer();
    if (click)
        QTest::mouseClick(t->program->timing().timerDisplay().lblElapsedTime, Qt::LeftButton);
}

QStringList TestRecovery::stateFiles(const QString &pattern) const
{
    return QDir(t->stateFolder()).entryList({pattern}, QDir::Files, QDir::Name);
}

void TestRecovery::crashThenStart_data()
{
    QTest::addColumn<bool>("timing");      // a task was being timed
    QTest::addColumn<bool>("unsaved");     // an entry was not saved
    QTest::addColumn<int>("timingAnswer"); // Log it to 11:42, Log it to now, Discard
    QTest::addColumn<int>("logAnswer");    // Restore, Discard
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("titled");      // the log comes back as week.tlg
    QTest::addColumn<QStringList>("kept"); // the copy kept of a discarded log

    const QStringList none;
    QTest::newRow("nothing to recover") << false << false << -1 << -1 << none << false << none;
    QTest::newRow("timing, log it to the last sign of life")
        << true << false << 0 << -1 << QStringList{Saved, ToSeen} << true << none;
    QTest::newRow("timing, log it to now")
        << true << false << 1 << -1 << QStringList{Saved, ToNow} << true << none;
    QTest::newRow("timing, discard") << true << false << 2 << -1 << none << false << none;
    QTest::newRow("unsaved, restore")
        << false << true << -1 << 0 << QStringList{Saved, Unsaved} << true << none;
    QTest::newRow("unsaved, discard")
        << false << true << -1 << 1 << none << false << QStringList{Saved, Unsaved};
    QTest::newRow("both, log it and restore")
        << true << true << 0 << 0 << QStringList{Saved, Unsaved, ToSeen} << true << none;
    QTest::newRow("both, log it and discard")
        << true << true << 0 << 1 << QStringList{Saved, ToSeen} << true
        << QStringList{Saved, Unsaved};
    QTest::newRow("both, discard and restore")
        << true << true << 2 << 0 << QStringList{Saved, Unsaved} << true << none;
    QTest::newRow("both, discard both")
        << true << true << 2 << 1 << none << false << QStringList{Saved, Unsaved};
}

void TestRecovery::crashThenStart()
{
    QFETCH(bool, timing);
    QFETCH(bool, unsaved);
    QFETCH(int, timingAnswer);
    QFETCH(int, logAnswer);
    QFETCH(QStringList, lines);
    QFETCH(bool, titled);
    QFETCH(QStringList, kept);

    t->start(m_week);
    QCoreApplication::processEvents(); // the program goes on to its event loop
    if (unsaved)
        timeTask(0, QTime(9, 5, 20), QTime(9, 15, 20), true);
    if (timing)
        timeTask(1, QTime(9, 20), QTime(11, 42, 3), false);
    t->clock->set(QDateTime(Day, QTime(11, 42, 50))); // no tick since 11:42:03

    t->crashAndRemake();
    t->clock->set(QDateTime(Day, QTime(12, 30)));
    if (timingAnswer >= 0)
        t->dialogs->answerAsk(timingAnswer);
    if (logAnswer >= 0)
        t->dialogs->answerAsk(logAnswer);
    t->start();

    const QList<AskCall> &asks = t->dialogs->asks;
    QCOMPARE(asks.size(), int(timing) + int(unsaved));
    if (timing) {
        QCOMPARE(asks.first().prompt,
                 QStringLiteral("Brindlewax was closed while timing CODE, started 09:20 on "
                                "12/14/26 and last seen running at 11:42."));
        QCOMPARE(asks.first().buttons,
                 (QStringList{"Log it to 11:42", "Log it to now", "Discard"}));
        QCOMPARE(asks.first().defaultIndex, 0);
        QCOMPARE(asks.first().escapeIndex, 0);
    }
    const QString keptPath =
        QDir(t->stateFolder()).filePath(QStringLiteral("week unsaved 2026-12-14 1230.tlg"));
    if (unsaved) {
        QCOMPARE(asks.last().prompt,
                 QStringLiteral("The log week.tlg had 1 unsaved change when Brindlewax closed."
                                "\r\n\r\nDiscard keeps a copy of it as:\r\n")
                     + keptPath);
        QCOMPARE(asks.last().buttons, (QStringList{"Restore", "Discard"}));
        QCOMPARE(asks.last().escapeIndex, 0);
    }

    QCOMPARE(log().lines(), lines);
    QCOMPARE(t->program->document().IsModified(), !lines.isEmpty());
    QCOMPARE(window().windowTitle(),
             QStringLiteral("Brindlewax - ") + (titled ? m_week : QStringLiteral("Untitled")));
    QCOMPARE(bytesOf(keptPath), kept.isEmpty() ? QByteArray() : logBytes(kept));
    // The old copy's records are gone once answered.
    QCOMPARE(stateFiles(QStringLiteral("*.timing")), QStringList());
    QCOMPARE(stateFiles(QStringLiteral("*.journal")).size(), lines.isEmpty() ? 0 : 1);
    if (titled) {
        // Save writes the log back to its file, asking nothing.
        window().mnuFileSave->trigger();
        QCOMPARE(bytesOf(m_week), logBytes(lines));
        QVERIFY(!t->program->document().IsModified());
    }
}

// A timing started before midnight and last seen after it is logged on the
// day it started, with the real time elapsed.
void TestRecovery::timingAcrossMidnight()
{
    t->start();
    t->clock->set(QDateTime(Day, QTime(23, 30)));
    QTest::mouseClick(window().btnPhase[0], Qt::LeftButton);
    t->clock->set(QDateTime(Day.addDays(1), QTime(0, 20, 40)));
    timing().tmrWatch_Timer();

    t->crashAndRemake();
    t->clock->set(QDateTime(Day.addDays(1), QTime(8, 0)));
    t->dialogs->answerAsk(TimingRecords::LogToSeen);
    t->start();
    QCOMPARE(t->dialogs->asks.first().prompt,
             QStringLiteral("Brindlewax was closed while timing DESIGN, started 23:30 on 12/14/26 "
                            "and last seen running at 00:20 on 12/15/26."));
    QCOMPARE(log().lines(), QStringList{QStringLiteral("23:30 00:20   51 DESIGN    ")});
    QCOMPARE(log().dates(), QStringList{QStringLiteral("12-14-26")});
    QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - Untitled"));
    QVERIFY(t->program->document().IsModified());
}

void TestRecovery::heartbeat_data()
{
    QTest::addColumn<QList<int>>("ticks"); // seconds after the start, one tick each
    QTest::addColumn<QTime>("seen");
    QTest::newRow("no tick yet") << QList<int>() << QTime(9, 5, 20);
    QTest::newRow("every second for 59 s") << [] {
        QList<int> each;
        for (int s = 1; s < 60; ++s)
            each << s;
        return each;
    }() << QTime(9, 5, 20);
    QTest::newRow("a minute on") << QList<int>{30, 60} << QTime(9, 6, 20);
    QTest::newRow("a minute after the last") << QList<int>{60, 90, 119, 120, 121}
                                             << QTime(9, 7, 20);
    // The first tick after the machine wakes says when it was awake again.
    QTest::newRow("after a suspend") << QList<int>{60, 3 * 3600} << QTime(12, 5, 20);
    // Never a sign of life before the start.
    QTest::newRow("clock set back before the start") << QList<int>{-3600} << QTime(9, 5, 20);
}

// The record says when the program was last seen running, rewritten about
// once a minute, not at every tick.
void TestRecovery::heartbeat()
{
    QFETCH(QList<int>, ticks);
    QFETCH(QTime, seen);
    t->start();
    const QDateTime start(Day, QTime(9, 5, 20));
    t->clock->set(start);
    QTest::mouseClick(window().btnPhase[0], Qt::LeftButton);
    for (const int s : ticks) {
        // A clock set back moves the wall clock alone: time since boot only grows.
        const QDateTime when = start.addSecs(s);
        if (when < t->clock->current)
            t->clock->stepWall(t->clock->current.msecsTo(when));
        else
            t->clock->set(when);
        timing().tmrWatch_Timer();
    }
    const QStringList records = stateFiles(QStringLiteral("*.timing"));
    QCOMPARE(records.size(), 1);
    const std::optional<TimingRecord> record = TimingRecords::Parse(
        bytesOf(QDir(t->stateFolder()).filePath(records.first())), QDateTime(Day, QTime(23, 0)));
    QVERIFY(record);
    QCOMPARE(record->seen, QDateTime(Day, seen));
    QCOMPARE(record->started, start);
    QCOMPARE(record->task, QStringLiteral("DESIGN   "));

    // Stopping removes it (a click a moment after the last tick, since the
    // timer window takes no click in the first instant after it opens).
    t->clock->advance(1000);
    QTest::mouseClick(t->program->timing().timerDisplay().lblElapsedTime, Qt::LeftButton);
    QCOMPARE(stateFiles(QStringLiteral("*.timing")), QStringList());
}

// What came back is kept again at once: a second crash before a save loses
// nothing either.
void TestRecovery::restoredLogSurvivesAnotherCrash()
{
    t->start(m_week);
    QCoreApplication::processEvents();
    timeTask(0, QTime(9, 5, 20), QTime(9, 15, 20), true);
    t->crashAndRemake();
    t->dialogs->answerAsk(0);
    t->start();
    t->crashAndRemake();
    t->dialogs->answerAsk(0);
    t->start();
    QVERIFY(t->dialogs->asks.first().prompt.startsWith(
        QStringLiteral("The log week.tlg had 1 unsaved change when Brindlewax closed.")));
    QCOMPARE(log().lines(), (QStringList{Saved, Unsaved}));
    QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - ") + m_week);
}

void TestRecovery::undoAfterRecovery_data()
{
    QTest::addColumn<bool>("unsaved");       // unsaved entries came back too
    QTest::addColumn<QStringList>("lines");  // after one Undo
    QTest::addColumn<bool>("modified");

    QTest::newRow("timing logged to its file") << false << QStringList{Saved} << false;
    QTest::newRow("timing logged to a restored log")
        << true << QStringList{Saved, Unsaved} << true;
}

// The recovered timing is one change, undone as a timed entry is; the log
// that came back is where the history starts, and never counts as saved.
void TestRecovery::undoAfterRecovery()
{
    QFETCH(bool, unsaved);
    QFETCH(QStringList, lines);
    QFETCH(bool, modified);

    t->start(m_week);
    QCoreApplication::processEvents();
    if (unsaved)
        timeTask(0, QTime(9, 5, 20), QTime(9, 15, 20), true);
    timeTask(1, QTime(9, 20), QTime(11, 42, 3), false);
    t->crashAndRemake();
    t->dialogs->answerAsk(TimingRecords::LogToSeen);
    if (unsaved)
        t->dialogs->answerAsk(0); // Restore
    t->start();

    QVERIFY(window().mnuUndo->isEnabled());
    window().mnuUndo->trigger();
    QCOMPARE(log().lines(), lines);
    QCOMPARE(t->program->document().IsModified(), modified);
    QVERIFY(!window().mnuUndo->isEnabled());
}

void TestRecovery::damagedRecords_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty timing record") << "copy-1-1.timing" << QByteArray();
    QTest::newRow("timing record of another kind")
        << "copy-1-1.timing" << QByteArray("Brindlewax timing 7\ntask\tDESIGN\n");
    QTest::newRow("empty journal") << "copy-1-1.journal" << QByteArray();
    QTest::newRow("journal cut inside its snapshot")
        << "copy-1-1.journal"
        << QByteArray("Brindlewax recovery journal 1\nlog\tweek.tlg\npath\t\nfile\nchanges\t1\n"
                      "entries\t3\nentry\t12-14-26\ta\n");
    QTest::newRow("journal removing what is not there")
        << "copy-1-1.journal"
        << QByteArray("Brindlewax recovery journal 1\nlog\tUntitled\npath\t\nfile\nchanges\t0\n"
                      "entries\t0\nremove\t0\t1\n");
    QTest::newRow("journal removing a count past the largest number")
        << "copy-1-1.journal"
        << QByteArray("Brindlewax recovery journal 1\nlog\tUntitled\npath\t\nfile\nchanges\t1\n"
                      "entries\t2\nentry\t12-14-26\ta\nentry\t12-14-26\tb\n"
                      "remove\t1\t9223372036854775807\n");
    QTest::newRow("timing record started after now")
        << "copy-1-1.timing"
        << TimingRecords::Format({QStringLiteral("DESIGN   "), QDateTime(Day, QTime(9, 5)),
                                  QDateTime(Day, QTime(9, 30)), QStringLiteral("Untitled"),
                                  QString()});
}

// A record that cannot be read is named and kept aside; the program starts
// as usual.
void TestRecovery::damagedRecords()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QVERIFY(QDir().mkpath(t->stateFolder()));
    const QString path = QDir(t->stateFolder()).filePath(name);
    QVERIFY(writeBytes(path, bytes));
    t->dialogs->answerMessage(MsgBoxResult::OK);
    t->start();
    QCOMPARE(t->dialogs->messages.size(), 1);
    QCOMPARE(t->dialogs->messages.first().prompt,
             QStringLiteral("Brindlewax found a record of unsaved work that it cannot read. It "
                            "was kept as:\r\n")
                 + path + QStringLiteral(".damaged"));
    QCOMPARE(bytesOf(path + QStringLiteral(".damaged")), bytes);
    QVERIFY(!QFile::exists(path));
    QVERIFY(log().isEmpty());
    QVERIFY(window().isVisible());

    // Kept aside, it is not offered again.
    t->crashAndRemake();
    t->start();
}

// The recovery question comes before anything else asks, before the main
// window shows: the message of a missing configuration file, and the
// question before the log named on the command line replaces the one
// brought back, come after it.
void TestRecovery::questionComesFirst()
{
    t->start();
    timeTask(0, QTime(9, 5, 20), QTime(9, 15, 20), true);
    t->crashAndRemake();
    QVERIFY(QFile::remove(QDir(t->programFolder).filePath(QStringLiteral("Brindlewax.cfg"))));
    QStringList order;
    t->dialogs->answerAsk([&](const AskCall &) {
        // Asked on its own: the main window shows once it is answered.
        order << (window().isVisible() ? QStringLiteral("recovery over the window")
                                       : QStringLiteral("recovery"));
        return 0;
    });
    t->dialogs->answerMessage([&](const MessageCall &call) {
        order << call.prompt.section(QLatin1Char(':'), 0, 0);
        return MsgBoxResult::OK;
    });
    t->dialogs->answerMessage([&](const MessageCall &call) {
        order << call.prompt;
        return MsgBoxResult::No;
    });
    t->start(m_week);
    QCOMPARE(order, (QStringList{"recovery", "Can't open configuration file",
                                 "UNTITLED has been modified.\r\nDo you want to save the changes?"}));
    QCOMPARE(log().lines(), QStringList{Saved});
    QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - ") + m_week);
}

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
