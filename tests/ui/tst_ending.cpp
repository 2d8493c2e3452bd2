#include "LogFileHelpers.h"
#include "TestProgram.h"
#include "app/LogWindow.h"
#include "files/LogFile.h"
#include "log/TimeLog.h"
#include "timing/TimerDisplay.h"
#include "timing/TimingCommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace LogFileHelpers;
using Kind = FakeCommonDialog::Kind;

// How the program ends: a normal end leaves nothing to recover; a signal
// (logout, shutdown, kill) and the end of the desktop session stop a
// running timing as a click would, and keep unsaved work for the next
// start unless the user was asked and answered.
class TestEnding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void normalEndLeavesNothing_data();
    void normalEndLeavesNothing();
    void signal_data();
    void signal();
    void sessionEnd_data();
    void sessionEnd();

private:
    LogWindow &window() { return t->program->logWindow(); }
    TimingCommands &timing() { return t->program->timing(); }
    TimeLog &log() { return t->program->log(); }
    void startTiming();
    void addEntry();
    // Starts the program again after this one ended, answering Restore when
    // unsaved work is `offered`; gives the first line of the question.
    QString restart(bool offered);

    std::unique_ptr<TestProgram> t;
    QString m_week; // a saved log of one entry, in the documents folder
};

namespace {

const QDate Day(2026, 12, 14);
const QString Saved = QStringLiteral("08:00 08:30   31 CODE      ");
const QString Timed = QStringLiteral("09:05 09:15   11 DESIGN    ");
const QString Question = QStringLiteral("The log week.tlg had 1 unsaved change when Brindlewax closed.");

} // namespace

void TestEnding::init()
{
    t = std::make_unique<TestProgram>();
    m_week = QDir(t->documentsFolder()).filePath(QStringLiteral("week.tlg"));
    QVERIFY(writeBytes(m_week, LogFile::Format({QStringLiteral("12-14-26")}, {Saved})));
    t->start(m_week);
    QCoreApplication::processEvents();
}

void TestEnding::cleanup()
{
    QVERIFY(t->allAnswered());
    t.reset();
}

void TestEnding::startTiming()
{
    t->clock->set(QDateTime(Day, QTime(9, 5, 20)));
    QTest::mouseClick(window().btnPhase[0], Qt::LeftButton);
    t->clock->set(QDateTime(Day, QTime(9, 15, 20)));
    timing().tmrWatch_Timer();
}

void TestEnding::addEntry()
{
    startTiming();
    QTest::mouseClick(t->program->timing().timerDisplay().lblElapsedTime, Qt::LeftButton);
}

QString TestEnding::restart(bool offered)
{
    t->crashAndRemake();
    if (offered)
        t->dialogs->answerAsk(0);
    t->start();
    const QList<AskCall> &asks = t->dialogs->asks;
    return asks.isEmpty() ? QString() : asks.first().prompt.section(QStringLiteral("\r\n"), 0, 0);
}

void TestEnding::normalEndLeavesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("saved") << "save";
    QTest::newRow("saved, then closed") << "save close";
    QTest::newRow("closed, answering No") << "close No";
    QTest::newRow("closed, answering Yes") << "close Yes";
    QTest::newRow("New, answering No") << "new No";
    QTest::newRow("cleared") << "clear";
}

// A save, New after No, a clear and a normal end leave no unsaved work to
// offer at the next start.
void TestEnding::normalEndLeavesNothing()
{
    QFETCH(QString, how);
    addEntry();
    if (how.startsWith(QLatin1String("save")))
        window().mnuFileSave->trigger();
    if (how.endsWith(QLatin1String("No")))
        t->dialogs->answerMessage(MsgBoxResult::No);
    if (how.endsWith(QLatin1String("Yes")))
        t->dialogs->answerMessage(MsgBoxResult::Yes);
    if (how.startsWith(QLatin1String("new")))
        window().mnuFileNew->trigger();
    if (how == QLatin1String("clear")) {
        t->dialogs->answerMessage(MsgBoxResult::Yes);
        window().mnuClearLog->trigger();
    }
    if (how.contains(QLatin1String("close")))
        QVERIFY(window().close());
    QCoreApplication::processEvents();
    if (how.contains(QLatin1String("close")))
        QCOMPARE(QDir(t->stateFolder()).entryList({"*.journal", "*.timing"}, QDir::Files),
                 QStringList());
    QCOMPARE(restart(false), QString());
}

