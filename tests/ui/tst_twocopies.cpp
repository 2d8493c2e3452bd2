#include "LogFileHelpers.h"
#include "SharedLog.h"
#include "TestProgram.h"
#include "app/LogWindow.h"
#include "files/LogDocument.h"
#include "files/LogFile.h"
#include "log/TimeLog.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QTest>

using namespace LogFileHelpers;
using namespace SharedLog;

// Two copies of the program, or another program, and one log file: a save
// never replaces a file that changed since the log was read or saved
// without asking, and each copy keeps its own recovery records.
class TestTwoCopies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void fileChangedBehindTheLog_data();
    void fileChangedBehindTheLog();
    void twoCopiesSaveOneLog();
    void eachCopyKeepsItsOwnRecords();
    void restoredLogAsksBeforeReplacingLaterWork();

private:
    // Opens week.tlg at start and adds an entry, unsaved.
    void openAndAdd(TestProgram &copy, const QString &line);

    std::unique_ptr<TestProgram> t;
    QString m_week; // a saved log of one entry, in the documents folder
};

void TestTwoCopies::init()
{
    t = std::make_unique<TestProgram>();
    m_week = QDir(t->documentsFolder()).filePath(QStringLiteral("week.tlg"));
    QVERIFY(writeBytes(m_week, bytes({Saved})));
}

void TestTwoCopies::cleanup()
{
    QVERIFY(t->allAnswered());
    t.reset();
}

void TestTwoCopies::openAndAdd(TestProgram &copy, const QString &line)
{
    copy.start(m_week);
    QCoreApplication::processEvents();
    copy.addEntries({Date}, {line});
    copy.program->logWindow().ScrollToLastEntry();
}

void TestTwoCopies::fileChangedBehindTheLog_data()
{
    QTest::addColumn<QByteArray>("changed"); // what the other program leaves; null: no file
    QTest::addColumn<QString>("command");    // "save", or "close" answering Yes to saving
    QTest::addColumn<int>("answer");         // to the question; 0 when none is expected
    QTest::addColumn<bool>("written");       // the file holds this log afterwards (No replaces)

    const QByteArray longer = bytes({Saved, Theirs});
    QByteArray sameSize = bytes({Saved});
    sameSize.replace("08:30", "08:31");
    QTest::newRow("longer, No") << longer << "save" << MsgBoxResult::No << true;
    QTest::newRow("longer, Cancel") << longer << "save" << MsgBoxResult::Cancel << false;
    QTest::newRow("same length, other bytes, Cancel")
        << sameSize << "save" << MsgBoxResult::Cancel << false;
    QTest::newRow("same bytes written again") << bytes({Saved}) << "save" << 0 << true;
    QTest::newRow("removed") << QByteArray() << "save" << 0 << true;
    QTest::newRow("on closing, Cancel") << longer << "close" << MsgBoxResult::Cancel << false;
    QTest::newRow("on closing, No") << longer << "close" << MsgBoxResult::No << true;
}

void TestTwoCopies::fileChangedBehindTheLog()
{
    QFETCH(QByteArray, changed);
    QFETCH(QString, command);
    QFETCH(int, answer);
    QFETCH(bool, written);
    openAndAdd(*t, Ours);
    if (changed.isNull())
        QVERIFY(QFile::remove(m_week));
    else
        QVERIFY(writeBytes(m_week, changed));

    LogWindow &window = t->program->logWindow();
    if (command == QLatin1String("close"))
        t->dialogs->answerMessage(MsgBoxResult::Yes); // save the changes?
    if (answer != 0)
        t->dialogs->answerMessage(answer);
    if (command == QLatin1String("close"))
        QCOMPARE(window.close(), written);
    else
        window.mnuFileSave->trigger();

    const QList<MessageCall> &messages = t->dialogs->messages;
    QCOMPARE(messages.size(), int(command == QLatin1String("close")) + int(answer != 0));
    if (answer != 0) {
        QCOMPARE(messages.last().prompt, Question);
        QCOMPARE(messages.last().style, MsgBoxStyle::YesNoCancel + MsgBoxStyle::Exclamation);
    }
    QCOMPARE(bytesOf(m_week), written ? bytes({Saved, Ours}) : changed);
    QCOMPARE(t->program->document().IsModified(), !written);
    QCOMPARE(window.windowTitle(), QStringLiteral("Brindlewax - ") + m_week);
}

