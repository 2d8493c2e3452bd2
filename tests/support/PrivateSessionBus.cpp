/*
 * Runs private dbus-daemon processes, one per Bus value, from configurations written into a
 * temporary folder, connects the test to them, and starts mock services on them. startMock and
 * startTemplate start the daemon for their bus on demand, then startMockProcess launches the mock
 * with the bus flag and the environment that environment() builds. Failures go through fail(),
 * which records problem() and returns null, so mock starters can return its result directly.
 * stop() drops the mocks before disconnecting and stopping the daemons.
 */
#include "PrivateSessionBus.h"

#include "BoundedWait.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

// Anyone connected may own any name and talk to anyone; no service is ever
// started on demand, so only the test's mocks answer.
const char *const ConfigTemplate = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>%1</type>
  <listen>unix:path=%2</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

QString BusName(PrivateSessionBus::Bus bus)
{
    // Also names the daemon's .conf, .socket and .log files, so the two buses never share a file.
    return bus == PrivateSessionBus::Bus::System ? QStringLiteral("system") : QStringLiteral("session");
}

} // namespace

PrivateSessionBus::PrivateSessionBus() = default;

PrivateSessionBus::~PrivateSessionBus()
{
    stop();
}

QString PrivateSessionBus::missingTools()
{
    // Only a PATH lookup; the daemon is not run here.
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        return QStringLiteral("needs dbus-daemon");
    QProcess python;
    python.start(BusMock::python(), {QStringLiteral("-c"), QStringLiteral("import dbusmock")});
    // The import is bounded at 20 s; on a timeout or failure the child is killed and waited for,
    // so no process outlives the check.
    if (!python.waitForFinished(20000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        python.kill();
        python.waitForFinished(5000);
        return QStringLiteral("needs python3-dbusmock");
    }
    return QString();
}

BusMock *PrivateSessionBus::fail(const QString &why)
{
    m_problem = why;
    return nullptr;
}

bool PrivateSessionBus::start(int timeoutMs)
{
    return startDaemon(Bus::Session, timeoutMs);
}

bool PrivateSessionBus::startDaemon(Bus bus, int timeoutMs)
{
    Daemon &d = daemon(bus);
    // Idempotent: a bus that is still running is reused, which lets each mock starter call this
    // unconditionally.
    if (d.process && d.process->running())
        return true;
    if (!m_folder.isValid()) {
        fail(QStringLiteral("no temporary folder for the bus"));
        return false;
    }
    const QString name = BusName(bus);
    QFile config(m_folder.filePath(name + QStringLiteral(".conf")));
    // The socket path goes into XML text, so it is escaped; the same file name is written anew on
    // each start.
    const QString text = QString::fromLatin1(ConfigTemplate)
                             .arg(name, m_folder.filePath(name + QStringLiteral(".socket")).toHtmlEscaped());
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate) || config.write(text.toUtf8()) < 0) {
        fail(QStringLiteral("cannot write the bus configuration"));
        return false;
    }
    config.close();
    d.process = std::make_unique<EngineProcess>(m_folder.filePath(name + QStringLiteral(".log")));
    if (!d.process->start(QStringLiteral("dbus-daemon"),
                          {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                           QStringLiteral("--print-address")},
                          QProcessEnvironment::systemEnvironment(), true)) {
        fail(QStringLiteral("dbus-daemon does not start"));
        return false;
    }
    // The daemon prints its address once it listens.
    QProcess &process = d.process->process();
    // Waits until the printed address line can be read, or stops early when the daemon has already
    // exited.
    WaitUntil([&] { return process.canReadLine() || !d.process->running(); }, timeoutMs, 20);
    // An empty line means no address arrived in time or the daemon ended; the log tail then
    // explains which.
    d.address = QString::fromLocal8Bit(process.readLine()).trimmed();
    if (d.address.isEmpty()) {
        fail(QStringLiteral("dbus-daemon gave no address:\n") + d.process->logTail());
        d.process->stop();
        return false;
    }
    // The name contains this object's address, so two instances in one process never share a named
    // Qt connection, and the System bus gets a name distinct from the Session bus.
    d.connectionName = QStringLiteral("private-%1-%2").arg(name).arg(quintptr(this));
    if (!QDBusConnection::connectToBus(d.address, d.connectionName).isConnected()) {
        fail(QStringLiteral("cannot connect to the private bus at ") + d.address);
        return false;
    }
    return true;
}

// After this, address() is empty for both buses, so environment() falls back to the unreachable
// system socket path; a later startDaemon builds a fresh process.
void PrivateSessionBus::stop()
{
    // The mocks first: they end by themselves when their bus goes, but
    // would say so in their logs.
    m_mocks.clear();
    // Safe for a bus that never started: its names are empty and its process is null.
    for (Daemon &d : m_daemons) {
        if (!d.connectionName.isEmpty())
            QDBusConnection::disconnectFromBus(d.connectionName);
        d.connectionName.clear();
        d.address.clear();
        if (d.process)
            d.process->stop();
    }
}

QString PrivateSessionBus::address(Bus bus) const
{
    return daemon(bus).address;
}

