#pragma once

#include <QString>

#include <optional>

// An interruption: a separate entry with a negative minute count for the
// task of the last entry, so that totals come out net of it.
//
//   "00:00 00:00  -10 DESIGN    " followed by the comment " Interrupted"
namespace Interruption {

// The longest interruption whose negated count fits the four characters of
// the minutes column (minutes).
inline constexpr int Longest = 999;

// True when the answer reads wholly as a number (outer blanks aside) whose
// value is above 0 and whose count (below) is above 0; anything else is
// asked again, so 0.25, whose count is 0, never makes a 0-minute line.
bool IsAnswer(const QString &answer);

// The minutes an accepted answer records. A count whose negated text would
// not fit the four characters of the minutes column is rounded to whole
// minutes (halves to even), so the line and the totals agree: 2.5 stays
// 2.5, 12.5 becomes 12.
double Count(const QString &answer);

enum class Outcome {
    Recorded,       // the line is made
    LongerThanLast, // the answer is longer than the last entry's minutes
    TooLong,        // the count does not fit the minutes column
};

struct Entry
{
    Outcome outcome = Outcome::Recorded;
    QString line; // the interruption line when recorded
};

// The interruption line for an accepted answer after the last entry. The
// answer as typed is held against the last entry's minutes (45.4 is longer
// than 45); an empty log, or a last entry that is itself an interruption,
// refuses every answer. A count longer than `Longest` is refused too.
Entry Line(const std::optional<QString> &lastLine, const QString &answer);

// The message that refuses an answer with the outcome (empty for Recorded).
QString RefusalMessage(Outcome outcome);

} // namespace Interruption
