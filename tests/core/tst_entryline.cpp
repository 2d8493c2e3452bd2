/*
 * Checks how log lines are laid out and read back, how running time is counted and shown, and how
 * a TimeLog keeps its two lists in step. EntryLine builds a timed line from two times, a minute
 * count and a label, and reads the minutes and label columns back from any line, even a short or
 * hand-edited one. Elapsed::Between gives a count text in seconds and the minutes written to an
 * entry. MediumTime formats a time on a 12-hour clock. TimeLog holds parallel date and line lists,
 * and the item model built on them must report one row for each pair.
 */
#include "log/EntryLine.h"
#include "log/TimeLog.h"
#include "timing/Elapsed.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <limits>

class TestEntryLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void timedLine();
    void columnsOfLines_data();
    void columnsOfLines();
    void elapsed_data();
    void elapsed();
    void elapsedAcrossDaylightSaving();
    void mediumTime_data();
    void mediumTime();
    void logOperationsKeepListsInStep();
    void largeLogAppendsOneRowAtATime();
};

void TestEntryLine::timedLine()
{
    // 0 h 7 min and some seconds, from 09:05 to 09:12.
    const QString line = EntryLine::Timed(QTime(9, 5), QTime(9, 12), 8, QStringLiteral("DESIGN   "));
    QCOMPARE(line, QStringLiteral("09:05 09:12    8 DESIGN    "));
    // Start, stop, a four-wide minutes column, the nine-wide label and the blanks between them
    // make 27 characters before any comment.
    QCOMPARE(line.size(), 27);
}

void TestEntryLine::columnsOfLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<QString>("label");
    QTest::newRow("timed") << "09:05 09:12    8 DESIGN    " << qint64(8) << "DESIGN   ";
    QTest::newRow("commented") << "09:05 09:50   45 CODE      fixed the parser" << qint64(45)
                               << "CODE     ";
    QTest::newRow("interruption") << "00:00 00:00  -10 DESIGN    Interrupted" << qint64(-10)
                                  << "DESIGN   ";
    // A fraction halfway between two whole numbers goes to the even one, so -2.5 reads as -2.
    QTest::newRow("fraction rounds to even") << "00:00 00:00 -2.5 TEST      Interrupted"
                                             << qint64(-2) << "TEST     ";
    // When the label's columns are missing, the label comes back as nine blanks.
    QTest::newRow("short line") << "09:05 09:12    3" << qint64(3) << "         ";
    QTest::newRow("label cut short") << "09:05 09:12    3 DES" << qint64(3) << "DES      ";
    // An empty line reads as 0 minutes.
    QTest::newRow("empty line") << "" << qint64(0) << "         ";
    // Minutes as a hand-edited file may hold them, read as number values.
    QTest::newRow("blank between digits")
        << "09:05 09:20  1 5 CODE     " << qint64(15) << "CODE     ";
    QTest::newRow("sign apart from digits")
        << "00:00 00:00 - 5  CODE     " << qint64(-5) << "CODE     ";
    QTest::newRow("plus sign") << "09:05 09:12   +7 CODE     " << qint64(7) << "CODE     ";
    // "&H" starts a hexadecimal number, so "&H10" reads as 16.
    QTest::newRow("hexadecimal") << "09:05 09:21 &H10 CODE     " << qint64(16) << "CODE     ";
    QTest::newRow("exponent") << "09:05 10:45  1E2 CODE     " << qint64(100) << "CODE     ";
    QTest::newRow("tab") << "09:05 09:17 \t 12 CODE     " << qint64(12) << "CODE     ";
    // Reading stops at the first character that is no number: leading letters give 0, and digits
    // followed by letters give the digits.
    QTest::newRow("letters") << "09:05 09:17 ab12 CODE     " << qint64(0) << "CODE     ";
    QTest::newRow("digits then text") << "09:05 09:17 12ab CODE     " << qint64(12) << "CODE     ";
    // A value too large for qint64 gives its largest value instead of wrapping.
    QTest::newRow("beyond 64 bits saturates")
        << "09:05 09:17 9E99 CODE     " << std::numeric_limits<qint64>::max() << "CODE     ";
}

void TestEntryLine::columnsOfLines()
{
    QFETCH(QString, line);
    QFETCH(qint64, minutes);
    QFETCH(QString, label);
    QCOMPARE(EntryLine::Minutes(line), minutes);
    QCOMPARE(EntryLine::Label(line), label);
}

void TestEntryLine::elapsed_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("count");
    QTest::addColumn<qint64>("entryMinutes");
    const QDate day(2026, 3, 2);
    QTest::newRow("7 min 10 s") << QDateTime(day, QTime(9, 5, 20)) << QDateTime(day, QTime(9, 12, 30))
                                << "00:07:10" << qint64(8);
    QTest::newRow("40 s") << QDateTime(day, QTime(9, 0)) << QDateTime(day, QTime(9, 0, 40))
                          << "00:00:40" << qint64(1);
    // The count text rounds half a second to the even second, 2.5 s showing as 2, while the entry
    // minutes stay 0 + 1.
    QTest::newRow("half second rounds to even") << QDateTime(day, QTime(9, 0))
                                                << QDateTime(day, QTime(9, 0, 2, 500))
                                                << "00:00:02" << qint64(1);
    // An exact half hour still gives 31, so the entry minutes are always one more than the whole
    // minutes counted.
    QTest::newRow("past midnight") << QDateTime(day, QTime(23, 50))
                                   << QDateTime(day.addDays(1), QTime(0, 20)) << "00:30:00"
                                   << qint64(31);
    // Hours are not wrapped at 24 and may take three digits; 123 h 1 min 5 s gives 7381 whole
    // minutes, so the entry gets 7382.
    QTest::newRow("123 hours") << QDateTime(day, QTime(0, 0)) << QDateTime(day, QTime(0, 0)).addSecs(123 * 3600 + 65)
                               << "123:01:05" << qint64(123 * 60 + 2);
    // A now earlier than the start counts as zero seconds, which still gives 1 entry minute.
    QTest::newRow("clock set back") << QDateTime(day, QTime(9, 0)) << QDateTime(day, QTime(8, 0))
                                    << "00:00:00" << qint64(1);
}