// Two copies open the same log; each adds an entry; the second to save is
// asked before it replaces the first one's work, and may still replace it.
void TestTwoCopies::twoCopiesSaveOneLog()
{
    TestProgram second(TestProgram::SameFoldersAs{*t});
    openAndAdd(*t, Ours);
    openAndAdd(second, Theirs);

    t->program->logWindow().mnuFileSave->trigger();
    QCOMPARE(bytesOf(m_week), bytes({Saved, Ours}));

    second.dialogs->answerMessage(MsgBoxResult::Cancel);
    second.program->logWindow().mnuFileSave->trigger();
    QCOMPARE(second.dialogs->messages.size(), 1);
    QCOMPARE(second.dialogs->messages.first().prompt, Question);
    QCOMPARE(bytesOf(m_week), bytes({Saved, Ours}));
    QVERIFY(second.program->document().IsModified());

    second.dialogs->answerMessage(MsgBoxResult::No);
    second.program->logWindow().mnuFileSave->trigger();
    QCOMPARE(bytesOf(m_week), bytes({Saved, Theirs}));
    QVERIFY(!second.program->document().IsModified());
    QVERIFY(second.allAnswered());

    // The first copy is asked in turn.
    t->addEntries({Date}, {Ours});
    t->program->logWindow().ScrollToLastEntry();
    t->dialogs->answerMessage(MsgBoxResult::Cancel);
    t->program->logWindow().mnuFileSave->trigger();
    QVERIFY(!t->dialogs->messages.isEmpty());
    QCOMPARE(t->dialogs->messages.last().prompt, Question);
}

// A copy that starts while another runs leaves the other's records alone;
// once that one ends without finishing, the next start offers them, and
// the running copy's own stay.
void TestTwoCopies::eachCopyKeepsItsOwnRecords()
{
    openAndAdd(*t, Ours);
    TestProgram second(TestProgram::SameFoldersAs{*t});
    openAndAdd(second, Theirs); // asked nothing: the first copy still runs

    t->crashAndRemake();
    t->dialogs->answerAsk(0);
    t->start();
    QCOMPARE(t->dialogs->asks.size(), 1);
    QCOMPARE(t->program->log().lines(), (QStringList{Saved, Ours}));

    second.crashAndRemake();
    second.dialogs->answerAsk(0);
    second.start();
    QCOMPARE(second.dialogs->asks.size(), 1);
    QCOMPARE(second.program->log().lines(), (QStringList{Saved, Theirs}));
    QVERIFY(second.allAnswered());
}

// A log brought back after a crash remembers what its file held: work saved
// to that file meanwhile by another copy is not replaced unasked.
void TestTwoCopies::restoredLogAsksBeforeReplacingLaterWork()
{
    openAndAdd(*t, Ours);
    TestProgram second(TestProgram::SameFoldersAs{*t});
    openAndAdd(second, Theirs);
    second.program->logWindow().mnuFileSave->trigger();
    QCOMPARE(bytesOf(m_week), bytes({Saved, Theirs}));

    t->crashAndRemake();
    t->dialogs->answerAsk(0); // Restore
    t->start();
    QCOMPARE(t->program->log().lines(), (QStringList{Saved, Ours}));
    t->dialogs->answerMessage(MsgBoxResult::Cancel);
    t->program->logWindow().mnuFileSave->trigger();
    QCOMPARE(t->dialogs->messages.size(), 1);
    QCOMPARE(t->dialogs->messages.first().prompt, Question);
    QCOMPARE(bytesOf(m_week), bytes({Saved, Theirs}));
    QVERIFY(t->program->document().IsModified());
}

QTEST_MAIN(TestTwoCopies)
#include "tst_twocopies.moc"
