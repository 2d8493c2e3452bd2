/*
 * Drives the entry editing dialog as a user would, on a log of five entries over two days appended
 * right after start. Each test opens the EntryEditor on a row with Prepare then show, types into
 * fields with real key clicks and presses OK or Cancel with the mouse. Results are read back
 * through log().lines() and log().dates(), the document's modified flag and the Undo menu item.
 * Data-driven rows pair a row with the field typed into and the expected line, date, message or
 * focus; every message box needs an answer queued on t->dialogs, which cleanup checks after
 * closing the dialog.
 */
#include "ModalAnswer.h"
#include "TabStops.h"
#include "TestProgram.h"
#include "app/LogWindow.h"
#include "entry/EntryCommands.h"
#include "entry/EntryEditor.h"
#include "files/LogDocument.h"
#include "log/TimeLog.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

// The "Edit Entry" dialog, driven as a user would: the fields it offers for
// an entry, the entry OK makes, and what it refuses, with its messages.
class TestEditEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void offersTheEntry_data();
    void offersTheEntry();
    void edits_data();
    void edits();
    void refusals_data();
    void refusals();
    void cancelAndUnchangedOkLeaveTheLog();
    void ctrlEEditsTheCurrentOfTheChosen();
    void screenReaderNamesEveryControl();

private:
    LogWindow &window() { return t->program->logWindow(); }
    TimeLog &log() { return t->program->log(); }
    // The same editor object is returned on every call, so open(row) called twice in one test
    // reuses one dialog.
    EntryEditor &dialog() { return t->program->entry().entryEditor(); }
    // Prepare(row) runs before show so the fields already hold that row's entry, and the focus
    // check sees the state the dialog starts in.
    EntryEditor &open(int row);
    // Replaces a field's text as typed: cleared, then the keys.
    static void retype(QLineEdit *field, const QString &text);
    std::unique_ptr<TestProgram> t;
};

namespace {
// Entries of two days; the second is an interruption of the first, the
// third was typed in, the fourth was logged under a task since renamed, the
// fifth came from a file with a comment longer than one typed today.
const QString Long60 =
    QStringLiteral("planned the spring release with the team; notes in the wiki!");
const QStringList Lines{"09:05 09:50   46 DESIGN    ",
                        "00:00 00:00  -10 DESIGN     Interrupted",
                        " 9:30 10:15   45 CODE      met Ana",
                        "13:00 13:20   20 REVIEW    ",
                        "13:30 14:00   30 CODE      " + Long60};
// Dates are stored as MM-DD-YY; the dialog shows them as MM/DD/YYYY.
const QStringList Dates{"03-02-26", "03-02-26", "03-03-26", "03-03-26", "03-03-26"};
} // namespace

// cancelAndUnchangedOkLeaveTheLog expects the document unmodified, so these appends do not mark it
// changed.
void TestEditEntry::init()
{
    t = std::make_unique<TestProgram>();
    t->start();
    for (int i = 0; i < Lines.size(); ++i)
        log().append(Dates.at(i), Lines.at(i));
}

void TestEditEntry::cleanup()
{
    // Refusals leave the dialog open, so it is closed before the answers are checked and the
    // program is dropped.
    dialog().close();
    QVERIFY(t->allAnswered());
    t.reset();
}

EntryEditor &TestEditEntry::open(int row)
{
    EntryEditor &d = dialog();
    d.Prepare(row);
    d.show();
    return d;
}

// The focus is set first so the field that takes the key clicks is also the focused one, as when a
// user types.
void TestEditEntry::retype(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->clear();
    QTest::keyClicks(field, text);
}

void TestEditEntry::offersTheEntry_data()
{
    QTest::addColumn<int>("row");
    // The task is the combo text padded to nine characters. An interruption's comment keeps the
    // space that stands before it in the stored line.
    QTest::addColumn<QStringList>("shown"); // date, start, stop, minutes, task, comment
    QTest::addColumn<bool>("minutesInstead");
    QTest::newRow("timed entry")
        << 0 << QStringList{"03/02/2026", "0905", "0950", "", "DESIGN   ", ""} << false;
    QTest::newRow("interruption")
        << 1 << QStringList{"03/02/2026", "", "", "10", "DESIGN   ", " Interrupted"} << true;
    QTest::newRow("typed-in entry")
        << 2 << QStringList{"03/03/2026", "930", "1015", "", "CODE     ", "met Ana"} << false;
    QTest::newRow("task of no button now")
        << 3 << QStringList{"03/03/2026", "1300", "1320", "", "REVIEW   ", ""} << false;
    // The sixty-character comment is offered whole, not cut.
    QTest::newRow("long comment whole")
        << 4 << QStringList{"03/03/2026", "1330", "1400", "", "CODE     ", Long60} << false;
}

