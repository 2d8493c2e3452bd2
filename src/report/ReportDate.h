#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

// The day an entry belongs to, as a Julian day number, so that a report
// compares and groups days as plain integers.
namespace ReportDate {

// No day: the entry's date cannot be read.
inline constexpr qint64 NoDay = 0;

// The day of an entry date "mm-dd-yy", read character by character: exactly
// two digits, a hyphen, two digits, a hyphen, two digits, naming a day of the
// calendar. Two-digit years are read as everywhere in the program (00-29 are
// 2000-2029, 30-99 are 1930-1999). Anything else gives NoDay.
qint64 Day(QStringView entryDate);

// A day in ISO form, "2026-03-02"; NoDay gives "".
QString IsoText(qint64 day);

// The first day of the week that holds `day`, weeks starting on `firstDay`.
QDate WeekStart(const QDate &day, Qt::DayOfWeek firstDay);

} // namespace ReportDate
