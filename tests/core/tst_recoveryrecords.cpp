/*
 * Tests two recovery formats: the record of a running timing, handled by TimingRecords, and the
 * journal of a log, replayed by Journal::Read. A timing record is a heading followed by one
 * tab-separated field per line. Parse must read back whatever Format wrote, and must refuse text
 * that is damaged or implausible at the moment of reading it is given. From a record, EntryUntil
 * builds the log entry up to a chosen end, and Question and Choices build the prompt and the
 * answers it allows. A journal is a snapshot of entries followed by change records; Read replays
 * them, drops a change cut short at the end and refuses anything else out of place.
 */
#include "recovery/Journal.h"
#include "recovery/TimingRecord.h"

#include <QTest>
#include <QTimeZone>

// Lets TimingRecord serve as the type of a QtTest data column.
Q_DECLARE_METATYPE(TimingRecord)

// The recovery records as text: the record of a running timing and the
// journal of a log, what they read back as, and what damage looks like.
class TestRecoveryRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void timingRecordReadsBack_data();
    void timingRecordReadsBack();
    void timingRecordText();
    void timingRecordTimes_data();
    void timingRecordTimes();
    void damagedTimingRecords_data();
    void damagedTimingRecords();
    void timingQuestion_data();
    void timingQuestion();
    void timingEntry_data();
    void timingEntry();
    void journalReplays_data();
    void journalReplays();
    void damagedJournals_data();
    void damagedJournals();
};

namespace {

const QDate Day(2026, 12, 14);
// A QTimeZone built from seconds is a fixed offset with no daylight-saving rules.
const QTimeZone CET(3600); // the clock's offset from UTC where the record was written
// When the next start reads the records.
const QDateTime Now(Day, QTime(23, 0));

// Task label, start, last sign of life, log name and log path, in the record's field order.
TimingRecord design()
{
    return {QStringLiteral("DESIGN   "), QDateTime(Day, QTime(9, 5, 20), CET),
            QDateTime(Day, QTime(11, 42, 3), CET), QStringLiteral("week.tlg"),
            QStringLiteral("/home/ann/week.tlg")};
}

// The exact bytes Format must write for design(). The times carry milliseconds and the offset they
// were written with.
const QByteArray DesignText = "Brindlewax timing 1\n"
                              "task\tDESIGN   \n"
                              "started\t2026-12-14T09:05:20.000+01:00\n"
                              "seen\t2026-12-14T11:42:03.000+01:00\n"
                              "log\tweek.tlg\n"
                              "path\t/home/ann/week.tlg\n";

// A journal's heading and naming for "week.tlg", then `rest`.
QByteArray journal(const QByteArray &rest)
{
    return "Brindlewax recovery journal 1\n"
           "log\tweek.tlg\n"
           "path\t/home/ann/week.tlg\n"
           "file\t38\tabc123\n"
           + rest;
}

// A snapshot: the count of unsaved changes, the number of entries announced, then that many entry
// lines, each holding a date and the line text.
const QByteArray TwoEntries = "changes\t0\n"
                              "entries\t2\n"
                              "entry\t12-14-26\t09:05 09:12    8 DESIGN    \n"
                              "entry\t12-14-26\t09:20 09:31   12 CODE      \n";

} // namespace

void TestRecoveryRecords::timingRecordReadsBack_data()
{
    QTest::addColumn<TimingRecord>("record");
    QTest::newRow("titled log") << design();
    // An untitled log has no path, so the empty path must survive the round trip.
    TimingRecord untitled = design();
    untitled.logName = QStringLiteral("Untitled");
    untitled.logPath.clear();
    QTest::newRow("untitled log") << untitled;
    TimingRecord odd = design();
    // Tab, backslash and line break are escaped on writing, which keeps every field on its own
    // line.
    odd.logPath = QStringLiteral("/home/ann/tab\there\\back slash\nline.tlg");
    odd.task = QStringLiteral("R\u00c9VISION ");
    QTest::newRow("tab, backslash, line break and accent") << odd;
    TimingRecord west = design();
    // QDateTime equality compares instants, so these rows check the moment read back.
    // timingRecordText pins the offset as written.
    west.started = QDateTime(Day, QTime(9, 5, 20), QTimeZone(-5 * 3600));
    west.seen = QDateTime(Day, QTime(11, 42, 3), QTimeZone(-5 * 3600));
    QTest::newRow("west of UTC") << west;
    TimingRecord utc = design();
    utc.started = QDateTime(Day, QTime(9, 5, 20), QTimeZone::utc());
    utc.seen = QDateTime(Day, QTime(11, 42, 3), QTimeZone::utc());
    QTest::newRow("UTC") << utc;
}