void TestEditEntry::offersTheEntry()
{
    QFETCH(int, row);
    QFETCH(QStringList, shown);
    QFETCH(bool, minutesInstead);
    EntryEditor &d = open(row);
    QCOMPARE(d.windowTitle(), QStringLiteral("Edit Entry"));
    QCOMPARE(QStringList({d.txtDate->text(), d.StartTime->text(), d.StopTime->text(),
                          d.txtMinutes->text(), d.TaskMenu->currentText(), d.txtComment->text()}),
             shown);
    QCOMPARE(d.StartTime->isVisible(), !minutesInstead);
    QCOMPARE(d.StopTime->isVisible(), !minutesInstead);
    QCOMPARE(d.Label1->isVisible(), !minutesInstead);
    QCOMPARE(d.txtMinutes->isVisible(), minutesInstead);
    QCOMPARE(d.lblMinutes->isVisible(), minutesInstead);
    QCOMPARE(d.TaskMenu->itemText(0), QStringLiteral("DESIGN   ")); // the task buttons first
    QCOMPARE(d.cmdOK->text(), QStringLiteral("OK"));
    QCOMPARE(d.cmdCancel->text(), QStringLiteral("Cancel"));
    QCOMPARE(d.focusWidget(), d.txtDate);
    // Every direct child widget must lie wholly inside the dialog, so no control is cut off at the
    // dialog's size.
    for (QWidget *w : d.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        QVERIFY2(d.rect().contains(w->geometry()), qPrintable(w->objectName()));
}

void TestEditEntry::edits_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    // An empty task keeps the combo as offered; an empty field, as in the "interruption's task"
    // row, types nothing.
    QTest::addColumn<QString>("task"); // empty: as offered
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("date");
    QTest::newRow("timed entry to another task and stop time")
        << 0 << "StopTime" << "1030" << "CODE     " << "09:05 10:30   85 CODE      "
        << "03-02-26";
    // "905" is stored as " 9:05", padded on the left to the hour column, and the minutes become
    // 45, from 9:05 to 9:50.
    QTest::newRow("three digits laid as typed")
        << 0 << "StartTime" << "905" << "" << " 9:05 09:50   45 DESIGN    " << "03-02-26";
    QTest::newRow("interruption's minutes") << 1 << "txtMinutes" << "25" << ""
                                            << "00:00 00:00  -25 DESIGN     Interrupted"
                                            << "03-02-26";
    QTest::newRow("interruption's task") << 1 << "" << "" << "CODE     "
                                         << "00:00 00:00  -10 CODE       Interrupted"
                                         << "03-02-26";
    // The line stays as it was; only the entry's date moves, to 03-04-26.
    QTest::newRow("date") << 2 << "txtDate" << "3/4/26" << "" << Lines[2] << "03-04-26";
    QTest::newRow("comment") << 2 << "txtComment" << "met Bo" << ""
                             << " 9:30 10:15   45 CODE      met Bo" << "03-03-26";
    QTest::newRow("comment emptied") << 2 << "txtComment" << "" << ""
                                     << " 9:30 10:15   45 CODE      " << "03-03-26";
    QTest::newRow("task of no button kept") << 3 << "txtComment" << "late" << ""
                                            << "13:00 13:20   20 REVIEW    late" << "03-03-26";
    QTest::newRow("date of an entry with a long comment")
        << 4 << "txtDate" << "3/4/26" << "" << Lines[4] << "03-04-26";
    // The retyped comment is 69 characters and is kept to 60, the length the entry's comment
    // already had.
    QTest::newRow("long comment retyped keeps as many as it had")
        << 4 << "txtComment" << "reviewed " + Long60 << ""
        << "13:30 14:00   30 CODE      " + ("reviewed " + Long60).left(60) << "03-03-26";
}

void TestEditEntry::edits()
{
    QFETCH(int, row);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, task);
    QFETCH(QString, line);
    QFETCH(QString, date);
    EntryEditor &d = open(row);
    if (!field.isEmpty())
        retype(d.findChild<QLineEdit *>(field), typed);
    if (!task.isEmpty())
        d.TaskMenu->setCurrentIndex(d.TaskMenu->findText(task));
    // OK must close the dialog without a message. The row's line and date are then replaced in
    // place, and one undo step named "Edit Entry" is recorded.
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);

    QVERIFY(!d.isVisible());
    QVERIFY(t->dialogs->messages.isEmpty());
    QStringList lines = Lines, dates = Dates;
    lines[row] = line;
    dates[row] = date;
    QCOMPARE(log().lines(), lines);
    QCOMPARE(log().dates(), dates);
    QVERIFY(t->program->document().IsModified());
    QCOMPARE(window().mnuUndo->text(), QStringLiteral("&Undo Edit Entry"));
    // Undone, the entry has its old date and line again.
    window().mnuUndo->trigger();
    QCOMPARE(log().lines(), Lines);
    QCOMPARE(log().dates(), Dates);
}

