#pragma once

#include <QtNumeric>

#include <limits>

// Minutes added up the one way every sum of the program adds them: Total
// Times, the report's groups and its total. A sum that would pass the end of
// the 64-bit range stays at that end instead of wrapping round to a small or
// negative count (a hand-edited log may hold "9E99" minutes).
namespace MinuteSum {

// Adds `minutes` to `sum`; false when the sum stopped at the end of the range.
inline bool Add(qint64 &sum, qint64 minutes)
{
    if (!qAddOverflow(sum, minutes, &sum))
        return true;
    sum = minutes > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return false;
}

} // namespace MinuteSum
