#include "platform/QtIdleSource.h"

#include <QtGlobal>

bool QtIdleSource::InWaylandSession()
{
    return qgetenv("XDG_SESSION_TYPE") == "wayland" || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void QtIdleSource::choose()
{
    if (m_chosen)
        return;
    m_chosen = true;
    // GNOME also offers the screen saver service, without the idle time
    // behind it; its own monitor is asked first.
    for (const DBusIdleSource::Service service :
         {DBusIdleSource::Service::IdleMonitor, DBusIdleSource::Service::ScreenSaver}) {
        const DBusIdleSource source(service);
        if (source.IdleMs()) {
            m_bus = source;
            return;
        }
    }
    if (InWaylandSession())
        return;
    auto x11 = std::make_unique<X11IdleSource>();
    if (x11->IsAvailable())
        m_x11 = std::move(x11);
}

std::optional<qint64> QtIdleSource::IdleMs()
{
    choose();
    if (m_bus)
        return m_bus->IdleMs();
    if (m_x11)
        return m_x11->IdleMs();
    return std::nullopt;
}

QString QtIdleSource::UnavailableReason()
{
    choose();
    if (m_bus || m_x11)
        return QString();
    // No idle monitor on the session bus, and not an X11 session with the
    // screen-saver extension.
    return QStringLiteral("Not available: this desktop does not tell how long it has had no "
                          "input.");
}
