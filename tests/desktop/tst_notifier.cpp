/*
 * Tests DBusNotifier against a mocked notification daemon started on a private session bus. Each
 * test starts the bus and the mock, builds a notifier that takes the bus's connection, and calls
 * Show or Close with a key. It then reads back the calls the mock recorded or the signals the
 * notifier emitted. Keys are the program's own names for notifications, while the service's
 * numbers are what travel on the bus; the tests check that the notifier maps numbers back to keys
 * for closed and actionInvoked, and that init turns any warning into a failure.
 */
#include "BoundedWait.h"
#include "PrivateSessionBus.h"
#include "platform/DBusNotifier.h"

#include <QDBusMessage>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

// Notifications through the notification service on a private session bus
// (the notification daemon mocked there): what reaches the service, the
// user's answer coming back, and a desktop without the service.
class TestNotifier : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void sendsTheNotification_data();
    void sendsTheNotification();
    void replacesAndCloses();
    void actionReachesTheProgram();
    void closingReachesTheProgram();
    void nothingWithoutAService();
};

namespace {

// These go to Show as id and caption pairs; a service that lists the actions capability receives
// them flattened in that same order.
const QList<Notifier::Action> Actions{{QStringLiteral("stop"), QStringLiteral("Stop now")},
                                      {QStringLiteral("keep"), QStringLiteral("Keep timing")}};
const QString Title = QStringLiteral("DESIGN has been timed for 4 hours");

BusMock *startService(PrivateSessionBus &bus, const QString &capabilities)
{
    // The mock's capabilities come from a space-separated string placed in the template's JSON
    // parameters, so a test can offer a service with or without actions.
    return bus.startTemplate(QStringLiteral("notification_daemon"), QStringLiteral("org.freedesktop.Notifications"),
                             QStringLiteral("/org/freedesktop/Notifications"),
                             QStringLiteral("org.freedesktop.Notifications"), PrivateSessionBus::Bus::Session,
                             QStringLiteral("{\"capabilities\": \"%1\"}").arg(capabilities));
}

} // namespace

void TestNotifier::initTestCase()
{
    const QString missing = PrivateSessionBus::missingTools();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" (tools/install-deps installs it)")));
    // These names reach the service as the application name, the icon and the desktop-entry hint
    // checked in sendsTheNotification.
    QCoreApplication::setApplicationName(QStringLiteral("Brindlewax"));
    QGuiApplication::setDesktopFileName(QStringLiteral("brindlewax"));
}

