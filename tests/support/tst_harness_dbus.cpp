/*
 * Tests the private D-Bus harness: each test starts its own PrivateSessionBus, asks it for a
 * mocked service, calls that service over a real connection and checks both the reply and what the
 * mock recorded, then has the mock emit a signal and catches it through SignalsOf. The same binary
 * is also the child of the last test: main() runs AskTheBuses() when given ChildArgument, so a
 * process started with the bus's environment reports on standard output what it found.
 */
#include "PrivateSessionBus.h"

#include <QCoreApplication>
#include <QDBusAbstractInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>

// The private buses of the harness and the desktop's services mocked on
// them: a notification is received and answered with an action, logind
// sits on the stand-in system bus and announces a sleep, the idle monitors
// answer what the test sets, and a child process finds both buses through
// its environment alone.
class TestHarnessDBus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void notificationIsReceivedAndAnsweredWithAnAction();
    void logindIsOnTheSystemBusAndAnnouncesSleep();
    void idleServicesAnswerWhatTheTestSets_data();
    void idleServicesAnswerWhatTheTestSets();
    void screenSaverAnnouncesItsState();
    void childFindsBothBusesThroughItsEnvironment();
};

namespace {

// A D-Bus object's signals arrive as the Qt signals of the same name
// declared here.
class SignalsOf : public QDBusAbstractInterface
{
    Q_OBJECT

public:
    // Bound to the mock's service, path and interface on the given connection; Qt relays each
    // D-Bus signal of that interface to the declared Qt signal of the same name, which is what the
    // spies below watch.
    SignalsOf(const BusMock &mock, const QDBusConnection &connection)
        : QDBusAbstractInterface(mock.service(), mock.path(), mock.interface().toUtf8().constData(), connection,
                                 nullptr)
    {
    }

Q_SIGNALS:
    void ActionInvoked(uint id, const QString &actionKey);
    void PrepareForSleep(bool start);
    void ActiveChanged(bool active);
};

// Blocks for up to 5 s; a failed or timed-out call comes back as an error message, which lets
// tests compare its type.
QDBusMessage Call(const QDBusConnection &connection, const BusMock &mock, const QString &method,
                  const QVariantList &arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(mock.service(), mock.path(), mock.interface(), method);
    call.setArguments(arguments);
    return connection.call(call, QDBus::Block, 5000);
}

// As the child: asks logind on the system bus and the notification daemon
// on the session bus, each found the way a program finds them.
int AskTheBuses()
{
    // Both connections come only from the child's environment; an error reply leaves the value
    // empty, so the printed line is empty.
    const QDBusReply<QString> canSuspend = QDBusConnection::systemBus().call(
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
                                       QStringLiteral("/org/freedesktop/login1"),
                                       QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("CanSuspend")),
        QDBus::Block, 5000);
    const QDBusMessage server = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                       QStringLiteral("/org/freedesktop/Notifications"),
                                       QStringLiteral("org.freedesktop.Notifications"),
                                       QStringLiteral("GetServerInformation")),
        QDBus::Block, 5000);
    // One line per bus; the parent compares the whole output, e.g. "yes" then "mock-notify" when
    // both mocks answered.
    std::printf("%s\n%s\n", qPrintable(canSuspend.value()),
                server.arguments().isEmpty() ? "" : qPrintable(server.arguments().first().toString()));
    // Always 0: what the buses answered shows in the printed lines, not in the exit code.
    return 0;
}

const char *const ChildArgument = "--ask-the-buses";

} // namespace

void TestHarnessDBus::initTestCase()
{
    // Skips every test, since each one needs a bus.
    const QString missing = PrivateSessionBus::missingTools();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" (tools/install-deps installs it)")));
}

void TestHarnessDBus::notificationIsReceivedAndAnsweredWithAnAction()
{
    PrivateSessionBus bus;
    QVERIFY2(bus.start(), qPrintable(bus.problem()));
    BusMock *notifications = bus.startNotificationDaemon();
    QVERIFY2(notifications, qPrintable(bus.problem()));
    SignalsOf signalsOf(*notifications, bus.connection());
    QSignalSpy actions(&signalsOf, &SignalsOf::ActionInvoked);

    // Positional arguments: application name, replaced id 0, icon, summary, body, actions as key
    // and label pairs, hints, timeout -1.
    const QDBusMessage reply = Call(bus.connection(), *notifications, QStringLiteral("Notify"),
                                    {QStringLiteral("Brindlewax"), 0u, QString(), QStringLiteral("Design"),
                                     QStringLiteral("Timed for 90 minutes"),
                                     QStringList{QStringLiteral("default"), QStringLiteral("Open")},
                                     QVariantMap{{QStringLiteral("urgency"), QVariant::fromValue(uchar(1))}}, -1});
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    const uint id = reply.arguments().value(0).toUInt();
    // The test expects the first notification on this new bus to get id 1.
    QCOMPARE(id, 1u);
    // Waits for the mock to have recorded the call before reading it.
    QVERIFY(notifications->waitForCalls(QStringLiteral("Notify")));
    const MockCall notify = notifications->calls(QStringLiteral("Notify")).first();
    // Index 3 is the summary, 5 the actions and 6 the hints map.
    QCOMPARE(notify.arguments.value(3).toString(), QStringLiteral("Design"));
    QCOMPARE(notify.arguments.value(5).toStringList(),
             (QStringList{QStringLiteral("default"), QStringLiteral("Open")}));
    // The urgency went out as a byte and reads back as 1.
    QCOMPARE(notify.arguments.value(6).toMap().value(QStringLiteral("urgency")).toInt(), 1);

    // The signature "us" matches the id and the action key; the spy exists before the emit, so it
    // cannot miss the signal.
    QVERIFY(notifications->emitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"),
                                      {id, QStringLiteral("default")}));
    QVERIFY(actions.wait(5000));
    QCOMPARE(actions.first().value(0).toUInt(), id);
    QCOMPARE(actions.first().value(1).toString(), QStringLiteral("default"));
}

