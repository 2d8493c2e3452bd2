/*
 * Drives the log window of a fresh TestProgram per test through comments, clearing, totals and
 * interruptions: init starts one, cleanup checks every queued answer was used and drops it.
 * Answers are queued on the fake dialogs before each action. Afterwards the recorded prompts,
 * titles, default texts and styles are compared, together with the log lines, their dates, the
 * list view and the document's modified flag. Log lines are fixed-width text whose minutes column
 * and task name the commands read, and setLog dates them by position. One test instead opens a
 * real QtDialogs message box and closes it from a zero-delay timer.
 */
#include "TestProgram.h"
#include "app/LogWindow.h"
#include "files/LogDocument.h"
#include "log/LogCommands.h"
#include "log/TimeLog.h"
#include "log/Totals.h"
#include "platform/QtDialogs.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>
#include <QTest>

// Editing the log from the main window: comments, clearing, totals and
// interruptions, with the doubles answering every box.
class TestLogEdits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void comment_data();
    void comment();
    void enterEditsTheSelectedComment();
    void commentNeedsAnEntry();
    void clear_data();
    void clear();
    void clearingAnEmptyLogAsksNothing();
    void totals_data();
    void totals();
    void totalsBoxKeepsItsColumns_data();
    void totalsBoxKeepsItsColumns();
    void interruption_data();
    void interruption();
    void interruptionRefused_data();
    void interruptionRefused();
    void interruptionLowersItsTaskTotal_data();
    void interruptionLowersItsTaskTotal();

private:
    LogWindow &window() { return t->program->logWindow(); }
    TimeLog &log() { return t->program->log(); }
    // Each line gets the date "05-0N-00", N counting from 1.
    void setLog(const QStringList &lines);
    void doubleClickAt(QPoint at);
    void doubleClickRow(int row);
    QString totalsShown();
    // Made anew in init, so no log line or queued answer carries over from one test to the next.
    std::unique_ptr<TestProgram> t;
};

namespace {
// Log lines as the log holds them: start, end, a right-aligned minutes count, a padded task name,
// then the comment; the head before the comment is 27 characters.
const QString Design45 = QStringLiteral("09:00 09:45   45 DESIGN    ");
const QString Code30 = QStringLiteral("10:00 10:30   30 CODE      ");
const QString Design15 = QStringLiteral("11:00 11:15   15 DESIGN    ");
// An interruption line has a negative count, and its comment starts with a space, which the
// comment test expects offered as is.
const QString Interrupted10 = QStringLiteral("00:00 00:00  -10 DESIGN     Interrupted");
// 1500 minutes leaves room for any interruption up to the column's limit, so only the 999 rule can
// refuse one after it.
const QString Design1500 = QStringLiteral("08:00 09:00 1500 DESIGN    ");
// TooLong and Over999 are the two refusal messages, compared word for word by the interruption
// tests.
const QString TooLong = QStringLiteral("Invalid input: interruption time can't be longer than the "
                                       "time spent in the previous phase.  Input ignored.");
const QString Over999 = QStringLiteral("Invalid input: interruption time can't be longer than 999 "
                                       "minutes.  Input ignored.");
} // namespace

void TestLogEdits::init()
{
    t = std::make_unique<TestProgram>();
    t->start();
}

void TestLogEdits::cleanup()
{
    // A test that asks fewer questions than it queued answers fails here.
    QVERIFY(t->allAnswered());
    t.reset();
}

void TestLogEdits::setLog(const QStringList &lines)
{
    // i = 0 gives "05-01-00" and i = 9 gives "05-10-00", the number padded to two digits.
    for (int i = 0; i < lines.size(); ++i)
        log().append(QStringLiteral("05-%1-00").arg(i + 1, 2, 10, QLatin1Char('0')), lines.at(i));
}

// A double-click reaches a widget as a click, then a press, the double-click
// and a release.
void TestLogEdits::doubleClickAt(QPoint at)
{
    // Events go to the list's viewport, which receives the mouse input, not to the list widget
    // itself.
    QWidget *viewport = window().List1->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
}

void TestLogEdits::doubleClickRow(int row)
{
    // Aims at the centre of the row's visual rect, so the row must be laid out in view.
    doubleClickAt(window().List1->visualRect(log().index(row)).center());
}

