/*
 * Checks a typed interruption length and builds its log line. IsAnswer decides whether to ask
 * again, and Count gives the minutes recorded. Line holds the answer against the last entry, then
 * makes a zero-clock line with the negated count, the last entry's label and the fixed comment.
 */
#include "log/Interruption.h"

#include "common/Public.h"
#include "log/EntryLine.h"

#include <cmath>

namespace Interruption {

namespace {
const QString Zero = QStringLiteral("00:00");
const QString Comment = QStringLiteral(" Interrupted");
constexpr int MinutesWidth = 4;

bool fits(double count)
{
    // The negated text is measured because the line shows the minus sign, which takes one of the
    // four characters.
    return Public::NumberText(-count).size() <= MinutesWidth;
}
} // namespace

bool IsAnswer(const QString &answer)
{
    return Public::IsNumeric(answer) && Public::NumberValue(answer) > 0 && Count(answer) > 0;
}

double Count(const QString &answer)
{
    const double value = Public::NumberValue(answer);
    // Rounding happens only when the text is too long, so short fractions such as 2.5 are kept as
    // typed.
    if (fits(value))
        return value;
    return std::nearbyint(value); // the default rounding mode: halves to even
}

Entry Line(const std::optional<QString> &lastLine, const QString &answer)
{
    // The answer as typed is compared, not its count. A last entry that is itself an interruption
    // has negative minutes, so any positive answer exceeds it.
    if (!lastLine || Public::NumberValue(answer) > double(EntryLine::Minutes(*lastLine)))
        return {Outcome::LongerThanLast, {}};
    const double count = Count(answer);
    // A count that still does not fit after rounding is above Longest.
    if (!fits(count))
        return {Outcome::TooLong, {}};
    return {Outcome::Recorded,
            EntryLine::Make(Zero, Zero, Public::NumberText(-count), EntryLine::Label(*lastLine))
                + Comment};
}

QString RefusalMessage(Outcome outcome)
{
    switch (outcome) {
    case Outcome::LongerThanLast:
        return QStringLiteral("Invalid input: interruption time can't be longer than the ")
            + QStringLiteral("time spent in the previous phase.  Input ignored.");
    case Outcome::TooLong:
        return QStringLiteral("Invalid input: interruption time can't be longer than %1 "
                              "minutes.  Input ignored.")
            .arg(Longest);
    case Outcome::Recorded:
        break;
    }
    return {};
}

} // namespace Interruption