void TestRecoveryRecords::timingRecordReadsBack()
{
    QFETCH(TimingRecord, record);
    const QByteArray text = TimingRecords::Format(record);
    // Six is the heading plus the five fields, so a line break left unescaped would change the
    // count.
    QCOMPARE(text.count('\n'), 6); // one line a field, whatever the field holds
    // Now goes in because Parse refuses records that cannot come before the moment of reading,
    // such as one started after it.
    QCOMPARE(TimingRecords::Parse(text, Now), std::optional<TimingRecord>(record));
}

void TestRecoveryRecords::timingRecordText()
{
    // Pins the exact bytes, which the read-back rows alone do not: a form that changed on both
    // sides would still round-trip.
    QCOMPARE(TimingRecords::Format(design()), DesignText);
}

void TestRecoveryRecords::timingRecordTimes_data()
{
    QTest::addColumn<QByteArray>("started");
    QTest::addColumn<QByteArray>("seen");
    QTest::addColumn<QString>("line"); // the entry logged to the last sign of life
    // Times without an offset are read as local time. Each line shows the clock time as written,
    // whatever offset or Z it carries.
    QTest::newRow("local, as earlier versions wrote them")
        << QByteArray("2026-12-14T09:05:20.000") << QByteArray("2026-12-14T11:42:03.000")
        << "09:05 11:42  157 DESIGN    ";
    QTest::newRow("with their offset")
        << QByteArray("2026-12-14T09:05:20.000+01:00") << QByteArray("2026-12-14T11:42:03.000+01:00")
        << "09:05 11:42  157 DESIGN    ";
    QTest::newRow("in UTC") << QByteArray("2026-12-14T09:05:20.000Z")
                            << QByteArray("2026-12-14T11:42:03.000Z") << "09:05 11:42  157 DESIGN    ";
    // The clocks go back an hour at 02:00: 40 minutes pass from 01:50 to the
    // second 01:30.
    QTest::newRow("across the autumn clock change")
        << QByteArray("2026-11-01T01:50:00.000-04:00") << QByteArray("2026-11-01T01:30:00.000-05:00")
        << "01:50 01:30   41 DESIGN    ";
}

// Each time shows as the clock showed it when it was written, and the
// minutes are the real time elapsed.
void TestRecoveryRecords::timingRecordTimes()
{
    QFETCH(QByteArray, started);
    QFETCH(QByteArray, seen);
    QFETCH(QString, line);
    // The fetched times replace the two in DesignText, so only the form of the times varies.
    const std::optional<TimingRecord> record = TimingRecords::Parse(
        QByteArray(DesignText)
            .replace("2026-12-14T09:05:20.000+01:00", started)
            .replace("2026-12-14T11:42:03.000+01:00", seen),
        Now);
    QVERIFY(record);
    // The entry ends at seen, the last sign of life, which is the end the first choice offers.
    const std::optional<TimingRecords::Entry> entry = TimingRecords::EntryUntil(*record, record->seen);
    QVERIFY(entry);
    QCOMPARE(entry->line, line);
    // The question must quote the start as the line shows it, so both read the clock the same way.
    QVERIFY(TimingRecords::Question(*record, Now)
                .contains(QStringLiteral("started %1 on").arg(line.left(5))));
}

