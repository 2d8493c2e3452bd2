/*
 * Drives the program through a TestProgram harness whose fake dialogs, clock, waiter and file
 * dialog are given their answers before each action, then checks the log, the window title, the
 * modified flag and the bytes on disk. Each test gets a fresh work folder and program from init,
 * and cleanup first requires t->allAnswered() before tearing both down. Save failures come from
 * pointing the log's name at places that cannot take a regular file: a path under a file, a locked
 * folder, a device, a FIFO, or a file size limit. Start-up cases pass a path to start and check
 * what opened or which message refused it.
 */
#include "LogFileHelpers.h"
#include "TestProgram.h"
#include "app/LogWindow.h"
#include "files/FileCommands.h"
#include "files/LogDocument.h"
#include "log/TimeLog.h"
#include "timing/TimerDisplay.h"
#include "timing/TimingCommands.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include "FileSizeLimit.h"

#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace LogFileHelpers;
using Kind = FakeCommonDialog::Kind;

// Never losing a log: failed saves keep the old file and the log, the window
// stays open after a save that failed, and a log named at start opens.
class TestLogSafety : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void timedTasksSurviveSaveQuitAndRestart();
    void failedSaveLosesNothing_data();
    void failedSaveLosesNothing();
    void closeAfterFailedSaveKeepsTheWindow_data();
    void closeAfterFailedSaveKeepsTheWindow();
    void commandLineOpensTheLog_data();
    void commandLineOpensTheLog();
    void commandLineFileMissing();
    void commandLineRefusesWhatIsNoFile_data();
    void commandLineRefusesWhatIsNoFile();

private:
    LogWindow &window() { return t->program->logWindow(); }
    TimingCommands &timing() { return t->program->timing(); }
    TimeLog &log() { return t->program->log(); }
    QString work(const QString &name) const { return m_work->filePath(name); }
    // Adds `count` identical entries dated 03-02-26 through the harness, then scrolls the list to
    // the last one.
    void addEntries(int count)
    {
        QStringList dates, lines;
        for (int i = 0; i < count; ++i) {
            dates << QStringLiteral("03-02-26");
            lines << QStringLiteral("09:05 09:12    7 DESIGN    ");
        }
        t->addEntries(dates, lines);
        window().ScrollToLastEntry();
    }

    std::unique_ptr<TestProgram> t;
    std::unique_ptr<QTemporaryDir> m_work;
};

void TestLogSafety::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    t = std::make_unique<TestProgram>();
}

void TestLogSafety::cleanup()
{
    QVERIFY(t->allAnswered());
    // The program is destroyed before the work folder, so it goes away while the folder holding
    // its files still exists.
    t.reset();
    m_work.reset();
}

void TestLogSafety::timedTasksSurviveSaveQuitAndRestart()
{
    t->start();
    window().btnPhase[0]->setText(QStringLiteral("&Design"));
    window().btnPhase[1]->setText(QStringLiteral("&Code"));
    // Each pass starts a phase, advances the fake clock by 430 s (7 min 10 s), fires the watch
    // timer once, then clicks the elapsed-time label; the expected file shows the second task
    // starting at 09:12, where the first one stopped, with 8 recorded for each run.
    for (int task : {0, 1}) {
        QTest::mouseClick(window().btnPhase[size_t(task)], Qt::LeftButton);
        t->clock->advance((7 * 60 + 10) * 1000);
        timing().tmrWatch_Timer();
        QTest::mouseClick(t->program->timing().timerDisplay().lblElapsedTime, Qt::LeftButton);
    }
    QCOMPARE(log().count(), 2);
    const QStringList lines = log().lines();
    const QStringList dates = log().dates();

    // The log is untitled, so Save asks for a name; the answer is queued on the common dialog
    // before the menu is triggered.
    answerFile(*t->commonDialog, Kind::Save, work(QStringLiteral("day.tlg")));
    window().mnuFileSave->trigger();
    QCOMPARE(bytesOf(work(QStringLiteral("day.tlg"))),
             QByteArray("03-02-26 09:05 09:12    8 DESIGN    \r\n"
                        "03-02-26 09:12 09:19    8 CODE      \r\n"));
    QVERIFY(window().close()); // nothing unsaved: no question
    QVERIFY(t->dialogs->messages.isEmpty());

    // Assigning a new TestProgram destroys the old one, which stands for quitting; starting with
    // the saved path stands for the restart.
    t = std::make_unique<TestProgram>();
    t->start(work(QStringLiteral("day.tlg")));
    QCOMPARE(log().lines(), lines);
    QCOMPARE(log().dates(), dates);
    QVERIFY(!t->program->document().IsModified());
    QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - ") + work(QStringLiteral("day.tlg")));
}

