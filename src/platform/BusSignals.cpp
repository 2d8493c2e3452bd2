/*
 * A proxy for one D-Bus object's interface on the given bus; Qt takes the interface name as a
 * Latin-1 C string.
 */
#include "platform/BusSignals.h"

BusSignals::BusSignals(const QString &service, const QString &path, const QString &interface,
                       const QDBusConnection &bus, QObject *parent)
    : QDBusAbstractInterface(service, path, interface.toLatin1().constData(), bus, parent)
{
}