void TestRecoveryRecords::damagedTimingRecords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    // A heading with no fields, a different format number and a renamed field are each refused.
    QTest::newRow("heading only") << QByteArray("Brindlewax timing 1\n");
    QTest::newRow("another heading") << QByteArray(DesignText).replace("timing 1", "timing 9");
    QTest::newRow("no start") << QByteArray(DesignText).replace("started\t", "begun\t");
    QTest::newRow("start not a time")
        << QByteArray(DesignText).replace("2026-12-14T09:05:20.000", "yesterday");
    QTest::newRow("field without value") << QByteArray(DesignText).replace("task\tDESIGN   ", "task");
    // Only the escapes Format writes are accepted; any other backslash sequence refuses the whole
    // record.
    QTest::newRow("unknown escape") << QByteArray(DesignText).replace("week.tlg\n", "we\\ek.tlg\n");
    // Keeps the heading, task and both times but loses the log name and path.
    QTest::newRow("cut off before the log") << DesignText.left(DesignText.indexOf("log\t"));
    // The length of 11 is given so that the NULs are kept.
    QTest::newRow("binary") << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0\n", 11);
    // What no running timing could have left.
    QTest::newRow("started before 2000")
        << QByteArray(DesignText).replace("2026-12-14T09:05:20", "1999-12-31T09:05:20");
    // Both times move a day, so the start lies after Now while seen still follows it; only the
    // check against Now can refuse this row.
    QTest::newRow("started after now")
        << QByteArray(DesignText)
               .replace("2026-12-14T09:05:20", "2026-12-15T09:05:20")
               .replace("2026-12-14T11:42:03", "2026-12-15T11:42:03");
    // Seen one second before the start is enough to refuse the record.
    QTest::newRow("last seen before the start")
        << QByteArray(DesignText).replace("2026-12-14T11:42:03", "2026-12-14T09:05:19");
    // The task must be a label of one to nine characters that is not all blanks and holds no line
    // break or control character, escaped or not. "DESIGN    X" is eleven.
    QTest::newRow("empty task") << QByteArray(DesignText).replace("task\tDESIGN   ", "task\t");
    QTest::newRow("task of blanks")
        << QByteArray(DesignText).replace("task\tDESIGN   ", "task\t         ");
    QTest::newRow("task longer than a label")
        << QByteArray(DesignText).replace("task\tDESIGN   ", "task\tDESIGN    X");
    QTest::newRow("line break in the task")
        << QByteArray(DesignText).replace("task\tDESIGN   ", "task\tDES\\nIGN");
    QTest::newRow("control character in the task")
        << QByteArray(DesignText).replace("task\tDESIGN   ", "task\tDES\x01IGN");
}

void TestRecoveryRecords::damagedTimingRecords()
{
    QFETCH(QByteArray, bytes);
    // Every refusal is the empty optional, never a partly filled record.
    QCOMPARE(TimingRecords::Parse(bytes, Now), std::nullopt);
}

void TestRecoveryRecords::timingQuestion_data()
{
    QTest::addColumn<QDateTime>("started");
    QTest::addColumn<QDateTime>("seen");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("choices");
    // These times carry no zone, so they are local. The question names the task trimmed and dates
    // it MM/DD/YY with slashes. It adds a date to the last sign of life only when that falls on
    // another day.
    QTest::newRow("same day") << QDateTime(Day, QTime(9, 5, 20)) << QDateTime(Day, QTime(11, 42, 3))
                              << QDateTime(Day, QTime(12, 30))
                              << "Brindlewax was closed while timing DESIGN, started 09:05 on "
                                 "12/14/26 and last seen running at 11:42."
                              << QStringList{"Log it to 11:42", "Log it to now", "Discard"};
    QTest::newRow("seen after midnight")
        << QDateTime(Day, QTime(23, 30)) << QDateTime(Day.addDays(1), QTime(0, 20, 40))
        << QDateTime(Day.addDays(1), QTime(8, 0))
        << "Brindlewax was closed while timing DESIGN, started 23:30 on 12/14/26 and last seen "
           "running at 00:20 on 12/15/26."
        << QStringList{"Log it to 00:20", "Log it to now", "Discard"};
    // A log entry holds at most 9,999 minutes (four columns).
    QTest::newRow("8 days on, seen soon after the start")
        << QDateTime(Day.addDays(-8), QTime(9, 20)) << QDateTime(Day.addDays(-8), QTime(9, 30))
        << QDateTime(Day, QTime(15, 18))
        << "Brindlewax was closed while timing DESIGN, started 09:20 on 12/06/26 and last seen "
           "running at 09:30.\r\n\r\nA log entry holds at most 9,999 minutes: it can be logged "
           "to 09:30 only, not to now."
        << QStringList{"Log it to 09:30", "Discard"};
    // In the row above, 8 days plus 09:20 to 15:18 make 11,878 minutes to now, so logging to now
    // is dropped while 10 minutes to seen still fit. Here seen itself is past the limit, so only
    // Discard is left; the notice follows a blank paragraph made of CR LF pairs.
    QTest::newRow("seen 8 days after the start")
        << QDateTime(Day.addDays(-8), QTime(9, 20)) << QDateTime(Day, QTime(9, 30))
        << QDateTime(Day, QTime(15, 18))
        << "Brindlewax was closed while timing DESIGN, started 09:20 on 12/06/26 and last seen "
           "running at 09:30 on 12/14/26.\r\n\r\nA log entry holds at most 9,999 minutes, and "
           "this timing ran longer: it cannot be logged."
        << QStringList{"Discard"};
    // Now is 9,998 minutes 59 seconds after the start, which makes a line of 9,999. So logging to
    // now is still offered at the very edge.
    QTest::newRow("9,999 minutes to now")
        << QDateTime(Day, QTime(9, 5, 20)) << QDateTime(Day, QTime(11, 42, 3))
        << QDateTime(Day, QTime(9, 5, 20)).addSecs(9998 * 60 + 59)
        << "Brindlewax was closed while timing DESIGN, started 09:05 on 12/14/26 and last seen "
           "running at 11:42."
        << QStringList{"Log it to 11:42", "Log it to now", "Discard"};
}