void TestLogSafety::failedSaveLosesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message"); // with %1 for the path
    // The "%1" in each message is filled with the path by arg; the read-only row uses it twice,
    // and arg replaces both.
    QTest::newRow("folder path is a file") << "parent is a file"
                                           << "Not a directory opening %1 in WriteFile ";
    // A writable file in a read-only folder is saved in place; a read-only
    // one is not.
    QTest::newRow("read-only file in a read-only folder")
        << "read-only" << "Existing file %1 is not writable opening %1 in WriteFile ";
    QTest::newRow("full device") << "/dev/full" << "Not a regular file opening %1 in WriteFile ";
    QTest::newRow("FIFO") << "fifo" << "Not a regular file opening %1 in WriteFile ";
    QTest::newRow("link to a FIFO") << "link to fifo" << "Not a regular file opening %1 in WriteFile ";
#ifdef Q_OS_UNIX
    // The full-disk text is the system's message for EFBIG, the error a write gets once it passes
    // the file size limit.
    QTest::newRow("full disk") << "full disk" << qt_error_string(EFBIG) + " writing %1 in WriteFile ";
#endif
}

void TestLogSafety::failedSaveLosesNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    const QByteArray old = weekLog();
    QString path = work(QStringLiteral("week.tlg"));
    if (kind == "parent is a file") {
        QVERIFY(writeBytes(work(QStringLiteral("notes")), "x"));
        path = work(QStringLiteral("notes/week.tlg"));
    } else if (kind == "read-only") {
#ifdef Q_OS_UNIX
        // Root ignores the folder's permissions, so this row would save successfully and fail the
        // test.
        if (geteuid() == 0)
            QSKIP("a read-only folder does not stop root; the other rows fail for root too");
#endif
        QVERIFY(QDir().mkdir(work(QStringLiteral("locked"))));
        path = work(QStringLiteral("locked/week.tlg"));
        QVERIFY(writeBytes(path, old));
        // The file becomes owner-read only and the folder read-and-enter only, so the file can be
        // neither replaced in the folder nor written in place.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        QVERIFY(QFile::setPermissions(work(QStringLiteral("locked")),
                                      QFile::ReadOwner | QFile::ExeOwner));
    } else if (kind == "/dev/full") {
        // The device is used directly as the log's path.
        path = kind;
    } else if (kind == "fifo" || kind == "link to fifo") {
        const QString fifo = work(QStringLiteral("fifo"));
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        path = fifo;
        if (kind == "link to fifo") {
            path = work(QStringLiteral("week.tlg"));
            QVERIFY(QFile::link(fifo, path));
        }
    } else {
        QVERIFY(writeBytes(path, old));
    }
    // Taken before the save, so the checks below know whether a regular file was there to be kept.
    const QFileInfo before(path);

    t->start();
    // With a name set, Save writes straight to `path` without asking for one.
    t->program->document().SetLogName(path); // the log was read from or saved to `path`
    // Each entry is 38 bytes on disk including CRLF, so 200 entries make 7,600 bytes, past the
    // 4,096-byte limit, while one entry is enough for the other rows.
    addEntries(kind == "full disk" ? 200 : 1); // the full disk stops it at 4 KiB
    const QString title = window().windowTitle();
    const qsizetype entries = log().count();
    // One answer is queued for the single failure message.
    t->dialogs->answerMessage(1);

    bool saved = true;
    {
#ifdef Q_OS_UNIX
        // The limit exists only inside this block, so it is lifted again before the checks below
        // write or read any files.
        std::optional<FileSizeLimit> limit;
        if (kind == "full disk")
            limit.emplace(4096);
#endif
        saved = t->program->files().FileSave();
    }

    QVERIFY(!saved);
    QCOMPARE(t->dialogs->messages.size(), 1);
    QCOMPARE(t->dialogs->messages[0].prompt, message.arg(path));
    QCOMPARE(t->dialogs->messages[0].style, 0);
    QVERIFY(t->program->document().IsModified());
    QCOMPARE(log().count(), entries);
    QCOMPARE(window().windowTitle(), title);
    // An empty call list shows no progress was shown for the failed save.
    QVERIFY(t->waiter->calls.isEmpty()); // no progress shown for a failure
    if (kind == "/dev/full") {
        QVERIFY(!QFileInfo(path).isFile()); // still the device
    } else if (kind.contains("fifo")) {
        struct stat status = {};
        QCOMPARE(::lstat(QFile::encodeName(work(QStringLiteral("fifo"))).constData(), &status), 0);
        QVERIFY(S_ISFIFO(status.st_mode)); // still the pipe
        QCOMPARE(QFileInfo(path).isSymLink(), kind == "link to fifo");
        // With QDir::System the FIFO itself is listed; one entry, or two with the link, means no
        // temporary was left in the folder.
        QCOMPARE(QDir(m_work->path()).entryList(QDir::Files | QDir::System).size(),
                 kind == "link to fifo" ? 2 : 1);
    } else if (before.exists()) {
        QCOMPARE(bytesOf(path), old);
        // No temporary left beside it.
        QCOMPARE(QFileInfo(path).dir().entryList(QDir::Files), QStringList{"week.tlg"});
    }
    // Gives the locked folder its write permission back so the temporary directory can be removed;
    // for rows without that folder the call's result is ignored.
    QFile::setPermissions(work(QStringLiteral("locked")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestLogSafety::closeAfterFailedSaveKeepsTheWindow_data()
{
    QTest::addColumn<bool>("titled");
    QTest::newRow("titled log") << true;
    QTest::newRow("untitled log, saved as") << false;
}

void TestLogSafety::closeAfterFailedSaveKeepsTheWindow()
{
    QFETCH(bool, titled);
    t->start();
    QVERIFY(writeBytes(work(QStringLiteral("notes")), "x"));
    const QString unwritable = work(QStringLiteral("notes/week.tlg"));
    // The titled log is named with a path under a plain file; the untitled one gets /dev/full from
    // the Save dialog, which then asks whether to replace it.
    if (titled)
        t->program->document().SetLogName(unwritable);
    else
        answerFile(*t->commonDialog, Kind::Save, QStringLiteral("/dev/full"));
    addEntries(2);
    const QString title = window().windowTitle();
    t->dialogs->answerMessage(6);     // save the changes? Yes
    if (!titled)
        t->dialogs->answerMessage(6); // replace the existing /dev/full? Yes
    t->dialogs->answerMessage(1);     // the failure

    // Closing asks to save, the save fails, and close must return false with the window still
    // shown.
    QVERIFY(!window().close());

    QVERIFY(window().isVisible());
    QCOMPARE(t->dialogs->messages.size(), titled ? 2 : 3);
    // The untitled case expects the message to name "full" rather than the whole device path.
    QVERIFY(t->dialogs->messages.last().prompt.endsWith(
        QStringLiteral(" opening %1 in WriteFile ").arg(titled ? unwritable : "full")));
    QCOMPARE(log().count(), 2);
    QVERIFY(t->program->document().IsModified());
    QCOMPARE(window().windowTitle(), title);
    QCOMPARE(title, titled ? "Brindlewax - " + unwritable : QStringLiteral("Brindlewax - Untitled"));
}

void TestLogSafety::commandLineOpensTheLog_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("file"); // under the work folder
    QTest::addColumn<int>("entries");
    // "<work>" is replaced with the work folder's path below; the other arguments are relative to
    // the start folder.
    QTest::newRow("full path") << "<work>/week.tlg" << "week.tlg" << 3;
    QTest::newRow("name in the start folder") << "my week.tlg" << "start/my week.tlg" << 3;
    QTest::newRow("relative to the start folder") << "../week.tlg" << "week.tlg" << 3;
    // The size limit is the Open command's; a log at start has none.
    QTest::newRow("beyond the open limit") << "big.tlg" << "start/big.tlg" << 2000;
}

void TestLogSafety::commandLineOpensTheLog()
{
    QFETCH(QString, argument);
    QFETCH(QString, file);
    QFETCH(int, entries);
    QVERIFY(QDir().mkdir(work(QStringLiteral("start"))));
    QByteArray bytes = weekLog();
    if (entries != 3)
        bytes = weekLog().left(38).repeated(entries); // 76,000 bytes
    QVERIFY(writeBytes(work(file), bytes));
    argument.replace(QStringLiteral("<work>"), m_work->path());

    // The program moves to its own folder; the argument means the user's.
    QVERIFY(QDir::setCurrent(work(QStringLiteral("start"))));
    t->start(argument);

    const QString path = QFileInfo(work(file)).absoluteFilePath();
    QCOMPARE(log().count(), entries);
    QCOMPARE(log().date(0), QStringLiteral("03-02-26"));
    QCOMPARE(log().line(0), QStringLiteral("09:05 09:12    7 DESIGN    "));
    QVERIFY(!t->program->document().IsModified());
    QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - ") + path);
    // After start the program runs from its own folder, not the one the argument was given in.
    QCOMPARE(QDir::currentPath(), t->program->programFolder());

    // Save writes back to that file.
    addEntries(1);
    window().mnuFileSave->trigger();
    // The added entry is appended to the bytes the file already held.
    QCOMPARE(bytesOf(path), bytes + "03-02-26 09:05 09:12    7 DESIGN    \r\n");
    QVERIFY(!t->program->document().IsModified());
}

void TestLogSafety::commandLineFileMissing()
{
    // The relative name is resolved against this folder, and the message shows it as a full path.
    QVERIFY(QDir::setCurrent(m_work->path()));
    // One answer is queued for the error message.
    t->dialogs->answerMessage(1);
    t->start(QStringLiteral("gone.tlg"));

    QCOMPARE(t->dialogs->messages.size(), 1);
    QCOMPARE(t->dialogs->messages[0].prompt,
             QStringLiteral("No such file or directory opening %1 in ReadFile ")
                 .arg(work(QStringLiteral("gone.tlg"))));
    QVERIFY(window().isVisible());
    QCOMPARE(log().count(), 0);
    QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - Untitled"));
    QVERIFY(!t->program->document().IsModified());
}

void TestLogSafety::commandLineRefusesWhatIsNoFile_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << "fifo" << "Not a regular file";
    QTest::newRow("link to /dev/zero") << "/dev/zero" << "Not a regular file";
    QTest::newRow("link to /dev/urandom") << "/dev/urandom" << "Not a regular file";
    // A sparse file: no disk space, and never read.
    QTest::newRow("larger than 1 GiB") << "large" << "File larger than 1 GiB";
}