void TestEntryLine::elapsed()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, now);
    QFETCH(QString, count);
    QFETCH(qint64, entryMinutes);
    const Elapsed e = Elapsed::Between(start, now);
    QCOMPARE(e.CountText(), count);
    QCOMPARE(e.EntryMinutes(), entryMinutes);
}

void TestEntryLine::elapsedAcrossDaylightSaving()
{
    // Clocks go forward at 02:00 on 29 March 2026 in Berlin: 01:30 to 03:30
    // on the wall is one real hour.
    const QTimeZone berlin("Europe/Berlin");
    // Skips rather than fails when the machine cannot resolve the zone.
    if (!berlin.isValid())
        QSKIP("no time zone data on this machine");
    const QDateTime start(QDate(2026, 3, 29), QTime(1, 30), berlin);
    const QDateTime now(QDate(2026, 3, 29), QTime(3, 30), berlin);
    // Counting uses the real seconds between the two zone-aware times, not the two hours shown on
    // the wall clock.
    QCOMPARE(Elapsed::Between(start, now).CountText(), QStringLiteral("01:00:00"));
}

void TestEntryLine::mediumTime_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");
    QTest::newRow("afternoon") << QTime(17, 34) << "05:34 PM";
    QTest::newRow("morning") << QTime(9, 5) << "09:05 AM";
    // Hour 0 shows as 12 AM, and hour 12 shows as 12 PM.
    QTest::newRow("midnight") << QTime(0, 15) << "12:15 AM";
    QTest::newRow("noon") << QTime(12, 0) << "12:00 PM";
}

void TestEntryLine::mediumTime()
{
    QFETCH(QTime, time);
    QFETCH(QString, expected);
    QCOMPARE(MediumTime(time), expected);
}

void TestEntryLine::logOperationsKeepListsInStep()
{
    TimeLog log;
    log.append(QStringLiteral("05-07-00"), QStringLiteral("09:05 09:50   45 DESIGN    "));
    // An interruption takes the date of the entry it interrupts.
    log.insert({{log.count()}, {log.date(log.count() - 1)},
                {QStringLiteral("00:00 00:00  -10 DESIGN    Interrupted")}});
    // appendAll takes a date list and a line list of the same length.
    log.appendAll({QStringLiteral("05-08-00"), QStringLiteral("05-09-00")},
                  {QStringLiteral("a"), QStringLiteral("b")});
    QCOMPARE(log.count(), 4);
    QCOMPARE(log.dates(), QStringList({"05-07-00", "05-07-00", "05-08-00", "05-09-00"}));
    // The model's row count must equal count().
    QCOMPARE(log.rowCount(), 4);

    // replaceLine changes only the line; the date at that row stays, and the model shows the new
    // text.
    log.replaceLine(0, QStringLiteral("09:05 09:50   45 DESIGN    note"));
    QCOMPARE(log.index(0).data().toString(), QStringLiteral("09:05 09:50   45 DESIGN    note"));
    QCOMPARE(log.date(0), QStringLiteral("05-07-00"));

    log.removeLast();
    // After each change both lists must still have the same length.
    QCOMPARE(log.lines().size(), log.dates().size());
    QCOMPARE(log.count(), 3);

    log.clear();
    QVERIFY(log.lines().isEmpty());
    QVERIFY(log.dates().isEmpty());
    log.removeLast(); // on an empty log: nothing happens
    QCOMPARE(log.count(), 0);
}

void TestEntryLine::largeLogAppendsOneRowAtATime()
{
    TimeLog log;
    QStringList dates, lines;
    for (int i = 0; i < 100000; ++i) {
        dates << QStringLiteral("05-07-00");
        lines << QStringLiteral("09:05 09:50   45 DESIGN    ");
    }
    log.appendAll(dates, lines);
    // The spies are made after the bulk load, so they record only the single append below.
    QSignalSpy inserted(&log, &TimeLog::rowsInserted);
    QSignalSpy reset(&log, &TimeLog::modelReset);
    log.append(QStringLiteral("05-08-00"), QStringLiteral("10:00 10:01    1 CODE      "));
    QCOMPARE(inserted.size(), 1);
    // One rowsInserted signal whose first row is 100000, right after the existing rows, and no
    // model reset; the append touches one row even in a large log.
    QCOMPARE(inserted.first().at(1).toInt(), 100000);
    QCOMPARE(reset.size(), 0);
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestEntryLine)
#include "tst_entryline.moc"
