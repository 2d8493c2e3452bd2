/*
 * Checks EditedEntry, which turns a log line into the edit dialog's text fields and back. Of
 * splits a stored date and line into Fields, shown as the dialog shows them, and IsInterruption
 * tells an interruption line apart from a timed one. Make takes the original line, the typed
 * Fields and the entry above, if there is one. It returns a Result holding the rebuilt line, the
 * stored date and a Problem naming the first field it refused. The two helpers below build Fields
 * for the two dialog layouts: a timed entry with start and stop, and an interruption with minutes.
 */
#include "entry/EditedEntry.h"

#include <QTest>

using EditedEntry::Fields;
using EditedEntry::Problem;

// Lets Problem serve as a QTest column type.
Q_DECLARE_METATYPE(EditedEntry::Problem)

// Editing an entry that is in the log: what the dialog offers for it, and
// the line and date the typed fields make.
class TestEditedEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void offered_data();
    void offered();
    void made_data();
    void made();
    void refused_data();
    void refused();
};

namespace {
// Fixed columns: start, stop, minutes right-aligned in four characters, the nine-character task
// label, then the comment from character 27. The minutes column reads 8 across a 7-minute span, so
// it comes from the timer and not from the two times.
const QString Timed = QStringLiteral("09:05 09:12    8 DESIGN    ");
const QString Typed = QStringLiteral(" 9:30 10:15   45 CODE      met Ana");
// The minutes are stored negative, and the comment keeps a leading blank.
const QString Interrupted = QStringLiteral("00:00 00:00  -10 DESIGN     Interrupted");
// Passed to Make as the entry above; its 45 minutes limit how long an interruption under it may
// be.
const QString Design45 = QStringLiteral("09:00 09:45   45 DESIGN    ");

// Fills only the timed-entry fields; minutes and interruption stay as Fields leaves them.
Fields fields(const QString &date, const QString &start, const QString &stop, const QString &task,
              const QString &comment = QString())
{
    Fields f;
    f.date = date;
    f.start = start;
    f.stop = stop;
    f.task = task;
    f.comment = comment;
    return f;
}

// Typed minutes replace start and stop; the default comment keeps the leading blank that the
// stored line holds.
Fields interruption(const QString &date, const QString &minutes, const QString &task,
                    const QString &comment = QStringLiteral(" Interrupted"))
{
    Fields f;
    f.interruption = true;
    f.date = date;
    f.minutes = minutes;
    f.task = task;
    f.comment = comment;
    return f;
}
} // namespace

void TestEditedEntry::offered_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("shown"); // date, start, stop, minutes, task, comment
    QTest::addColumn<bool>("isInterruption");
    // The stored month-day-year date is shown with slashes and four digits, the times lose their
    // colon, and the task keeps its padding to nine characters.
    QTest::newRow("timed entry") << "03-02-26" << Timed
                                 << QStringList{"03/02/2026", "0905", "0912", "", "DESIGN   ", ""}
                                 << false;
    // The leading blank of the hour is dropped, and a two-digit year of 99 shows as 1999 while 26
    // shows as 2026.
    QTest::newRow("typed entry, one-digit hour")
        << "05-07-99" << Typed
        << QStringList{"05/07/1999", "930", "1015", "", "CODE     ", "met Ana"} << false;
    // The minutes are shown without their sign, and no times are shown.
    QTest::newRow("interruption") << "03-02-26" << Interrupted
                                  << QStringList{"03/02/2026", "", "", "10", "DESIGN   ",
                                                 " Interrupted"}
                                  << true;
    // A date that cannot be read is shown as stored, not emptied.
    QTest::newRow("date that reads as none is shown as stored")
        << "junk" << Timed << QStringList{"junk", "0905", "0912", "", "DESIGN   ", ""} << false;
}

void TestEditedEntry::offered()
{
    QFETCH(QString, date);
    QFETCH(QString, line);
    QFETCH(QStringList, shown);
    QFETCH(bool, isInterruption);
    const Fields f = EditedEntry::Of(date, line);
    QCOMPARE(QStringList({f.date, f.start, f.stop, f.minutes, f.task, f.comment}), shown);
    QCOMPARE(f.interruption, isInterruption);
    // IsInterruption reads the line alone, yet it must agree with the flag that Of set.
    QCOMPARE(EditedEntry::IsInterruption(line), isInterruption);
}

