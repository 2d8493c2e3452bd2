#include "LogFileHelpers.h"
#include "ModalAnswer.h"
#include "TestProgram.h"
#include "app/LogWindow.h"
#include "entry/EntryCommands.h"
#include "entry/EntryEditor.h"
#include "entry/LogUpdate.h"
#include "files/LogDocument.h"
#include "files/LogFile.h"
#include "log/TimeLog.h"
#include "recovery/Journal.h"
#include "timing/TimerDisplay.h"
#include "timing/TimingCommands.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace LogFileHelpers;
using Kind = FakeCommonDialog::Kind;

// Undo and redo of every change to the log, from the menu and the keys:
// what the log holds, its title and whether it counts as modified.
class TestUndo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void eachChange_data();
    void eachChange();
    void undoBackToTheSave();
    void clearLogUndone_data();
    void clearLogUndone();
    void clearLogRedoneAfterALaterSave();
    void undoAcrossASave_data();
    void undoAcrossASave();
    void deleteEntriesKeepsTheirOrder();
    void addEntryDeleteIsUndone();
    void newAndOpenStartAfresh_data();
    void newAndOpenStartAfresh();
    void keysUndoAndRedo();

private:
    LogWindow &window() { return t->program->logWindow(); }
    TimingCommands &timing() { return t->program->timing(); }
    TimeLog &log() { return t->program->log(); }
    // Starts the program with week.tlg (three entries) named on the command line.
    void startWithWeek();
    void perform(const QString &change);
    void chooseRows(const QList<int> &rows);
    void timeDesign();
    void undo() { window().mnuUndo->trigger(); }
    void redo() { window().mnuRedo->trigger(); }

    struct State
    {
        QStringList lines;
        QStringList dates;
        bool modified = false;
        QString title;
    };
    State state() const
    {
        return {t->program->log().lines(), t->program->log().dates(), t->program->document().IsModified(),
                t->program->logWindow().windowTitle()};
    }
    static void compare(const State &actual, const State &expected);
    // The log's title, the close question and the journal in the state
    // folder all say whether the log differs from `file`, named `name`.
    void agreesWithFile(const QString &file, const QString &name);

    std::unique_ptr<TestProgram> t;
    std::unique_ptr<QTemporaryDir> m_work;
};

namespace {
const QStringList WeekLines{"09:05 09:12    7 DESIGN    ",
                            "00:00 00:00  -10 DESIGN    Interrupted",
                            "09:15 10:00   45 CODE      fixed the parser"};
const QStringList WeekDates{"03-02-26", "03-02-26", "03-03-26"};
} // namespace

void TestUndo::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    t = std::make_unique<TestProgram>();
}

void TestUndo::cleanup()
{
    QVERIFY(t->allAnswered());
    t.reset();
    m_work.reset();
}

void TestUndo::startWithWeek()
{
    const QString path = m_work->filePath(QStringLiteral("week.tlg"));
    QVERIFY(writeBytes(path, weekLog()));
    t->start(path);
    QCOMPARE(log().lines(), WeekLines);
    QVERIFY(!window().mnuUndo->isEnabled());
}

void TestUndo::compare(const State &actual, const State &expected)
{
    QCOMPARE(actual.lines, expected.lines);
    QCOMPARE(actual.dates, expected.dates);
    QCOMPARE(actual.modified, expected.modified);
    QCOMPARE(actual.title, expected.title);
}

// Ctrl+click on each row, as a user picks several entries.
void TestUndo::chooseRows(const QList<int> &rows)
{
    QListView *list = window().List1;
    list->clearSelection();
    for (int row : rows)
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualRect(log().index(row)).center());
}

// 09:05:20 to 09:12:30 on the first task button.
void TestUndo::timeDesign()
{
    t->clock->set(QDateTime(QDate(2026, 3, 2), QTime(9, 5, 20)));
    QTest::mouseClick(window().btnPhase[0], Qt::LeftButton);
    t->clock->advance((7 * 60 + 10) * 1000);
    timing().tmrWatch_Timer();
    QTest::mouseClick(t->program->timing().timerDisplay().lblElapsedTime, Qt::LeftButton);
}

