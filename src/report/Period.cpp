/*
 * Works out the days of each report period and reads the command line's period text. Range derives
 * each kind from today and the first day of the week, Parse maps a name to a kind or splits
 * FROM..TO into two dates, and Text writes a range back. DateRange::contains tests a Julian day
 * against the range.
 */
#include "report/Period.h"

#include "entry/ManualEntry.h"
#include "report/ReportDate.h"

#include <QRegularExpression>

bool DateRange::contains(qint64 day) const
{
    // The all-entries range takes undated entries too.
    if (isAll())
        return true;
    // A reversed range has from after to, so no day passes both tests.
    return day != ReportDate::NoDay && day >= from.toJulianDay() && day <= to.toJulianDay();
}

namespace Period {

namespace {

// From the first up to the day before the next month's first, so February 2024 gives February 1 to
// 29.
DateRange month(const QDate &first)
{
    return {first, first.addMonths(1).addDays(-1)};
}

std::optional<QDate> readEnd(const QString &text)
{
    // The ISO form is tried first and strictly: "2026-02-30" fails here instead of being read some
    // other way.
    static const QRegularExpression iso(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    const QString s = text.trimmed();
    if (iso.match(s).hasMatch()) {
        const QDate date = QDate::fromString(s, Qt::ISODate);
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    }
    return ManualEntry::ReadDate(s);
}

} // namespace

DateRange Range(PeriodKind kind, const QDate &today, Qt::DayOfWeek firstDay,
                const QDate &customFrom, const QDate &customTo)
{
    const QDate week = ReportDate::WeekStart(today, firstDay);
    // Months are counted from the first day, so on March 31 LastMonth starts on February 1 and no
    // day-of-month clamping can happen.
    const QDate thisMonth(today.year(), today.month(), 1);
    switch (kind) {
    case PeriodKind::Today:
        return {today, today};
    case PeriodKind::Yesterday:
        return {today.addDays(-1), today.addDays(-1)};
    case PeriodKind::ThisWeek:
        return {week, week.addDays(6)};
    case PeriodKind::LastWeek:
        return {week.addDays(-7), week.addDays(-1)};
    case PeriodKind::ThisMonth:
        return month(thisMonth);
    case PeriodKind::LastMonth:
        return month(thisMonth.addMonths(-1));
    case PeriodKind::Custom:
        return {customFrom, customTo};
    case PeriodKind::All:
        break;
    }
    // All gives a default range whose from is invalid, which isAll() reads as every entry.
    return {};
}

std::optional<DateRange> Parse(const QString &text, const QDate &today, Qt::DayOfWeek firstDay)
{
    static const struct
    {
        const char *name;
        PeriodKind kind;
    } names[] = {{"today", PeriodKind::Today},         {"yesterday", PeriodKind::Yesterday},
                 {"week", PeriodKind::ThisWeek},       {"last-week", PeriodKind::LastWeek},
                 {"month", PeriodKind::ThisMonth},     {"last-month", PeriodKind::LastMonth},
                 {"all", PeriodKind::All}};
    // Names must match exactly; the text is not trimmed.
    for (const auto &n : names)
        if (text == QLatin1String(n.name))
            return Range(n.kind, today, firstDay);

    // The text is split at the first "..": "2026-03-01..3/7/2026" gives both ends.
    const qsizetype dots = text.indexOf(QLatin1String(".."));
    if (dots < 0)
        return std::nullopt;
    const auto from = readEnd(text.left(dots));
    const auto to = readEnd(text.mid(dots + 2));
    if (!from || !to)
        return std::nullopt;
    // The ends are not put in order, so a reversed range stays reversed.
    return Range(PeriodKind::Custom, today, firstDay, *from, *to);
}

QString Text(const DateRange &range)
{
    if (range.isAll())
        return QStringLiteral("all entries");
    const QString from = range.from.toString(Qt::ISODate);
    // A one-day range is written as its single date.
    if (range.from == range.to)
        return from;
    return from + QStringLiteral(" to ") + range.to.toString(Qt::ISODate);
}

} // namespace Period
