/*
 * Turns screen-saver, logind lock and sleep announcements into locked/unlocked and
 * suspending/resumed signals. Watch() subscribes once: to ActiveChanged of both screen-saver
 * services on the session bus, and to PrepareForSleep on logind's manager on the system bus. It
 * then looks up this program's logind session without waiting, by its PID first and otherwise
 * through the "auto" session's Id and GetSession. Only once the path is known does it listen for
 * that session's Lock and Unlock. Several sources can report the same lock, so setLocked() and
 * setAsleep() signal only real changes of state.
 */
#include "platform/DBusSessionEvents.h"

#include "platform/BusSignals.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <functional>

namespace {

const QString Logind = QStringLiteral("org.freedesktop.login1");
const QString ManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString Manager = QStringLiteral("org.freedesktop.login1.Manager");
const QString Session = QStringLiteral("org.freedesktop.login1.Session");
// logind's name for the session of the caller or, for a program the desktop
// started outside any session (as an application scope of the user's
// service manager), the user's graphical session.
const QString AutoSessionPath = QStringLiteral("/org/freedesktop/login1/session/auto");

// logind answers at once; the lookups wait no longer than this (ms), and
// nothing waits for them.
constexpr int CallTimeoutMs = 5000;

// Calls `method` without waiting; `done` gets the reply, or an error.
void callLater(const QDBusConnection &bus, QObject *context, const QString &path, const QString &interface,
               const QString &method, const QVariantList &arguments,
               std::function<void(const QDBusMessage &)> done)
{
    QDBusMessage call = QDBusMessage::createMethodCall(Logind, path, interface, method);
    call.setArguments(arguments);
    // Parenting the watcher to `context` ties it to that object's life. Connecting with `context`
    // keeps `done` from running once that object is gone.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, CallTimeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [done = std::move(done)](QDBusPendingCallWatcher *finished) {
                         // deleteLater because the watcher is still emitting the signal being
                         // handled.
                         finished->deleteLater();
                         done(finished->reply());
                     });
}

} // namespace

DBusSessionEvents::DBusSessionEvents(SessionBus::Connector sessionBus, SessionBus::Connector systemBus,
                                     QObject *parent)
    : SessionEvents(parent)
    , m_sessionBus(std::move(sessionBus))
    , m_systemBus(std::move(systemBus))
{
}

void DBusSessionEvents::Watch()
{
    // A second call would add a second set of listeners and give every signal twice.
    if (m_watching)
        return;
    m_watching = true;

    const QDBusConnection session = m_sessionBus();
    if (session.isConnected()) {
        // Both services are listened to. A desktop that offers both reports each change twice, and
        // setLocked() drops the repeat.
        const std::pair<QString, QString> savers[] = {
            {QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver")},
            {QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("/org/gnome/ScreenSaver")}};
        for (const auto &[service, path] : savers) {
            auto *saver = new BusSignals(service, path, service, session, this);
            connect(saver, &BusSignals::ActiveChanged, this, &DBusSessionEvents::setLocked);
        }
    }

    const QDBusConnection system = m_systemBus();
    // Without the system bus there is no sleep report and no logind lock; the screen-saver
    // listeners above still work.
    if (!system.isConnected())
        return;
    auto *manager = new BusSignals(Logind, ManagerPath, Manager, system, this);
    connect(manager, &BusSignals::PrepareForSleep, this, &DBusSessionEvents::setAsleep);
    findSessionByPid(system);
}

void DBusSessionEvents::findSessionByPid(const QDBusConnection &bus)
{
    // logind's GetSessionByPID takes the process id as an unsigned 32-bit value.
    callLater(bus, this, ManagerPath, Manager, QStringLiteral("GetSessionByPID"),
              {uint(QCoreApplication::applicationPid())}, [this, bus](const QDBusMessage &reply) {
                  const QVariant path = reply.arguments().value(0);
                  // An error reply, or a reply that is not an object path, falls back to the
                  // "auto" session.
                  if (reply.type() == QDBusMessage::ReplyMessage && path.canConvert<QDBusObjectPath>())
                      watchSession(bus, path.value<QDBusObjectPath>().path());
                  else
                      findAutoSession(bus);
              });
}

void DBusSessionEvents::findAutoSession(const QDBusConnection &bus)
{
    // The signals come from the session's own object, not from "auto": its
    // id gives that object.
    callLater(bus, this, AutoSessionPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
              {Session, QStringLiteral("Id")}, [this, bus](const QDBusMessage &reply) {
                  // Properties.Get answers with a variant wrapping the value. On an error reply
                  // the arguments hold nothing, so `id` comes out empty.
                  const QString id = reply.arguments().value(0).value<QDBusVariant>().variant().toString();
                  // Failing here leaves locks reported only through the screen saver, and no error
                  // is given.
                  if (reply.type() != QDBusMessage::ReplyMessage || id.isEmpty())
                      return;
                  callLater(bus, this, ManagerPath, Manager, QStringLiteral("GetSession"), {id},
                            [this, bus](const QDBusMessage &session) {
                                const QVariant path = session.arguments().value(0);
                                if (session.type() == QDBusMessage::ReplyMessage
                                    && path.canConvert<QDBusObjectPath>())
                                    watchSession(bus, path.value<QDBusObjectPath>().path());
                            });
              });
}

void DBusSessionEvents::watchSession(const QDBusConnection &bus, const QString &path)
{
    auto *session = new BusSignals(Logind, path, Session, bus, this);
    connect(session, &BusSignals::Lock, this, [this] { setLocked(true); });
    connect(session, &BusSignals::Unlock, this, [this] { setLocked(false); });
    // The path is stored only once the listeners are in place, so a non-empty sessionPath() means
    // Lock and Unlock are heard.
    m_sessionPath = path;
}

void DBusSessionEvents::setLocked(bool locked)
{
    // For example, ActiveChanged(true) followed by logind's Lock gives one locked(), not two.
    if (locked == m_locked)
        return;
    m_locked = locked;
    if (locked)
        Q_EMIT this->locked();
    else
        Q_EMIT unlocked();
}

void DBusSessionEvents::setAsleep(bool asleep)
{
    // A repeated PrepareForSleep with the same value gives no second signal.
    if (asleep == m_asleep)
        return;
    m_asleep = asleep;
    if (asleep)
        Q_EMIT suspending();
    else
        Q_EMIT resumed();
}
