#pragma once

#include <QDate>
#include <QDateTime>

// The local date and time. Elapsed time is always the difference of two
// readings, never a count of timer ticks.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
