#include "log/EntryLine.h"

#include "common/Public.h"

namespace EntryLine {

namespace {
constexpr int MinutesColumn = 12; // zero-based start of columns 13-16
constexpr int LabelColumn = 17;   // zero-based start of columns 18-26
} // namespace

QString ClockText(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm"));
}

QString Make(const QString &start, const QString &stop, const QString &minutes,
             const QString &label)
{
    const QChar sp = QLatin1Char(' ');
    return start + sp + stop + sp + Public::RightAlign4(minutes) + sp + label + sp;
}

QString Timed(const QTime &start, const QTime &stop, qint64 minutes, const QString &label)
{
    return Make(ClockText(start), ClockText(stop), QString::number(minutes), label);
}

qint64 Minutes(QStringView line)
{
    // Nearly every line holds blanks, a minus sign and digits here; read those
    // at once and leave every other text to the general number reading.
    const QStringView field = line.mid(MinutesColumn, 4);
    qint64 value = 0;
    bool digits = false, sign = false, negative = false;
    for (const QChar c : field) {
        if (c == QLatin1Char(' '))
            continue;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            value = value * 10 + (c.unicode() - '0');
            digits = true;
        } else if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && !sign && !digits) {
            sign = true;
            negative = c == QLatin1Char('-');
        } else {
            return Public::RoundHalfEven(Public::NumberValue(field.toString()));
        }
    }
    return negative ? -value : value;
}

QString Label(QStringView line)
{
    return line.mid(LabelColumn, Public::LabelWidth)
        .toString()
        .leftJustified(Public::LabelWidth, QLatin1Char(' '));
}

} // namespace EntryLine
