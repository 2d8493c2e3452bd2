/*
 * Sends desktop notifications under the program's own keys and maps the service's numeric ids back
 * to those keys for action and close events. Show() reaches the bus at most once, asks once
 * whether actions are offered, and then sends a Notify call. While a call about a key has no
 * answer yet, a later Show() or Close() for that key is parked in its Shown entry. sent() then
 * runs the parked close first, or else the parked request. Each Notify carries the key's last
 * known id, so a later Show() replaces the notification on screen rather than adding another.
 */
#include "platform/DBusNotifier.h"

#include "platform/BusSignals.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>
#include <QStringList>
#include <QVariantMap>

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");

// The service answers at once; nothing waits for it, but a call without an
// answer by then counts as failed (ms).
constexpr int CallTimeoutMs = 10000;

} // namespace

DBusNotifier::DBusNotifier(SessionBus::Connector sessionBus, QObject *parent)
    : Notifier(parent)
    , m_connector(std::move(sessionBus))
    , m_bus(QString())
{
}

bool DBusNotifier::connectBus()
{
    // m_connected is set before the connector runs, so the connector is tried only once; if that
    // one attempt fails, every later Show() gives notShown at once.
    if (!m_connected) {
        m_connected = true;
        m_bus = m_connector();
        if (m_bus.isConnected()) {
            // Listening before the first notification goes out, so that no
            // answer to it can come first.
            auto *signalsOf = new BusSignals(Service, Path, Service, m_bus, this);
            connect(signalsOf, &BusSignals::ActionInvoked, this, &DBusNotifier::actionInvokedOnBus);
            connect(signalsOf, &BusSignals::NotificationClosed, this,
                    [this](uint id, uint) { closedOnBus(id); });
        }
    }
    return m_bus.isConnected();
}

void DBusNotifier::Show(const QString &key, const QString &title, const QString &body,
                        const QList<Action> &actions)
{
    if (!connectBus()) {
        Q_EMIT notShown(key);
        return;
    }
    const Request request{title, body, actions};
    Shown &shown = m_shown[key];
    // Only the newest request per key is kept, so two quick Show() calls send just the second. A
    // new Show() also cancels a Close() that was waiting for an answer.
    if (shown.waiting || !m_offersActions) {
        shown.next = request;
        shown.closeNext = false;
        // `!m_offersActions` tests whether the answer is known yet, not its value; a known false
        // lets the request go out without actions.
        if (!m_offersActions)
            askCapabilities();
        return;
    }
    send(key, request);
}

void DBusNotifier::askCapabilities()
{
    // One GetCapabilities call at a time; requests parked meanwhile all go out from its answer
    // through sendWaiting().
    if (m_asking)
        return;
    m_asking = true;
    const QDBusMessage call =
        QDBusMessage::createMethodCall(Service, Path, Service, QStringLiteral("GetCapabilities"));
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, CallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        m_asking = false;
        const QDBusMessage reply = finished->reply();
        if (reply.type() == QDBusMessage::ReplyMessage) {
            // Actions are offered only if the reply's string list contains "actions".
            // m_offersActions stays unset after a failure, so the next Show() asks again.
            m_offersActions = reply.arguments().value(0).toStringList().contains(QStringLiteral("actions"));
            sendWaiting();
            return;
        }
        // No service: what waited for it is dropped; the next Show() asks
        // again, as a service may start later.
        const QStringList keys = m_shown.keys();
        // A key whose notification already has an id keeps its entry, so it can still be replaced
        // or closed; a key never shown is forgotten.
        for (const QString &key : keys) {
            Shown &shown = m_shown[key];
            if (!shown.next || shown.waiting)
                continue;
            shown.next.reset();
            if (shown.id == 0)
                m_shown.remove(key);
            Q_EMIT notShown(key);
        }
    });
}

void DBusNotifier::sendWaiting()
{
    // Keys are taken before the loop and each entry is looked up again, so send() works on the
    // live entry.
    const QStringList keys = m_shown.keys();
    for (const QString &key : keys) {
        Shown &shown = m_shown[key];
        if (shown.next && !shown.waiting) {
            const Request request = *shown.next;
            shown.next.reset();
            send(key, request);
        }
    }
}

