#pragma once

#include "platform/Notifier.h"
#include "platform/SessionEvents.h"

#include <QList>
#include <QString>

// The session's events as the test sends them. Sending one before the code
// under test listens (Watch()) fails the test: it would be heard by no one.
class FakeSessionEvents final : public SessionEvents
{
public:
    void Watch() override { watching = true; }

    void lock();
    void unlock();
    void sleep();
    void wake();

    bool watching = false;

private:
    bool ready(const char *event);
};

// The desktop's notifications as the test sets them up: with a service,
// with or without actions, or without one. Showing a notification before
// the test says which fails the test.
class FakeNotifier final : public Notifier
{
public:
    enum class Desktop { Unscripted, WithService, WithoutService };
    struct Notification
    {
        QString key;
        QString title;
        QString body;
        QList<Action> actions; // as offered: none where the service has no actions
    };

    void Show(const QString &key, const QString &title, const QString &body,
              const QList<Action> &actions) override;
    void Close(const QString &key) override;

    // The user chooses an action of the notification under `key`, or
    // dismisses it; either fails the test when none is on the screen.
    void invoke(const QString &key, const QString &actionId);
    void dismiss(const QString &key);

    Desktop desktop = Desktop::Unscripted;
    bool offersActions = true;
    QList<Notification> notifications; // every one shown, in order
    QStringList onScreen;              // the keys shown and not yet gone
    QStringList closes;                // every key closed by Close(), in order
};
