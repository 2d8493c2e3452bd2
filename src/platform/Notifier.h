#pragma once

#include <QList>
#include <QObject>
#include <QString>

// The desktop's notifications. The program keeps at most one notification
// under each key (a reminder's kind, say): showing another under the same
// key replaces it on the screen. Where the desktop shows no notifications,
// nothing is shown and nothing fails.
class Notifier : public QObject
{
    Q_OBJECT

public:
    struct Action
    {
        QString id;      // what actionInvoked() gives back
        QString caption; // what the user reads on the button
    };

    using QObject::QObject;

    // Shows a notification under `key`, in place of the one shown under it
    // before. Its actions are offered only where the desktop offers
    // actions on notifications.
    virtual void Show(const QString &key, const QString &title, const QString &body,
                      const QList<Action> &actions) = 0;
    // Takes the notification under `key` off the screen.
    virtual void Close(const QString &key) = 0;

Q_SIGNALS:
    // The user chose the action `actionId` of the notification under `key`.
    void actionInvoked(const QString &key, const QString &actionId);
    // The notification under `key` went: dismissed, expired, or closed by
    // Close().
    void closed(const QString &key);
    // The notification under `key` could not be shown: the desktop has no
    // notification service.
    void notShown(const QString &key);
};
