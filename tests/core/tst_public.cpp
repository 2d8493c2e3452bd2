/*
 * Pins the small text and number helpers in Public through table-driven rows, each _data slot
 * feeding the slot of the same name. The rows cover flattening text onto one line, turning
 * captions into fixed-width task labels and reading a number out of loosely written text. They
 * also cover half-even rounding with saturation and laying numbers, clocks and dates into
 * fixed-width fields.
 */
#include "common/Public.h"

#include <QTest>

#include <limits>

class TestPublic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneLine_data();
    void oneLine();
    void stripAmpersands_data();
    void stripAmpersands();
    void taskLabel_data();
    void taskLabel();
    void numberValue_data();
    void numberValue();
    void isNumeric_data();
    void isNumeric();
    void roundHalfEven_data();
    void roundHalfEven();
    void numberText_data();
    void numberText();
    void rightAlign4_data();
    void rightAlign4();
    void layIntoClock_data();
    void layIntoClock();
    void entryDate_data();
    void entryDate();
    void currentLogName();
};

void TestPublic::oneLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Each control character becomes one blank, so CR LF turns into two blanks and every row keeps
    // its length.
    QTest::newRow("CR LF") << "first part\r\nsecond" << "first part  second";
    QTest::newRow("lone CR and LF") << "a\rb\nc" << "a b c";
    // The explicit length of 8 keeps the embedded NUL, where a C string would end.
    QTest::newRow("tab, NUL, escape, DEL") << QString::fromUtf8("a\tb\0c\x1b" "d\x7f", 8)
                                         << "a b c d ";
    QTest::newRow("C1 next line") << QStringLiteral("a\u0085b") << "a b";
    QTest::newRow("line and paragraph separators") << QStringLiteral("a\u2028b\u2029c") << "a b c";
    // Only line breaks and control characters are replaced. Accented letters, symbols, a character
    // made of two UTF-16 halves and the zero-width joiner come through unchanged.
    QTest::newRow("letters and marks kept")
        << QStringLiteral("Ren\u00e9e \u20ac5 \U0001F600 a\u200Db") << QStringLiteral("Ren\u00e9e \u20ac5 \U0001F600 a\u200Db");
    QTest::newRow("empty") << "" << "";
}

void TestPublic::oneLine()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Public::OneLine(text), expected);
}

void TestPublic::stripAmpersands_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("shortcut") << "&Design" << "Design";
    // Every ampersand is removed, so a doubled one leaves nothing rather than a single ampersand.
    QTest::newRow("doubled") << "A&&B" << "AB";
    QTest::newRow("none") << "Code" << "Code";
    QTest::newRow("empty") << "" << "";
}

void TestPublic::stripAmpersands()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Public::StripAmpersands(text), expected);
}

void TestPublic::taskLabel_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expected");
    // The label is the caption without ampersands, upper-cased, then padded with blanks or cut to
    // nine UTF-16 units.
    QTest::newRow("&Design") << "&Design" << "DESIGN   ";
    QTest::newRow("Co&mpile") << "Co&mpile" << "COMPILE  ";
    QTest::newRow("empty") << "" << "         ";
    QTest::newRow("eleven letters") << "Integration" << "INTEGRATI";
    QTest::newRow("nine exactly") << "&Reviewing" << "REVIEWING";
    QTest::newRow("digits") << "Step2" << "STEP2    ";
    // Upper-casing can lengthen the text (ß becomes SS), and the cut to nine comes afterwards.
    // Eight letters become nine; nine letters become ten and lose the last.
    QTest::newRow("upper case lengthens") << "Maßnahme" << "MASSNAHME";
    QTest::newRow("upper case lengthens past nine") << "Maßnahmen" << "MASSNAHME";
    QTest::newRow("character of two halves kept")
        << QString::fromUtf8("Review\U0001F600") << QString::fromUtf8("REVIEW\U0001F600 ");
    // Eight letters plus a two-unit character make ten units. A cut at nine would split the pair,
    // so the whole character goes and a blank takes its place.
    QTest::newRow("character of two halves at the cut")
        << QString::fromUtf8("Reviewer\U0001F600") << "REVIEWER ";
}

void TestPublic::taskLabel()
{
    QFETCH(QString, caption);
    QFETCH(QString, expected);
    QCOMPARE(Public::TaskLabel(caption), expected);
    // The width check applies to every row, including the empty and over-long captions.
    QCOMPARE(Public::TaskLabel(caption).size(), 9);
}

void TestPublic::numberValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("negative padded") << "  -5" << -5.0;
    QTest::newRow("padded") << "  12" << 12.0;
    QTest::newRow("empty") << "" << 0.0;
    // Blanks, tabs and newlines are skipped anywhere, so "1 5" reads as 15, while IsNumeric below
    // refuses the same text.
    QTest::newRow("blank inside") << "1 5" << 15.0;
    QTest::newRow("tab and newline") << "\t1\n2" << 12.0;
    QTest::newRow("fraction") << "-2.5" << -2.5;
    QTest::newRow("exponent E") << "1E2" << 100.0;
    // D counts as an exponent mark like E, and an exponent with no digits is ignored.
    QTest::newRow("exponent D") << "1D2" << 100.0;
    QTest::newRow("exponent without digits") << "3E" << 3.0;
    // &H and &O prefixes read hexadecimal and octal digits.
    QTest::newRow("hex") << "&HFF" << 255.0;
    QTest::newRow("octal") << "&O17" << 15.0;
    // Reading stops at the first character that cannot continue the number, and a text with no
    // digits gives 0.
    QTest::newRow("stops at letter") << "12abc" << 12.0;
    QTest::newRow("no digits") << "abc" << 0.0;
    QTest::newRow("plus sign") << "+7" << 7.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("hex at the 64-bit end") << "&H7FFFFFFFFFFFFFFF" << 9223372036854775807.0;
    // A hex or octal value past 64 bits does not wrap; it stops at the largest signed 64-bit
    // value.
    QTest::newRow("hex beyond 64 bits saturates") << "&H10000000000000001" << 9223372036854775807.0;
    QTest::newRow("octal beyond 64 bits saturates")
        << "&O7777777777777777777777777" << 9223372036854775807.0;
    QTest::newRow("9E99") << "9E99" << 9e99;
    // Decimal values beyond a double's range stop at its largest finite value, sign kept, while
    // values too small for a double give 0.
    QTest::newRow("beyond a double saturates") << "1E999" << std::numeric_limits<double>::max();
    QTest::newRow("below a double saturates") << "-1E999" << -std::numeric_limits<double>::max();
    QTest::newRow("too small for a double") << "1E-999" << 0.0;
}

