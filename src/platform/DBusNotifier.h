#pragma once

#include "platform/Notifier.h"
#include "platform/SessionBus.h"

#include <QDBusConnection>
#include <QHash>

#include <optional>

class QDBusMessage;

// Notifications through the desktop's notification service on the session
// bus (org.freedesktop.Notifications). Nothing waits for the service: each
// call's answer comes back through the event loop. The bus is reached at
// the first Show(); whether the service offers actions is asked then, once.
class DBusNotifier final : public Notifier
{
public:
    explicit DBusNotifier(SessionBus::Connector sessionBus, QObject *parent = nullptr);

    void Show(const QString &key, const QString &title, const QString &body,
              const QList<Action> &actions) override;
    void Close(const QString &key) override;

private:
    struct Request
    {
        QString title;
        QString body;
        QList<Action> actions;
    };
    // The notification under one key.
    struct Shown
    {
        uint id = 0;                  // the service's id; 0 before it answered
        bool waiting = false;         // a call about it has no answer yet
        std::optional<Request> next;  // to show once the answer is in
        bool closeNext = false;       // to close once the answer is in
    };

    bool connectBus();
    void askCapabilities();
    void send(const QString &key, const Request &request);
    void sent(const QString &key, const QDBusMessage &reply);
    void sendWaiting();
    void closeId(uint id, const QString &key);
    void actionInvokedOnBus(uint id, const QString &actionKey);
    void closedOnBus(uint id);
    // The key of the notification the service knows as `id`; empty for
    // one of another program.
    QString keyOf(uint id) const;

    SessionBus::Connector m_connector;
    QDBusConnection m_bus;
    bool m_connected = false;
    bool m_asking = false;                 // the capabilities are being asked
    std::optional<bool> m_offersActions;   // known once the service answered
    QHash<QString, Shown> m_shown;
    QHash<uint, QString> m_closing; // closed by Close(), until the service says so
};
