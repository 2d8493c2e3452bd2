/*
 * Drives the File menu of a started TestProgram through its real window actions, with each file
 * dialog, message box and progress wait answered in advance on the program's fakes and checked
 * afterwards. Answers are queued before the trigger because the commands show their dialogs inside
 * it, and each takes the next queued answer in order. Each test gets a fresh program and a fresh
 * temporary folder from init, and cleanup fails the test if any queued answer was never used. The
 * rename override and its two globals let one test run another program's write the moment after a
 * save has put its file in place.
 */
#include "LogFileHelpers.h"
#include "TestProgram.h"
#include "app/LogWindow.h"
#include "files/FileCommands.h"
#include "files/LogDocument.h"
#include "files/LogFile.h"
#include "files/ProgressForm.h"
#include "log/TimeLog.h"

#include <QAction>
#include <QApplication>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>

#include <cstdio>
#include <functional>
#include <utility>

using namespace LogFileHelpers;
using Kind = FakeCommonDialog::Kind;

namespace {

// Once the next rename puts a file at `renamedOnto` (a canonical path),
// `afterRename` runs: another copy of the program saving the same log the
// moment after this copy's save has put its own file in place.
QString renamedOnto;
std::function<void()> afterRename;

} // namespace

// Every rename of this test goes through here, a save's commit among them.
extern "C" int rename(const char *from, const char *to) noexcept
{
    using Rename = int (*)(const char *, const char *);
    // Looked up once, on the first rename, as the next definition after this one, so the system
    // call still does the renaming and this function only watches its result.
    static const auto system = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    const int result = system(from, to);
    // canonicalFilePath resolves only a file that exists, which a successful rename has just made;
    // comparing canonical forms still matches when the temporary folder's path runs through a
    // symbolic link.
    if (result == 0 && afterRename
        && QFileInfo(QFile::decodeName(to)).canonicalFilePath() == renamedOnto)
        std::exchange(afterRename, nullptr)();
    return result;
}

// The File menu: saving under a name, replacing a file, the unsaved-changes
// question before a log is dropped, opening, and the progress window.
class TestFileCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void saveDialogs_data();
    void saveDialogs();
    void replaceLoop_data();
    void replaceLoop();
    void unsavedChangesQuestion_data();
    void unsavedChangesQuestion();
    void questionNamesTheOpenLog();
    void writesGoToTheFileReadOrSaved_data();
    void writesGoToTheFileReadOrSaved();
    void openSizeLimit_data();
    void openSizeLimit();
    void openMissingFileSaysWhy();
    void progressWindowConfirmsTheSave();
    void saveRightAfterOursByAnotherCopyIsNotTakenForOurs();

private:
    LogWindow &window() { return t->program->logWindow(); }
    TimeLog &log() { return t->program->log(); }
    QString work(const QString &name) const { return m_work->filePath(name); }
    void addEntry(const QString &line = QStringLiteral("09:05 09:12    7 DESIGN    "))
    {
        // Every entry goes under 03-02-26; with the default line it is written to a file as
        // 03-02-26 09:05 09:12    7 DESIGN    followed by CRLF, the bytes most checks below
        // expect.
        t->addEntries({QStringLiteral("03-02-26")}, {line});
        window().ScrollToLastEntry();
    }
    // Opens work/name through File > Open.
    void openWeek(const QString &name = QStringLiteral("week.tlg"))
    {
        // Asserts the title so a failed open stops the calling test at once instead of confusing
        // the checks after it.
        QVERIFY(writeBytes(work(name), weekLog()));
        answerFile(*t->commonDialog, Kind::Open, work(name));
        window().mnuFileOpen->trigger();
        QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - ") + name);
    }

    std::unique_ptr<TestProgram> t;
    std::unique_ptr<QTemporaryDir> m_work; // where the user keeps logs
};

void TestFileCommands::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    t = std::make_unique<TestProgram>();
    t->start();
}

void TestFileCommands::cleanup()
{
    // Fails when a dialog or message answer was queued but never asked for, so each test must
    // queue exactly what its commands show.
    QVERIFY(t->allAnswered());
    // The program is destroyed before the folder it may have written files into.
    t.reset();
    m_work.reset();
}

