#pragma once

#include <QString>

#include <optional>

// How long the desktop has had no keyboard or mouse input.
class IdleSource
{
public:
    virtual ~IdleSource() = default;
    // Milliseconds since the last input; nothing when it cannot be read.
    virtual std::optional<qint64> IdleMs() = 0;
    // Why idle time cannot be read on this desktop, in words for the user;
    // empty when it can.
    virtual QString UnavailableReason() = 0;
};