void TestRecoveryRecords::timingQuestion()
{
    QFETCH(QDateTime, started);
    QFETCH(QDateTime, seen);
    QFETCH(QDateTime, now);
    QFETCH(QString, question);
    QFETCH(QStringList, choices);
    TimingRecord record = design();
    record.started = started;
    record.seen = seen;
    QCOMPARE(TimingRecords::Question(record, now), question);
    QCOMPARE(TimingRecords::Choices(record, now), choices);
}

void TestRecoveryRecords::timingEntry_data()
{
    QTest::addColumn<QDateTime>("started");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("line");
    // 7 min 10 s gives 8, and 2 h 36 min 43 s to the last sign of life gives 157.
    QTest::newRow("7 min 10 s")
        << QDateTime(Day, QTime(9, 5, 20)) << QDateTime(Day, QTime(9, 12, 30)) << "12-14-26"
        << "09:05 09:12    8 DESIGN    ";
    QTest::newRow("to the last sign of life")
        << QDateTime(Day, QTime(9, 5, 20)) << QDateTime(Day, QTime(11, 42, 3)) << "12-14-26"
        << "09:05 11:42  157 DESIGN    ";
    // The date is the start's, written MM-DD-YY, even when the end falls after midnight; 50 min 40
    // s gives 51.
    QTest::newRow("across midnight, dated the day it started")
        << QDateTime(Day, QTime(23, 30)) << QDateTime(Day.addDays(1), QTime(0, 20, 40))
        << "12-14-26" << "23:30 00:20   51 DESIGN    ";
    // An end before the start still makes a one-minute line.
    QTest::newRow("clock set back before the start")
        << QDateTime(Day, QTime(9, 5)) << QDateTime(Day, QTime(8, 0)) << "12-14-26"
        << "09:05 08:00    1 DESIGN    ";
    // Seven days less 82 minutes is 9,998 whole minutes, which shows as 9,999. One minute more
    // would need 10,000, which four columns cannot hold, so EntryUntil returns nothing.
    QTest::newRow("9,999 minutes, the most a line holds")
        << QDateTime(Day, QTime(9, 5, 20)) << QDateTime(Day.addDays(7), QTime(7, 43, 20))
        << "12-14-26" << "09:05 07:43 9999 DESIGN    ";
    QTest::newRow("10,000 minutes make no line")
        << QDateTime(Day, QTime(9, 5, 20)) << QDateTime(Day.addDays(7), QTime(7, 44, 20))
        << "12-14-26" << "";
}