void TestUndo::perform(const QString &change)
{
    if (change == QLatin1String("timed entry")) {
        timeDesign();
    } else if (change == QLatin1String("typed-in entry")) {
        LogUpdate &d = t->program->entry().logUpdate();
        d.Prepare();
        d.show();
        QTest::keyClicks(d.StartTime, "0930");
        QTest::keyClicks(d.StopTime, "1015");
        d.TaskMenu->setCurrentIndex(0);
        QTest::mouseClick(d.cmdAddEntry, Qt::LeftButton);
    } else if (change == QLatin1String("interruption")) {
        t->dialogs->answerInput(QStringLiteral("10"));
        QTest::mouseClick(window().cmdInterrupt, Qt::LeftButton);
    } else if (change.startsWith(QLatin1String("comment"))) {
        chooseRows({2});
        t->dialogs->answerInput(change.endsWith(QLatin1String("removed")) ? QStringLiteral("   ")
                                                                           : QStringLiteral("checked"));
        window().mnuAddComment->trigger();
    } else if (change == QLatin1String("edit entry")) {
        chooseRows({0});
        whenModal<EntryEditor>([](EntryEditor *d) {
            d->StopTime->setText(QStringLiteral("0930"));
            d->TaskMenu->setCurrentIndex(d->TaskMenu->findText(QStringLiteral("CODE     ")));
            QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        });
        window().mnuEditEntry->trigger();
    } else if (change == QLatin1String("delete entries")) {
        chooseRows({0, 2});
        window().mnuDeleteEntry->trigger();
    } else if (change == QLatin1String("clear log")) {
        t->dialogs->answerMessage(MsgBoxResult::Yes);
        window().mnuClearLog->trigger();
    }
}

void TestUndo::eachChange_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<QString>("caption");
    const auto withLast = [](const QString &line) {
        return QStringList{WeekLines[0], WeekLines[1], line};
    };
    QTest::newRow("timed entry") << WeekLines + QStringList{"09:05 09:12    8 DESIGN    "}
                                 << WeekDates + QStringList{"03-02-26"} << "Timed Entry";
    QTest::newRow("typed-in entry") << WeekLines + QStringList{"09:30 10:15   45 DESIGN    "}
                                    << WeekDates + QStringList{"03-02-26"} << "Add Log Entry";
    QTest::newRow("interruption")
        << WeekLines + QStringList{"00:00 00:00  -10 CODE       Interrupted"}
        << WeekDates + QStringList{"03-03-26"} << "Interruption";
    QTest::newRow("comment") << withLast("09:15 10:00   45 CODE      checked") << WeekDates
                             << "Add Comment";
    QTest::newRow("comment removed") << withLast("09:15 10:00   45 CODE      ") << WeekDates
                                     << "Add Comment";
    QTest::newRow("edit entry")
        << QStringList{"09:05 09:30   25 CODE      ", WeekLines[1], WeekLines[2]} << WeekDates
        << "Edit Entry";
    QTest::newRow("delete entries") << QStringList{WeekLines[1]} << QStringList{WeekDates[1]}
                                    << "Delete Entries";
    QTest::newRow("clear log") << QStringList() << QStringList() << "Clear Log";
}

// From a log just opened: the change, its undo back to the file's log (so
// unmodified again), its redo and a second undo. Clear Log alone leaves the
// log unmodified, and untitled.
void TestUndo::eachChange()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, dates);
    QFETCH(QString, caption);
    const QString change = QString::fromLatin1(QTest::currentDataTag());
    const bool cleared = change == QLatin1String("clear log");
    startWithWeek();
    const State before = state();
    QVERIFY(!before.modified);
    const State after{lines, dates, !cleared,
                      cleared ? QStringLiteral("Brindlewax - Untitled") : before.title};

    perform(change);
    compare(state(), after);
    QCOMPARE(window().mnuUndo->text(), QStringLiteral("&Undo ") + caption);
    QVERIFY(!window().mnuRedo->isEnabled());

    undo();
    compare(state(), before);
    QCOMPARE(window().mnuRedo->text(), QStringLiteral("&Redo ") + caption);
    QVERIFY(!window().mnuUndo->isEnabled());
    QCOMPARE(window().mnuUndo->text(), QStringLiteral("&Undo"));

    redo();
    compare(state(), after);
    undo();
    compare(state(), before);
    QCOMPARE(window().List1->model()->rowCount(), before.lines.size());
}

// A save is the point the history comes back to: undoing to it leaves the
// log unmodified; undoing past it leaves it modified.
void TestUndo::undoBackToTheSave()
{
    startWithWeek();
    const QString path = m_work->filePath(QStringLiteral("week.tlg"));
    timeDesign();
    window().mnuFileSave->trigger();
    QVERIFY(!t->program->document().IsModified());
    const QByteArray saved = bytesOf(path);
    perform(QStringLiteral("comment"));
    QVERIFY(t->program->document().IsModified());

    undo();
    QVERIFY(!t->program->document().IsModified());
    QCOMPARE(log().count(), 4);
    undo();
    QVERIFY(t->program->document().IsModified());
    QCOMPARE(log().lines(), WeekLines);
    redo();
    QVERIFY(!t->program->document().IsModified());
    QCOMPARE(bytesOf(path), saved); // undo and redo never touch the file
    redo();
    QVERIFY(t->program->document().IsModified());
    QCOMPARE(log().line(2), QStringLiteral("09:15 10:00   45 CODE      checked"));
}