QString TestLogEdits::totalsShown()
{
    // Queues OK, triggers the menu and reads the last recorded message; another style or title
    // returns "wrong box" so the comparison fails with a readable value.
    t->dialogs->answerMessage(MsgBoxResult::OK);
    window().mnuTotal->trigger();
    const MessageCall shown = t->dialogs->messages.last();
    if (shown.style != 0 || shown.title != QLatin1String("Task Times"))
        return QStringLiteral("wrong box");
    return shown.prompt;
}

void TestLogEdits::comment_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("expected");
    const QString long55 = QStringLiteral("Reviewed the design with the team and agreed the plan.");
    // 55 characters are cut to their first 40, the same length the input box allows.
    QTest::newRow("55 characters keep 40")
        << Design45 << "" << long55 << Design45 + long55.left(40);
    QTest::newRow("comment replaced, head kept")
        << Design45 + "old note" << "old note" << "new note" << Design45 + "new note";
    QTest::newRow("interruption offers its comment")
        << Interrupted10 << " Interrupted" << " Interrupted" << Interrupted10;
    // A 4-character line is padded with 23 spaces to reach the 27-character head before the
    // comment.
    QTest::newRow("short line is padded")
        << "junk" << "" << "note" << "junk" + QString(23, QLatin1Char(' ')) + "note";
    // 39 letters plus one character of two UTF-16 units make 41 units; cutting at 40 would split
    // the pair, so only the 39 letters stay.
    const QString wide = QString(39, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("character of two units is not split")
        << Design45 << "" << wide << Design45 + QString(39, QLatin1Char('a'));
    // CR LF become two spaces, and the cut then falls after the "s": 10 + 2 + 27 + 1 = 40.
    QTest::newRow("pasted line break becomes spaces")
        << Design45 << "" << "first part\r\n09:00 09:01    1 FAKE      second"
        << Design45 + "first part  09:00 09:01    1 FAKE      s";
    // Tab, NUL and U+2028 each become one space.
    QTest::newRow("tab and other controls become spaces")
        << Design45 << "" << QStringLiteral("a\tb\u0000c\u2028d") << Design45 + "a b c d";
    // An empty answer leaves both the line and the modified flag as they were.
    QTest::newRow("empty answer changes nothing")
        << Design45 + "old note" << "old note" << "" << Design45 + "old note";
}

void TestLogEdits::comment()
{
    QFETCH(QString, line);
    QFETCH(QString, offered);
    QFETCH(QString, answer);
    QFETCH(QString, expected);
    // The edited line sits between two others to show that only row 1 changes and its neighbours
    // keep their places.
    setLog({Code30, line, Design15});
    t->dialogs->answerInput(answer);

    doubleClickRow(1);

    QCOMPARE(t->dialogs->inputs.size(), 1);
    QCOMPARE(t->dialogs->inputs[0].prompt, QStringLiteral("Enter a comment for this log entry."));
    QCOMPARE(t->dialogs->inputs[0].title, QStringLiteral("Add Comment"));
    QCOMPARE(t->dialogs->inputs[0].defaultText, offered);
    QCOMPARE(t->dialogs->inputs[0].maxLength, 40); // the box takes what the comment keeps
    QCOMPARE(log().lines(), QStringList({Code30, expected, Design15}));
    // The list's model must show the new text too, not just the log.
    QCOMPARE(window().List1->model()->index(1, 0).data().toString(), expected);
    // Editing the comment keeps the entry's date.
    QCOMPARE(log().date(1), QStringLiteral("05-02-00"));
    QCOMPARE(t->program->document().IsModified(), !answer.isEmpty());
}

void TestLogEdits::enterEditsTheSelectedComment()
{
    setLog({Design45, Code30});
    window().List1->setFocus();
    window().List1->selectionModel()->select(log().index(1), QItemSelectionModel::ClearAndSelect);
    // The window must be active for the key click to reach the focused list.
    window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
    t->dialogs->answerInput(QStringLiteral("reviewed"));
    QTest::keyClick(window().List1, Qt::Key_Return);
    QCOMPARE(log().line(1), Code30 + "reviewed");
}