// The log named at start neither blocks the start nor fills the memory.
void TestLogSafety::commandLineRefusesWhatIsNoFile()
{
    QFETCH(QString, what);
    QFETCH(QString, reason);
    const QString path = work(QStringLiteral("week.tlg"));
    if (what == "fifo") {
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (what == "large") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 2^30 + 1 = 1,073,741,825 bytes, one byte past 1 GiB.
        QVERIFY(file.resize((qint64(1) << 30) + 1));
    } else {
        // For the device rows the log's path is a symbolic link to the device named in the row.
        QVERIFY(QFile::link(what, path));
    }
    t->dialogs->answerMessage(MsgBoxResult::OK);
    t->start(path);

    QCOMPARE(t->dialogs->messages.size(), 1);
    // Each reason is followed by the same " opening <path> in ReadFile " suffix, and the program
    // still starts untitled and empty.
    QCOMPARE(t->dialogs->messages[0].prompt, reason + QStringLiteral(" opening %1 in ReadFile ").arg(path));
    QCOMPARE(t->dialogs->messages[0].style, 0);
    QVERIFY(window().isVisible());
    QCOMPARE(log().count(), 0);
    QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - Untitled"));
}

QTEST_MAIN(TestLogSafety)
#include "tst_logsafety.moc"
