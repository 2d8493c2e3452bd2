#include "LogFileHelpers.h"
#include "TestProgram.h"
#include "app/LogWindow.h"
#include "files/LogFile.h"
#include "log/TimeLog.h"
#include "recovery/Journal.h"
#include "recovery/TimingRecord.h"
#include "timing/TimingCommands.h"

#include <QDir>
#include <QLockFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimeZone>

#include <ctime>

using namespace LogFileHelpers;

// What the next start offers when the records are out of the ordinary:
// several copies that stopped, locks left in any state, a timing longer
// than a log line holds, a timing across a change of the clocks.
class TestRecoveryOffers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void timingAcrossTheAutumnClockChange();
    void longTimingOffersWhatFits_data();
    void longTimingOffersWhatFits();
    void everyCrashedCopyOffered_data();
    void everyCrashedCopyOffered();
    void staleLocks_data();
    void staleLocks();

private:
    LogWindow &window() { return t->program->logWindow(); }
    TimingCommands &timing() { return t->program->timing(); }
    TimeLog &log() { return t->program->log(); }
    // Files in the state folder matching the pattern.
    QStringList stateFiles(const QString &pattern) const;
    // Leaves in the state folder the record a copy `id` left, last written
    // `minutesAgo` before now.
    void leaveRecord(const QString &id, const QString &suffix, const QByteArray &bytes,
                     int minutesAgo);

    std::unique_ptr<TestProgram> t;
    QString m_week; // a saved log of one entry, in the documents folder
};

namespace {

const QDate Day(2026, 12, 14);
const QString Saved = QStringLiteral("08:00 08:30   31 CODE      ");
const QString Unsaved = QStringLiteral("09:05 09:15   11 DESIGN    ");

QByteArray logBytes(const QStringList &lines)
{
    return LogFile::Format(QStringList(lines.size(), QStringLiteral("12-14-26")), lines);
}

// A journal of week.tlg holding `lines`, one change unsaved.
QByteArray journalOf(const QString &week, const QStringList &lines)
{
    return Journal::Snapshot({QStringLiteral("week.tlg"), week, FileStamp()}, 1, lines.size(),
                             [](qsizetype) { return QStringLiteral("12-14-26"); },
                             [&lines](qsizetype i) { return lines.at(i); });
}

// The record of a timing of `task` on week.tlg from `start` to `seen`.
QByteArray timingOf(const QString &week, const char *task, const QTime &start, const QTime &seen)
{
    return TimingRecords::Format({QString::fromLatin1(task).leftJustified(9, QLatin1Char(' ')),
                                  QDateTime(Day, start), QDateTime(Day, seen),
                                  QStringLiteral("week.tlg"), week});
}

} // namespace

void TestRecoveryOffers::init()
{
    t = std::make_unique<TestProgram>();
    t->clock->set(QDateTime(Day, QTime(7, 0)));
    m_week = QDir(t->documentsFolder()).filePath(QStringLiteral("week.tlg"));
    QVERIFY(writeBytes(m_week, logBytes({Saved})));
}

void TestRecoveryOffers::cleanup()
{
    QVERIFY(t->allAnswered());
    t.reset();
}

QStringList TestRecoveryOffers::stateFiles(const QString &pattern) const
{
    return QDir(t->stateFolder()).entryList({pattern}, QDir::Files, QDir::Name);
}

void TestRecoveryOffers::leaveRecord(const QString &id, const QString &suffix, const QByteArray &bytes,
                               int minutesAgo)
{
    QVERIFY(QDir().mkpath(t->stateFolder()));
    const QString path = QDir(t->stateFolder()).filePath(id + suffix);
    QVERIFY(writeBytes(path, bytes));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo),
                             QFileDevice::FileModificationTime));
}