void TestFileCommands::saveDialogs_data()
{
    QTest::addColumn<bool>("titled");
    QTest::addColumn<bool>("saveAs");
    QTest::addColumn<QString>("suggested");
    // Save on a log with no file falls through to the save dialog with an empty suggestion; Save
    // As suggests Untitled for a new log and the current name for an opened one.
    QTest::newRow("Save, untitled") << false << false << "";
    QTest::newRow("Save As, untitled") << false << true << "Untitled";
    QTest::newRow("Save As, titled") << true << true << "week.tlg";
}

void TestFileCommands::saveDialogs()
{
    QFETCH(bool, titled);
    QFETCH(bool, saveAs);
    QFETCH(QString, suggested);
    if (titled)
        openWeek();
    addEntry();

    QList<DialogSeen> seen;
    // seen collects what the dialog was shown, checked below against the expected suggestion,
    // filter, folder and extension.
    answerFile(*t->commonDialog, Kind::Save, work(QStringLiteral("new.tlg")), &seen);
    (saveAs ? window().mnuFileSaveAs : window().mnuFileSave)->trigger();

    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].fileName, suggested);
    QCOMPARE(seen[0].filter, QStringLiteral("Log Files (*.tlg)|*.tlg|All Files (*.*)|*.*"));
    QCOMPARE(seen[0].initDir, t->program->programFolder());
    QCOMPARE(seen[0].defaultExt, QStringLiteral("TXT"));
    QVERIFY(seen[0].cancelError);
    QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - new.tlg"));
    QVERIFY(!t->program->document().IsModified());
    // Each entry is one CRLF-ended line, so the count of CRLF pairs equals the number of entries
    // saved.
    QCOMPARE(bytesOf(work(QStringLiteral("new.tlg"))).count("\r\n"), log().count());
    // Saving an opened log under a new name leaves the file it was read from as it was.
    if (titled)
        QCOMPARE(bytesOf(work(QStringLiteral("week.tlg"))), weekLog());
}

void TestFileCommands::replaceLoop_data()
{
    QTest::addColumn<QList<int>>("answers");   // to "Confirm Replace", in order
    QTest::addColumn<QStringList>("choices");  // the save dialog's choices; "" cancels
    QTest::addColumn<QString>("savedAs");      // "" when nothing is saved
    // The row names give the answers: 6 is Yes and 7 is No. Each No sends the user back to the
    // save dialog, so "No, No, then Yes" shows the dialog three times and asks three times before
    // week.tlg is replaced.
    QTest::newRow("Yes replaces") << QList<int>{6} << QStringList{"week.tlg"} << "week.tlg";
    QTest::newRow("No, then a new name") << QList<int>{7} << QStringList{"week.tlg", "other.tlg"}
                                         << "other.tlg";
    QTest::newRow("No, No, then Yes") << QList<int>{7, 7, 6}
                                      << QStringList{"week.tlg", "week.tlg", "week.tlg"}
                                      << "week.tlg";
    // The empty choice cancels the second dialog: nothing is written, FileSaveAs returns false,
    // and the log stays modified and untitled.
    QTest::newRow("No, then cancel") << QList<int>{7} << QStringList{"week.tlg", ""} << "";
}

void TestFileCommands::replaceLoop()
{
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, choices);
    QFETCH(QString, savedAs);
    // An existing week.tlg, so choosing that name raises the replace question; its bytes stay
    // unless a Yes replaces them.
    const QByteArray old = "01-01-26 old\r\n";
    QVERIFY(writeBytes(work(QStringLiteral("week.tlg")), old));
    addEntry();

    QList<DialogSeen> seen;
    // Queued in order: each time the save dialog opens it takes the next choice.
    for (const QString &choice : choices) {
        if (choice.isEmpty())
            answerCancel(*t->commonDialog, Kind::Save, &seen);
        else
            answerFile(*t->commonDialog, Kind::Save, work(choice), &seen);
    }
    for (int answer : answers)
        t->dialogs->answerMessage(answer);

    // Called directly so its result can be checked: true only when a file was written.
    QCOMPARE(t->program->files().FileSaveAs(), !savedAs.isEmpty());

    // One question for each time week.tlg was chosen; other.tlg does not exist yet, so choosing it
    // asks nothing.
    QCOMPARE(t->dialogs->messages.size(), answers.size());
    for (const MessageCall &call : std::as_const(t->dialogs->messages)) {
        QCOMPARE(call.prompt, work(QStringLiteral("week.tlg"))
                                  + QStringLiteral(" already exists.\rDo you want to replace it?"));
        QCOMPARE(call.style, 52);
        QCOMPARE(call.title, QStringLiteral("Confirm Replace"));
    }
    for (const DialogSeen &shown : std::as_const(seen))
        QCOMPARE(shown.fileName, QStringLiteral("Untitled")); // the suggestion each time

    const QByteArray saved = "03-02-26 09:05 09:12    7 DESIGN    \r\n";
    // week.tlg holds the new entry only when a Yes replaced it; every other row leaves the old
    // bytes.
    QCOMPARE(bytesOf(work(QStringLiteral("week.tlg"))), savedAs == "week.tlg" ? saved : old);
    if (savedAs == "other.tlg")
        QCOMPARE(bytesOf(work(savedAs)), saved);
    QCOMPARE(t->program->document().IsModified(), savedAs.isEmpty());
    QCOMPARE(window().windowTitle(),
             QStringLiteral("Brindlewax - ") + (savedAs.isEmpty() ? "Untitled" : savedAs));
}

