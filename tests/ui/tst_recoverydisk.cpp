#include "LogFileHelpers.h"
#include "TestProgram.h"
#include "app/LogWindow.h"
#include "files/LogFile.h"
#include "log/TimeLog.h"
#include "timing/TimerDisplay.h"
#include "timing/TimingCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace LogFileHelpers;

// What of the unsaved work is on the disk, whatever stops the program: a
// kill at any step of keeping it, and a state folder that cannot keep it at
// all.
class TestRecoveryDisk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void killedAtEachStep_data();
    void killedAtEachStep();
    void restoreThatCannotBeKept();
    void unusableStateFolder_data();
    void unusableStateFolder();

private:
    LogWindow &window() { return t->program->logWindow(); }
    TimingCommands &timing() { return t->program->timing(); }
    TimeLog &log() { return t->program->log(); }
    void timeTask(int button, const QTime &start, const QTime &stop, bool click);
    // The program is killed and started again with its preferences, each
    // question at start answered with its first button.
    void restart(int questions);

    std::unique_ptr<TestProgram> t;
    QString m_week; // a saved log of one entry, in the documents folder
};

namespace {

const QDate Day(2026, 12, 14);
const QString Saved = QStringLiteral("08:00 08:30   31 CODE      ");
const QString Unsaved = QStringLiteral("09:05 09:15   11 DESIGN    ");
const QString Timed = QStringLiteral("09:20 09:30   11 CODE      ");

QByteArray logBytes(const QStringList &lines)
{
    return LogFile::Format(QStringList(lines.size(), QStringLiteral("12-14-26")), lines);
}

} // namespace

void TestRecoveryDisk::init()
{
    t = std::make_unique<TestProgram>();
    t->clock->set(QDateTime(Day, QTime(7, 0)));
    m_week = QDir(t->documentsFolder()).filePath(QStringLiteral("week.tlg"));
    QVERIFY(writeBytes(m_week, logBytes({Saved})));
}

void TestRecoveryDisk::cleanup()
{
    QVERIFY(t->allAnswered());
    t.reset();
}

void TestRecoveryDisk::timeTask(int button, const QTime &start, const QTime &stop, bool click)
{
    t->clock->set(QDateTime(Day, start));
    QTest::mouseClick(window().btnPhase[size_t(button)], Qt::LeftButton);
    t->clock->set(QDateTime(Day, stop));
    timing().tmrWatch_Timer();
    if (click)
        QTest::mouseClick(t->program->timing().timerDisplay().lblElapsedTime, Qt::LeftButton);
}

void TestRecoveryDisk::restart(int questions)
{
    const QVariantMap preferences = t->preferences->values;
    t->crashAndRemake();
    t->preferences->values = preferences;
    for (int i = 0; i < questions; ++i)
        t->dialogs->answerAsk(0);
}

void TestRecoveryDisk::killedAtEachStep_data()
{
    QTest::addColumn<QString>("work");  // what is going on when the program is killed
    QTest::addColumn<int>("steps");     // changes to the disk it makes before the kill
    QTest::addColumn<int>("questions"); // asked at the next start
    // The stop of a timing: its entry goes into the journal, then its record
    // goes. Either record brings the entry back.
    QTest::newRow("a stop, killed before it touched the disk") << "stop" << 0 << 1;
    QTest::newRow("a stop, killed once the entry is in the journal") << "stop" << 1 << 1;
    QTest::newRow("a stop, finished") << "stop" << 2 << 1;
    // The start that restores a timing and unsaved entries: its journal
    // takes the place of the old one, then the timing's record goes.
    QTest::newRow("a restore, killed before it touched the disk") << "restore" << 0 << 2;
    QTest::newRow("a restore, killed once its journal is written") << "restore" << 1 << 1;
    QTest::newRow("a restore, finished") << "restore" << 2 << 1;
}

// The program is killed after each change it makes to the disk while it
// keeps the work; the next start brings all of it back, once.
void TestRecoveryDisk::killedAtEachStep()
{
    QFETCH(QString, work);
    QFETCH(int, steps);
    QFETCH(int, questions);
    const bool stop = work == QLatin1String("stop");
    t->start(m_week);
    QCoreApplication::processEvents(); // the program goes on to its event loop
    if (!stop)
        timeTask(0, QTime(9, 5, 20), QTime(9, 15, 20), true);
    timeTask(1, QTime(9, 20), QTime(9, 30, 20), false);

    int taken = 0;
    if (stop) {
        // The journal of the log just read is written on a thread of its own.
        QTRY_VERIFY(t->stateFiles->steps().filter(QStringLiteral("write")).filter(
                        QStringLiteral(".journal")).size() == 1);
        t->stateFiles->stopAfter(steps);
        const int before = t->stateFiles->changes();
        QTest::mouseClick(t->program->timing().timerDisplay().lblElapsedTime, Qt::LeftButton);
        QCoreApplication::processEvents();
        taken = t->stateFiles->changes() - before;
    } else {
        restart(2); // Log it to 09:30, Restore
        t->stateFiles->stopAfter(steps);
        t->start();
        QCoreApplication::processEvents();
        taken = t->stateFiles->changes();
        QCOMPARE(log().lines(), (QStringList{Saved, Unsaved, Timed}));
    }
    // Each step of the work has a row of its own.
    QCOMPARE(taken, 2);

    restart(questions);
    t->start();
    QCOMPARE(t->dialogs->asks.size(), questions);
    QCOMPARE(log().lines(),
             stop ? (QStringList{Saved, Timed}) : (QStringList{Saved, Unsaved, Timed}));
}