void TestLogEdits::commentNeedsAnEntry()
{
    // A double-click below the last entry, and the command with nothing selected.
    setLog({Design45});
    // A point 5 pixels above the viewport's bottom lies below the only row, so the double-click
    // hits no entry.
    doubleClickAt(QPoint(5, window().List1->viewport()->height() - 5));
    window().List1->clearSelection();
    // The handler is also called directly with nothing selected; neither path may ask for input.
    t->program->logCommands().List1_DblClick();
    QVERIFY(t->dialogs->inputs.isEmpty());
    QCOMPARE(log().lines(), QStringList({Design45}));
}

void TestLogEdits::clear_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("cleared");
    // Stored as int because the column is declared int.
    QTest::newRow("Yes clears") << int(MsgBoxResult::Yes) << true;
    QTest::newRow("No keeps") << int(MsgBoxResult::No) << false;
}

void TestLogEdits::clear()
{
    QFETCH(int, answer);
    QFETCH(bool, cleared);
    setLog({Design45});
    t->addEntries({QStringLiteral("05-02-00")}, {Code30}); // the log differs from its file
    t->program->document().SetLogName(QStringLiteral("week10.tlg"));
    t->dialogs->answerMessage(answer);

    window().mnuClearLog->trigger();

    QCOMPARE(t->dialogs->messages.size(), 1);
    QCOMPARE(t->dialogs->messages[0].prompt,
             QStringLiteral("Erase the current log data from the display without saving changes?"));
    QCOMPARE(t->dialogs->messages[0].style, 36);
    QCOMPARE(t->dialogs->messages[0].title, QStringLiteral("Confirm Log Clear"));
    QCOMPARE(log().count(), cleared ? 0 : 2);
    // Dates must stay one per line whether or not the log was cleared.
    QCOMPARE(log().dates().size(), log().count());
    QCOMPARE(window().List1->model()->rowCount(), log().count());
    // Clearing also drops the document name, so the title falls back to Untitled.
    QCOMPARE(window().windowTitle(), cleared ? QStringLiteral("Brindlewax - Untitled")
                                             : QStringLiteral("Brindlewax - week10.tlg"));
    QCOMPARE(t->program->document().IsModified(), !cleared);
}

void TestLogEdits::clearingAnEmptyLogAsksNothing()
{
    // With no lines, Clear asks nothing.
    window().mnuClearLog->trigger();
    QVERIFY(t->dialogs->messages.isEmpty());
}

void TestLogEdits::totals_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("shown");
    // Each task shows as a tab, its name and count, a tab and CR; the total row always comes last,
    // even for an empty log.
    QTest::newRow("empty log") << QStringList() << "\t  Total   0";
    // DESIGN's two entries sum to 60 and it is listed first, where it first appears.
    QTest::newRow("DESIGN 45, CODE 30, DESIGN 15")
        << QStringList({Design45, Code30, Design15})
        << "\tDESIGN    60\t\r\tCODE      30\t\r\t  Total   90";
    // 45 - 10 = 35: the interruption's negative count is added to its task.
    QTest::newRow("interruption of 10")
        << QStringList({Design45, Interrupted10}) << "\tDESIGN    35\t\r\t  Total   35";
}

void TestLogEdits::totals()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, shown);
    setLog(lines);
    QCOMPARE(totalsShown(), shown);
    // Find_Total_Times returns the same text the box shows.
    QCOMPARE(t->program->logCommands().Find_Total_Times(), shown);
}

// The real message box shows tab-aligned text in a fixed-pitch font, so the
// sums stand in one column; other messages keep the box's own font.
void TestLogEdits::totalsBoxKeepsItsColumns_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<bool>("fixedPitch");
    QTest::newRow("totals") << TotalTimesText({Design45, Code30}) << true;
    QTest::newRow("plain message") << TooLong << false;
}

void TestLogEdits::totalsBoxKeepsItsColumns()
{
    QFETCH(QString, prompt);
    QFETCH(bool, fixedPitch);
    QString shown;
    // Starts opposite to the expected value, so a box that was never found fails the comparison.
    bool pitch = !fixedPitch;
    // The zero-delay timer runs once the modal box's event loop is turning; it reads the visible
    // box's label and clicks OK so MsgBox returns.
    QTimer::singleShot(0, this, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible())
                continue;
            // The label is looked up by the object name the test expects Qt to give the message
            // text.
            if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
                shown = label->text();
                pitch = QFontInfo(label->font()).fixedPitch();
            }
            box->button(QMessageBox::Ok)->click();
        }
    });
    QtDialogs dialogs;
    QCOMPARE(dialogs.MsgBox(prompt, 0, QStringLiteral("Task Times")), MsgBoxResult::OK);
    // The label holds the prompt as QtDialogs converts it, so that converted text is the expected
    // value.
    QCOMPARE(shown, QtDialogs::DisplayText(prompt));
    QCOMPARE(pitch, fixedPitch);
}