void TestFileCommands::unsavedChangesQuestion_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("goesOn");
    // 6, 7 and 2 answer Yes, No and Cancel; only Cancel stops the command, for New, Open and Close
    // alike.
    for (const char *command : {"New", "Open", "Close"}) {
        QTest::addRow("%s, Yes saves", command) << command << 6 << true;
        QTest::addRow("%s, No drops", command) << command << 7 << true;
        QTest::addRow("%s, Cancel keeps", command) << command << 2 << false;
    }
}

void TestFileCommands::unsavedChangesQuestion()
{
    QFETCH(QString, command);
    QFETCH(int, answer);
    QFETCH(bool, goesOn);
    addEntry();
    t->dialogs->answerMessage(answer);
    // Yes on an untitled log needs a file name, so a save dialog answer for kept.tlg is queued.
    if (answer == 6)
        answerFile(*t->commonDialog, Kind::Save, work(QStringLiteral("kept.tlg")));
    // Open shows its own dialog only after the question lets it go on, so Cancel rows queue none.
    if (command == "Open" && goesOn) {
        QVERIFY(writeBytes(work(QStringLiteral("week.tlg")), weekLog()));
        answerFile(*t->commonDialog, Kind::Open, work(QStringLiteral("week.tlg")));
    }

    if (command == "New")
        window().mnuFileNew->trigger();
    else if (command == "Open")
        window().mnuFileOpen->trigger();
    else
        QCOMPARE(window().close(), goesOn);

    QCOMPARE(t->dialogs->messages.size(), 1);
    QCOMPARE(t->dialogs->messages[0].prompt,
             QStringLiteral("UNTITLED has been modified.\r\nDo you want to save the changes?"));
    QCOMPARE(t->dialogs->messages[0].style, 51);
    QCOMPARE(t->dialogs->messages[0].title, QStringLiteral("Brindlewax - Untitled"));
    // kept.tlg receives the entry only after Yes; otherwise the test expects no bytes from it.
    QCOMPARE(bytesOf(work(QStringLiteral("kept.tlg"))),
             answer == 6 ? QByteArray("03-02-26 09:05 09:12    7 DESIGN    \r\n") : QByteArray());

    if (!goesOn) {
        QCOMPARE(log().count(), 1);
        QVERIFY(t->program->document().IsModified());
        QVERIFY(window().isVisible());
        QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - Untitled"));
    } else if (command == "New") {
        QCOMPARE(log().count(), 0);
        QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - Untitled"));
        QVERIFY(!t->program->document().IsModified());
    } else if (command == "Open") {
        // The three entries of weekLog replace the one that was added.
        QCOMPARE(log().count(), 3);
        QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - week.tlg"));
    } else {
        QVERIFY(!window().isVisible());
    }
}

