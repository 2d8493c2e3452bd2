/*
 * Session events reach listeners only after Watch has been called. Notifications are kept or
 * refused as `desktop` says. Show, Close, invoke and dismiss keep `onScreen` as the keys still
 * visible, and `closed` is emitted only when a key really leaves it.
 */
#include "FakeDesktopServices.h"

#include "FakePlatform.h"

bool FakeSessionEvents::ready(const char *event)
{
    // failTest marks the failure and returns, so the false answer here is what stops the signal.
    if (!watching)
        failTest(QStringLiteral("the session %1 before anything listens").arg(QLatin1String(event)));
    return watching;
}

void FakeSessionEvents::lock()
{
    if (ready("locks"))
        Q_EMIT locked();
}

void FakeSessionEvents::unlock()
{
    if (ready("unlocks"))
        Q_EMIT unlocked();
}

void FakeSessionEvents::sleep()
{
    if (ready("sleeps"))
        Q_EMIT suspending();
}

void FakeSessionEvents::wake()
{
    if (ready("wakes"))
        Q_EMIT resumed();
}

void FakeNotifier::Show(const QString &key, const QString &title, const QString &body,
                        const QList<Action> &actions)
{
    // An unscripted notification is neither recorded nor reported as not shown.
    if (desktop == Desktop::Unscripted) {
        failTest(QStringLiteral("unscripted notification: ") + title);
        return;
    }
    // Without a service nothing is recorded; the code under test only hears notShown.
    if (desktop == Desktop::WithoutService) {
        Q_EMIT notShown(key);
        return;
    }
    // Each Show is recorded even for a key already shown, while onScreen holds the key once, so
    // showing it again acts as a replacement.
    notifications.append({key, title, body, offersActions ? actions : QList<Action>()});
    if (!onScreen.contains(key))
        onScreen.append(key);
}

void FakeNotifier::Close(const QString &key)
{
    closes.append(key);
    // Closing a key that is not shown is still recorded in `closes` but emits nothing.
    if (onScreen.removeAll(key) > 0)
        Q_EMIT closed(key);
}

void FakeNotifier::invoke(const QString &key, const QString &actionId)
{
    if (!onScreen.contains(key)) {
        failTest(QStringLiteral("no notification to choose an action of: ") + key);
        return;
    }
    Q_EMIT actionInvoked(key, actionId);
}

void FakeNotifier::dismiss(const QString &key)
{
    // A count of zero from removeAll means no notification had that key.
    if (onScreen.removeAll(key) == 0) {
        failTest(QStringLiteral("no notification to dismiss: ") + key);
        return;
    }
    Q_EMIT closed(key);
}
