/*
 * Reads an entry's "mm-dd-yy" date into a Julian day number and back into ISO text, and finds the
 * first day of a week; a date that fails any check becomes NoDay.
 */
#include "report/ReportDate.h"

#include "entry/ManualEntry.h"
#include "report/RowText.h"

namespace ReportDate {

namespace {

int digitAt(QStringView text, qsizetype i)
{
    const char16_t c = text.at(i).unicode();
    return c >= u'0' && c <= u'9' ? int(c - u'0') : -1;
}

// The two-digit number at i and i + 1, or -1.
int pairAt(QStringView text, qsizetype i)
{
    const int tens = digitAt(text, i), ones = digitAt(text, i + 1);
    return tens < 0 || ones < 0 ? -1 : tens * 10 + ones;
}

} // namespace

qint64 Day(QStringView entryDate)
{
    if (entryDate.size() != 8 || entryDate.at(2) != u'-' || entryDate.at(5) != u'-')
        return NoDay;
    const int month = pairAt(entryDate, 0), day = pairAt(entryDate, 3),
              year = pairAt(entryDate, 6);
    if (month < 0 || day < 0 || year < 0)
        return NoDay;
    // An impossible day, such as month 13 or the 30th of February, makes an invalid QDate and so
    // gives NoDay.
    const QDate date(ManualEntry::FullYear(year), month, day);
    return date.isValid() ? date.toJulianDay() : NoDay;
}

QString IsoText(qint64 day)
{
    if (day == NoDay)
        return QString();
    RowText text;
    text.isoDate(day);
    return text.toString();
}

QDate WeekStart(const QDate &day, Qt::DayOfWeek firstDay)
{
    // Always 0 to 6: a Thursday (4) with weeks from Monday (1) steps back 3, and with weeks from
    // Sunday (7) steps back 4.
    const int back = (day.dayOfWeek() - int(firstDay) + 7) % 7;
    return day.addDays(-back);
}

} // namespace ReportDate
