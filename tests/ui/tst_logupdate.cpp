/*
 * Drives the Add Entry dialog of a TestProgram through Qt Test. Each test opens the dialog with
 * open() and types into its fields with fill() or add(). It then clicks the dialog's buttons and
 * checks the TimeLog, the main window's list, the document's modified mark and the messages the
 * dialog doubles recorded. init() starts a fresh program whose task captions have gaps. cleanup()
 * restores the default locale and checks t->allAnswered() before the program is destroyed. A test
 * that expects a message or input box queues its answer before the action that raises the box.
 */
#include "TestProgram.h"
#include "app/LogWindow.h"
#include "config/ConfigCommands.h"
#include "entry/EntryCommands.h"
#include "entry/LogUpdate.h"
#include "files/LogDocument.h"
#include "log/TimeLog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The "Add Entry" dialog, driven as a user types into it, with the doubles
// answering its message boxes.
class TestLogUpdate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void opensWithTodayAndTheTaskNames();
    void controls_data();
    void controls();
    void addsTheTypedEntry_data();
    void addsTheTypedEntry();
    void refusals_data();
    void refusals();
    void threeAddsThenFourDeletes();
    void entriesFromBeforeTheVisitStay();
    void focusMoves_data();
    void focusMoves();
    void todaysDateWhateverTheLocale();
    void throughTheMenu();
    void totalsAgreeWithAddedEntriesAndInterruptions();

private:
    // Every helper and test reaches the same LogUpdate object through the program's entry
    // commands, so a reference taken before a quit still names the dialog after the next open().
    LogUpdate &dialog() { return t->program->entry().logUpdate(); }
    TimeLog &log() { return t->program->log(); }
    LogUpdate &open();
    // Types into the fields as a user would; an empty date keeps today's.
    void fill(const QString &date, const QString &start, const QString &stop, int task);
    void add(const QString &start, const QString &stop, int task);
    // Returns an empty name when nothing in the dialog has focus, so a comparison against a field
    // name then fails instead of dereferencing a null pointer.
    QString focusName()
    {
        const QWidget *focus = dialog().focusWidget();
        return focus ? focus->objectName() : QString();
    }
    // init() recreates this for each test function and each data row, so no log, preferences or
    // queued answers carry over between them.
    std::unique_ptr<TestProgram> t;
    // Holds the default locale as init() found it. todaysDateWhateverTheLocale changes the
    // process-wide default, and cleanup() puts this one back.
    QLocale m_locale;
};

void TestLogUpdate::init()
{
    m_locale = QLocale();
    t = std::make_unique<TestProgram>();
    t->start();
    // Ten captions, with blanks in the third and in the fifth to tenth places. The dialog lists
    // only the three named ones, upper-cased and without ampersands, so a task index in these
    // tests counts only filled captions: 0 is DESIGN, 1 CODE, 2 TEST.
    t->program->config().SetTaskCaptions(
        QStringList({"&Design", "&Code", "", "Te&st", "", "", "", "", "", ""}));
}

void TestLogUpdate::cleanup()
{
    QLocale::setDefault(m_locale);
    QVERIFY(t->allAnswered());
    t.reset();
}

LogUpdate &TestLogUpdate::open()
{
    LogUpdate &d = dialog();
    // The tests expect each visit to start with AddedCount at 0, empty times and the clock's date,
    // so Prepare() runs before every show().
    d.Prepare();
    d.show();
    return d;
}