void TestRecoveryRecords::timingEntry()
{
    QFETCH(QDateTime, started);
    QFETCH(QDateTime, end);
    QFETCH(QString, date);
    QFETCH(QString, line);
    TimingRecord record = design();
    record.started = started;
    // The record's seen stays as design() set it; EntryUntil takes the end as its own argument.
    const std::optional<TimingRecords::Entry> entry = TimingRecords::EntryUntil(record, end);
    if (line.isEmpty()) {
        QVERIFY(!entry);
        return;
    }
    QVERIFY(entry);
    QCOMPARE(entry->date, date);
    QCOMPARE(entry->line, line);
}

void TestRecoveryRecords::journalReplays_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<qsizetype>("changes");
    QTest::addColumn<QString>("name");

    // Line texts as the journal stores them; the dates are kept apart.
    const QString design = QStringLiteral("09:05 09:12    8 DESIGN    ");
    const QString code = QStringLiteral("09:20 09:31   12 CODE      ");
    const QString test = QStringLiteral("09:40 09:52   13 TEST      ");
    const QStringList two{"12-14-26", "12-14-26"};
    // Replay applies each change to the snapshot in order. The change count starts at the
    // snapshot's figure, each change record adds one, and "saved" sets it back to 0.
    QTest::newRow("snapshot alone") << journal(TwoEntries) << QStringList{design, code} << two
                                    << qsizetype(0) << "week.tlg";
    // An insert gives a row and a count, followed by that many entry lines; row 1 puts the new
    // entry between the two.
    QTest::newRow("an entry put in the middle")
        << journal(TwoEntries + "insert\t1\t1\nentry\t12-15-26\t" + test.toUtf8() + "\n")
        << QStringList{design, test, code} << QStringList{"12-14-26", "12-15-26", "12-14-26"}
        << qsizetype(1) << "week.tlg";
    // A row equal to the number of entries appends at the end.
    QTest::newRow("two entries at the end")
        << journal(TwoEntries + "insert\t2\t2\nentry\t12-15-26\ta\nentry\t12-15-26\tb\n")
        << QStringList{design, code, "a", "b"}
        << QStringList{"12-14-26", "12-14-26", "12-15-26", "12-15-26"} << qsizetype(1)
        << "week.tlg";
    // A replace overwrites count entries from its row with the entry lines that follow it, and a
    // remove deletes count entries from its row. Replacing row 1 and then removing row 0 leaves
    // only the changed entry.
    QTest::newRow("a comment, then the first entry taken")
        << journal(TwoEntries + "replace\t1\t1\nentry\t12-14-26\t" + code.toUtf8()
                   + "fixed\nremove\t0\t1\n")
        << QStringList{code + "fixed"} << QStringList{"12-14-26"} << qsizetype(2) << "week.tlg";
    // After saved, only the one later removal counts as unsaved, though every change still applies
    // to the lines.
    QTest::newRow("saved, then changed once more")
        << journal(TwoEntries + "remove\t1\t1\nsaved\nremove\t0\t1\n") << QStringList()
        << QStringList() << qsizetype(1) << "week.tlg";
    // Log, path and file records rename the log partway through the journal, and a file record may
    // carry no values.
    QTest::newRow("saved under another name")
        << journal(TwoEntries + "remove\t1\t1\nlog\tmonth.tlg\npath\t/home/ann/month.tlg\nfile\nsaved\n")
        << QStringList{design} << QStringList{"12-14-26"} << qsizetype(0) << "month.tlg";
    QTest::newRow("changes before the snapshot count")
        << journal(QByteArray(TwoEntries).replace("changes\t0", "changes\t4")) << QStringList{design, code}
        << two << qsizetype(4) << "week.tlg";
    // A change whose last entry is cut off is dropped whole, so the entries and the count stay as
    // the snapshot left them.
    QTest::newRow("a change cut short is left out")
        << journal(TwoEntries + "insert\t2\t2\nentry\t12-15-26\ta\nentry\t12-1")
        << QStringList{design, code} << two << qsizetype(0) << "week.tlg";
    // An insert heading with none of its entries is dropped, while the complete removal before it
    // still applies and counts.
    QTest::newRow("a change cut short after its heading")
        << journal(TwoEntries + "remove\t1\t1\ninsert\t0\t1\n") << QStringList{design}
        << QStringList{"12-14-26"} << qsizetype(1) << "week.tlg";
    // In entry text an escaped tab becomes a tab, and an escaped backslash followed by n gives a
    // backslash and the letter n, not a line break.
    QTest::newRow("tabs and backslashes in a line")
        << journal("changes\t1\nentries\t1\nentry\t12-14-26\tcode\\tfix \\\\n\n") << QStringList{"code\tfix \\n"}
        << QStringList{"12-14-26"} << qsizetype(1) << "week.tlg";
}

