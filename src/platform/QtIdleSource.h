#pragma once

#include "platform/DBusIdleSource.h"
#include "platform/IdleSource.h"
#include "platform/X11IdleSource.h"

#include <memory>

// The first of the desktop's idle monitors that answers: GNOME's idle
// monitor, then the screen saver service (KDE and others) on the session
// bus, where the environment names one; else, in an X11 session only, the X
// server's screen-saver extension. In a Wayland session the program may run
// on XWayland, whose X server sees only the input given to X windows, so
// its idle time would grow while the user types into other windows.
// Chosen at the first reading, not at start, so a program that never times a
// task never asks.
class QtIdleSource final : public IdleSource
{
public:
    std::optional<qint64> IdleMs() override;
    QString UnavailableReason() override;

    // True when the desktop session is a Wayland one: XDG_SESSION_TYPE says
    // so, or WAYLAND_DISPLAY names a display.
    static bool InWaylandSession();

private:
    void choose();

    bool m_chosen = false;
    std::optional<DBusIdleSource> m_bus;
    std::unique_ptr<X11IdleSource> m_x11;
};