void TestEditEntry::refusals_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // The name of the field that must hold the focus after the message; for stop before start this
    // is StartTime, not the stop field that was typed.
    QTest::addColumn<QString>("focus");
    // Row 0's recorded 46 minutes bound the interruption in row 1, so 47 is refused while 10 and
    // 25 are accepted.
    const QString longer = QStringLiteral("Invalid input: interruption time can't be longer than "
                                          "the time spent in the previous phase.  Input ignored.");
    QTest::newRow("no such day") << 0 << "txtDate" << "2/30/2026"
                                 << "Please provide a valid date (MM/DD/YY)." << "txtDate";
    QTest::newRow("hour 24") << 0 << "StartTime" << "2400"
                             << "Please provide a valid start time (HHMM)." << "StartTime";
    QTest::newRow("minute 60") << 0 << "StopTime" << "0960"
                               << "Please provide a valid stop time (HHMM)." << "StopTime";
    QTest::newRow("stop before start") << 0 << "StopTime" << "0900"
                                       << "Start time must be less than Stop time" << "StartTime";
    QTest::newRow("minutes not a number")
        << 1 << "txtMinutes" << "ten" << "Please provide a valid interruption time (minutes)."
        << "txtMinutes";
    QTest::newRow("interruption longer than the entry above")
        << 1 << "txtMinutes" << "47" << longer << "txtMinutes";
}

// A refused field is named in a message, takes the focus, and the dialog
// stays open with what was typed; the log is unchanged.
void TestEditEntry::refusals()
{
    QFETCH(int, row);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    EntryEditor &d = open(row);
    auto *edit = d.findChild<QLineEdit *>(field);
    retype(edit, typed);
    t->dialogs->answerMessage(MsgBoxResult::OK);
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);

    QCOMPARE(t->dialogs->messages.size(), 1);
    QCOMPARE(t->dialogs->messages[0].prompt, message);
    QCOMPARE(t->dialogs->messages[0].style, 0);
    QVERIFY(d.isVisible());
    QCOMPARE(d.focusWidget()->objectName(), focus);
    QCOMPARE(edit->text(), typed);
    QCOMPARE(log().lines(), Lines);
    // A disabled Undo shows that no edit was recorded.
    QVERIFY(!window().mnuUndo->isEnabled());
}

void TestEditEntry::cancelAndUnchangedOkLeaveTheLog()
{
    EntryEditor &d = open(0);
    retype(d.StopTime, QStringLiteral("1030"));
    // Cancel drops the typed stop time. OK on row 2 without any change records no undo step and
    // leaves the document unmodified.
    QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    QVERIFY(!d.isVisible());
    open(2);
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    QVERIFY(!d.isVisible());
    QCOMPARE(log().lines(), Lines);
    QCOMPARE(log().dates(), Dates);
    QVERIFY(!window().mnuUndo->isEnabled());
    QVERIFY(!t->program->document().IsModified());
}

// Of several chosen entries, Ctrl+E edits the one clicked last.
void TestEditEntry::ctrlEEditsTheCurrentOfTheChosen()
{
    // The window must be active for the clicks and the Ctrl+E key to reach the list.
    window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
    QListView *list = window().List1;
    // Ctrl-clicks on row 3 and then row 0 choose both entries and leave row 0 current, so the
    // dialog offers row 0's start, 0905.
    for (int row : {3, 0})
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualRect(log().index(row)).center());
    QString offered;
    // The handler is set before the key press so it can run while the dialog is open; it records
    // the offered start and cancels, letting the key press return.
    whenModal<EntryEditor>([&offered](EntryEditor *d) {
        offered = d->StartTime->text();
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    });
    QTest::keyClick(list, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(offered, QStringLiteral("0905"));
}

// Every control the Tab key reaches has a name a screen reader reads, and
// Tab reaches them in the order they stand.
void TestEditEntry::screenReaderNamesEveryControl()
{
    EntryEditor &d = open(0);
    // Waits until the dialog is on screen before its tab stops are read.
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // The task stop reads as "Task" followed by the combo's current text, padding included.
    QCOMPARE(AccessibleTabStops(d), QStringList({"Date", "Start", "Stop", "Task DESIGN   ",
                                                 "Comment", "OK", "Cancel"}));
}

QTEST_MAIN(TestEditEntry)
#include "tst_editentry.moc"
