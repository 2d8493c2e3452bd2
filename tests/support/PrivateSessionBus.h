#pragma once

#include "BusMock.h"
#include "EngineProcess.h"

#include <QDBusConnection>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// A D-Bus session bus of the test's own (dbus-daemon with a configuration
// written here, listening on a socket in a temporary folder, starting no
// service by itself) and the mock services on it. A second private bus
// stands in for the system bus: logind is a system service, and a program
// finds it on the bus DBUS_SYSTEM_BUS_ADDRESS names (QDBusConnection::
// systemBus() reads it, as it reads DBUS_SESSION_BUS_ADDRESS for the
// session bus), so environment() gives a child both. A dbusmock template
// picks its bus by its own flag (logind: system; notification daemon:
// session) unless told --session or --system, and reaches the bus through
// the same two variables.
//
// Every wait is bounded; stop(), also run by the destructor, ends the mocks,
// then the buses.
class PrivateSessionBus
{
public:
    enum class Bus { Session, System };

    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    // Why the bus cannot be used (dbus-daemon or python3-dbusmock missing, a
    // daemon or a mock failing); empty while it works.
    const QString &problem() const { return m_problem; }

    // Starts the session bus; the system one starts with its first mock.
    bool start(int timeoutMs = 10000);
    void stop();

    // The bus's address, for DBUS_SESSION_BUS_ADDRESS or
    // DBUS_SYSTEM_BUS_ADDRESS; empty while that bus does not run.
    QString address(Bus bus = Bus::Session) const;
    // `base` with the private buses in place of the user's.
    QProcessEnvironment environment(QProcessEnvironment base) const;
    // The test's own connection to that bus.
    QDBusConnection connection(Bus bus = Bus::Session) const;

    // A mock on `bus` owning `service`, with an object at `path` serving
    // `interface`: bare, or made by a dbusmock template (whose own names
    // these must be; its parameters as a JSON object, when given). Null when
    // it does not start (see problem()). The bus owns the mock.
    BusMock *startMock(const QString &service, const QString &path, const QString &interface, Bus bus,
                       int timeoutMs = 15000);
    BusMock *startTemplate(const QString &name, const QString &service, const QString &path,
                           const QString &interface, Bus bus, const QString &parametersJson = QString(),
                           int timeoutMs = 15000);

    // What is missing on this machine for the bus and its mocks, empty when
    // nothing is.
    static QString missingTools();

    // The desktop's services. The notification daemon (session bus,
    // org.freedesktop.Notifications): Notify answers ids from 1 up. logind
    // (the system bus, org.freedesktop.login1, Manager at
    // /org/freedesktop/login1): emit PrepareForSleep(b) on it. Mutter's
    // idle monitor (org.gnome.Mutter.IdleMonitor at
    // /org/gnome/Mutter/IdleMonitor/Core): GetIdletime answers `idleMs` (t).
    // The screen saver (org.freedesktop.ScreenSaver at
    // /org/freedesktop/ScreenSaver): GetSessionIdleTime answers `idleTime`
    // (u), GetActive `active` (b); answer() changes them, and the test emits
    // ActiveChanged(b) itself.
    BusMock *startNotificationDaemon();
    BusMock *startLogind();
    BusMock *startIdleMonitor(quint64 idleMs);
    BusMock *startScreenSaver(quint32 idleTime, bool active);

private:
    struct Daemon
    {
        std::unique_ptr<EngineProcess> process;
        QString address;
        QString connectionName;
    };

    bool startDaemon(Bus bus, int timeoutMs);
    BusMock *startMockProcess(std::unique_ptr<BusMock> mock, Bus bus, const QStringList &arguments,
                              int timeoutMs);
    Daemon &daemon(Bus bus) { return m_daemons[bus == Bus::System ? 1 : 0]; }
    const Daemon &daemon(Bus bus) const { return m_daemons[bus == Bus::System ? 1 : 0]; }
    BusMock *fail(const QString &why);

    QTemporaryDir m_folder;
    Daemon m_daemons[2];
    std::vector<std::unique_ptr<BusMock>> m_mocks;
    QString m_problem;
};
