#include "log/Interruption.h"

#include "common/Public.h"
#include "log/EntryLine.h"

#include <cmath>

namespace Interruption {

namespace {
const QString Zero = QStringLiteral("00:00");
const QString Comment = QStringLiteral(" Interrupted");
constexpr int MinutesWidth = 4;
} // namespace

bool IsAnswer(const QString &answer)
{
    return Public::IsNumeric(answer) && Public::NumberValue(answer) > 0;
}

double Count(const QString &answer)
{
    const double value = Public::NumberValue(answer);
    if (Public::NumberText(-value).size() <= MinutesWidth)
        return value;
    return std::nearbyint(value); // the default rounding mode: halves to even
}

std::optional<QString> Line(const std::optional<QString> &lastLine, double count)
{
    if (!lastLine || count > double(EntryLine::Minutes(*lastLine)))
        return std::nullopt;
    return EntryLine::Make(Zero, Zero, Public::NumberText(-count), EntryLine::Label(*lastLine))
        + Comment;
}

} // namespace Interruption
