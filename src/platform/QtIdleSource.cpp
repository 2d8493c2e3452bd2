#include "platform/QtIdleSource.h"

#include <QGuiApplication>

void QtIdleSource::choose()
{
    if (m_chosen)
        return;
    m_chosen = true;
    for (const DBusIdleSource::Service service :
         {DBusIdleSource::Service::ScreenSaver, DBusIdleSource::Service::IdleMonitor}) {
        const DBusIdleSource source(service);
        if (source.IdleMs()) {
            m_bus = source;
            return;
        }
    }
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
    // No idle monitor on the session bus, and not an X11 display with the
    // screen-saver extension.
    return QStringLiteral("Not available: this desktop does not tell how long it has had no "
                          "input.");
}