void TestLogEdits::interruption_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("appended");
    const QStringList design({Code30, Design45});
    // Each appended line has zero times, the negative count right-aligned in four characters, the
    // previous line's task, and " Interrupted".
    QTest::newRow("10 after 45")
        << design << QStringList({"10"}) << "00:00 00:00  -10 DESIGN     Interrupted";
    QTest::newRow("equal to the last count")
        << design << QStringList({"45"}) << "00:00 00:00  -45 DESIGN     Interrupted";
    // "-2.5" fits in four characters, so its decimals are kept.
    QTest::newRow("fraction that fits keeps its decimals")
        << design << QStringList({"2.5"}) << "00:00 00:00 -2.5 DESIGN     Interrupted";
    // 12.5 gives 12 and 13.5 gives 14: a half rounds to the even number.
    QTest::newRow("12.5 is rounded to 12")
        << design << QStringList({"12.5"}) << "00:00 00:00  -12 DESIGN     Interrupted";
    QTest::newRow("13.5 is rounded to 14")
        << design << QStringList({"13.5"}) << "00:00 00:00  -14 DESIGN     Interrupted";
    QTest::newRow("blanks around the number")
        << design << QStringList({" 10 "}) << "00:00 00:00  -10 DESIGN     Interrupted";
    QTest::newRow("abc is asked again")
        << design << QStringList({"abc", "10"}) << "00:00 00:00  -10 DESIGN     Interrupted";
    // "&O8" has the octal prefix but no octal digit, so it is not read as a number.
    QTest::newRow("octal prefix and no octal digit is asked again")
        << design << QStringList({"&O8", "10"}) << "00:00 00:00  -10 DESIGN     Interrupted";
    // An empty answer cancels only at the first question; later it just asks again.
    QTest::newRow("empty at the second question is asked again")
        << design << QStringList({"abc", "", "10"}) << "00:00 00:00  -10 DESIGN     Interrupted";
    QTest::newRow("only spaces are asked again")
        << design << QStringList({"   ", "10"}) << "00:00 00:00  -10 DESIGN     Interrupted";
    QTest::newRow("0 and below are asked again")
        << design << QStringList({"0", "-5", "10"}) << "00:00 00:00  -10 DESIGN     Interrupted";
    // 0.25 rounds to 0, which is refused like 0 itself.
    QTest::newRow("a count rounded to 0 is asked again")
        << design << QStringList({"0.25", "10"}) << "00:00 00:00  -10 DESIGN     Interrupted";
    // 999 needs a previous count of at least 999, hence Design1500.
    QTest::newRow("999 fills the minutes column")
        << QStringList({Design1500}) << QStringList({"999"})
        << "00:00 00:00 -999 DESIGN     Interrupted";
    QTest::newRow("999.4 is rounded to 999")
        << QStringList({Design1500}) << QStringList({"999.4"})
        << "00:00 00:00 -999 DESIGN     Interrupted";
    // A line that ends after its minutes gives a blank task column in the appended line.
    QTest::newRow("short last line reads blanks")
        << QStringList({"09:00 09:45   45"}) << QStringList({"10"})
        << "00:00 00:00  -10            Interrupted";
    // An empty first answer appends nothing and leaves the document unmodified.
    QTest::newRow("cancel at the first question")
        << design << QStringList({""}) << "";
}

void TestLogEdits::interruption()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, answers);
    QFETCH(QString, appended);
    setLog(lines);
    for (const QString &answer : answers)
        t->dialogs->answerInput(answer);

    QTest::mouseClick(window().cmdInterrupt, Qt::LeftButton);

    // One input per queued answer: each invalid answer asks again and shows no message.
    QCOMPARE(t->dialogs->inputs.size(), answers.size());
    for (const InputCall &call : std::as_const(t->dialogs->inputs)) {
        QCOMPARE(call.prompt, QStringLiteral("How long were you interrupted?"));
        QVERIFY(call.title.isEmpty());
        QVERIFY(call.defaultText.isEmpty());
    }
    QVERIFY(t->dialogs->messages.isEmpty());
    const QStringList expected = appended.isEmpty() ? lines : lines + QStringList({appended});
    QCOMPARE(log().lines(), expected);
    QCOMPARE(log().dates().size(), expected.size());
    if (!appended.isEmpty())
        QCOMPARE(log().dates().last(), log().date(lines.size() - 1)); // the interrupted entry's
    QCOMPARE(t->program->document().IsModified(), !appended.isEmpty());
    // No row stays selected after the interruption.
    QVERIFY(window().List1->selectionModel()->selectedIndexes().isEmpty());
}

