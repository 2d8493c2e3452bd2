#pragma once

#include <QDate>
#include <QDateTime>

#include <time.h>

// The local date and time, and a clock for durations. The wall clock gives
// the texts (start, stop, dates); a duration is always the difference of two
// boot-time readings, never a count of timer ticks and never a difference of
// wall-clock times, which the user or the network may set back or forward.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
    // Milliseconds since the machine started, a suspend included; it never
    // steps when the wall clock is set.
    virtual qint64 bootMs() const = 0;
    // Milliseconds since the machine started, a suspend left out. It moves
    // with bootMs() while the machine runs, so the growth of their
    // difference is the time the machine slept.
    virtual qint64 monotonicMs() const = 0;
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 bootMs() const override { return read(CLOCK_BOOTTIME); }
    qint64 monotonicMs() const override { return read(CLOCK_MONOTONIC); }

private:
    static qint64 read(clockid_t clock)
    {
        timespec reading{};
        clock_gettime(clock, &reading);
        return qint64(reading.tv_sec) * 1000 + reading.tv_nsec / 1000000;
    }
};
