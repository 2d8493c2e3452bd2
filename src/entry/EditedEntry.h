#pragma once

#include <QString>

#include <optional>

// Editing an entry already in the log: the fields the Edit Entry dialog
// offers for it, and the entry the typed fields make. A timed or typed-in
// entry follows the rules of a typed-in one (ManualEntry); an interruption
// line edits its minutes instead of start and stop, by the rules of the
// Interrupt command.
namespace EditedEntry {

struct Fields
{
    bool interruption = false;
    QString date;    // "MM/DD/YYYY" when the entry date reads as a date, else as stored
    QString start;   // HHMM digits: "0905" for 09:05, "930" for " 9:30"
    QString stop;
    QString minutes; // an interruption's length, without its sign: "10", "2.5"
    QString task;    // the nine-character task label
    QString comment; // the text after column 27, as it stands
};

// The characters a comment keeps when it replaces `comment`: 40, or as many
// as a longer comment (from a file) has, so that editing another field of
// its entry never shortens it.
int CommentWidth(const QString &comment);

// A line whose minutes are below 0.
bool IsInterruption(const QString &line);

// What the dialog shows for the entry of `date` and `line`.
Fields Of(const QString &date, const QString &line);

// What keeps the typed fields from making an entry, in the order checked:
// the date, start, stop (or the minutes), the task, then a stop that is not
// after the start, or an interruption longer than the entry above it or too
// long for the minutes column.
enum class Problem {
    None,
    Date,
    StartTime,
    StopTime,
    Minutes,
    Task,
    Span,
    LongerThanLast,
    TooLong
};

struct Result
{
    Problem problem = Problem::None;
    QString date; // the entry date "mm-dd-yy"
    QString line;
};

// The entry made of `typed` for the entry now holding `line`; the entry
// above it is `previousLine` (none at the top of the log). The minutes are
// worked out again only when the times (or an interruption's minutes) were
// changed; otherwise the entry keeps them, so editing the task or the date
// of a timed entry never changes its count. An empty comment leaves none.
Result Make(const QString &line, const Fields &typed, const std::optional<QString> &previousLine);

} // namespace EditedEntry