void TestFileCommands::questionNamesTheOpenLog()
{
    openWeek();
    addEntry();
    // 6 answers Yes; no save dialog answer is queued, since an opened log is written back under
    // its own name.
    t->dialogs->answerMessage(6);
    window().mnuFileNew->trigger();

    // The question names the file in capitals, while the window title keeps its case.
    QCOMPARE(t->dialogs->messages[0].prompt,
             QStringLiteral("WEEK.TLG has been modified.\r\nDo you want to save the changes?"));
    QCOMPARE(t->dialogs->messages[0].title, QStringLiteral("Brindlewax - week.tlg"));
    // Written back under its name, without a dialog.
    QCOMPARE(bytesOf(work(QStringLiteral("week.tlg"))),
             weekLog() + "03-02-26 09:05 09:12    7 DESIGN    \r\n");
    QCOMPARE(log().count(), 0);
    QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - Untitled"));
}

void TestFileCommands::writesGoToTheFileReadOrSaved_data()
{
    QTest::addColumn<QString>("detour"); // what moves the current folder to work/other
    QTest::addColumn<bool>("byQuestion"); // written by Yes to the unsaved-changes question
    for (const char *detour : {"Save As refused", "Open too large", "Open fails"}) {
        QTest::addRow("%s, then Save", detour) << detour << false;
        QTest::addRow("%s, then Yes to the question", detour) << detour << true;
    }
}

// The dialogs move the current folder; a log keeps the file it was saved to.
void TestFileCommands::writesGoToTheFileReadOrSaved()
{
    QFETCH(QString, detour);
    QFETCH(bool, byQuestion);
    // Both folders hold an a.tlg, so a save that resolved the bare name against the current folder
    // would land on other/a.tlg instead of logs/a.tlg.
    QVERIFY(QDir(m_work->path()).mkpath(QStringLiteral("logs")));
    QVERIFY(QDir(m_work->path()).mkpath(QStringLiteral("other")));
    const QString mine = work(QStringLiteral("logs/a.tlg"));
    const QString unrelated = work(QStringLiteral("other/a.tlg"));
    const QByteArray unrelatedBytes("01-01-26 not mine\r\n");
    QVERIFY(writeBytes(unrelated, unrelatedBytes));
    // Larger than the program can hold, the bytes past the first entry left
    // empty (sparse) so the test never holds them.
    const qint64 unrelatedSize =
        detour == "Open too large" ? LogFile::MaxReadBytes + 1 : unrelatedBytes.size();
    // Only the too-large row grows the file; the others leave it at the size of its one entry.
    QVERIFY(QFile::resize(unrelated, unrelatedSize));

    addEntry();
    answerFile(*t->commonDialog, Kind::Save, mine);
    window().mnuFileSave->trigger();
    QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - a.tlg"));

    // Save As picks the existing other/a.tlg, refuses to replace it, then cancels the second
    // dialog, so nothing is written but the dialog has visited other.
    if (detour == "Save As refused") {
        answerFile(*t->commonDialog, Kind::Save, unrelated);
        t->dialogs->answerMessage(MsgBoxResult::No); // replace it? No
        answerCancel(*t->commonDialog, Kind::Save);
        window().mnuFileSaveAs->trigger();
    } else {
        // "Open fails" names a file that does not exist in other; the refusal still follows the
        // dialog's visit there.
        answerFile(*t->commonDialog, Kind::Open,
                   detour == "Open fails" ? work(QStringLiteral("other/gone.tlg")) : unrelated);
        t->dialogs->answerMessage(MsgBoxResult::OK); // too large, or why it failed
        window().mnuFileOpen->trigger();
    }
    // Every detour leaves the current folder at other, next to the unrelated a.tlg.
    QCOMPARE(QDir::currentPath(), QFileInfo(unrelated).absolutePath());
    QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - a.tlg"));

    addEntry(QStringLiteral("10:00 10:30   30 CODE      "));
    // The same write happens either through Yes to the question New raises or through Save.
    if (byQuestion) {
        t->dialogs->answerMessage(MsgBoxResult::Yes);
        window().mnuFileNew->trigger();
        QCOMPARE(t->dialogs->messages.last().prompt,
                 QStringLiteral("A.TLG has been modified.\r\nDo you want to save the changes?"));
    } else {
        window().mnuFileSave->trigger();
        QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - a.tlg"));
        QCOMPARE(t->program->files().progressForm().windowTitle(), QStringLiteral("Saving a.tlg ..."));
    }
    QVERIFY(!t->program->document().IsModified());
    QCOMPARE(bytesOf(mine), QByteArray("03-02-26 09:05 09:12    7 DESIGN    \r\n"
                                       "03-02-26 10:00 10:30   30 CODE      \r\n"));
    // The size check shows the unrelated file was neither replaced nor shortened.
    QCOMPARE(QFileInfo(unrelated).size(), unrelatedSize);
    QFile unrelatedFile(unrelated);
    QVERIFY(unrelatedFile.open(QIODevice::ReadOnly));
    // Reading one byte past the entry shows its first bytes unchanged; in the too-large row that
    // extra byte is the zero of the sparse extension.
    QCOMPARE(unrelatedFile.read(unrelatedBytes.size() + 1),
             unrelatedSize > unrelatedBytes.size() ? unrelatedBytes + '\0' : unrelatedBytes);
    // Nothing else, such as a leftover temporary file, was written in other.
    QCOMPARE(QDir(work(QStringLiteral("other"))).entryList(QDir::Files), QStringList{"a.tlg"});
}