// A timing across the autumn clock change comes back with the real time
// elapsed, each time as the clock showed it.
void TestRecoveryOffers::timingAcrossTheAutumnClockChange()
{
    // New York's clocks go back from 02:00 EDT to 01:00 EST on 1 November 2026.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "America/New_York");
    tzset();
    const auto restoreZone = qScopeGuard([zone] {
        qputenv("TZ", zone);
        tzset();
    });
    const QDateTime started = QDateTime(QDate(2026, 11, 1), QTime(5, 50), QTimeZone::utc()).toLocalTime();
    QCOMPARE(started.time(), QTime(1, 50)); // EDT
    t->start();
    t->clock->set(started);
    QTest::mouseClick(window().btnPhase[1], Qt::LeftButton);
    t->clock->set(started.addSecs(40 * 60)); // 01:30 EST
    timing().tmrWatch_Timer();

    t->crashAndRemake();
    t->clock->set(started.addSecs(3 * 3600));
    t->dialogs->answerAsk(TimingRecords::LogToSeen);
    t->start();
    QCOMPARE(t->dialogs->asks.first().buttons.first(), QStringLiteral("Log it to 01:30"));
    QCOMPARE(log().lines(), QStringList{QStringLiteral("01:50 01:30   41 CODE      ")});
}

void TestRecoveryOffers::longTimingOffersWhatFits_data()
{
    QTest::addColumn<QDateTime>("seen");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("lines");
    const QDateTime started(Day.addDays(-8), QTime(9, 20));
    const QStringList both{"Log it to 09:30", "Discard"};
    QTest::newRow("seen soon after the start, logged to then")
        << started.addSecs(600) << both << 0 << QStringList{"09:20 09:30   11 CODE      "};
    QTest::newRow("seen soon after the start, discarded")
        << started.addSecs(600) << both << 1 << QStringList();
    QTest::newRow("seen 8 days on") << QDateTime(Day, QTime(9, 30)) << QStringList{"Discard"} << 0
                                    << QStringList();
}

// A timing 8 days old cannot be logged to now: a line holds at most 9,999
// minutes. The question offers only what fits, and each button does what
// it says.
void TestRecoveryOffers::longTimingOffersWhatFits()
{
    QFETCH(QDateTime, seen);
    QFETCH(QStringList, buttons);
    QFETCH(int, answer);
    QFETCH(QStringList, lines);
    QVERIFY(QDir().mkpath(t->stateFolder()));
    QVERIFY(writeBytes(QDir(t->stateFolder()).filePath(QStringLiteral("copy-1-1.timing")),
                       TimingRecords::Format({QStringLiteral("CODE     "),
                                              QDateTime(Day.addDays(-8), QTime(9, 20)), seen,
                                              QStringLiteral("Untitled"), QString()})));
    t->clock->set(QDateTime(Day, QTime(15, 18)));
    t->dialogs->answerAsk(answer);
    t->start();
    QCOMPARE(t->dialogs->asks.size(), 1);
    QCOMPARE(t->dialogs->asks.first().buttons, buttons);
    QVERIFY(t->dialogs->asks.first().prompt.contains(
        QStringLiteral("A log entry holds at most 9,999 minutes")));
    QCOMPARE(log().lines(), lines);
    QCOMPARE(stateFiles(QStringLiteral("*.timing")), QStringList());
}

void TestRecoveryOffers::everyCrashedCopyOffered_data()
{
    QTest::addColumn<bool>("logs");         // each copy left unsaved changes, else a timing
    QTest::addColumn<QStringList>("lines"); // the log afterwards
    QTest::addColumn<QStringList>("kept");  // the log kept aside, if any

    const QString design = QStringLiteral("09:05 09:30   26 DESIGN    ");
    const QString code = QStringLiteral("10:00 10:30   31 CODE      ");
    QTest::newRow("two timings") << false << QStringList{Saved, design, code} << QStringList();
    // Only one log can come back; the one brought back first is kept as a
    // file when the next takes its place.
    QTest::newRow("two logs") << true << QStringList{Saved, code} << QStringList{Saved, design};
}

