#include "platform/SessionBus.h"

#include <QCoreApplication>
#include <QtGlobal>

namespace {

const char *const AddressVariable = "DBUS_SESSION_BUS_ADDRESS";
// An address of no transport the library knows: connecting fails at once.
const QByteArray NoBus = QByteArrayLiteral("disabled:");

} // namespace

namespace SessionBus {

bool HasAddress()
{
    const QByteArray address = qgetenv(AddressVariable);
    return !address.isEmpty() && address != NoBus;
}

QDBusConnection Connection()
{
    // A name no connection was made under stands for no bus at all.
    return HasAddress() ? QDBusConnection::sessionBus() : QDBusConnection(QStringLiteral("no-session-bus"));
}

void PrepareForStart()
{
    if (!HasAddress())
        qputenv(AddressVariable, NoBus);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
}

} // namespace SessionBus
