#pragma once

#include <QString>

#include <optional>

// The idle time the desktop's own monitor keeps, asked over the session bus:
// the screen saver service most desktops offer, or GNOME's idle monitor.
class DBusIdleSource
{
public:
    enum class Service { ScreenSaver, IdleMonitor };

    explicit DBusIdleSource(Service service);

    // Milliseconds since the last input; nothing when the service does not
    // answer (not running, or offering the call without support behind it)
    // or when the environment names no session bus.
    std::optional<qint64> IdleMs() const;

private:
    Service m_service;
};
