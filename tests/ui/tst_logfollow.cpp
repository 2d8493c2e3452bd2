#include "LogFileHelpers.h"
#include "SharedLog.h"
#include "TestProgram.h"
#include "app/LogWindow.h"
#include "files/LogDocument.h"
#include "files/LogFile.h"
#include "log/LogHistory.h"
#include "log/TimeLog.h"
#include "timing/TimingCommands.h"

#include <QAction>
#include <QDir>
#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <cstdio>

using namespace LogFileHelpers;
using namespace SharedLog;

// The open log's file and its folder, followed while the program runs: a
// change made on another machine comes in without a save, and the copies a
// sync service makes beside the log are offered once each.
class TestLogFollow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void fileChangedElsewhere_data();
    void fileChangedElsewhere();
    void readAgainKeepsThePlace();
    void timingGoesOnWhileTheFileChanges();
    void conflictCopies_data();
    void conflictCopies();
    void copyDeclinedIsNotOfferedAgain();

private:
    LogWindow &window() { return t->program->logWindow(); }
    TimeLog &log() { return t->program->log(); }
    void open(const QStringList &lines);
    // Another machine's sync service puts `lines` at `path`: a temporary
    // renamed into place, or the file written over.
    void putElsewhere(const QString &path, const QByteArray &bytes, bool byRename);

    std::unique_ptr<TestProgram> t;
    QString m_week;
};

namespace {

QString copyQuestion(const QString &date)
{
    return QStringLiteral("A conflicting copy of week.tlg was made by the file-sync service on ")
        + date + QStringLiteral(". Merge it into this log?");
}

} // namespace

void TestLogFollow::init()
{
    t = std::make_unique<TestProgram>();
    m_week = QDir(t->documentsFolder()).filePath(QStringLiteral("week.tlg"));
}

void TestLogFollow::cleanup()
{
    QVERIFY(t->allAnswered());
    t.reset();
}

void TestLogFollow::open(const QStringList &lines)
{
    QVERIFY(writeBytes(m_week, bytes(lines)));
    t->start(m_week);
    QCOMPARE(log().lines(), lines);
}

void TestLogFollow::putElsewhere(const QString &path, const QByteArray &content, bool byRename)
{
    if (!byRename) {
        QVERIFY(writeBytes(path, content));
        return;
    }
    const QString temporary = QFileInfo(path).dir().filePath(QStringLiteral(".syncthing.tmp"));
    QVERIFY(writeBytes(temporary, content));
    QCOMPARE(std::rename(QFile::encodeName(temporary).constData(),
                         QFile::encodeName(path).constData()),
             0);
}

void TestLogFollow::fileChangedElsewhere_data()
{
    QTest::addColumn<bool>("byRename");
    QTest::addColumn<bool>("savedFirst"); // ours saved, then changed, before theirs came
    QTest::addColumn<bool>("unsaved");    // ours has an entry the file has not

    QTest::newRow("renamed in, nothing unsaved") << true << false << false;
    QTest::newRow("written over, nothing unsaved") << false << false << false;
    QTest::newRow("renamed in, an entry unsaved") << true << false << true;
    QTest::newRow("renamed in after a save of ours, an entry unsaved") << true << true << true;
}

void TestLogFollow::fileChangedElsewhere()
{
    QFETCH(bool, byRename);
    QFETCH(bool, savedFirst);
    QFETCH(bool, unsaved);
    open({Saved});
    if (savedFirst) {
        t->addEntries({Date}, {Saved});
        window().mnuFileSave->trigger();
        QCOMPARE(bytesOf(m_week), bytes({Saved, Saved}));
    }
    const QStringList before = log().lines();
    if (unsaved)
        t->addEntries({Date}, {Ours});

    putElsewhere(m_week, bytes(before + QStringList{Theirs}), byRename);

    const QStringList merged = before + (unsaved ? QStringList{Ours, Theirs} : QStringList{Theirs});
    QTRY_COMPARE(log().lines(), merged);
    QCOMPARE(t->program->document().IsModified(), unsaved);
    QVERIFY(t->dialogs->messages.isEmpty());
    QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - ") + m_week);
    if (!unsaved)
        return;
    // The merge is one change of its own; the file need not be asked about
    // again, since the log holds all it holds.
    t->program->history().undo();
    QCOMPARE(log().lines(), before + QStringList{Ours});
    t->program->history().redo();
    window().mnuFileSave->trigger();
    QVERIFY(t->dialogs->messages.isEmpty());
    QCOMPARE(bytesOf(m_week), bytes(merged));
}

// A log read again shows the entries where they were, with the same ones
// selected.
void TestLogFollow::readAgainKeepsThePlace()
{
    QStringList lines(300, Saved);
    open(lines);
    QListView &list = *window().List1;
    list.selectionModel()->select(log().index(120), QItemSelectionModel::ClearAndSelect);
    QScrollBar &bar = *list.verticalScrollBar();
    QVERIFY(bar.maximum() > 100);
    bar.setValue(100);

    putElsewhere(m_week, bytes(lines + QStringList{Theirs}), true);
    QTRY_COMPARE(log().count(), 301);
    QCOMPARE(bar.value(), 100);
    const QModelIndexList selected = list.selectionModel()->selectedIndexes();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().row(), 120);
}

