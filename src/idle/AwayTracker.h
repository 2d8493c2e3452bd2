#pragma once

#include "idle/AwaySpan.h"

#include <QDateTime>

#include <optional>

// Follows the readings of the idle time taken every few seconds while a task
// is timed, and tells when the user has come back from being away.
//
// Away means no input for at least the limit, or the machine asleep: a gap
// between two readings well beyond the interval they are taken at. The span
// runs from the last input before it to the first input after it; a span
// shorter than the limit is no span.
class AwayTracker
{
public:
    // `intervalMs` is how often readings are taken.
    explicit AwayTracker(qint64 intervalMs);

    // A new timing: nothing before it counts.
    void Reset(const QDateTime &now);

    // A reading at `now`: the milliseconds since the last input, or nothing
    // when the desktop cannot tell (then only a sleep is seen, and every
    // reading counts as input). `limitMs` 0 or less sees nothing. Gives the
    // span once, at the first reading after the user came back.
    std::optional<AwaySpan> Read(const QDateTime &now, std::optional<qint64> idleMs,
                                 qint64 limitMs);

    // A gap between readings longer than this is a sleep (ms).
    qint64 SleepGapMs() const { return 3 * m_intervalMs; }

private:
    qint64 m_intervalMs;
    QDateTime m_lastReading;
    QDateTime m_lastInput;
    std::optional<QDateTime> m_awaySince;
};