// Two copies timed a task each and were killed: the next start offers both,
// the oldest first, and nothing of either is lost.
void TestRecoveryOffers::everyCrashedCopyOffered()
{
    QFETCH(bool, logs);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, kept);
    if (logs) {
        leaveRecord(QStringLiteral("copy-2-1"), QStringLiteral(".journal"),
                    journalOf(m_week, {Saved, QStringLiteral("10:00 10:30   31 CODE      ")}), 5);
        leaveRecord(QStringLiteral("copy-1-1"), QStringLiteral(".journal"),
                    journalOf(m_week, {Saved, QStringLiteral("09:05 09:30   26 DESIGN    ")}), 30);
        t->dialogs->answerMessage(MsgBoxResult::OK); // where the first log was kept
    } else {
        leaveRecord(QStringLiteral("copy-2-1"), QStringLiteral(".timing"),
                    timingOf(m_week, "CODE", QTime(10, 0), QTime(10, 30)), 5);
        leaveRecord(QStringLiteral("copy-1-1"), QStringLiteral(".timing"),
                    timingOf(m_week, "DESIGN", QTime(9, 5), QTime(9, 30)), 30);
    }
    t->clock->set(QDateTime(Day, QTime(12, 30)));
    t->dialogs->answerAsk(0);
    t->dialogs->answerAsk(0);
    t->start();

    const QList<AskCall> &asks = t->dialogs->asks;
    QCOMPARE(asks.size(), 2);
    if (!logs) {
        QVERIFY(asks.at(0).prompt.contains(QStringLiteral("timing DESIGN, started 09:05")));
        QVERIFY(asks.at(1).prompt.contains(QStringLiteral("timing CODE, started 10:00")));
    }
    QCOMPARE(log().lines(), lines);
    QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - week.tlg"));
    if (!kept.isEmpty()) {
        const QString keptPath =
            QDir(t->stateFolder()).filePath(QStringLiteral("week unsaved 2026-12-14 1230.tlg"));
        QCOMPARE(t->dialogs->messages.first().prompt,
                 QStringLiteral("The log week.tlg brought back first was kept as:\r\n") + keptPath);
        QCOMPARE(bytesOf(keptPath), logBytes(kept));
    }
    // What came back is kept by this copy alone.
    QCOMPARE(stateFiles(QStringLiteral("*.timing")), QStringList());
    QCOMPARE(stateFiles(QStringLiteral("*.journal")).size(), 1);
    t->crashAndRemake();
    t->dialogs->answerAsk(0);
    t->start();
    QCOMPARE(t->dialogs->asks.size(), 1);
    QCOMPARE(log().lines(), lines);
}

void TestRecoveryOffers::staleLocks_data()
{
    QTest::addColumn<QByteArray>("lock"); // the lock file's bytes
    QTest::addColumn<bool>("running");    // a copy holds the lock
    QTest::addColumn<bool>("offered");
    QTest::newRow("a copy that stopped") << QByteArray("4000000\nbrindlewax\n\n") << false << true;
    QTest::newRow("empty, left by a copy that stopped while writing it")
        << QByteArray() << false << true;
    QTest::newRow("unreadable") << QByteArray("\x01\x02\xff") << false << true;
    QTest::newRow("held by a running copy") << QByteArray() << true << false;
}

// The unsaved changes of a copy that no longer runs are offered whatever its
// lock file holds; those of a running copy are its own.
void TestRecoveryOffers::staleLocks()
{
    QFETCH(QByteArray, lock);
    QFETCH(bool, running);
    QFETCH(bool, offered);
    const QString id = QStringLiteral("copy-1-1");
    leaveRecord(id, QStringLiteral(".journal"), journalOf(m_week, {Saved, Unsaved}), 5);
    const QString lockPath = QDir(t->stateFolder()).filePath(id + QStringLiteral(".lock"));
    QLockFile held(lockPath);
    if (running)
        QVERIFY(held.tryLock(0));
    else
        leaveRecord(id, QStringLiteral(".lock"), lock, 5);
    if (offered)
        t->dialogs->answerAsk(0);
    t->start();
    QCOMPARE(t->dialogs->asks.size(), int(offered));
    QCOMPARE(log().lines(), offered ? (QStringList{Saved, Unsaved}) : QStringList());
}

QTEST_MAIN(TestRecoveryOffers)
#include "tst_recoveryoffers.moc"