void TestLogUpdate::fill(const QString &date, const QString &start, const QString &stop,
                         int task)
{
    LogUpdate &d = dialog();
    // An empty date keeps whatever Prepare() put in the field. Otherwise the old text is cleared
    // first, because keyClicks appends to what the field already holds.
    if (!date.isEmpty()) {
        d.txtDate->clear();
        QTest::keyClicks(d.txtDate, date);
    }
    // Focus is set before each time field is typed into. The dialog moves focus by itself once a
    // time has four digits (see focusMoves), and the next keys must still land in the intended
    // field.
    d.StartTime->setFocus();
    QTest::keyClicks(d.StartTime, start);
    d.StopTime->setFocus();
    QTest::keyClicks(d.StopTime, stop);
    // Set directly rather than by keys. An index of -1 leaves no task chosen, which the no-task
    // refusal relies on.
    d.TaskMenu->setCurrentIndex(task);
}

void TestLogUpdate::add(const QString &start, const QString &stop, int task)
{
    fill(QString(), start, stop, task);
    // A real mouse click, so the add goes through the button's clicked signal as a user's would.
    QTest::mouseClick(dialog().cmdAddEntry, Qt::LeftButton);
}

void TestLogUpdate::opensWithTodayAndTheTaskNames()
{
    LogUpdate &d = open();
    QCOMPARE(d.windowTitle(), QStringLiteral("Add Entry"));
    QCOMPARE(d.size(), QSize(328, 191)); // 4920 x 2865 twips
    QCOMPARE(d.txtDate->text(), QStringLiteral("03/02/2026")); // the clock's today
    QVERIFY(d.StartTime->text().isEmpty());
    QVERIFY(d.StopTime->text().isEmpty());
    QStringList tasks;
    for (int i = 0; i < d.TaskMenu->count(); ++i)
        tasks << d.TaskMenu->itemText(i);
    // Each name is padded with blanks to nine characters, and blank captions get no item at all.
    QCOMPARE(tasks, QStringList({"DESIGN   ", "CODE     ", "TEST     "}));
    // No task is preselected, so a user who never opens the list gets the task refusal.
    QCOMPARE(d.TaskMenu->currentIndex(), -1);
    QVERIFY(!d.TaskMenu->isEditable());
    QCOMPARE(d.AddedCount, 0);
    QCOMPARE(focusName(), QStringLiteral("txtDate"));
    QCOMPARE(d.Label6->buddy(), d.txtDate);
}

void TestLogUpdate::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<int>("maxLength"); // 0: not a text box
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("Label3") << "Label3" << "Manual log data entry " << "" << 0
                            << QRect(88, 16, 177, 25);
    QTest::newRow("Label6") << "Label6" << "Date" << "" << 0 << QRect(16, 64, 89, 17);
    QTest::newRow("Label1") << "Label1" << "Start" << "" << 0 << QRect(112, 64, 41, 17);
    QTest::newRow("Label2") << "Label2" << "Stop" << "" << 0 << QRect(160, 64, 41, 17);
    QTest::newRow("Label5") << "Label5" << "Task" << "" << 0 << QRect(208, 64, 97, 17);
    QTest::newRow("txtDate") << "txtDate" << "" << "Enter the date (MMDDYYYY)" << 10
                             << QRect(16, 80, 89, 25);
    QTest::newRow("StartTime") << "StartTime" << ""
                               << "Enter the Start time in military time (HHMM)" << 4
                               << QRect(112, 80, 41, 25);
    QTest::newRow("StopTime") << "StopTime" << "" << "Enter the Stop time in military time (HHMM)"
                              << 4 << QRect(160, 80, 41, 25);
    QTest::newRow("TaskMenu") << "TaskMenu" << "" << "Select the task name" << 0
                              << QRect(208, 80, 97, 21);
    QTest::newRow("cmdAddEntry") << "cmdAddEntry" << "&Add" << "Add the entry to the time log"
                                 << 0 << QRect(24, 136, 65, 33);
    QTest::newRow("cmdDelete") << "cmdDelete" << "&Delete" << "Delete previous entry in time log"
                               << 0 << QRect(128, 136, 65, 33);
    QTest::newRow("cmdQuit") << "cmdQuit" << "&Quit"
                             << "Quit manual entry and return to Log main window" << 0
                             << QRect(232, 136, 65, 33);
}

