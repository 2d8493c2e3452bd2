#include "LogFileHelpers.h"
#include "SharedLog.h"
#include "TestProgram.h"
#include "app/LogWindow.h"
#include "files/LogDocument.h"
#include "files/LogFile.h"
#include "log/LogHistory.h"
#include "log/ReplaceEntryCommand.h"
#include "log/TimeLog.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QTest>

using namespace LogFileHelpers;
using namespace SharedLog;

// One log in a folder that another machine shares: a save that finds the
// file changed merges it when the user says so, the file is followed while
// it is open, and the copies a sync service makes of it are offered once.
class TestLogSync : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void saveOverChangedFile_data();
    void saveOverChangedFile();
    void saveOverFileThatIsNoLog_data();
    void saveOverFileThatIsNoLog();
    void mergeIsUndoneAsOne();
    void restoredLogMergesFromWhatItsFileHeld();

private:
    LogWindow &window() { return t->program->logWindow(); }
    // Opens week.tlg holding `lines` at start.
    void open(const QStringList &lines);
    // Ours: `lines` appended, and the first entry given `firstLine` unless
    // it is empty, each an unsaved change.
    void change(const QString &firstLine, const QStringList &lines);

    std::unique_ptr<TestProgram> t;
    QString m_week;
};

namespace {

const QString OursEdit = QStringLiteral("08:00 08:30   31 CODE       parser");
const QString TheirsEdit = QStringLiteral("08:00 08:30   31 CODE       lexer");

} // namespace

void TestLogSync::init()
{
    t = std::make_unique<TestProgram>();
    m_week = QDir(t->documentsFolder()).filePath(QStringLiteral("week.tlg"));
}

void TestLogSync::cleanup()
{
    QVERIFY(t->allAnswered());
    t.reset();
}

void TestLogSync::open(const QStringList &lines)
{
    QVERIFY(writeBytes(m_week, bytes(lines)));
    t->start(m_week);
    QCOMPARE(t->program->log().lines(), lines);
}

void TestLogSync::change(const QString &firstLine, const QStringList &lines)
{
    if (!firstLine.isEmpty())
        t->program->history().push(new ReplaceEntryCommand(t->program->log(), 0, Date, firstLine,
                                                           QStringLiteral("Edit Entry")));
    if (!lines.isEmpty())
        t->addEntries(QStringList(lines.size(), Date), lines);
}

void TestLogSync::saveOverChangedFile_data()
{
    QTest::addColumn<QString>("oursFirst");      // ours' edit of the first entry, if any
    QTest::addColumn<QStringList>("oursAdded");  // ours' unsaved additions
    QTest::addColumn<QStringList>("theirs");     // the file as the other machine left it
    QTest::addColumn<int>("answer");             // to the question
    QTest::addColumn<QStringList>("file");       // the file afterwards
    QTest::addColumn<QString>("told");           // the start of the message that follows
    QTest::addColumn<bool>("modified");          // the log is still unsaved

    const QStringList none;
    QTest::newRow("other machine appended, Yes")
        << "" << none << QStringList{Saved, Theirs} << MsgBoxResult::Yes
        << QStringList{Saved, Theirs} << "" << false;
    QTest::newRow("both appended, Yes")
        << "" << QStringList{Ours} << QStringList{Saved, Theirs} << MsgBoxResult::Yes
        << QStringList{Saved, Ours, Theirs} << "" << false;
    QTest::newRow("both appended, theirs earlier, Yes")
        << "" << QStringList{Theirs} << QStringList{Saved, Ours} << MsgBoxResult::Yes
        << QStringList{Saved, Ours, Theirs} << "" << false;
    QTest::newRow("same entry added on both, Yes")
        << "" << QStringList{Ours} << QStringList{Saved, Ours} << MsgBoxResult::Yes
        << QStringList{Saved, Ours} << "" << false;
    QTest::newRow("both edited the same entry, Yes")
        << OursEdit << none << QStringList{TheirsEdit} << MsgBoxResult::Yes
        << QStringList{OursEdit, TheirsEdit}
        << "Some entries were changed both in this log and in week.tlg. Nothing was dropped: "
           "both versions were kept. Look them over:\r\n\r\nIn this log:\r\n    12-14-26 "
           + OursEdit + "\r\nIn week.tlg:\r\n    12-14-26 " + TheirsEdit
        << false;
    QTest::newRow("edited here, removed there, Yes")
        << OursEdit << none << QStringList{} << MsgBoxResult::Yes << QStringList{OursEdit}
        << "Some entries were changed both in this log and in week.tlg. Nothing was dropped: "
           "both versions were kept. Look them over:\r\n\r\nChanged in this log, removed in "
           "week.tlg:\r\n    12-14-26 " + OursEdit
        << false;
    QTest::newRow("No replaces")
        << "" << QStringList{Ours} << QStringList{Saved, Theirs} << MsgBoxResult::No
        << QStringList{Saved, Ours} << "" << false;
    QTest::newRow("Cancel keeps unsaved")
        << "" << QStringList{Ours} << QStringList{Saved, Theirs} << MsgBoxResult::Cancel
        << QStringList{Saved, Theirs} << "" << true;
}

