#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The span of days a report covers.
struct DateRange
{
    QDate from; // first day; invalid for all entries
    QDate to;   // last day, included

    bool isAll() const { return !from.isValid(); }
    // A range typed the wrong way round, its first day after its last; it
    // holds no day.
    bool isReversed() const { return from.isValid() && to.isValid() && from > to; }
    // Whether an entry of the Julian day belongs to the range. Every entry
    // belongs to all entries, those without a date too; an entry without a
    // date lies in no other range.
    bool contains(qint64 day) const;
};

// The periods a report offers.
enum class PeriodKind { Today, Yesterday, ThisWeek, LastWeek, ThisMonth, LastMonth, All, Custom };

namespace Period {

// The days of a period as seen on `today`, weeks starting on `firstDay`.
// Custom is the range from `customFrom` to `customTo` as given, reversed
// when the first comes after the last.
DateRange Range(PeriodKind kind, const QDate &today, Qt::DayOfWeek firstDay,
                const QDate &customFrom = QDate(), const QDate &customTo = QDate());

// A period as the command line names it: today, yesterday, week, last-week,
// month, last-month, all, or FROM..TO with each end a date in ISO form
// (2026-03-02) or a date as the Add Entry dialog reads it (03-02-26,
// 3/2/2026), reversed when the first comes after the last. Nothing for any
// other text.
std::optional<DateRange> Parse(const QString &text, const QDate &today, Qt::DayOfWeek firstDay);

// "2026-03-02", "2026-03-01 to 2026-03-07" or "all entries".
QString Text(const DateRange &range);

} // namespace Period