void TestNotifier::init()
{
    // A warning of any text fails the test, which is how nothingWithoutAService shows that nothing
    // complains.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestNotifier::sendsTheNotification_data()
{
    QTest::addColumn<QString>("capabilities");
    QTest::addColumn<QStringList>("actions"); // as the service receives them
    QTest::newRow("a service with actions") << "body actions"
                                            << QStringList{"stop", "Stop now", "keep", "Keep timing"};
    // Without the actions capability, the notifier sends an empty action list.
    QTest::newRow("a service without actions") << "body body-markup" << QStringList{};
}

void TestNotifier::sendsTheNotification()
{
    QFETCH(QString, capabilities);
    QFETCH(QStringList, actions);
    PrivateSessionBus bus;
    QVERIFY2(bus.start(), qPrintable(bus.problem()));
    BusMock *service = startService(bus, capabilities);
    QVERIFY2(service, qPrintable(bus.problem()));
    DBusNotifier notifier([&] { return bus.connection(); });

    notifier.Show(QStringLiteral("timing"), Title, QStringLiteral("Since 09:05"), Actions);
    QVERIFY(service->waitForCalls(QStringLiteral("Notify")));
    // The arguments follow the Notify method of the freedesktop notification specification: app
    // name, id to replace, icon, summary, body, actions, hints and timeout.
    const QVariantList arguments = service->calls(QStringLiteral("Notify")).first().arguments;
    QCOMPARE(arguments.value(0).toString(), QStringLiteral("Brindlewax")); // the program
    QCOMPARE(arguments.value(1).toUInt(), 0u);                              // a new one
    QCOMPARE(arguments.value(2).toString(), QStringLiteral("brindlewax"));  // its icon
    QCOMPARE(arguments.value(3).toString(), Title);
    QCOMPARE(arguments.value(4).toString(), QStringLiteral("Since 09:05"));
    QCOMPARE(arguments.value(5).toStringList(), actions);
    QCOMPARE(arguments.value(6).toMap().value(QStringLiteral("desktop-entry")).toString(),
             QStringLiteral("brindlewax"));
    QCOMPARE(arguments.value(7).toInt(), -1); // the service's own time on screen
}

// A second notification under the same key takes the first one's place;
// closing takes it off the screen.
void TestNotifier::replacesAndCloses()
{
    PrivateSessionBus bus;
    QVERIFY2(bus.start(), qPrintable(bus.problem()));
    BusMock *service = startService(bus, QStringLiteral("body actions"));
    QVERIFY2(service, qPrintable(bus.problem()));
    DBusNotifier notifier([&] { return bus.connection(); });
    QSignalSpy closed(&notifier, &Notifier::closed);

    notifier.Show(QStringLiteral("timing"), Title, QString(), Actions);
    QVERIFY(service->waitForCalls(QStringLiteral("Notify")));
    // This uses the same key as the first notification, so it goes out with the id the service
    // gave the first one, 1; the key "untimed" is new and goes out with 0.
    notifier.Show(QStringLiteral("timing"), QStringLiteral("DESIGN has been timed for 8 hours"), QString(), Actions);
    notifier.Show(QStringLiteral("untimed"), QStringLiteral("Nothing is being timed"), QString(), {});
    QVERIFY(service->waitForCalls(QStringLiteral("Notify"), 3));
    const QList<MockCall> notes = service->calls(QStringLiteral("Notify"));
    QCOMPARE(notes.size(), 3);
    QStringList sent;
    for (const MockCall &note : notes)
        sent << QStringLiteral("%1 %2").arg(note.arguments.value(1).toUInt()).arg(note.arguments.value(3).toString());
    // The service numbers its notifications from 1, and gives a replaced
    // one its number again; the two last may go in either order.
    std::sort(sent.begin() + 1, sent.end());
    // After sorting, the first message stays first and the other two fall in order: "0 Nothing..."
    // comes before "1 DESIGN...".
    QCOMPARE(sent, (QStringList{QStringLiteral("0 DESIGN has been timed for 4 hours"),
                                QStringLiteral("0 Nothing is being timed"),
                                QStringLiteral("1 DESIGN has been timed for 8 hours")}));

    notifier.Close(QStringLiteral("timing"));
    QVERIFY(service->waitForCalls(QStringLiteral("CloseNotification")));
    // Close sends the service's id for the key, 1, not the key itself.
    QCOMPARE(service->calls(QStringLiteral("CloseNotification")).first().arguments.value(0).toUInt(), 1u);
    // Heard of while the test waited for the call, perhaps.
    QVERIFY(WaitUntil([&] { return !closed.isEmpty(); }, 5000, 10));
    // There is exactly one closed signal, and it carries the key, not the service's id.
    QCOMPARE(closed.size(), 1);
    QCOMPARE(closed.first().value(0).toString(), QStringLiteral("timing"));
}

void TestNotifier::actionReachesTheProgram()
{
    PrivateSessionBus bus;
    QVERIFY2(bus.start(), qPrintable(bus.problem()));
    BusMock *service = startService(bus, QStringLiteral("body actions"));
    QVERIFY2(service, qPrintable(bus.problem()));
    DBusNotifier notifier([&] { return bus.connection(); });
    QSignalSpy invoked(&notifier, &Notifier::actionInvoked);
    notifier.Show(QStringLiteral("timing"), Title, QString(), Actions);
    QVERIFY(service->waitForCalls(QStringLiteral("Notify")));

    // Another program's notification first: not the program's.
    QVERIFY(service->emitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"), {7u, QStringLiteral("stop")}));
    // Id 7 was never given to this notifier; the two signals arrive in order, so by the time id 1
    // is heard, the one for id 7 has already been passed over.
    QVERIFY(service->emitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"), {1u, QStringLiteral("stop")}));
    QVERIFY(invoked.wait(5000));
    // Only one signal was emitted, so the id 7 signal produced nothing.
    QCOMPARE(invoked.size(), 1);
    // The service's id 1 comes back as the key it was shown under, together with the action's key.
    QCOMPARE(invoked.first(), (QVariantList{QStringLiteral("timing"), QStringLiteral("stop")}));
}

void TestNotifier::closingReachesTheProgram()
{
    PrivateSessionBus bus;
    QVERIFY2(bus.start(), qPrintable(bus.problem()));
    BusMock *service = startService(bus, QStringLiteral("body actions"));
    QVERIFY2(service, qPrintable(bus.problem()));
    DBusNotifier notifier([&] { return bus.connection(); });
    QSignalSpy closed(&notifier, &Notifier::closed);
    notifier.Show(QStringLiteral("untimed"), QStringLiteral("Nothing is being timed"), QString(), {});
    QVERIFY(service->waitForCalls(QStringLiteral("Notify")));

    // Dismissed by the user (reason 2).
    QVERIFY(service->emitSignal(QStringLiteral("NotificationClosed"), QStringLiteral("uu"), {1u, 2u}));
    // The notifier turns the service's id 1 back into the key "untimed".
    QVERIFY(closed.wait(5000));
    QCOMPARE(closed.first().value(0).toString(), QStringLiteral("untimed"));
}

// No service: nothing is shown, nothing complains, and the program hears
// that the notification was not shown.
void TestNotifier::nothingWithoutAService()
{
    PrivateSessionBus bus;
    QVERIFY2(bus.start(), qPrintable(bus.problem()));
    DBusNotifier notifier([&] { return bus.connection(); });
    QSignalSpy notShown(&notifier, &Notifier::notShown);
    notifier.Show(QStringLiteral("timing"), Title, QString(), Actions);
    // With the bus up but no service, notShown arrives later, so the test waits for it.
    QVERIFY(notShown.wait(5000));
    QCOMPARE(notShown.first().value(0).toString(), QStringLiteral("timing"));

    DBusNotifier withoutBus([] { return QDBusConnection(QStringLiteral("no such bus")); });
    QSignalSpy notShownEither(&withoutBus, &Notifier::notShown);
    withoutBus.Show(QStringLiteral("untimed"), QStringLiteral("Nothing is being timed"), QString(), {});
    // There is no wait here: with no connected bus, notShown has already been emitted during Show.
    QCOMPARE(notShownEither.size(), 1);
}

QTEST_GUILESS_MAIN(TestNotifier)
#include "tst_notifier.moc"