// A start that brings work back but cannot write it to its own journal
// leaves the records it came from as they were: the next start offers the
// same work again.
void TestRecoveryDisk::restoreThatCannotBeKept()
{
    t->start(m_week);
    QCoreApplication::processEvents();
    timeTask(0, QTime(9, 5, 20), QTime(9, 15, 20), true);
    timeTask(1, QTime(9, 20), QTime(9, 30, 20), false);

    restart(2); // Log it to 09:30, Restore
    t->stateFiles->failWith(QStringLiteral("No space left on device"));
    t->dialogs->answerMessage(MsgBoxResult::OK);
    t->start();
    QCoreApplication::processEvents();
    QCOMPARE(log().lines(), (QStringList{Saved, Unsaved, Timed}));
    QVERIFY(t->dialogs->messages.first().prompt.startsWith(
        QStringLiteral("Brindlewax cannot keep a record of unsaved work in ")));

    restart(2);
    t->start();
    QCOMPARE(t->dialogs->asks.size(), 2);
    QCOMPARE(log().lines(), (QStringList{Saved, Unsaved, Timed}));
}

void TestRecoveryDisk::unusableStateFolder_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("titled");   // the log has a file
    QTest::addColumn<QString>("reason"); // in the message, as the system gives it
    QTest::newRow("under a file") << "under a file" << true << "Not a directory";
    QTest::newRow("full from the start") << "full" << true << "No space left on device";
    QTest::newRow("read-only") << "read-only" << true << "Permission denied";
    QTest::newRow("filling while the program runs")
        << "filling" << true << "No space left on device";
    QTest::newRow("full, an untitled log") << "full" << false << "No space left on device";
    QTest::newRow("full, an untitled log, no temporary folder")
        << "full, no temporary folder" << false << "No space left on device";
}

// A state folder that cannot keep the unsaved work is named once, with the
// reason; a signal then keeps the work beside the log (or, for an untitled
// log, in the temporary folder), and the next start says where.
void TestRecoveryDisk::unusableStateFolder()
{
    QFETCH(QString, how);
    QFETCH(bool, titled);
    QFETCH(QString, reason);
    QTemporaryDir temporary;
    const bool nowhere = how.endsWith(QLatin1String("no temporary folder"));
    const QString temporaryFolder =
        nowhere ? temporary.filePath(QStringLiteral("gone")) : temporary.path();
    const QByteArray oldTemporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporaryFolder));
    const auto restoreTemporary = qScopeGuard([oldTemporary] { qputenv("TMPDIR", oldTemporary); });

    QString folder = t->stateFolder();
    if (how == QLatin1String("under a file")) {
        QVERIFY(writeBytes(QDir(t->userFolder).filePath(QStringLiteral("data")), "a file"));
        folder = QDir(t->userFolder).filePath(QStringLiteral("data/Brindlewax"));
        t->folders->userFolders->state = folder;
    } else if (how != QLatin1String("filling")) {
        // Full, read-only: nothing can be written there.
        t->stateFiles->failWith(reason);
    }
    const QString message = QStringLiteral("Brindlewax cannot keep a record of unsaved work in ")
        + folder + QStringLiteral(": ") + reason
        + QStringLiteral(".\r\nSave often; unsaved changes will be lost if the program is stopped.");
    t->dialogs->answerMessage(MsgBoxResult::OK);
    t->start(titled ? m_week : QString());
    QCoreApplication::processEvents();
    timeTask(0, QTime(9, 5, 20), QTime(9, 15, 20), true);
    if (how == QLatin1String("filling"))
        t->stateFiles->failWith(reason);
    timeTask(1, QTime(9, 20), QTime(9, 30, 20), true);
    QCoreApplication::processEvents();
    // Said once, when it happened.
    QCOMPARE(t->dialogs->messages.size(), 1);
    QCOMPARE(t->dialogs->messages.first().prompt, message);

    t->endRequests->signal();
    QCOMPARE(bytesOf(m_week), logBytes({Saved})); // the log's own file is as it was
    if (nowhere) {
        // Lost, and the end says so.
        QCOMPARE(t->endRequests->exits, QList<int>{1});
        return;
    }
    QCOMPARE(t->endRequests->exits, QList<int>{0});
    const QStringList lines =
        titled ? QStringList{Saved, Unsaved, Timed} : QStringList{Unsaved, Timed};
    const QString kept = titled
        ? m_week + QStringLiteral(".unsaved")
        : QDir(temporaryFolder).filePath(QStringLiteral("Untitled.tlg.unsaved"));
    QCOMPARE(bytesOf(kept), logBytes(lines));

    restart(0);
    t->dialogs->answerMessage(MsgBoxResult::OK);
    t->start();
    QCOMPARE(t->dialogs->messages.first().prompt,
             QStringLiteral("When Brindlewax was last stopped, it could not keep a record of its "
                            "unsaved work in its own folder. The unsaved log was kept as:\r\n")
                 + kept);
    // Said once.
    restart(0);
    t->start();
    QCOMPARE(t->dialogs->messages.size(), 0);
}

QTEST_MAIN(TestRecoveryDisk)
#include "tst_recoverydisk.moc"
