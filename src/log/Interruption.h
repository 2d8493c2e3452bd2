#pragma once

#include <QString>

#include <optional>

// An interruption: a separate entry with a negative minute count for the
// task of the last entry, so that totals come out net of it.
//
//   "00:00 00:00  -10 DESIGN    " followed by the comment " Interrupted"
namespace Interruption {

// True when the answer reads wholly as a number (outer blanks aside) whose
// value is above 0; anything else is asked again.
bool IsAnswer(const QString &answer);

// The minutes an accepted answer records. A count whose negated text would
// not fit the four characters of the minutes column is rounded to whole
// minutes (halves to even), so the task label never leaves its columns and
// the line and the totals agree: 2.5 stays 2.5, 12.5 becomes 12.
double Count(const QString &answer);

// The interruption line for `count` minutes after the last entry, or nothing
// when the count is longer than the last entry's minutes (an empty log, or a
// last entry that is itself an interruption, refuses every count).
std::optional<QString> Line(const std::optional<QString> &lastLine, double count);

} // namespace Interruption
