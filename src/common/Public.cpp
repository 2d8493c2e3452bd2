#include "common/Public.h"

#include <cmath>
#include <limits>

namespace Public {

QString OneLine(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
    }
    return out;
}

QString StripAmpersands(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char('&'));
    return out;
}

QString TaskLabel(const QString &caption)
{
    // Upper case can lengthen a text (ß gives SS), so the cut comes after it.
    QString label = StripAmpersands(caption).toUpper().left(LabelWidth);
    // A character of two halves that the cut would split is left out whole.
    if (label.size() == LabelWidth && label.back().isHighSurrogate())
        label.chop(1);
    return label.leftJustified(LabelWidth, QLatin1Char(' '));
}

QString CurrentLogName(const QString &windowTitle)
{
    return windowTitle.mid(TitlePrefix.size());
}

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')
        || c == QLatin1Char('\r');
}

// The value of one digit in the base, or -1 when it is no digit of it.
int digitIn(QChar c, int base)
{
    int d = -1;
    if (c.isDigit())
        d = c.digitValue();
    else if (c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F'))
        d = c.toUpper().unicode() - 'A' + 10;
    return d < base ? d : -1;
}

// Reads a number from the start of the blank-free text; `used` tells how many
// characters took part and `digits` whether any digit was seen.
double readNumber(const QString &s, qsizetype &used, bool &digits)
{
    qsizetype i = 0;
    digits = false;
    const qsizetype n = s.size();
    auto at = [&](qsizetype k) { return k < n ? s.at(k) : QChar(); };

    if (at(0) == QLatin1Char('&')) {
        const QChar kind = at(1).toUpper();
        const int base = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
        if (base != 0) {
            // A value beyond the 64-bit range stays at its largest value.
            constexpr qint64 largest = std::numeric_limits<qint64>::max();
            qint64 value = 0;
            for (i = 2; i < n && digitIn(s.at(i), base) >= 0; ++i) {
                const int d = digitIn(s.at(i), base);
                value = value > (largest - d) / base ? largest : value * base + d;
                digits = true;
            }
            used = i;
            return double(value);
        }
    }

    QString text;
    if (at(i) == QLatin1Char('+') || at(i) == QLatin1Char('-'))
        text += s.at(i++);
    while (at(i).isDigit()) {
        text += s.at(i++);
        digits = true;
    }
    if (at(i) == QLatin1Char('.')) {
        text += s.at(i++);
        while (at(i).isDigit()) {
            text += s.at(i++);
            digits = true;
        }
    }
    if (digits) {
        const QChar e = at(i).toUpper();
        if (e == QLatin1Char('E') || e == QLatin1Char('D')) {
            qsizetype j = i + 1;
            QString exp = QStringLiteral("e");
            if (at(j) == QLatin1Char('+') || at(j) == QLatin1Char('-'))
                exp += s.at(j++);
            bool expDigits = false;
            while (at(j).isDigit()) {
                exp += s.at(j++);
                expDigits = true;
            }
            if (expDigits) {
                text += exp;
                i = j;
            }
        }
    }
    used = i;
    if (!digits)
        return 0.0;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (ok)
        return value;
    // Out of range: too large a value stays at the largest one, too small a
    // one is 0.
    if (std::isinf(value))
        return std::copysign(std::numeric_limits<double>::max(), value);
    return 0.0;
}

QString withoutBlanks(const QString &text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!isBlank(c))
            s += c;
    return s;
}

} // namespace

double NumberValue(const QString &text)
{
    qsizetype used = 0;
    bool digits = false;
    return readNumber(withoutBlanks(text), used, digits);
}

bool IsNumeric(const QString &text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return false;
    qsizetype used = 0;
    bool digits = false;
    readNumber(s, used, digits);
    return digits && used == s.size();
}

qint64 RoundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63: the first value above the range; its negation is the range's end.
    constexpr double beyond = 9223372036854775808.0;
    const double rounded = std::nearbyint(value); // default rounding mode: halves to even
    if (rounded >= beyond)
        return std::numeric_limits<qint64>::max();
    if (rounded <= -beyond)
        return std::numeric_limits<qint64>::min();
    return qint64(rounded);
}

QString NumberText(double value)
{
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

QString RightAlign4(const QString &text)
{
    return text.rightJustified(4, QLatin1Char(' '));
}

QString LayIntoClock(const QString &text)
{
    const QString digits = text.right(4).rightJustified(4, QLatin1Char(' '));
    return digits.left(2) + QLatin1Char(':') + digits.mid(2);
}

QString EntryDate(const QDate &date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.year() % 100, 2, 10, QLatin1Char('0'));
}

} // namespace Public
