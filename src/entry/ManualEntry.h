#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The rules of typing an entry in by hand: a date, a start and a stop time
// as 24-hour HHMM digits, and a task label.
namespace ManualEntry {

// A clock text as the time boxes take it: more than two characters, the
// number value of all but the last two (hours) within 0-23 and of the last
// two (minutes) within 0-59. So 930 and 0930 pass; 2400, 0960 and 45 fail.
bool IsValidClockText(const QString &text);

// A clock text that passes IsValidClockText and is made of the digits 0-9
// alone, so its minutes past midnight can be worked out.
bool IsClockDigits(const QString &text);

// The year of a two-digit year, as every date of the program is read:
// 00-29 are 2000-2029, 30-99 are 1930-1999.
int FullYear(int twoDigitYear);

// The date a person typed, read month first. Outer blanks aside, these are
// dates:
//   M/D/YYYY, M/D/YY (one or two digits for month and day; "/", "-" or "."
//   between them, the same both times), MMDDYYYY and MMDDYY.
// A two-digit year is read by FullYear. Anything else, or a
// day the calendar does not have (2/30/2000), is no date.
std::optional<QDate> ReadDate(const QString &text);

// The date as the date box shows it: "MM/DD/YYYY", whatever the locale, a
// form ReadDate accepts.
QString DateText(const QDate &date);

// The first field that keeps an entry from being added, in the order the
// fields are checked.
enum class Problem { None, Date, StartTime, StopTime, Task };
Problem FirstProblem(const QString &date, const QString &start, const QString &stop,
                     const QString &task);

// The minutes from start to stop, both clock digits of the same day.
int SpanMinutes(const QString &start, const QString &stop);

// The entry line: start and stop laid into "@@:@@", the span right-aligned
// in four characters and the task label (" 9:30 10:15   45 DESIGN    "); nothing
// when stop is not after start. Both times must be clock digits.
std::optional<QString> Line(const QString &start, const QString &stop, const QString &label);

} // namespace ManualEntry