void TestPublic::numberValue()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(Public::NumberValue(text), expected);
}

void TestPublic::isNumeric_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("whole") << "10" << true;
    QTest::newRow("fraction") << "2.5" << true;
    QTest::newRow("outer spaces") << "  10 " << true;
    QTest::newRow("negative") << "-3" << true;
    QTest::newRow("word") << "abc" << false;
    // The whole text, less its outer blanks, must read as a number. Trailing letters or an inner
    // blank make it false, even where NumberValue reads a value.
    QTest::newRow("trailing letters") << "10min" << false;
    QTest::newRow("only spaces") << "   " << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("inner space") << "1 5" << false;
    // A saturated hex value still counts as numeric.
    QTest::newRow("hex beyond 64 bits") << "&H10000000000000001" << true;
}

void TestPublic::isNumeric()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(Public::IsNumeric(text), expected);
}

void TestPublic::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("expected");
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -12.5 gives -12. Other values
    // round to the nearest whole number.
    QTest::newRow("2.5") << 2.5 << qint64(2);
    QTest::newRow("3.5") << 3.5 << qint64(4);
    QTest::newRow("-2.5") << -2.5 << qint64(-2);
    QTest::newRow("-12.5") << -12.5 << qint64(-12);
    QTest::newRow("2.6") << 2.6 << qint64(3);
    QTest::newRow("0.4") << 0.4 << qint64(0);
    QTest::newRow("9E99 saturates") << 9e99 << std::numeric_limits<qint64>::max();
    QTest::newRow("-9E99 saturates") << -9e99 << std::numeric_limits<qint64>::min();
    // 2^63 is one past the largest qint64 and saturates. -2^63 is exactly the smallest qint64 and
    // is kept.
    QTest::newRow("2^63 saturates") << 9223372036854775808.0 << std::numeric_limits<qint64>::max();
    QTest::newRow("-2^63 is the end") << -9223372036854775808.0
                                      << std::numeric_limits<qint64>::min();
    QTest::newRow("infinity saturates") << std::numeric_limits<double>::infinity()
                                        << std::numeric_limits<qint64>::max();
    // NaN maps to 0 rather than to either end.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
}

void TestPublic::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(qint64, expected);
    QCOMPARE(Public::RoundHalfEven(value), expected);
}

void TestPublic::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    // Whole values print without a fractional part.
    QTest::newRow("whole") << 45.0 << "45";
    QTest::newRow("negative whole") << -10.0 << "-10";
    QTest::newRow("negative fraction") << -2.5 << "-2.5";
    QTest::newRow("zero") << 0.0 << "0";
}

void TestPublic::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(Public::NumberText(value), expected);
}

void TestPublic::rightAlign4_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one digit") << "8" << "   8";
    QTest::newRow("negative") << "-10" << " -10";
    QTest::newRow("four") << "-2.5" << "-2.5";
    // Texts of four or more characters come back unchanged, never cut.
    QTest::newRow("longer kept whole") << "-12.5" << "-12.5";
}

void TestPublic::rightAlign4()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Public::RightAlign4(text), expected);
}

void TestPublic::layIntoClock_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The digits are right-aligned into the four places of HH:MM, so the colon always sits before
    // the last two. "930" gives " 9:30", and "45" leaves the hour blank.
    QTest::newRow("three digits") << "930" << " 9:30";
    QTest::newRow("four digits") << "0930" << "09:30";
    QTest::newRow("two digits") << "45" << "  :45";
    QTest::newRow("empty") << "" << "  :  ";
}

void TestPublic::layIntoClock()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Public::LayIntoClock(text), expected);
}

void TestPublic::entryDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");
    // Month, day and two-digit year, each zero-padded and joined by hyphens.
    QTest::newRow("7 May 2000") << QDate(2000, 5, 7) << "05-07-00";
    QTest::newRow("31 Dec 2026") << QDate(2026, 12, 31) << "12-31-26";
    QTest::newRow("1 Jan 2009") << QDate(2009, 1, 1) << "01-01-09";
}

void TestPublic::entryDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, expected);
    QCOMPARE(Public::EntryDate(date), expected);
}

void TestPublic::currentLogName()
{
    // The name is whatever follows the title prefix and its " - ", including a full path.
    QCOMPARE(Public::CurrentLogName(QStringLiteral("Brindlewax - Untitled")),
             QStringLiteral("Untitled"));
    QCOMPARE(Public::CurrentLogName(QStringLiteral("Brindlewax - /home/ann/week.tlg")),
             QStringLiteral("/home/ann/week.tlg"));
}

QTEST_GUILESS_MAIN(TestPublic)
#include "tst_public.moc"