void TestEditedEntry::made_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<Fields>("typed");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("made");
    QTest::newRow("another task and stop time")
        << Timed << fields("03/02/2026", "0905", "1000", "CODE     ") << "03-02-26"
        << "09:05 10:00   55 CODE      ";
    // With start and stop unchanged the timer's count of 8 is kept; the row above shows that a new
    // stop time makes the count from the times, 10:00 less 09:05 giving 55.
    QTest::newRow("another task keeps the timed count")
        << Timed << fields("03/02/2026", "0905", "0912", "CODE     ") << "03-02-26"
        << "09:05 09:12    8 CODE      ";
    // A date typed without leading zeros is stored in the two-digit form, and the line stays as it
    // was.
    QTest::newRow("another date") << Timed << fields("3/3/26", "0905", "0912", "DESIGN   ")
                                  << "03-03-26" << Timed;
    // "905" is laid out as " 9:05", and the count becomes 10:15 less 9:05, which is 70.
    QTest::newRow("times laid as typed") << Timed << fields("03/02/2026", "905", "1015", "DESIGN   ")
                                         << "03-02-26" << " 9:05 10:15   70 DESIGN    ";
    QTest::newRow("comment added") << Timed
                                   << fields("03/02/2026", "0905", "0912", "DESIGN   ", "review")
                                   << "03-02-26" << Timed + "review";
    QTest::newRow("comment emptied") << Typed << fields("05/07/1999", "930", "1015", "CODE     ")
                                     << "05-07-99" << " 9:30 10:15   45 CODE      ";
    // A comment of blanks alone is dropped, like an empty one.
    QTest::newRow("comment of blanks is none")
        << Typed << fields("05/07/1999", "930", "1015", "CODE     ", "   ") << "05-07-99"
        << " 9:30 10:15   45 CODE      ";
    // Longer comments are cut to 40 characters.
    QTest::newRow("comment keeps 40 characters")
        << Timed << fields("03/02/2026", "0905", "0912", "DESIGN   ", QString(50, QLatin1Char('c')))
        << "03-02-26" << Timed + QString(40, QLatin1Char('c'));
    QTest::newRow("interruption's minutes")
        << Interrupted << interruption("03/02/2026", "25", "DESIGN   ") << "03-02-26"
        << "00:00 00:00  -25 DESIGN     Interrupted";
    QTest::newRow("interruption's task, minutes kept")
        << Interrupted << interruption("03/02/2026", "10", "CODE     ") << "03-02-26"
        << "00:00 00:00  -10 CODE       Interrupted";
    // An interruption as long as the entry above is allowed; only a longer one is refused.
    QTest::newRow("interruption equal to the entry above")
        << Interrupted << interruption("03/02/2026", "45", "DESIGN   ") << "03-02-26"
        << "00:00 00:00  -45 DESIGN     Interrupted";
}

void TestEditedEntry::made()
{
    QFETCH(QString, line);
    QFETCH(Fields, typed);
    QFETCH(QString, date);
    QFETCH(QString, made);
    // Every made row edits under Design45, so an interruption may take at most 45 minutes.
    const EditedEntry::Result result = EditedEntry::Make(line, typed, Design45);
    QCOMPARE(result.problem, Problem::None);
    QCOMPARE(result.date, date);
    QCOMPARE(result.line, made);
}

void TestEditedEntry::refused_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<Fields>("typed");
    QTest::addColumn<QString>("above"); // the entry above; empty: none
    QTest::addColumn<Problem>("problem");
    QTest::newRow("date") << Timed << fields("2/30/2026", "0905", "0912", "DESIGN   ") << Design45
                          << Problem::Date;
    QTest::newRow("start") << Timed << fields("03/02/2026", "2400", "0912", "DESIGN   ") << Design45
                           << Problem::StartTime;
    QTest::newRow("stop") << Timed << fields("03/02/2026", "0905", "9a", "DESIGN   ") << Design45
                          << Problem::StopTime;
    QTest::newRow("task") << Timed << fields("03/02/2026", "0905", "0912", "") << Design45
                          << Problem::Task;
    // A stop earlier than the start is refused; it is not taken as passing midnight.
    QTest::newRow("stop before start") << Timed << fields("03/02/2026", "0905", "0800", "DESIGN   ")
                                       << Design45 << Problem::Span;
    QTest::newRow("interruption of no minutes")
        << Interrupted << interruption("03/02/2026", "abc", "DESIGN   ") << Design45
        << Problem::Minutes;
    QTest::newRow("interruption of 0") << Interrupted << interruption("03/02/2026", "0", "DESIGN   ")
                                       << Design45 << Problem::Minutes;
    // An interruption's date is checked like any other date, so an empty one is refused.
    QTest::newRow("interruption's date") << Interrupted << interruption("", "10", "DESIGN   ")
                                         << Design45 << Problem::Date;
    QTest::newRow("interruption longer than the entry above")
        << Interrupted << interruption("03/02/2026", "50", "DESIGN   ") << Design45
        << Problem::LongerThanLast;
    // With no entry above there is nothing to interrupt, so even 5 minutes is refused.
    QTest::newRow("interruption changed at the top of the log")
        << Interrupted << interruption("03/02/2026", "5", "DESIGN   ") << QString()
        << Problem::LongerThanLast;
    // The comparison keeps the fraction, so 45.4 is longer than 45.
    QTest::newRow("interruption longer by a fraction")
        << Interrupted << interruption("03/02/2026", "45.4", "DESIGN   ") << Design45
        << Problem::LongerThanLast;
    // 1000 minutes fits inside the 2000 minutes above, but "-1000" needs five characters and the
    // minutes column holds four.
    QTest::newRow("interruption too long for its column")
        << Interrupted << interruption("03/02/2026", "1000", "DESIGN   ")
        << QStringLiteral("08:00 17:00 2000 DESIGN    ") << Problem::TooLong;
}

void TestEditedEntry::refused()
{
    QFETCH(QString, line);
    QFETCH(Fields, typed);
    QFETCH(QString, above);
    QFETCH(Problem, problem);
    // An empty column value stands for no entry above, and is passed as nullopt.
    const auto entryAbove = above.isEmpty() ? std::nullopt : std::optional<QString>(above);
    QCOMPARE(EditedEntry::Make(line, typed, entryAbove).problem, problem);
}

QTEST_GUILESS_MAIN(TestEditedEntry)
#include "tst_editedentry.moc"