void TestRecoveryRecords::journalReplays()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, dates);
    QFETCH(qsizetype, changes);
    QFETCH(QString, name);
    // Read gives the whole replayed log or nothing at all.
    const std::optional<Journal::Log> log = Journal::Read(bytes);
    QVERIFY(log);
    QCOMPARE(log->lines, lines);
    QCOMPARE(log->dates, dates);
    QCOMPARE(log->changes, changes);
    QCOMPARE(log->naming.name, name);
}

void TestRecoveryRecords::damagedJournals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("heading only") << QByteArray("Brindlewax recovery journal 1\n");
    // A change count with no entries snapshot after it is refused.
    QTest::newRow("no snapshot") << journal("changes\t1\n");
    // Chopping 40 bytes leaves the second announced entry only partly written, so the snapshot
    // falls short of its count.
    QTest::newRow("snapshot cut short") << journal(TwoEntries).chopped(40);
    // Rows must lie within the log. With two entries, removing at row 2 or inserting at row 3 is
    // refused, though inserting at row 2 appends.
    QTest::newRow("a row beyond the log") << journal(TwoEntries + "remove\t2\t1\n");
    QTest::newRow("an insert beyond the end")
        << journal(TwoEntries + "insert\t3\t1\nentry\t12-14-26\tx\n");
    // Replacing two entries from row 1 would run past the last entry.
    QTest::newRow("a replace beyond the end")
        << journal(TwoEntries + "replace\t1\t2\nentry\t12-14-26\tx\nentry\t12-14-26\ty\n");
    QTest::newRow("a negative row") << journal(TwoEntries + "remove\t-1\t1\n");
    // After the snapshot only known change records may appear; a bare entry line or a second
    // entries record is refused.
    QTest::newRow("an unknown record") << journal(TwoEntries + "shuffle\n");
    QTest::newRow("an entry where a change belongs") << journal(TwoEntries + "entry\t12-14-26\tx\n");
    // mid(10) skips the ten bytes of "changes\t0\n", so this appends a second entries record with
    // its entries.
    QTest::newRow("a second snapshot") << journal(TwoEntries + TwoEntries.mid(10));
    // Counts and rows as large as the largest 64-bit value must be refused, since adding them to a
    // row or to the log's size would pass that value.
    QTest::newRow("a removal whose count runs past the largest number")
        << journal(TwoEntries + "remove\t1\t9223372036854775807\n");
    QTest::newRow("a replace whose count runs past the largest number")
        << journal(TwoEntries + "replace\t1\t9223372036854775807\nentry\t12-14-26\tx\n");
    QTest::newRow("an insert of more entries than the bytes could hold")
        << journal(TwoEntries + "insert\t0\t9223372036854775807\nentry\t12-14-26\tx\n");
    QTest::newRow("a row past the largest number")
        << journal(TwoEntries + "insert\t9223372036854775807\t1\nentry\t12-14-26\tx\n");
    // Adding the one removal to the stored count would pass the largest value, so the journal is
    // refused.
    QTest::newRow("more unsaved changes than any run could make")
        << journal(QByteArray(TwoEntries).replace("changes\t0", "changes\t9223372036854775807")
                   + "remove\t1\t1\n");
    // 200000000 announced entries cannot fit in the few bytes that follow, so the count is
    // refused.
    QTest::newRow("more entries announced than the bytes could hold")
        << journal(QByteArray(TwoEntries).replace("entries\t2", "entries\t200000000"));
    // A bare log line with no journal heading is refused.
    QTest::newRow("another program's file") << QByteArray("03-02-26 09:05 09:12    8 DESIGN   \r\n");
}

void TestRecoveryRecords::damagedJournals()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(Journal::Read(bytes), std::nullopt);
}

QTEST_GUILESS_MAIN(TestRecoveryRecords)
#include "tst_recoveryrecords.moc"