void TestEnding::signal_data()
{
    QTest::addColumn<bool>("timing");
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<QStringList>("lines"); // the log when the signal was handled
    QTest::newRow("nothing unsaved") << false << false << QStringList{Saved};
    QTest::newRow("an entry unsaved") << false << true << QStringList{Saved, Timed};
    QTest::newRow("a task timed") << true << false << QStringList{Saved, Timed};
}

// A signal stops a running timing as a click on the timer would, keeps the
// unsaved work and ends the program with status 0, asking nothing.
void TestEnding::signal()
{
    QFETCH(bool, timing);
    QFETCH(bool, unsaved);
    QFETCH(QStringList, lines);
    if (timing)
        startTiming();
    if (unsaved)
        addEntry();
    t->endRequests->signal();
    QCOMPARE(t->endRequests->exits, QList<int>{0});
    QCOMPARE(log().lines(), lines);
    QVERIFY(!this->timing().tmrWatch()->isActive());
    QVERIFY(!t->program->timing().timerDisplay().isVisible());
    QCOMPARE(restart(lines.size() > 1), lines.size() > 1 ? Question : QString());
    QCOMPARE(log().lines(), lines.size() > 1 ? lines : QStringList());
}

void TestEnding::sessionEnd_data()
{
    QTest::addColumn<bool>("timing");
    QTest::addColumn<bool>("mayAsk");
    QTest::addColumn<int>("answer"); // to the unsaved-changes question; 0 when not asked
    QTest::addColumn<bool>("goOn");  // the program lets the session end
    QTest::addColumn<QString>("offered"); // the question at the next start
    QTest::addColumn<QByteArray>("file"); // week.tlg afterwards

    const QByteArray saved = LogFile::Format({"12-14-26"}, {Saved});
    const QByteArray both = LogFile::Format({"12-14-26", "12-14-26"}, {Saved, Timed});
    QTest::newRow("no one to ask") << false << false << 0 << true << Question << saved;
    QTest::newRow("no one to ask, a task timed") << true << false << 0 << true << Question << saved;
    QTest::newRow("asked, Yes") << false << true << MsgBoxResult::Yes << true << QString() << both;
    QTest::newRow("asked while timing, Yes") << true << true << MsgBoxResult::Yes << true << QString()
                                             << both;
    QTest::newRow("asked, No") << false << true << MsgBoxResult::No << true << QString() << saved;
    QTest::newRow("asked, Cancel") << false << true << MsgBoxResult::Cancel << false << Question
                                   << saved;
}

// At the end of the desktop session: the usual question when the user may
// be asked, the recovery path when not.
void TestEnding::sessionEnd()
{
    QFETCH(bool, timing);
    QFETCH(bool, mayAsk);
    QFETCH(int, answer);
    QFETCH(bool, goOn);
    QFETCH(QString, offered);
    QFETCH(QByteArray, file);
    if (timing)
        startTiming();
    else
        addEntry();
    if (answer != 0)
        t->dialogs->answerMessage(answer);
    QCOMPARE(t->endRequests->sessionEnds(mayAsk), goOn);
    QCOMPARE(log().lines(), (QStringList{Saved, Timed}));
    QCOMPARE(t->dialogs->messages.size(), answer != 0 ? 1 : 0);
    if (answer != 0)
        QCOMPARE(t->dialogs->messages.first().prompt.section(QStringLiteral("\r\n"), 0, 0),
                 QStringLiteral("%1 has been modified.").arg(m_week.toUpper()));
    QVERIFY(t->endRequests->exits.isEmpty()); // the session manager ends the program
    QCOMPARE(bytesOf(m_week), file);
    QCoreApplication::processEvents();
    QCOMPARE(restart(!offered.isEmpty()), offered);
}

QTEST_MAIN(TestEnding)
#include "tst_ending.moc"
