#pragma once

#include <QtGlobal>

#include <optional>

// Finds a suspend that no signal reported, from two clocks that run
// together while the machine is awake: the boot-time clock counts the time
// asleep, the monotonic clock does not, so the growth of their difference
// between two readings is the time the machine slept in between. Neither
// moves when the wall clock is set, which therefore cannot pass for a
// suspend.
class SuspendGap
{
public:
    // A smaller growth is the two readings not being taken at the same
    // instant, not a sleep (ms).
    static constexpr qint64 ShortestMs = 1000;

    // One reading of both clocks (ms). Gives the length of the suspend
    // (ms) that fell since the previous reading; nothing for the first
    // reading, or when the machine did not sleep in between.
    std::optional<qint64> Read(qint64 bootMs, qint64 monotonicMs);

private:
    std::optional<qint64> m_asleepMs; // boot-time minus monotonic at the last reading
};