void TestUndo::clearLogUndone_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<bool>("changedFirst");
    QTest::addColumn<QString>("asked"); // the log named on closing after the undo; empty: none
    QTest::newRow("log just opened") << true << false << "";
    QTest::newRow("opened log with a change") << true << true << "WEEK.TLG";
    QTest::newRow("untitled log") << false << true << "UNTITLED";
}

// Clear Log leaves an untitled, unmodified log; its undo brings back the
// entries with the log's name, modified exactly when they differ from the
// file of that name, and closing asks accordingly.
void TestUndo::clearLogUndone()
{
    QFETCH(bool, fromFile);
    QFETCH(bool, changedFirst);
    QFETCH(QString, asked);
    if (fromFile)
        startWithWeek();
    else
        t->start();
    if (changedFirst)
        timeDesign();
    const State before = state();

    perform(QStringLiteral("clear log"));
    QVERIFY(log().isEmpty());
    QVERIFY(!t->program->document().IsModified());
    QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - Untitled"));

    undo();
    compare(state(), before);
    if (asked.isEmpty()) {
        QVERIFY(window().close());
        QCOMPARE(t->dialogs->messages.size(), 1); // the clear's own question alone
        return;
    }
    t->dialogs->answerMessage(MsgBoxResult::Cancel);
    QVERIFY(!window().close());
    const QString prompt = t->dialogs->messages.last().prompt;
    QVERIFY2(prompt.endsWith(asked + " has been modified.\r\nDo you want to save the changes?"),
             qPrintable(prompt));
}

// After Clear Log the log was saved under another name; undoing and redoing
// across the clear keeps the name of that save, and the log is unmodified
// exactly where it holds what other.tlg holds.
void TestUndo::clearLogRedoneAfterALaterSave()
{
    startWithWeek();
    const QString other = m_work->filePath(QStringLiteral("other.tlg"));
    perform(QStringLiteral("clear log"));
    timeDesign();
    answerFile(*t->commonDialog, Kind::Save, other);
    window().mnuFileSave->trigger();
    QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - other.tlg"));
    QVERIFY(!t->program->document().IsModified());

    undo(); // the timed entry
    QVERIFY(log().isEmpty());
    QVERIFY(t->program->document().IsModified());
    undo(); // the clear: the entries of week.tlg, still named after the save
    QCOMPARE(log().lines(), WeekLines);
    QVERIFY(t->program->document().IsModified());
    QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - other.tlg"));

    redo();
    QVERIFY(log().isEmpty());
    QVERIFY(t->program->document().IsModified()); // other.tlg holds an entry
    QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - other.tlg"));
    redo();
    QVERIFY(!t->program->document().IsModified());

    // A save goes to other.tlg, wherever the current folder is now.
    QDir::setCurrent(QDir::tempPath());
    t->dialogs->answerInput(QStringLiteral("8"));
    QTest::mouseClick(window().cmdInterrupt, Qt::LeftButton);
    window().mnuFileSave->trigger();
    QVERIFY(bytesOf(other).endsWith("03-02-26 00:00 00:00   -8 DESIGN     Interrupted\r\n"));
}

void TestUndo::agreesWithFile(const QString &file, const QString &name)
{
    QCoreApplication::processEvents(); // the journal records the state just after a change
    const QStringList fileLines = LogFile::Parse(bytesOf(file)).lines;
    const bool modified = log().lines() != fileLines;
    QCOMPARE(t->program->document().IsModified(), modified);
    QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - ") + name);

    // What the next start would offer: the log as it stands while it differs
    // from the file, nothing once it matches.
    const QStringList journals =
        QDir(t->stateFolder()).entryList({QStringLiteral("*.journal")}, QDir::Files);
    QVERIFY(journals.size() <= 1);
    std::optional<Journal::Log> kept;
    if (!journals.isEmpty())
        kept = Journal::Read(bytesOf(QDir(t->stateFolder()).filePath(journals.first())));
    if (modified) {
        QVERIFY(kept);
        QCOMPARE(kept->lines, log().lines());
        QVERIFY(kept->changes > 0);
    } else {
        QVERIFY(journals.isEmpty() || (kept && kept->changes == 0));
    }

    if (!modified)
        return;
    // Exit asks, naming the file; Cancel keeps the program going.
    t->dialogs->answerMessage(MsgBoxResult::Cancel);
    window().mnuFileExit->trigger();
    QVERIFY(window().isVisible());
    QCOMPARE(t->dialogs->messages.last().prompt,
             name.toUpper() + " has been modified.\r\nDo you want to save the changes?");
}