void TestHarnessDBus::logindIsOnTheSystemBusAndAnnouncesSleep()
{
    PrivateSessionBus bus;
    QVERIFY2(bus.start(), qPrintable(bus.problem()));
    BusMock *logind = bus.startLogind();
    QVERIFY2(logind, qPrintable(bus.problem()));
    // The system bus must have its own address, distinct from the session one, or the check below
    // would prove nothing.
    QVERIFY(!bus.address(PrivateSessionBus::Bus::System).isEmpty());
    QVERIFY(bus.address(PrivateSessionBus::Bus::System) != bus.address());
    const QDBusConnection system = bus.connection(PrivateSessionBus::Bus::System);
    QCOMPARE(Call(system, *logind, QStringLiteral("CanSuspend")).arguments().value(0).toString(),
             QStringLiteral("yes"));
    // Not on the session bus.
    QCOMPARE(Call(bus.connection(), *logind, QStringLiteral("CanSuspend")).type(), QDBusMessage::ErrorMessage);

    SignalsOf signalsOf(*logind, system);
    QSignalSpy sleep(&signalsOf, &SignalsOf::PrepareForSleep);
    // "b" is the signature of the single boolean argument.
    QVERIFY(logind->emitSignal(QStringLiteral("PrepareForSleep"), QStringLiteral("b"), {true}));
    QVERIFY(sleep.wait(5000));
    QCOMPARE(sleep.first().value(0).toBool(), true);
}

void TestHarnessDBus::idleServicesAnswerWhatTheTestSets_data()
{
    QTest::addColumn<bool>("mutter");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("signature");
    // Each row names the mock, its getter and the D-Bus type that getter returns: t for an
    // unsigned 64-bit value, u for an unsigned 32-bit one.
    QTest::newRow("Mutter's idle monitor") << true << QStringLiteral("GetIdletime") << QStringLiteral("t");
    QTest::newRow("the screen saver") << false << QStringLiteral("GetSessionIdleTime") << QStringLiteral("u");
}

void TestHarnessDBus::idleServicesAnswerWhatTheTestSets()
{
    QFETCH(bool, mutter);
    QFETCH(QString, method);
    QFETCH(QString, signature);
    PrivateSessionBus bus;
    QVERIFY2(bus.start(), qPrintable(bus.problem()));
    // Both mocks start at 1500, so the first call checks the starting value.
    BusMock *idle = mutter ? bus.startIdleMonitor(1500) : bus.startScreenSaver(1500, false);
    QVERIFY2(idle, qPrintable(bus.problem()));
    QCOMPARE(Call(bus.connection(), *idle, method).arguments().value(0).toULongLong(), 1500u);
    // Changes what method returns to 240000 of the row's type; the next call must see it.
    QVERIFY(idle->answer(method, QString(), signature, QStringLiteral("240000")));
    QCOMPARE(Call(bus.connection(), *idle, method).arguments().value(0).toULongLong(), 240000u);
    // Both calls are recorded, the one before and the one after the change.
    QCOMPARE(idle->calls(method).size(), 2);
}

void TestHarnessDBus::screenSaverAnnouncesItsState()
{
    PrivateSessionBus bus;
    QVERIFY2(bus.start(), qPrintable(bus.problem()));
    // Started with 0 and not active, so GetActive first answers false.
    BusMock *saver = bus.startScreenSaver(0, false);
    QVERIFY2(saver, qPrintable(bus.problem()));
    QCOMPARE(Call(bus.connection(), *saver, QStringLiteral("GetActive")).arguments().value(0).toBool(), false);
    SignalsOf signalsOf(*saver, bus.connection());
    QSignalSpy changes(&signalsOf, &SignalsOf::ActiveChanged);
    // The reply changes before the signal goes out, so a client that asks on ActiveChanged already
    // reads true.
    QVERIFY(saver->answer(QStringLiteral("GetActive"), QString(), QStringLiteral("b"), QStringLiteral("True")));
    QVERIFY(saver->emitSignal(QStringLiteral("ActiveChanged"), QStringLiteral("b"), {true}));
    QVERIFY(changes.wait(5000));
    QCOMPARE(changes.first().value(0).toBool(), true);
    QCOMPARE(Call(bus.connection(), *saver, QStringLiteral("GetActive")).arguments().value(0).toBool(), true);
}

void TestHarnessDBus::childFindsBothBusesThroughItsEnvironment()
{
    PrivateSessionBus bus;
    QVERIFY2(bus.start(), qPrintable(bus.problem()));
    QVERIFY2(bus.startNotificationDaemon(), qPrintable(bus.problem()));
    QVERIFY2(bus.startLogind(), qPrintable(bus.problem()));
    QProcess child;
    // Only the environment tells the child where both buses are.
    child.setProcessEnvironment(bus.environment(QProcessEnvironment::systemEnvironment()));
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(ChildArgument)});
    // Bounded at 20 s, so a child stuck on a call fails the test instead of hanging it.
    QVERIFY(child.waitForFinished(20000));
    QCOMPARE(child.exitCode(), 0);
    // "yes" from the logind mock's CanSuspend and "mock-notify" as the notification server's first
    // reply value.
    QCOMPARE(child.readAllStandardOutput(), QByteArray("yes\nmock-notify\n"));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The child's D-Bus connections need the QCoreApplication too, so the mode is chosen after
    // creating it.
    if (argc == 2 && qstrcmp(argv[1], ChildArgument) == 0)
        return AskTheBuses();
    TestHarnessDBus test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_harness_dbus.moc"
