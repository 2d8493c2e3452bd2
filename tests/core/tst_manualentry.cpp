/*
 * Runs ManualEntry's static checks through data tables: each *_data slot fills rows, and QtTest
 * feeds them one at a time to the slot of the same name. The clock rows separate a text whose
 * number makes a valid time from a text made only of digits. The date rows fix which month-first
 * forms ReadDate takes and which it refuses. The line rows fix the exact text of an entry built
 * from a start, a stop and a task label.
 */
#include "entry/ManualEntry.h"

#include <QTest>

// The rules of a typed-in entry: which clock texts and dates pass, and the
// line they make.
class TestManualEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clockText_data();
    void clockText();
    void readableDates_data();
    void readableDates();
    void unreadableDates_data();
    void unreadableDates();
    void shownDateReadsBack();
    void line_data();
    void line();
};

void TestManualEntry::clockText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("digits");
    // "930" and "0930" both pass, so three digits are read as H:MM. "2400" and "0960" fail because
    // the hour stops at 23 and the minutes at 59, and two digits fail.
    QTest::newRow("930") << "930" << true << true;
    QTest::newRow("0930") << "0930" << true << true;
    QTest::newRow("0000") << "0000" << true << true;
    QTest::newRow("2359") << "2359" << true << true;
    QTest::newRow("2400") << "2400" << false << false;
    QTest::newRow("0960") << "0960" << false << false;
    QTest::newRow("45") << "45" << false << false;
    QTest::newRow("empty") << "" << false << false;
    // Texts whose number values pass but that hold other characters.
    QTest::newRow("letter in the hour") << "a930" << true << false;
    // These rows pass IsValidClockText yet fail IsClockDigits, so only IsClockDigits rules out
    // letters, blanks, signs, points and prefixes.
    QTest::newRow("letter after the hour") << "9a30" << true << false;
    QTest::newRow("blank") << " 930" << true << false;
    QTest::newRow("sign") << "+930" << true << false;
    QTest::newRow("point") << "9.30" << true << false;
    QTest::newRow("hex prefix") << "&H10" << true << false;
}

void TestManualEntry::clockText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(bool, digits);
    QCOMPARE(ManualEntry::IsValidClockText(text), valid);
    QCOMPARE(ManualEntry::IsClockDigits(text), digits);
}

void TestManualEntry::readableDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("M/D/YYYY") << "5/7/2000" << QDate(2000, 5, 7);
    QTest::newRow("MM/DD/YYYY") << "05/07/2000" << QDate(2000, 5, 7);
    // Six and eight plain digits are read as MMDDYY and MMDDYYYY. The seven-digit row among the
    // refused texts shows that no other count of digits is split.
    QTest::newRow("M/D/YY") << "5/7/00" << QDate(2000, 5, 7);
    QTest::newRow("MMDDYYYY") << "05072000" << QDate(2000, 5, 7);
    QTest::newRow("MMDDYY") << "050700" << QDate(2000, 5, 7);
    QTest::newRow("hyphens") << "12-31-1999" << QDate(1999, 12, 31);
    QTest::newRow("points") << "12.31.99" << QDate(1999, 12, 31);
    QTest::newRow("outer blanks") << " 3/2/2026 " << QDate(2026, 3, 2);
    // Two-digit years pivot between 29 and 30: "29" becomes 2029 and "30" becomes 1930.
    QTest::newRow("YY 29 is 2029") << "1/1/29" << QDate(2029, 1, 1);
    QTest::newRow("YY 30 is 1930") << "1/1/30" << QDate(1930, 1, 1);
    QTest::newRow("leap day") << "2/29/2000" << QDate(2000, 2, 29);
}

void TestManualEntry::readableDates()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    // A refused text becomes a null QDate through value_or, and no row expects one, so a refusal
    // fails the row.
    QCOMPARE(ManualEntry::ReadDate(text).value_or(QDate()), date);
}

void TestManualEntry::unreadableDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("words") << "today";
    QTest::newRow("no year") << "5/7";
    QTest::newRow("month 13") << "13/1/2000";
    QTest::newRow("February 30") << "2/30/2000";
    // 1900 is not a leap year, so its leap day is refused, while the leap day in 2000 is read.
    QTest::newRow("not a leap year") << "2/29/1900";
    QTest::newRow("day 0") << "5/0/2000";
    QTest::newRow("three-digit year") << "5/7/200";
    QTest::newRow("mixed separators") << "5/7-2000";
    QTest::newRow("seven digits") << "5072000";
    QTest::newRow("year 0") << "01010000";
    // The month always comes first: 31 is not a month, so a day-first text is refused rather than
    // swapped.
    QTest::newRow("day first") << "31/12/1999";
}

void TestManualEntry::unreadableDates()
{
    QFETCH(QString, text);
    QVERIFY(!ManualEntry::ReadDate(text));
}

void TestManualEntry::shownDateReadsBack()
{
    // DateText writes each date and ReadDate reads it back, so the two must agree on a form; the
    // last comparison pins that form as zero-padded MM/DD/YYYY.
    for (const QDate date : {QDate(2026, 3, 2), QDate(1999, 12, 31), QDate(2000, 2, 29)}) {
        const QString shown = ManualEntry::DateText(date);
        QCOMPARE(shown.size(), 10); // fits the date box
        QCOMPARE(ManualEntry::ReadDate(shown).value_or(QDate()), date);
    }
    QCOMPARE(ManualEntry::DateText(QDate(2026, 3, 2)), QStringLiteral("03/02/2026"));
}

void TestManualEntry::line_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("stop");
    QTest::addColumn<QString>("line"); // empty: refused
    // The line holds the start laid into a five-column clock, the stop, the minutes right-aligned
    // in four columns and the task label, with blanks between them. 9:30 to 10:15 gives 45
    // minutes.
    QTest::newRow("three digits") << "930" << "1015" << " 9:30 10:15   45 DESIGN    ";
    QTest::newRow("four digits") << "0930" << "1015" << "09:30 10:15   45 DESIGN    ";
    // 00:00 to 23:59 gives 1439, the longest span one day allows.
    QTest::newRow("whole day") << "0000" << "2359" << "00:00 23:59 1439 DESIGN    ";
    QTest::newRow("one minute") << "1259" << "1300" << "12:59 13:00    1 DESIGN    ";
    // Line compares the times, not the texts, so "0930" and "930" are the same start, and a
    // zero-minute entry is refused like a backward one.
    QTest::newRow("stop before start") << "1015" << "930" << "";
    QTest::newRow("stop at start") << "0930" << "930" << "";
}

void TestManualEntry::line()
{
    QFETCH(QString, start);
    QFETCH(QString, stop);
    QFETCH(QString, line);
    // When Line refuses it returns an empty optional, and value_or turns that into the empty text
    // the refused rows expect.
    const auto made = ManualEntry::Line(start, stop, QStringLiteral("DESIGN   "));
    QCOMPARE(made.value_or(QString()), line);
}

QTEST_GUILESS_MAIN(TestManualEntry)
#include "tst_manualentry.moc"
