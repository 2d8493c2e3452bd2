/*
 * Checks TotalTimesText, which adds up the minutes for each task label across the log lines. It
 * prints one "\tLABEL minutes\t\r" entry per label, in the order the labels were first seen, then
 * a closing "\t  Total   N". The minutes field after the two times and the ten-character label
 * after it are read by position, with blanks wherever a line is too short.
 */
#include "log/Totals.h"

#include <QTest>

class TestTotals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void totals_data();
    void totals();
};

void TestTotals::totals_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty log") << QStringList() << "\t  Total   0";
    QTest::newRow("first-seen order")
        << QStringList({"09:00 09:45   45 DESIGN    ", "10:00 10:30   30 CODE      ",
                        "11:00 11:15   15 DESIGN    "})
        << "\tDESIGN    60\t\r\tCODE      30\t\r\t  Total   90";
    // The -10 entry takes 10 off DESIGN's 45, leaving 35.
    QTest::newRow("interruption lowers its task")
        << QStringList({"09:00 09:45   45 DESIGN    ", "00:00 00:00  -10 DESIGN    Interrupted"})
        << "\tDESIGN    35\t\r\t  Total   35";
    // A -2.5 entry against 45 minutes leaves TEST at 43.
    QTest::newRow("fraction rounds half to even")
        << QStringList({"09:00 09:45   45 TEST      ", "00:00 00:00 -2.5 TEST      Interrupted"})
        << "\tTEST      43\t\r\t  Total   43";
    QTest::newRow("case makes two keys")
        << QStringList({"09:00 09:10   10 DESIGN    ", "09:10 09:20   10 design    "})
        << "\tDESIGN    10\t\r\tdesign    10\t\r\t  Total   20";
    // The first line has no label, so its 10 minutes count under ten blanks; "junk" also reads as
    // a blank label and adds nothing to that key.
    QTest::newRow("short line reads blanks")
        << QStringList({"09:00 09:10   10", "junk"})
        << "\t          10\t\r\t  Total   10";
    // Four times 9999 is 39996, past the signed 16-bit maximum of 32767.
    QTest::newRow("beyond 16 bits")
        << QStringList({"00:00 00:00 9999 LONG     ", "00:00 00:00 9999 LONG     ",
                        "00:00 00:00 9999 LONG     ", "00:00 00:00 9999 LONG     "})
        << "\tLONG      39996\t\r\t  Total   39996";
    {
        // Past the labels compared at once: more than sixteen, each kept in
        // the order first seen.
        QStringList lines;
        QString expected = QStringLiteral("\t");
        // Each of TASK00 to TASK19 appears twice with task + 1 minutes, so TASKnn totals 2 × (nn +
        // 1), and all together they come to 2 × 210 = 420.
        for (int round = 0; round < 2; ++round)
            for (int task = 0; task < 20; ++task)
                lines << QStringLiteral("09:00 09:10   %1 TASK%2     ").arg(task + 1, 2).arg(task, 2, 10, QLatin1Char('0'));
        for (int task = 0; task < 20; ++task)
            expected += QStringLiteral("TASK%1    %2\t\r\t").arg(task, 2, 10, QLatin1Char('0')).arg(2 * (task + 1));
        QTest::newRow("twenty labels") << lines << expected + QStringLiteral("  Total   420");
    }
    // Two 9E99 entries overflow a 64-bit sum. HUGE and the grand total both stop at
    // 9223372036854775807, and CODE's 10 cannot raise the total any further.
    QTest::newRow("beyond 64 bits saturates")
        << QStringList({"00:00 00:00 9E99 HUGE     ", "00:00 00:00 9E99 HUGE     ",
                        "00:00 00:00   10 CODE     "})
        << "\tHUGE      9223372036854775807\t\r\tCODE      10\t\r\t  Total   9223372036854775807";
}

void TestTotals::totals()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, expected);
    QCOMPARE(TotalTimesText(lines), expected);
}

QTEST_GUILESS_MAIN(TestTotals)
#include "tst_totals.moc"
