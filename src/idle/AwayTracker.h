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
// shorter than the limit is no span. Each reading gives the wall clock (for
// the texts) and the boot-time clock (ms, for every length and gap), so
// setting the wall clock is neither a sleep nor an absence.
class AwayTracker
{
public:
    // `intervalMs` is how often readings are taken.
    explicit AwayTracker(qint64 intervalMs);

    // A new timing: nothing before it counts.
    void Reset(const QDateTime &now, qint64 nowMs);

    // A reading at `now` (`nowMs` on the boot-time clock): the milliseconds
    // since the last input, or nothing when the desktop cannot tell (then
    // only a sleep is seen, and every reading counts as input). `limitMs` 0
    // or less sees nothing. Gives the span once, at the first reading after
    // the user came back.
    std::optional<AwaySpan> Read(const QDateTime &now, qint64 nowMs, std::optional<qint64> idleMs,
                                 qint64 limitMs);

    // A gap between readings longer than this is a sleep (ms).
    qint64 SleepGapMs() const { return 3 * m_intervalMs; }

private:
    struct Moment
    {
        QDateTime wall;
        qint64 ms = 0;
    };

    qint64 m_intervalMs;
    std::optional<qint64> m_lastReadingMs;
    std::optional<Moment> m_lastInput;
    std::optional<Moment> m_awaySince;
};