QProcessEnvironment PrivateSessionBus::environment(QProcessEnvironment base) const
{
    // The starter variables are removed too, so a child cannot fall back to a bus the user's
    // session named.
    for (const char *name : {"DBUS_SESSION_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS", "DBUS_STARTER_ADDRESS",
                             "DBUS_STARTER_BUS_TYPE"})
        base.remove(QString::fromLatin1(name));
    base.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address(Bus::Session));
    // Without the stand-in, a system bus that cannot be there: nothing of the
    // machine's own answers.
    base.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                address(Bus::System).isEmpty()
                    ? QStringLiteral("unix:path=") + m_folder.filePath(QStringLiteral("no-system-bus"))
                    : address(Bus::System));
    return base;
}

QDBusConnection PrivateSessionBus::connection(Bus bus) const
{
    // Looks the connection up by the name startDaemon gave it; that name is empty until the bus
    // has started.
    return QDBusConnection(daemon(bus).connectionName);
}

BusMock *PrivateSessionBus::startMockProcess(std::unique_ptr<BusMock> mock, Bus bus, const QStringList &arguments,
                                             int timeoutMs)
{
    // The flag comes first, ahead of the service or template arguments, so a template uses the bus
    // asked for.
    const QStringList busArgument{bus == Bus::System ? QStringLiteral("--system") : QStringLiteral("--session")};
    // On failure the mock is destroyed when this function returns; only mocks that started are
    // kept.
    if (!mock->start(busArgument + arguments, environment(QProcessEnvironment::systemEnvironment()), timeoutMs))
        return fail(QStringLiteral("the mock of %1 did not start:\n%2").arg(mock->service(), mock->logTail()));
    m_mocks.push_back(std::move(mock));
    // The pointer stays valid until stop() or destruction clears m_mocks.
    return m_mocks.back().get();
}

BusMock *PrivateSessionBus::startMock(const QString &service, const QString &path, const QString &interface,
                                      Bus bus, int timeoutMs)
{
    if (!startDaemon(bus, timeoutMs))
        return nullptr;
    // Logs are numbered by how many mocks are held already: the first mock writes mock-0.log.
    const QString log = m_folder.filePath(QStringLiteral("mock-%1.log").arg(m_mocks.size()));
    return startMockProcess(std::make_unique<BusMock>(connection(bus), service, path, interface, log), bus,
                            {service, path, interface}, timeoutMs);
}

BusMock *PrivateSessionBus::startTemplate(const QString &name, const QString &service, const QString &path,
                                          const QString &interface, Bus bus, const QString &parametersJson,
                                          int timeoutMs)
{
    if (!startDaemon(bus, timeoutMs))
        return nullptr;
    QStringList arguments{QStringLiteral("--template"), name};
    // Parameters are passed only when given, leaving the template's defaults otherwise.
    if (!parametersJson.isEmpty())
        arguments << QStringLiteral("--parameters") << parametersJson;
    const QString log = m_folder.filePath(QStringLiteral("mock-%1.log").arg(m_mocks.size()));
    return startMockProcess(std::make_unique<BusMock>(connection(bus), service, path, interface, log), bus,
                            arguments, timeoutMs);
}

BusMock *PrivateSessionBus::startNotificationDaemon()
{
    return startTemplate(QStringLiteral("notification_daemon"), QStringLiteral("org.freedesktop.Notifications"),
                         QStringLiteral("/org/freedesktop/Notifications"),
                         QStringLiteral("org.freedesktop.Notifications"), Bus::Session);
}

BusMock *PrivateSessionBus::startLogind()
{
    return startTemplate(QStringLiteral("logind"), QStringLiteral("org.freedesktop.login1"),
                         QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
                         Bus::System);
}

BusMock *PrivateSessionBus::startIdleMonitor(quint64 idleMs)
{
    BusMock *mock = startMock(QStringLiteral("org.gnome.Mutter.IdleMonitor"),
                              QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"),
                              QStringLiteral("org.gnome.Mutter.IdleMonitor"), Bus::Session);
    // When the method cannot be added, null is returned and problem() is set, though the started
    // mock stays owned by the bus until stop().
    if (mock && !mock->answer(QStringLiteral("GetIdletime"), QString(), QStringLiteral("t"), QString::number(idleMs)))
        return fail(QStringLiteral("the idle monitor mock takes no method"));
    return mock;
}

BusMock *PrivateSessionBus::startScreenSaver(quint32 idleTime, bool active)
{
    BusMock *mock = startMock(QStringLiteral("org.freedesktop.ScreenSaver"),
                              QStringLiteral("/org/freedesktop/ScreenSaver"),
                              QStringLiteral("org.freedesktop.ScreenSaver"), Bus::Session);
    // Both methods must be added; GetActive is not attempted once GetSessionIdleTime fails, and
    // active is given as True or False.
    if (mock
        && !(mock->answer(QStringLiteral("GetSessionIdleTime"), QString(), QStringLiteral("u"),
                          QString::number(idleTime))
             && mock->answer(QStringLiteral("GetActive"), QString(), QStringLiteral("b"),
                             active ? QStringLiteral("True") : QStringLiteral("False"))))
        return fail(QStringLiteral("the screen saver mock takes no method"));
    return mock;
}