void TestLogUpdate::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(int, maxLength);
    QFETCH(QRect, geometry);
    // findChild searches the dialog's whole widget tree by object name, so each row's name must
    // match the control's objectName exactly.
    auto *w = open().findChild<QWidget *>(name);
    QVERIFY2(w, qPrintable(name));
    // An empty text column means the text is not checked; this covers the edit fields and the task
    // list.
    if (!text.isEmpty())
        QCOMPARE(w->property("text").toString(), text);
    QCOMPARE(w->toolTip(), toolTip);
    QCOMPARE(w->geometry(), geometry);
    // Only line edits carry a maximum length. For the date, 10 fits MM/DD/YYYY exactly, and 4 fits
    // an HHMM time.
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        QCOMPARE(edit->maxLength(), maxLength);
    if (name == QLatin1String("Label3"))
        QVERIFY(QFontInfo(w->font()).bold());
    // Every text box and the task list are expected to use a fixed-pitch font.
    if (maxLength > 0 || name == QLatin1String("TaskMenu"))
        QVERIFY(QFontInfo(w->font()).fixedPitch());
}

void TestLogUpdate::addsTheTypedEntry_data()
{
    QTest::addColumn<QString>("date"); // empty: today's date as shown
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("stop");
    QTest::addColumn<int>("task");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("entryDate");
    // Short forms are accepted. A three-digit time is shown with a leading blank, so 930 becomes "
    // 9:30" while 0930 becomes "09:30". The delta is stop minus start in minutes: 10:15 - 9:30 =
    // 45.
    QTest::newRow("5/7/2000 930 to 1015")
        << "5/7/2000" << "930" << "1015" << 0 << " 9:30 10:15   45 DESIGN    " << "05-07-00";
    QTest::newRow("MMDDYYYY and four digits")
        << "05072000" << "0930" << "1015" << 0 << "09:30 10:15   45 DESIGN    " << "05-07-00";
    // 13:00 to 14:10 gives 70 minutes, and the stored date is the shown date rewritten in MM-DD-YY
    // form.
    QTest::newRow("today as shown")
        << "" << "1300" << "1410" << 1 << "13:00 14:10   70 CODE      " << "03-02-26";
    // The widest span, 00:00 to 23:59, gives 23*60 + 59 = 1439 minutes, four digits in the delta
    // column. A two-digit year is accepted as typed.
    QTest::newRow("whole day, two-digit year")
        << "12/31/99" << "0000" << "2359" << 2 << "00:00 23:59 1439 TEST      " << "12-31-99";
}

void TestLogUpdate::addsTheTypedEntry()
{
    QFETCH(QString, date);
    QFETCH(QString, start);
    QFETCH(QString, stop);
    QFETCH(int, task);
    QFETCH(QString, line);
    QFETCH(QString, entryDate);
    // The existing entry makes the new one land at row 1, which shows that an add appends rather
    // than replacing the log or inserting at the top.
    log().append(QStringLiteral("05-06-00"), QStringLiteral("09:00 09:10   10 CODE      "));
    LogUpdate &d = open();
    fill(date, start, stop, task);
    QTest::mouseClick(d.cmdAddEntry, Qt::LeftButton);

    QCOMPARE(log().count(), 2);
    QCOMPARE(log().line(1), line);
    QCOMPARE(log().date(1), entryDate);
    // The main window's list shows the new line at the same row and leaves nothing selected after
    // the add.
    QCOMPARE(t->program->logWindow().List1->model()->index(1, 0).data().toString(), line);
    QVERIFY(t->program->logWindow().List1->selectionModel()->selectedIndexes().isEmpty());
    QVERIFY(t->program->document().IsModified());
    QCOMPARE(d.AddedCount, 1);
    // After a successful add the time fields are emptied and focus returns to StartTime, ready for
    // the next entry.
    QVERIFY(d.StartTime->text().isEmpty());
    QVERIFY(d.StopTime->text().isEmpty());
    QCOMPARE(focusName(), QStringLiteral("StartTime"));
    QVERIFY(t->dialogs->messages.isEmpty());
}

