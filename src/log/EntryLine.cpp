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

qint64 Minutes(const QString &line)
{
    return Public::RoundHalfEven(Public::NumberValue(line.mid(MinutesColumn, 4)));
}

QString Label(const QString &line)
{
    return line.mid(LabelColumn, Public::LabelWidth)
        .leftJustified(Public::LabelWidth, QLatin1Char(' '));
}

} // namespace EntryLine