void TestFileCommands::openSizeLimit_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("opens");
    // Files around 65,000 bytes and a 96,000-byte file all open; only one byte over MaxReadBytes
    // is refused.
    QTest::newRow("65,000 bytes opens") << 1 << qint64(65000) << true;
    QTest::newRow("65,001 bytes opens") << 1 << qint64(65001) << true;
    QTest::newRow("2,000 entries, three months of use, open") << 2000 << qint64(96000) << true;
    QTest::newRow("one byte more than the program can hold is too large")
        << 1 << LogFile::MaxReadBytes + 1 << false;
}

void TestFileCommands::openSizeLimit()
{
    QFETCH(int, entries);
    QFETCH(qint64, size);
    QFETCH(bool, opens);
    // Leaves one unmodified CODE entry, so Open asks no question and a refusal can be seen to keep
    // the log.
    addEntry();
    log().clear();
    addEntry(QStringLiteral("10:00 10:30   30 CODE      "));
    t->program->document().StartNew(); // the log as it stands is its file's
    // Entries of 48 bytes, the last one filling the file to the byte; a file
    // larger than the program holds is left empty (sparse) past its first.
    const QString big = work(QStringLiteral("big.tlg"));
    // Each entry is 9 bytes of date, 27 of line, "entry " and 4 digits, plus CRLF: 48 bytes. For
    // 65,000 bytes and one entry, stretch is 65000 - 48 = 64952 padding bytes; for 2,000 entries
    // at 96,000 bytes it is 0.
    const qint64 stretch = opens ? size - entries * 48 : 0;
    QByteArray bytes;
    for (int i = 1; i <= entries; ++i)
        bytes += "03-04-26 09:05 09:12    7 DESIGN    entry "
            + QByteArray::number(i).rightJustified(4, '0')
            + (i == entries ? QByteArray(stretch, 'x') : QByteArray()) + "\r\n";
    QVERIFY(writeBytes(big, bytes));
    // Growing after writing keeps the refused file sparse past its single entry.
    if (!opens)
        QVERIFY(QFile::resize(big, size));
    QCOMPARE(QFileInfo(big).size(), size);
    answerFile(*t->commonDialog, Kind::Open, big);
    if (!opens)
        t->dialogs->answerMessage(1);

    window().mnuFileOpen->trigger();

    if (opens) {
        QVERIFY(t->dialogs->messages.isEmpty());
        QCOMPARE(log().count(), entries);
        // The stored line drops the date and CRLF: 27 + 6 + 4 = 37 bytes plus the padding, so
        // 64989 in the 65,000-byte row.
        QCOMPARE(log().line(entries - 1).size(), 37 + stretch);
        QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - big.tlg"));
    } else {
        QCOMPARE(t->dialogs->messages[0].prompt, QStringLiteral("The file is too large to open."));
        QCOMPARE(t->dialogs->messages[0].style, 0);
        QCOMPARE(log().line(0), QStringLiteral("10:00 10:30   30 CODE      "));
        QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - Untitled"));
    }
}

void TestFileCommands::openMissingFileSaysWhy()
{
    addEntry();
    t->program->document().StartNew(); // the log as it stands is its file's
    answerFile(*t->commonDialog, Kind::Open, work(QStringLiteral("gone.tlg")));
    t->dialogs->answerMessage(1);
    window().mnuFileOpen->trigger();

    // The message joins the system's error text, the file name without its folder, and the name of
    // the reading routine.
    QCOMPARE(t->dialogs->messages[0].prompt,
             QStringLiteral("No such file or directory opening gone.tlg in ReadFile "));
    QCOMPARE(t->dialogs->messages[0].style, 0);
    QCOMPARE(log().count(), 1);
    QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - Untitled"));
}