void TestLogUpdate::refusals_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("stop");
    QTest::addColumn<int>("task");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    const QString date = QStringLiteral("Please provide a valid date (MM/DD/YY).");
    const QString start = QStringLiteral("Please provide a valid start time (HHMM).");
    const QString stop = QStringLiteral("Please provide a valid stop time (HHMM).");
    const QString task = QStringLiteral("Please select a task name from the drop down menu.");
    const QString order = QStringLiteral("Start time must be less than Stop time");
    // The messages are matched exactly, punctuation included.
    QTest::newRow("no such day") << "2/30/2000" << "0930" << "1015" << 0 << date << "txtDate";
    QTest::newRow("words for a date") << "yesterday" << "0930" << "1015" << 0 << date << "txtDate";
    // "5/7" has no year, and the start, stop and task are bad as well. Only the date message
    // appears, so the date is checked before the other fields.
    QTest::newRow("date checked first") << "5/7" << "2400" << "" << -1 << date << "txtDate";
    // The time rows refuse hour 24, minute 60, two digits, an empty field, letters and a leading
    // blank. The accepted times in the other tests have three or four digits.
    QTest::newRow("hour 24") << "" << "2400" << "1015" << 0 << start << "StartTime";
    QTest::newRow("minute 60") << "" << "0960" << "1015" << 0 << start << "StartTime";
    QTest::newRow("two digits") << "" << "45" << "1015" << 0 << start << "StartTime";
    QTest::newRow("empty start") << "" << "" << "1015" << 0 << start << "StartTime";
    QTest::newRow("letter in the start") << "" << "9a30" << "1015" << 0 << start << "StartTime";
    QTest::newRow("blank in the start") << "" << " 930" << "1015" << 0 << start << "StartTime";
    QTest::newRow("minute 60 stop") << "" << "0930" << "1060" << 0 << stop << "StopTime";
    // "1o15" has a lowercase letter o in place of a zero.
    QTest::newRow("letter in the stop") << "" << "0930" << "1o15" << 0 << stop << "StopTime";
    QTest::newRow("no task") << "" << "0930" << "1015" << -1 << task << "TaskMenu";
    // Equal times are refused as well as reversed ones, and both put focus back on StartTime
    // rather than StopTime.
    QTest::newRow("stop before start") << "" << "1015" << "930" << 0 << order << "StartTime";
    QTest::newRow("stop at start") << "" << "0930" << "930" << 0 << order << "StartTime";
}

void TestLogUpdate::refusals()
{
    QFETCH(QString, date);
    QFETCH(QString, start);
    QFETCH(QString, stop);
    QFETCH(int, task);
    QFETCH(QString, message);
    QFETCH(QString, field);
    LogUpdate &d = open();
    fill(date, start, stop, task);
    // The OK answer is queued before the click that raises the message box.
    t->dialogs->answerMessage(MsgBoxResult::OK);
    QTest::mouseClick(d.cmdAddEntry, Qt::LeftButton);

    QCOMPARE(t->dialogs->messages.size(), 1);
    QCOMPARE(t->dialogs->messages[0].prompt, message);
    // Exactly one box is shown per refused add, with style 0 and no title.
    QCOMPARE(t->dialogs->messages[0].style, 0);
    QVERIFY(t->dialogs->messages[0].title.isEmpty());
    QCOMPARE(focusName(), field);
    // A refusal leaves the log empty and the document unmodified.
    QCOMPARE(log().count(), 0);
    QVERIFY(!t->program->document().IsModified());
    QCOMPARE(d.StartTime->text(), start); // what was typed stays
    QCOMPARE(d.StopTime->text(), stop);
}