void DBusNotifier::send(const QString &key, const Request &request)
{
    Shown &shown = m_shown[key];
    QStringList actions;
    // The actions go as a flat list alternating id and caption, and as an empty list when the
    // service does not offer them.
    if (m_offersActions.value_or(false)) {
        for (const Action &action : request.actions)
            actions << action.id << action.caption;
    }
    // The desktop entry names the program and its icon.
    const QString entry = QGuiApplication::desktopFileName();
    QVariantMap hints;
    if (!entry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), entry);
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Service, QStringLiteral("Notify"));
    // The second argument is the id to replace: 0 asks for a new notification. The last argument,
    // -1, leaves the timeout to the service.
    call.setArguments({QCoreApplication::applicationName(), shown.id, entry, request.title, request.body, actions,
                       hints, -1});
    // Set before the call goes out, so any Show() or Close() until the answer is parked.
    shown.waiting = true;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, CallTimeoutMs), this);
    // The key is captured by value and looked up again in sent(), since the entry may have been
    // erased by the time the answer comes.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, key](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        sent(key, finished->reply());
    });
}

void DBusNotifier::sent(const QString &key, const QDBusMessage &reply)
{
    const auto found = m_shown.find(key);
    if (found == m_shown.end())
        return;
    found->waiting = false;
    const bool shownNow = reply.type() == QDBusMessage::ReplyMessage;
    // After a failed call the id from an earlier success is kept, since that notification may
    // still be on screen.
    if (shownNow)
        found->id = reply.arguments().value(0).toUInt();
    // A parked close wins over a parked request. An entry that never got an id is simply
    // forgotten, with no call and no closed signal.
    if (found->closeNext) {
        const uint id = found->id;
        m_shown.erase(found);
        if (id != 0)
            closeId(id, key);
        return;
    }
    // The parked request goes out now, replacing the notification by the id just learned.
    if (found->next) {
        const Request request = *found->next;
        found->next.reset();
        send(key, request);
        return;
    }
    // notShown is given only when nothing under the key ever reached the screen. A failed
    // replacement of a shown notification leaves the entry as it was.
    if (!shownNow && found->id == 0) {
        m_shown.erase(found);
        Q_EMIT notShown(key);
    }
}

void DBusNotifier::Close(const QString &key)
{
    const auto found = m_shown.find(key);
    if (found == m_shown.end())
        return;
    found->next.reset();
    // The id may not be known until the answer comes, so the close waits for sent().
    if (found->waiting) {
        found->closeNext = true;
        return;
    }
    const uint id = found->id;
    m_shown.erase(found);
    if (id != 0)
        closeId(id, key);
}

void DBusNotifier::closeId(uint id, const QString &key)
{
    // The entry is already erased at this point, so m_closing is what lets closedOnBus() still
    // name the key when the service confirms.
    m_closing.insert(id, key);
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Service, QStringLiteral("CloseNotification"));
    call.setArguments({id});
    m_bus.asyncCall(call, CallTimeoutMs);
}

QString DBusNotifier::keyOf(uint id) const
{
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it) {
        if (it->id == id)
            return it.key();
    }
    return QString();
}

void DBusNotifier::actionInvokedOnBus(uint id, const QString &actionKey)
{
    // An empty key means a notification of another program, and it is ignored.
    const QString key = keyOf(id);
    if (!key.isEmpty())
        Q_EMIT actionInvoked(key, actionKey);
}

void DBusNotifier::closedOnBus(uint id)
{
    QString key = keyOf(id);
    if (!key.isEmpty()) {
        // A notification being replaced right now is not gone.
        if (m_shown.value(key).waiting)
            return;
        // Removing the entry makes the next Show() for this key start from id 0, that is, a new
        // notification.
        m_shown.remove(key);
    } else if (m_closing.contains(id)) {
        // take() removes the mapping, so the key's closed signal is given once.
        key = m_closing.take(id);
    }
    if (!key.isEmpty())
        Q_EMIT closed(key);
}