void TestLogEdits::interruptionRefused_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message");
    QTest::newRow("longer than the last count") << QStringList({Design45}) << "50" << TooLong;
    QTest::newRow("right after an interruption")
        << QStringList({Design45, Interrupted10}) << "5" << TooLong;
    // An empty log or a last line with no readable minutes has no count, so even 1 is too long.
    QTest::newRow("empty log") << QStringList() << "1" << TooLong;
    QTest::newRow("last line without minutes") << QStringList({"junk"}) << "1" << TooLong;
    // 100000 is also beyond 999, yet the too-long message wins.
    QTest::newRow("too long to write") << QStringList({Design45}) << "100000" << TooLong;
    // 12.51 rounds to 13, which is above 12.
    QTest::newRow("rounded above the last count")
        << QStringList({"09:00 09:12   12 DESIGN    "}) << "12.51" << TooLong;
    // 45.4 would round to 45 but is compared as typed, so it exceeds 45.
    QTest::newRow("45.4 after 45, as typed") << QStringList({Design45}) << "45.4" << TooLong;
    QTest::newRow("1000 does not fit the column") << QStringList({Design1500}) << "1000" << Over999;
    // 999.5 rounds to 1000, one past what the minutes column holds.
    QTest::newRow("999.5 rounds to 1000") << QStringList({Design1500}) << "999.5" << Over999;
    // A hexadecimal answer is read as a number and refused as too long, not asked again.
    QTest::newRow("hexadecimal beyond every count")
        << QStringList({Design45}) << "&H10000000000000001" << TooLong;
}

void TestLogEdits::interruptionRefused()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, answer);
    QFETCH(QString, message);
    setLog(lines);
    t->dialogs->answerInput(answer);
    t->dialogs->answerMessage(MsgBoxResult::OK);

    // One refusal shows one message and ends the command without asking again.
    t->program->logCommands().cmdInterrupt_Click();

    QCOMPARE(t->dialogs->messages.size(), 1);
    QCOMPARE(t->dialogs->messages[0].prompt, message);
    QCOMPARE(t->dialogs->messages[0].style, 0);
    QVERIFY(t->dialogs->messages[0].title.isEmpty());
    QCOMPARE(log().lines(), lines);
    QCOMPARE(log().dates().size(), lines.size());
    QVERIFY(!t->program->document().IsModified());
}

void TestLogEdits::interruptionLowersItsTaskTotal_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("shown");
    // 45 - 10 leaves DESIGN at 35 and the total at 65.
    QTest::newRow("10") << "10" << "\tCODE      30\t\r\tDESIGN    35\t\r\t  Total   65";
    // 45 - 45 leaves DESIGN listed with 0.
    QTest::newRow("all of it") << "45" << "\tCODE      30\t\r\tDESIGN    0\t\r\t  Total   30";
    // The line keeps "-2.5", but the totals read it as 2, giving 43.
    QTest::newRow("2.5 reads back as 2")
        << "2.5" << "\tCODE      30\t\r\tDESIGN    43\t\r\t  Total   73";
    // 12.5 was written as -12, so DESIGN shows 45 - 12 = 33.
    QTest::newRow("12.5 written and read as 12")
        << "12.5" << "\tCODE      30\t\r\tDESIGN    33\t\r\t  Total   63";
}

void TestLogEdits::interruptionLowersItsTaskTotal()
{
    QFETCH(QString, answer);
    QFETCH(QString, shown);
    setLog({Code30, Design45});
    t->dialogs->answerInput(answer);
    window().cmdInterrupt->click();
    QCOMPARE(totalsShown(), shown);
}

QTEST_MAIN(TestLogEdits)
#include "tst_logedits.moc"
