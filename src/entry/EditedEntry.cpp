/*
 * Converts between a stored log line and the Edit Entry dialog's fields. Of reads the fixed
 * columns apart; Make checks the typed fields in order and rebuilds a line, reusing the stored
 * columns when the times are unchanged. Interruptions are lines with negative minutes and 00:00
 * times, and a changed length is checked against the line above through Interruption. The comment
 * goes back on last, at a width no smaller than the old comment's.
 */
#include "entry/EditedEntry.h"

#include "common/Public.h"
#include "entry/ManualEntry.h"
#include "log/EntryComment.h"
#include "log/EntryLine.h"
#include "log/Interruption.h"

#include <algorithm>

namespace EditedEntry {

namespace {

const QString Zero = QStringLiteral("00:00");

// The minutes column as written: "  45", " -10".
QString minutesColumn(const QString &line)
{
    // Columns 12 to 15 hold the right-aligned minutes, so trimming gives "45" or "-10".
    return line.mid(12, 4).trimmed();
}

// "09:05" gives "0905", " 9:30" gives "930".
QString clockDigits(const QString &column)
{
    QString digits = column;
    digits.remove(QLatin1Char(':'));
    digits.remove(QLatin1Char(' '));
    return digits;
}

QString withComment(const QString &head, const QString &comment, int width)
{
    // An empty comment returns the head alone, so clearing the field drops the comment.
    if (comment.isEmpty())
        return head;
    return *EntryComment::Replaced(head, comment, width);
}

Result refused(Problem problem)
{
    return Result{problem, {}, {}};
}

} // namespace

int CommentWidth(const QString &comment)
{
    return std::max(Public::CommentWidth, int(comment.size()));
}

bool IsInterruption(const QString &line)
{
    return Public::NumberValue(minutesColumn(line)) < 0;
}

Fields Of(const QString &date, const QString &line)
{
    Fields f;
    f.interruption = IsInterruption(line);
    const std::optional<QDate> day = ManualEntry::ReadDate(date);
    // A date that does not parse is passed through as stored.
    f.date = day ? ManualEntry::DateText(*day) : date;
    if (f.interruption) {
        f.minutes = minutesColumn(line);
        f.minutes.remove(0, 1); // the minus sign
    } else {
        f.start = clockDigits(line.left(5));
        f.stop = clockDigits(line.mid(6, 5));
    }
    f.task = EntryLine::Label(line);
    f.comment = EntryComment::Of(line);
    return f;
}

Result Make(const QString &line, const Fields &typed, const std::optional<QString> &previousLine)
{
    // The stored line is read with an empty date, since only its times, minutes and comment are
    // compared.
    const Fields offered = Of(QString(), line);
    const std::optional<QDate> day = ManualEntry::ReadDate(typed.date);
    if (!day)
        return refused(Problem::Date);

    QString head;
    if (offered.interruption) {
        if (!Interruption::IsAnswer(typed.minutes))
            return refused(Problem::Minutes);
        if (typed.task.isEmpty())
            return refused(Problem::Task);
        // A changed length is held against the entry above, as the Interrupt
        // command holds an answer against the last entry.
        if (typed.minutes != offered.minutes) {
            switch (Interruption::Line(previousLine, typed.minutes).outcome) {
            case Interruption::Outcome::LongerThanLast:
                return refused(Problem::LongerThanLast);
            case Interruption::Outcome::TooLong:
                return refused(Problem::TooLong);
            case Interruption::Outcome::Recorded:
                break;
            }
        }
        // The head is rebuilt with the negated count, so a typed "10" is stored as -10 with both
        // times 00:00.
        const double count = Interruption::Count(typed.minutes);
        head = EntryLine::Make(Zero, Zero, Public::NumberText(-count), typed.task);
    } else {
        // The first failing check is mapped onto this dialog's own problem code.
        switch (ManualEntry::FirstProblem(typed.date, typed.start, typed.stop, typed.task)) {
        case ManualEntry::Problem::Date:
            return refused(Problem::Date);
        case ManualEntry::Problem::StartTime:
            return refused(Problem::StartTime);
        case ManualEntry::Problem::StopTime:
            return refused(Problem::StopTime);
        case ManualEntry::Problem::Task:
            return refused(Problem::Task);
        case ManualEntry::Problem::None:
            break;
        }
        // Changed times are recomputed by ManualEntry, which gives nothing when the stop is not
        // after the start.
        if (typed.start != offered.start || typed.stop != offered.stop) {
            const std::optional<QString> made =
                ManualEntry::Line(typed.start, typed.stop, typed.task);
            if (!made)
                return refused(Problem::Span);
            head = *made;
        } else {
            // Unchanged times keep the stored start, stop and minutes columns verbatim.
            head = EntryLine::Make(line.left(5), line.mid(6, 5), minutesColumn(line), typed.task);
        }
    }
    // The width comes from the old comment, so a 55-character comment from a file keeps room for
    // 55 characters.
    return Result{Problem::None, Public::EntryDate(*day),
                  withComment(head, typed.comment, CommentWidth(offered.comment))};
}

} // namespace EditedEntry