// A timing under way when the file is read again records its entry after
// the entries that came in.
void TestLogFollow::timingGoesOnWhileTheFileChanges()
{
    open({Saved});
    window().btnPhase[0]->click();
    QVERIFY(t->program->timing().hasTimerDisplay());

    putElsewhere(m_week, bytes({Saved, Theirs}), true);
    QTRY_COMPARE(log().lines(), QStringList({Saved, Theirs}));
    t->clock->advance(7 * 60 * 1000);
    t->program->timing().cmdStop_Click();

    const QStringList lines = log().lines();
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines.last().contains(QStringLiteral("DESIGN")), qPrintable(lines.last()));
    QVERIFY(t->program->document().IsModified());
}

void TestLogFollow::conflictCopies_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("question");  // the date it gives
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("refused");   // the message after a Yes, if any
    QTest::addColumn<QStringList>("lines"); // the log afterwards
    QTest::addColumn<bool>("saved");        // our entry saved before the copy came

    const QByteArray theirs = bytes({Saved, Theirs});
    QTest::newRow("Syncthing, Yes")
        << "week.sync-conflict-20261213-101500-ABCD7EF.tlg" << theirs << "12/13/26"
        << MsgBoxResult::Yes << "" << QStringList{Saved, Ours, Theirs} << false;
    // The copy is the other machine's version of the log, not a later one
    // of ours: what it lacks of ours was never removed from it.
    QTest::newRow("Syncthing, Yes, ours saved")
        << "week.sync-conflict-20261213-101500-ABCD7EF.tlg" << theirs << "12/13/26"
        << MsgBoxResult::Yes << "" << QStringList{Saved, Ours, Theirs} << true;
    QTest::newRow("Nextcloud, Yes")
        << "week (conflicted copy 2026-11-02 093000).tlg" << theirs << "11/02/26"
        << MsgBoxResult::Yes << "" << QStringList{Saved, Ours, Theirs} << false;
    QTest::newRow("Dropbox, No") << "week (laptop's conflicted copy 2026-12-01).tlg" << theirs
                                 << "12/01/26" << MsgBoxResult::No << ""
                                 << QStringList{Saved, Ours} << false;
    QTest::newRow("not a log, Yes")
        << "week.sync-conflict-20261213-101500-ABCD7EF.tlg"
        << QByteArray("PK\x03\x04\x00\x00\x08\x00", 8) << "12/13/26" << MsgBoxResult::Yes
        << "week.sync-conflict-20261213-101500-ABCD7EF.tlg cannot be merged into this log: it "
           "is not a log. It was left where it is."
        << QStringList{Saved, Ours} << false;
}

// A copy beside the log is offered as soon as it shows in the log's folder;
// merged in, it goes to the trash as one change.
void TestLogFollow::conflictCopies()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, question);
    QFETCH(int, answer);
    QFETCH(QString, refused);
    QFETCH(QStringList, lines);
    QFETCH(bool, saved);
    open({Saved});
    t->addEntries({Date}, {Ours});
    if (saved) {
        window().mnuFileSave->trigger();
        QCOMPARE(bytesOf(m_week), bytes({Saved, Ours}));
    }
    t->dialogs->answerMessage(answer);
    if (!refused.isEmpty())
        t->dialogs->answerMessage(MsgBoxResult::OK);
    const bool taken = answer == MsgBoxResult::Yes && refused.isEmpty();
    if (taken)
        t->trash->answer();

    const QString copy = QFileInfo(m_week).dir().filePath(name);
    QVERIFY(writeBytes(copy, content));

    QTRY_COMPARE(t->dialogs->messages.size(), refused.isEmpty() ? 1 : 2);
    QCOMPARE(t->dialogs->messages[0].prompt, copyQuestion(question));
    if (!refused.isEmpty())
        QCOMPARE(t->dialogs->messages[1].prompt, refused);
    QCOMPARE(log().lines(), lines);
    QCOMPARE(QFileInfo::exists(copy), !taken);
    QCOMPARE(t->trash->trashed, taken ? QStringList{copy} : QStringList());
    // The log itself is not saved.
    QCOMPARE(bytesOf(m_week), saved ? bytes({Saved, Ours}) : bytes({Saved}));
    if (taken) {
        t->program->history().undo();
        QCOMPARE(log().lines(), QStringList({Saved, Ours}));
    }
}

// A copy found when the log is opened is offered then; declined, it is not
// offered again this run, while a later copy is.
void TestLogFollow::copyDeclinedIsNotOfferedAgain()
{
    const QDir folder = QFileInfo(m_week).dir();
    QVERIFY(writeBytes(folder.filePath(QStringLiteral("week.sync-conflict-20261201-080000-AB.tlg")),
                       bytes({Saved, Theirs})));
    t->dialogs->answerMessage(MsgBoxResult::No);
    open({Saved});
    QTRY_COMPARE(t->dialogs->messages.size(), 1);
    QCOMPARE(t->dialogs->messages[0].prompt, copyQuestion(QStringLiteral("12/01/26")));

    t->dialogs->answerMessage(MsgBoxResult::No);
    QVERIFY(writeBytes(folder.filePath(QStringLiteral("week.sync-conflict-20261205-080000-AB.tlg")),
                       bytes({Saved, Ours})));
    QTRY_COMPARE(t->dialogs->messages.size(), 2);
    QCOMPARE(t->dialogs->messages[1].prompt, copyQuestion(QStringLiteral("12/05/26")));
    QCOMPARE(log().lines(), QStringList({Saved}));
}

QTEST_MAIN(TestLogFollow)
#include "tst_logfollow.moc"
