/*
 * Checks and converts what a person types for an entry. FirstProblem uses ReadDate and
 * IsClockDigits to find the first field to refuse; once they pass, Line works out the span through
 * clockMinutes, which expects texts IsClockDigits has accepted, and builds the entry text.
 */
#include "entry/ManualEntry.h"

#include "common/Public.h"
#include "log/EntryLine.h"

#include <QRegularExpression>

namespace ManualEntry {

bool IsValidClockText(const QString &text)
{
    // Two characters or fewer leave no hours, so 45 fails.
    if (text.size() <= 2)
        return false;
    // All but the last two characters are the hours: 930 splits into 9 and 30, 2400 into 24 and
    // 00, which fails the range.
    const qint64 hours = Public::RoundHalfEven(Public::NumberValue(text.left(text.size() - 2)));
    const qint64 minutes = Public::RoundHalfEven(Public::NumberValue(text.right(2)));
    return hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 59;
}

bool IsClockDigits(const QString &text)
{
    // Digits alone first, so the number reading in IsValidClockText only ever sees plain digits
    // here.
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return IsValidClockText(text);
}

int FullYear(int twoDigitYear)
{
    // The pivot is 30: 29 gives 2029, 30 gives 1930.
    return twoDigitYear < 30 ? 2000 + twoDigitYear : 1900 + twoDigitYear;
}

namespace {

int fullYear(const QString &digits)
{
    const int year = digits.toInt();
    // Both patterns allow only two or four year digits; four are taken as they stand.
    return digits.size() == 4 ? year : FullYear(year);
}

// Minutes past midnight of clock digits.
int clockMinutes(const QString &digits)
{
    // 0930 gives 9 * 60 + 30 = 570.
    return digits.left(digits.size() - 2).toInt() * 60 + digits.right(2).toInt();
}

} // namespace

std::optional<QDate> ReadDate(const QString &text)
{
    // The backreference makes both separators the same: 1/5/2000 matches, 1/5-2000 does not.
    static const QRegularExpression separated(
        QStringLiteral("^([0-9]{1,2})([/.-])([0-9]{1,2})\\2([0-9]{4}|[0-9]{2})$"));
    // Packed dates need two digits each for month and day: 010500 is January 5, 2000.
    static const QRegularExpression packed(
        QStringLiteral("^([0-9]{2})([0-9]{2})([0-9]{4}|[0-9]{2})$"));

    const QString s = text.trimmed();
    int month = 0, day = 0, year = 0;
    if (const auto m = separated.match(s); m.hasMatch()) {
        month = m.captured(1).toInt();
        day = m.captured(3).toInt();
        year = fullYear(m.captured(4));
    } else if (const auto p = packed.match(s); p.hasMatch()) {
        month = p.captured(1).toInt();
        day = p.captured(2).toInt();
        year = fullYear(p.captured(3));
    } else {
        return std::nullopt;
    }
    // QDate is invalid for an impossible month or day, so 13/01/2000 and 2/30/2000 give nothing.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString DateText(const QDate &date)
{
    return QStringLiteral("%1/%2/%3")
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

Problem FirstProblem(const QString &date, const QString &start, const QString &stop,
                     const QString &task)
{
    if (!ReadDate(date))
        return Problem::Date;
    if (!IsClockDigits(start))
        return Problem::StartTime;
    if (!IsClockDigits(stop))
        return Problem::StopTime;
    if (task.isEmpty())
        return Problem::Task;
    return Problem::None;
}

int SpanMinutes(const QString &start, const QString &stop)
{
    // 0930 to 1015 gives 615 - 570 = 45; a stop before the start gives a negative span.
    return clockMinutes(stop) - clockMinutes(start);
}

std::optional<QString> Line(const QString &start, const QString &stop, const QString &label)
{
    const int span = SpanMinutes(start, stop);
    // A zero or negative span is refused, so an entry cannot run past midnight.
    if (span <= 0)
        return std::nullopt;
    return EntryLine::Make(Public::LayIntoClock(start), Public::LayIntoClock(stop),
                           QString::number(span), label);
}

} // namespace ManualEntry