void TestLogSync::saveOverChangedFile()
{
    QFETCH(QString, oursFirst);
    QFETCH(QStringList, oursAdded);
    QFETCH(QStringList, theirs);
    QFETCH(int, answer);
    QFETCH(QStringList, file);
    QFETCH(QString, told);
    QFETCH(bool, modified);
    open({Saved});
    change(oursFirst, oursAdded);
    QVERIFY(writeBytes(m_week, bytes(theirs)));

    t->dialogs->answerMessage(answer);
    if (!told.isEmpty())
        t->dialogs->answerMessage(MsgBoxResult::OK);
    window().mnuFileSave->trigger();

    const QList<MessageCall> &messages = t->dialogs->messages;
    QCOMPARE(messages.size(), told.isEmpty() ? 1 : 2);
    QCOMPARE(messages[0].prompt, Question);
    QCOMPARE(messages[0].style, MsgBoxStyle::YesNoCancel + MsgBoxStyle::Exclamation);
    if (!told.isEmpty())
        QCOMPARE(messages[1].prompt, told);
    QCOMPARE(bytesOf(m_week), bytes(file));
    QCOMPARE(t->program->document().IsModified(), modified);
    if (!modified)
        QCOMPARE(t->program->log().lines(), file);
    QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - ") + m_week);
}

void TestLogSync::saveOverFileThatIsNoLog_data()
{
    QTest::addColumn<QString>("made"); // what stands at the log's place now
    QTest::addColumn<QString>("told");
    QTest::newRow("binary file") << "binary"
                                 << "week.tlg cannot be merged into this log: it is not a log. "
                                    "The log was not saved.";
    QTest::newRow("folder") << "folder"
                            << "week.tlg cannot be merged into this log: Is a directory. "
                               "The log was not saved.";
}

void TestLogSync::saveOverFileThatIsNoLog()
{
    QFETCH(QString, made);
    QFETCH(QString, told);
    open({Saved});
    change(QString(), {Ours});
    const QByteArray binary("\x7F" "ELF\x02\x01\x01\x00\x00\x00", 10);
    if (made == QLatin1String("binary")) {
        QVERIFY(writeBytes(m_week, binary));
    } else {
        QVERIFY(QFile::remove(m_week));
        QVERIFY(QDir().mkdir(m_week));
    }

    t->dialogs->answerMessage(MsgBoxResult::Yes);
    t->dialogs->answerMessage(MsgBoxResult::OK);
    window().mnuFileSave->trigger();

    QCOMPARE(t->dialogs->messages.size(), 2);
    QCOMPARE(t->dialogs->messages[1].prompt, told);
    QVERIFY(t->program->document().IsModified());
    QCOMPARE(t->program->log().lines(), QStringList({Saved, Ours}));
    if (made == QLatin1String("binary"))
        QCOMPARE(bytesOf(m_week), binary);
    else
        QVERIFY(QFileInfo(m_week).isDir());
}

// The merge is one change: undone, the log is what it was before the save,
// and differs from the file that now holds the merge.
void TestLogSync::mergeIsUndoneAsOne()
{
    open({Saved});
    change(QString(), {Ours});
    QVERIFY(writeBytes(m_week, bytes({Saved, Theirs})));
    t->dialogs->answerMessage(MsgBoxResult::Yes);
    window().mnuFileSave->trigger();
    QCOMPARE(t->program->log().lines(), QStringList({Saved, Ours, Theirs}));
    QVERIFY(!t->program->document().IsModified());

    t->program->history().undo();
    QCOMPARE(t->program->log().lines(), QStringList({Saved, Ours}));
    QVERIFY(t->program->document().IsModified());
    t->program->history().undo();
    QCOMPARE(t->program->log().lines(), QStringList({Saved}));
    t->program->history().redo();
    t->program->history().redo();
    QCOMPARE(t->program->log().lines(), QStringList({Saved, Ours, Theirs}));
    QVERIFY(!t->program->document().IsModified());
}

// A log brought back after a crash merges from what its file held when the
// log was last read, as long as the file still held that at the start: an
// entry the other machine removed since stays removed.
void TestLogSync::restoredLogMergesFromWhatItsFileHeld()
{
    const QString Old = QStringLiteral("08:30 08:45   15 TEST      ");
    open({Saved, Old});
    QCoreApplication::processEvents();
    change(QString(), {Ours});
    t->crashAndRemake();
    t->dialogs->answerAsk(0); // Restore
    t->start();
    QCOMPARE(t->program->log().lines(), QStringList({Saved, Old, Ours}));
    QVERIFY(t->program->document().IsModified());

    QVERIFY(writeBytes(m_week, bytes({Saved, Theirs})));
    t->dialogs->answerMessage(MsgBoxResult::Yes);
    window().mnuFileSave->trigger();
    QCOMPARE(t->dialogs->messages.size(), 1);
    QCOMPARE(bytesOf(m_week), bytes({Saved, Theirs, Ours}));
}

QTEST_MAIN(TestLogSync)
#include "tst_logsync.moc"
