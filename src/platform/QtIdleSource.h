#pragma once

#include "platform/DBusIdleSource.h"
#include "platform/IdleSource.h"
#include "platform/X11IdleSource.h"

#include <memory>

// The first of the desktop's idle monitors that answers: over the session
// bus where the environment names one and the desktop offers the service,
// else the X server's screen-saver extension. Chosen at the first reading, not at start, so a program that
// never times a task never asks.
class QtIdleSource final : public IdleSource
{
public:
    std::optional<qint64> IdleMs() override;
    QString UnavailableReason() override;

private:
    void choose();

    bool m_chosen = false;
    std::optional<DBusIdleSource> m_bus;
    std::unique_ptr<X11IdleSource> m_x11;
};
