#pragma once

#include "platform/SessionBus.h"
#include "platform/SessionEvents.h"

#include <QString>

// The session's events as the desktop's services announce them: the
// screen saver's ActiveChanged on the session bus (org.freedesktop's, which
// KDE and most desktops offer, and GNOME's own), and logind's on the system
// bus: Lock and Unlock of this program's session, PrepareForSleep of the
// machine. A service that is missing reports nothing and is no error.
class DBusSessionEvents final : public SessionEvents
{
public:
    DBusSessionEvents(SessionBus::Connector sessionBus, SessionBus::Connector systemBus,
                      QObject *parent = nullptr);

    void Watch() override;

    // The path of logind's session object being listened to; empty until it
    // is found (it is asked for after Watch(), without waiting).
    const QString &sessionPath() const { return m_sessionPath; }

private:
    void findSessionByPid(const QDBusConnection &bus);
    void findAutoSession(const QDBusConnection &bus);
    void watchSession(const QDBusConnection &bus, const QString &path);
    void setLocked(bool locked);
    void setAsleep(bool asleep);

    SessionBus::Connector m_sessionBus;
    SessionBus::Connector m_systemBus;
    bool m_watching = false;
    bool m_locked = false;
    bool m_asleep = false;
    QString m_sessionPath;
};