void TestFileCommands::progressWindowConfirmsTheSave()
{
    addEntry();
    // hold keeps the progress wait from running until release, so the window can be inspected
    // while the bar has not moved.
    t->waiter->hold = true;
    answerFile(*t->commonDialog, Kind::Save, work(QStringLiteral("week.tlg")));
    window().mnuFileSave->trigger();

    // The file is whole and the log saved before the bar runs.
    ProgressForm &progress = t->program->files().progressForm();
    QVERIFY(progress.isVisible());
    QVERIFY(!progress.isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(progress.windowTitle(), QStringLiteral("Saving week.tlg ..."));
    QCOMPARE(progress.ProgressBar1->minimum(), 1);
    QCOMPARE(progress.ProgressBar1->maximum(), 10);
    QCOMPARE(bytesOf(work(QStringLiteral("week.tlg"))),
             QByteArray("03-02-26 09:05 09:12    7 DESIGN    \r\n"));
    QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - week.tlg"));
    QVERIFY(!t->program->document().IsModified());
    // One wait of ten steps, 100 ms apart, matching the bar's range of 1 to 10.
    QCOMPARE(t->waiter->calls.size(), 1);
    QCOMPARE(t->waiter->calls[0].count, 10);
    QCOMPARE(t->waiter->calls[0].intervalMs, 100);

    // The user goes on working while it runs.
    addEntry();
    QVERIFY(t->program->document().IsModified());

    QList<int> values;
    // Records each value the bar takes while the held wait runs.
    connect(progress.ProgressBar1, &QProgressBar::valueChanged, this,
            [&values](int v) { values << v; });
    t->waiter->release();
    // Release runs all ten steps in order and then hides the window.
    QCOMPARE(values, QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    QVERIFY(!progress.isVisible());
}

// The file a save wrote is the one it remembers, even when another copy
// saves the same log the moment after: the next save asks before it
// replaces that copy's work.
void TestFileCommands::saveRightAfterOursByAnotherCopyIsNotTakenForOurs()
{
    openWeek();
    addEntry();
    const QString week = work(QStringLiteral("week.tlg"));
    // Of the very length of ours, so only its bytes tell it apart.
    const QByteArray theirs =
        QByteArray(weekLog()).replace("fixed the parser", "fixed the lexer!")
        + "03-02-26 09:05 09:12    7 DESIGN    \r\n";
    // Arms the hook for the save's rename onto week.tlg; the callback writes theirs to a side file
    // and renames it over week.tlg, passing through the override again with afterRename already
    // cleared. "fixed the parser" and "fixed the lexer!" are both 16 bytes and the added entry is
    // ours, so theirs has our file's length.
    renamedOnto = QFileInfo(week).canonicalFilePath();
    afterRename = [&] {
        const QString other = week + QStringLiteral(".theirs");
        QVERIFY(writeBytes(other, theirs));
        QVERIFY(std::rename(QFile::encodeName(other).constData(),
                            QFile::encodeName(week).constData()) == 0);
    };
    window().mnuFileSave->trigger();
    // The hook ran, so the other copy's write did follow ours.
    QVERIFY(!afterRename);
    QVERIFY(!t->program->document().IsModified());
    // The disk holds their bytes, yet the save still counts as done.
    QCOMPARE(bytesOf(week), theirs);

    addEntry(QStringLiteral("10:00 10:30   30 CODE      "));
    // Cancel keeps the log unsaved and leaves their file alone.
    t->dialogs->answerMessage(MsgBoxResult::Cancel);
    window().mnuFileSave->trigger();

    // The second save asks because week.tlg no longer holds what our save wrote.
    QCOMPARE(t->dialogs->messages.size(), 1);
    QCOMPARE(t->dialogs->messages[0].prompt,
             QStringLiteral("week.tlg was changed on another machine or by another program "
                            "since it was opened. Merge the changes? (Yes merges, No replaces "
                            "it with this log, Cancel keeps it unsaved)"));
    QCOMPARE(bytesOf(week), theirs);
    QVERIFY(t->program->document().IsModified());
}

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