void TestUndo::undoAcrossASave_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("save");
    for (const char *change : {"clear log", "delete entries", "timed entry"}) {
        for (const char *save : {"Save", "Save As the same file", "Save As another file"})
            QTest::addRow("%s, %s", change, save) << change << save;
    }
}

// A change, then a save: undoing the change leaves a log that differs from
// the file the save wrote, whatever the change was, and redoing it comes
// back to that file's log. The title, Exit's question and what the next
// start would offer say so each time.
void TestUndo::undoAcrossASave()
{
    QFETCH(QString, change);
    QFETCH(QString, save);
    startWithWeek();
    const QString week = m_work->filePath(QStringLiteral("week.tlg"));
    const QString other = m_work->filePath(QStringLiteral("other.tlg"));
    perform(change);

    QString file = week;
    if (save == QLatin1String("Save As another file"))
        file = other;
    const bool asks = save != QLatin1String("Save") || change == QLatin1String("clear log");
    if (asks) {
        answerFile(*t->commonDialog, Kind::Save, file);
        if (QFileInfo::exists(file))
            t->dialogs->answerMessage(MsgBoxResult::Yes); // replace it
    }
    if (save == QLatin1String("Save"))
        window().mnuFileSave->trigger();
    else
        window().mnuFileSaveAs->trigger();
    const QString name = asks ? QFileInfo(file).fileName() : week;
    QCOMPARE(LogFile::Parse(bytesOf(file)).lines, log().lines());
    agreesWithFile(file, name);

    undo();
    QCOMPARE(log().lines(), WeekLines);
    agreesWithFile(file, name);
    redo();
    agreesWithFile(file, name);
    undo();
    agreesWithFile(file, name);
}

// Delete Entry takes any set of entries without a question; undone, each
// comes back where it stood.
void TestUndo::deleteEntriesKeepsTheirOrder()
{
    t->start();
    for (int i = 0; i < 6; ++i)
        log().append(QStringLiteral("03-0%1-26").arg(i + 1), QStringLiteral("line %1").arg(i));
    const QStringList lines = log().lines();
    const QStringList dates = log().dates();
    window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
    chooseRows({4, 1, 2});
    QTest::keyClick(window().List1, Qt::Key_Delete, Qt::ShiftModifier);

    QCOMPARE(log().lines(), QStringList({"line 0", "line 3", "line 5"}));
    QCOMPARE(log().dates(), QStringList({"03-01-26", "03-04-26", "03-06-26"}));
    QVERIFY(t->dialogs->messages.isEmpty());
    undo();
    QCOMPARE(log().lines(), lines);
    QCOMPARE(log().dates(), dates);
}

// The Add Entry dialog's Delete takes back an entry of the visit; undone,
// the entry is there again, and undoing the add too leaves the log as read.
void TestUndo::addEntryDeleteIsUndone()
{
    startWithWeek();
    perform(QStringLiteral("typed-in entry"));
    QTest::mouseClick(t->program->entry().logUpdate().cmdDelete, Qt::LeftButton);
    t->program->entry().logUpdate().close();
    QCOMPARE(log().lines(), WeekLines);
    QVERIFY(t->program->document().IsModified());
    QCOMPARE(window().mnuUndo->text(), QStringLiteral("&Undo Delete Entry"));

    undo();
    QCOMPARE(log().lines(), WeekLines + QStringList{"09:30 10:15   45 DESIGN    "});
    QVERIFY(t->program->document().IsModified());
    undo();
    QCOMPARE(log().lines(), WeekLines);
    QVERIFY(!t->program->document().IsModified());
}

void TestUndo::newAndOpenStartAfresh_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("New") << "New";
    QTest::newRow("Open") << "Open";
}

void TestUndo::newAndOpenStartAfresh()
{
    QFETCH(QString, command);
    startWithWeek();
    timeDesign();
    t->dialogs->answerMessage(MsgBoxResult::No); // do not save the change
    if (command == QLatin1String("New")) {
        window().mnuFileNew->trigger();
    } else {
        const QString path = m_work->filePath(QStringLiteral("next.tlg"));
        QVERIFY(writeBytes(path, weekLog()));
        answerFile(*t->commonDialog, Kind::Open, path);
        window().mnuFileOpen->trigger();
    }
    const State opened = state();
    QVERIFY(!opened.modified);
    QVERIFY(!window().mnuUndo->isEnabled());
    QVERIFY(!window().mnuRedo->isEnabled());
    undo();
    compare(state(), opened);
}

void TestUndo::keysUndoAndRedo()
{
    startWithWeek();
    perform(QStringLiteral("delete entries"));
    window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
    QTest::keyClick(window().List1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(log().lines(), WeekLines);
    QTest::keyClick(window().List1, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(log().count(), 1);
    QTest::keyClick(window().List1, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(window().List1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(log().count(), 1);
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