void TestLogUpdate::threeAddsThenFourDeletes()
{
    const QString before = QStringLiteral("08:00 08:30   30 CODE      ");
    // This entry exists before the dialog opens, and no number of deletes from the dialog may
    // remove it.
    log().append(QStringLiteral("03-01-26"), before);
    LogUpdate &d = open();
    add("0900", "0945", 0);
    add("1000", "1030", 1);
    add("1100", "1115", 0);
    QCOMPARE(log().count(), 4);
    QCOMPARE(d.AddedCount, 3);

    // Three deletes take off the three entries added in this visit and leave the earlier one, with
    // no message shown.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(d.cmdDelete, Qt::LeftButton);
    QCOMPARE(log().lines(), QStringList({before}));
    QCOMPARE(log().dates(), QStringList({"03-01-26"}));
    QVERIFY(t->dialogs->messages.isEmpty());
    QCOMPARE(focusName(), QStringLiteral("StartTime"));

    // With this visit's entries gone, a fourth delete only shows a message and leaves the earlier
    // entry in place.
    t->dialogs->answerMessage(MsgBoxResult::OK);
    QTest::mouseClick(d.cmdDelete, Qt::LeftButton);
    QCOMPARE(t->dialogs->messages.size(), 1);
    QCOMPARE(t->dialogs->messages[0].prompt, QStringLiteral("No new entries to delete."));
    QCOMPARE(t->dialogs->messages[0].style, 64);
    QCOMPARE(log().lines(), QStringList({before}));
    QVERIFY(t->program->document().IsModified()); // deleting does not undo the change mark
}

void TestLogUpdate::entriesFromBeforeTheVisitStay()
{
    LogUpdate &d = open();
    add("0900", "0945", 0);
    // Quit hides the dialog rather than destroying it, so d stays usable and the next open() shows
    // the same object again.
    QTest::mouseClick(d.cmdQuit, Qt::LeftButton);
    QVERIFY(!d.isVisible());

    open();
    // Reopening starts a new visit with AddedCount back at 0, so the entry from the first visit
    // can no longer be deleted from here.
    QCOMPARE(d.AddedCount, 0);
    t->dialogs->answerMessage(MsgBoxResult::OK);
    QTest::mouseClick(d.cmdDelete, Qt::LeftButton);
    QCOMPARE(t->dialogs->messages.size(), 1);
    QCOMPARE(log().lines(), QStringList({"09:00 09:45   45 DESIGN    "}));
}

void TestLogUpdate::focusMoves_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QString>("focus");
    // Typing the fourth digit of a time moves focus on by itself. Three digits need Enter, and two
    // digits with Enter stay put. Enter in the task list goes to the Add button, and Enter in the
    // date field leaves focus where it is.
    QTest::newRow("four start digits move on") << "StartTime" << "0930" << false << "StopTime";
    QTest::newRow("three start digits wait") << "StartTime" << "930" << false << "StartTime";
    QTest::newRow("three start digits and Enter") << "StartTime" << "930" << true << "StopTime";
    QTest::newRow("two start digits and Enter") << "StartTime" << "93" << true << "StartTime";
    QTest::newRow("four stop digits move on") << "StopTime" << "1015" << false << "TaskMenu";
    QTest::newRow("three stop digits wait") << "StopTime" << "945" << false << "StopTime";
    QTest::newRow("three stop digits and Enter") << "StopTime" << "945" << true << "TaskMenu";
    QTest::newRow("Enter in the task list") << "TaskMenu" << "" << true << "cmdAddEntry";
    QTest::newRow("Enter in the date") << "txtDate" << "" << true << "txtDate";
}

void TestLogUpdate::focusMoves()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, enter);
    QFETCH(QString, focus);
    LogUpdate &d = open();
    d.TaskMenu->setCurrentIndex(0);
    auto *w = d.findChild<QWidget *>(field);
    w->setFocus();
    QTest::keyClicks(w, typed);
    if (enter)
        QTest::keyClick(w, Qt::Key_Return);
    QCOMPARE(focusName(), focus);
    QCOMPARE(log().count(), 0); // Enter in a field never adds an entry
}

