/*
 * Turns millisecond durations into the timer window's hours, minutes and seconds, and formats the
 * count and clock texts.
 */
#include "timing/Elapsed.h"

#include "common/Public.h"

Elapsed Elapsed::FromMs(qint64 ms)
{
    // Halves go to even: 2500 ms gives 2 s, and 3500 ms gives 4 s.
    const qint64 e = ms <= 0 ? 0 : Public::RoundHalfEven(double(ms) / 1000.0);
    Elapsed out;
    out.Hours = e / 3600;
    out.Minutes = int((e % 3600) / 60);
    out.Seconds = int((e % 3600) % 60);
    return out;
}

Elapsed Elapsed::Between(const QDateTime &start, const QDateTime &now)
{
    return FromMs(start.msecsTo(now));
}

QString Elapsed::CountText() const
{
    auto two = [](qint64 v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    return two(Hours) + QLatin1Char(':') + two(Minutes) + QLatin1Char(':') + two(Seconds);
}

QString MediumTime(const QTime &time)
{
    // Hour 0 shows as 12 AM, and hour 13 as 01 PM.
    const int h12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(h12, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}
