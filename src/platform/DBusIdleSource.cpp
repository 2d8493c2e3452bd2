#include "platform/DBusIdleSource.h"

#include "platform/SessionBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>

namespace {
// A desktop that does not answer within this is taken as offering nothing
// (ms); the call is made only every few seconds while a task is timed.
constexpr int CallTimeoutMs = 500;
} // namespace

DBusIdleSource::DBusIdleSource(Service service)
    : m_service(service)
{
}

std::optional<qint64> DBusIdleSource::IdleMs() const
{
    // Without an address the library would start a bus of its own.
    if (!SessionBus::HasAddress())
        return std::nullopt;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    if (m_service == Service::ScreenSaver) {
        const QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("GetSessionIdleTime"));
        const QDBusReply<uint> reply = bus.call(call, QDBus::Block, CallTimeoutMs);
        if (!reply.isValid())
            return std::nullopt;
        return qint64(reply.value());
    }
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.gnome.Mutter.IdleMonitor"),
        QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"),
        QStringLiteral("org.gnome.Mutter.IdleMonitor"), QStringLiteral("GetIdletime"));
    const QDBusReply<qulonglong> reply = bus.call(call, QDBus::Block, CallTimeoutMs);
    if (!reply.isValid())
        return std::nullopt;
    return qint64(qMin<qulonglong>(reply.value(), qulonglong(std::numeric_limits<qint64>::max())));
}