void TestLogUpdate::todaysDateWhateverTheLocale()
{
    // A German default locale orders the day before the month. The dialog must still show
    // MM/DD/YYYY and store MM-DD-YY.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The day and the month differ here, so a swapped order would show in the text.
    t->clock->set(QDateTime(QDate(2026, 11, 9), QTime(17, 0)));
    LogUpdate &d = open();
    QCOMPARE(d.txtDate->text(), QStringLiteral("11/09/2026"));
    add("0800", "0830", 0);
    QCOMPARE(log().date(0), QStringLiteral("11-09-26"));
}

void TestLogUpdate::throughTheMenu()
{
    LogWindow &w = t->program->logWindow();
    bool modal = false;
    // singleShot(0) fires once an event loop runs, which is inside the modal dialog's own loop
    // started by the menu trigger. The lambda drives the dialog from there.
    QTimer::singleShot(0, this, [&] {
        // activeModalWidget() is a LogUpdate only if mnuUpdate opened the dialog modally. modal
        // records that, and the close below lets trigger() return in either case.
        auto *d = qobject_cast<LogUpdate *>(QApplication::activeModalWidget());
        if (d) {
            modal = true;
            d->StartTime->setFocus();
            // Three digits and Enter are the way a user moves on; the stop digits are then sent to
            // StopTime directly.
            QTest::keyClicks(d->StartTime, "930");
            QTest::keyClick(d->StartTime, Qt::Key_Return);
            QTest::keyClicks(d->StopTime, "1015");
            d->TaskMenu->setCurrentIndex(0);
            QTest::mouseClick(d->cmdAddEntry, Qt::LeftButton);
            QTest::mouseClick(d->cmdQuit, Qt::LeftButton);
        }
        dialog().close(); // never leave the test waiting
    });
    // With a modal dialog this call returns only after the lambda has added the entry, quit and
    // closed.
    w.mnuUpdate->trigger();

    QVERIFY(modal);
    QVERIFY(!dialog().isVisible());
    // The three-digit start is stored with a leading blank, and the entry is dated with the
    // clock's today.
    QCOMPARE(log().lines(), QStringList({" 9:30 10:15   45 DESIGN    "}));
    QCOMPARE(log().dates(), QStringList({"03-02-26"}));
}

void TestLogUpdate::totalsAgreeWithAddedEntriesAndInterruptions()
{
    LogUpdate &d = open();
    add("0900", "0945", 0);
    add("1000", "1030", 1);
    add("1100", "1115", 0);
    QTest::mouseClick(d.cmdQuit, Qt::LeftButton);

    // The interruption asks for its minutes through an input box, and "10" is queued as the
    // answer.
    t->dialogs->answerInput(QStringLiteral("10"));
    t->program->logWindow().cmdInterrupt->click();
    // The interruption is logged as 00:00 to 00:00 with the minutes negated, here under DESIGN and
    // dated today.
    QCOMPARE(log().lines().last(), QStringLiteral("00:00 00:00  -10 DESIGN     Interrupted"));
    QCOMPARE(log().dates().last(), QStringLiteral("03-02-26"));

    t->dialogs->answerMessage(MsgBoxResult::OK);
    t->program->logWindow().mnuTotal->trigger();
    // The totals are per task. DESIGN is 45 + 15 - 10 = 50, CODE is 30, and the total is 80, so
    // the interruption's -10 counts against its task.
    QCOMPARE(t->dialogs->messages.last().prompt,
             QStringLiteral("\tDESIGN    50\t\r\tCODE      30\t\r\t  Total   80"));
}

QTEST_MAIN(TestLogUpdate)
#include "tst_logupdate.moc"
