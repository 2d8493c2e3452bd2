#pragma once

#include <QDBusAbstractInterface>
#include <QString>

// The D-Bus signals the program listens to, each arriving as the Qt signal
// of the same name declared here. Qt's D-Bus connects a bus signal to a
// function only by the function's name in text; an interface object instead
// relays every bus signal of its interface to its own Qt signal of that
// name once something connects to it, so the listeners connect as to any
// Qt signal. Only the signals connected to are asked of the bus.
class BusSignals : public QDBusAbstractInterface
{
    Q_OBJECT

public:
    BusSignals(const QString &service, const QString &path, const QString &interface, const QDBusConnection &bus,
               QObject *parent);

Q_SIGNALS:
    // org.freedesktop.ScreenSaver and org.gnome.ScreenSaver: the screen
    // saver (and with it the lock) came on or went off.
    void ActiveChanged(bool active);
    // org.freedesktop.login1.Manager: the machine is about to sleep (true)
    // or has woken (false).
    void PrepareForSleep(bool start);
    // org.freedesktop.login1.Session: the session is to lock or unlock.
    void Lock();
    void Unlock();
    // org.freedesktop.Notifications: the user chose an action of a
    // notification, or it closed.
    void ActionInvoked(uint id, const QString &actionKey);
    void NotificationClosed(uint id, uint reason);
};
