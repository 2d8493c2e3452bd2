/*
 * Tests ControlService over a real D-Bus connection. Each test starts a private bus in init,
 * builds a TestTiming and a ControlService that takes the bus's connection, and offers it. It then
 * calls a method from a second, named connection and checks the reply against what the TestTiming
 * recorded in done or running. The rows assume ten tasks: labels match without regard to case, and
 * numbers count from 1, whether given as text or to StartIndex, so "3" and 10 reach indexes 2 and
 * 9. cleanup must drop the client connection and the bus so that the next init connects afresh.
 */
#include "BoundedWait.h"
#include "PrivateSessionBus.h"
#include "TestTiming.h"
#include "desktop/ControlNames.h"
#include "desktop/ControlService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QTest>

// The running program's control on the session bus, called as the
// desktop's shortcuts and panels call it: from another connection to a
// private bus, the program's timing stood in for by a test one.
class TestControlService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void carriesOut_data();
    void carriesOut();
    void refuses_data();
    void refuses();
    void tellsTheState_data();
    void tellsTheState();
    void offeredOnce();
    void notOfferedWithoutABus();

private:
    std::unique_ptr<PrivateSessionBus> m_bus;
    // Starts as an unconnected connection with an empty name; init replaces it with one on the
    // private bus, registered under ClientName.
    QDBusConnection m_client{QString()};
};

namespace {

// Qt registers the client connection under this name, and cleanup disconnects by it, so the next
// init's connectToBus opens a new connection instead of handing back the registered one.
const QString ClientName = QStringLiteral("control-client");

// Calls the program's control without holding up the event loop the
// service answers in.
QDBusMessage callControl(const QDBusConnection &client, const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(ControlNames::Service, ControlNames::Path,
                                                       QString::fromLatin1(ControlNames::Interface), method);
    call.setArguments(arguments);
    // The call gives up after 10000 ms, and the wait's bound of 15000 outlasts that, so pending
    // finishes with either the service's answer or a timeout error.
    QDBusPendingCall pending = client.asyncCall(call, 10000);
    WaitUntil([&] { return pending.isFinished(); }, 15000, 5);
    return pending.reply();
}

} // namespace

void TestControlService::initTestCase()
{
    // An empty result means every tool the private bus needs was found; otherwise every test is
    // skipped, and the message names what is missing.
    const QString missing = PrivateSessionBus::missingTools();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" (tools/install-deps installs it)")));
}

void TestControlService::init()
{
    // A fresh bus for each test, so a name offered in one row is never still owned in the next.
    m_bus = std::make_unique<PrivateSessionBus>();
    QVERIFY2(m_bus->start(), qPrintable(m_bus->problem()));
    m_client = QDBusConnection::connectToBus(m_bus->address(), ClientName);
    QVERIFY(m_client.isConnected());
}

void TestControlService::cleanup()
{
    // Replacing m_client first drops this object's hold on the connection, so disconnectFromBus
    // closes it before the reset stops the bus it runs on.
    m_client = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(ClientName);
    m_bus.reset();
}

void TestControlService::carriesOut_data()
{
    QTest::addColumn<int>("running"); // the index being timed, -1 for none
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QStringList>("done");

    // Labels and numbers resolve to zero-based indexes: "design" is 0, and the text "3" is task 3
    // at index 2; done lists the calls the timing received.
    QTest::newRow("start by label") << -1 << "Start" << QVariantList{"design"} << QStringList{"start 0"};
    QTest::newRow("start by number") << -1 << "Start" << QVariantList{"3"} << QStringList{"start 2"};
    QTest::newRow("start another while timing") << 0 << "Start" << QVariantList{"Code"} << QStringList{"start 1"};
    // Starting the task already being timed, matched here without regard to case, makes no call to
    // the timing at all.
    QTest::newRow("start the task being timed") << 0 << "Start" << QVariantList{"DESIGN"} << QStringList{};
    // StartIndex also counts from 1: 10 becomes index 9.
    QTest::newRow("start by index") << -1 << "StartIndex" << QVariantList{10} << QStringList{"start 9"};
    QTest::newRow("start by index, the task being timed") << 1 << "StartIndex" << QVariantList{2}
                                                          << QStringList{};
    QTest::newRow("stop") << 4 << "Stop" << QVariantList{} << QStringList{"stop"};
    // Toggle stops when its argument names the running task, and starts that task otherwise,
    // whether another task runs or none does.
    QTest::newRow("toggle the task being timed") << 0 << "Toggle" << QVariantList{"design"}
                                                 << QStringList{"stop"};
    QTest::newRow("toggle another") << 0 << "Toggle" << QVariantList{"test"} << QStringList{"start 2"};
    QTest::newRow("toggle with nothing timed") << -1 << "Toggle" << QVariantList{"1"} << QStringList{"start 0"};
    // Interrupt passes its number to the timing unchanged.
    QTest::newRow("interrupt") << -1 << "Interrupt" << QVariantList{10} << QStringList{"interrupt 10"};
}

void TestControlService::carriesOut()
{
    QFETCH(int, running);
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    QFETCH(QStringList, done);
    TestTiming timing;
    if (running >= 0)
        timing.running = running;
    // The service gets its connection through a function, and Offer must succeed before the client
    // can reach it.
    ControlService service(timing, [this] { return m_bus->connection(); });
    QVERIFY(service.Offer());

    const QDBusMessage reply = callControl(m_client, method, arguments);
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    // An empty done, as in the rows that start the running task, shows that the service made no
    // call.
    QCOMPARE(timing.done, done);
}

void TestControlService::refuses_data()
{
    QTest::addColumn<int>("running");
    QTest::addColumn<QString>("refusal"); // what the timing answers an interruption
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("message");

    const QString unknown = ControlNames::UnknownTask;
    QTest::newRow("start an unknown task") << -1 << "" << "Start" << QVariantList{"lunch"} << unknown
                                           << "No task is named \"lunch\"";
    // "11" is past the ten tasks, so it is treated as a label and refused as an unknown name, not
    // as a bad number.
    QTest::newRow("start a number past the last")
        << -1 << "" << "Start" << QVariantList{"11"} << unknown << "No task is named \"11\"";
    // StartIndex refuses both 0 and 11, with a message giving the valid range 1 to 10.
    QTest::newRow("start by index 0") << -1 << "" << "StartIndex" << QVariantList{0} << unknown
                                      << "There is no task 0: the tasks are numbered 1 to 10";
    QTest::newRow("start by index past the last") << -1 << "" << "StartIndex" << QVariantList{11} << unknown
                                                  << "There is no task 11: the tasks are numbered 1 to 10";
    QTest::newRow("toggle an unknown task") << 0 << "" << "Toggle" << QVariantList{"lunch"} << unknown
                                            << "No task is named \"lunch\"";
    QTest::newRow("stop with nothing timed") << -1 << "" << "Stop" << QVariantList{} << ControlNames::NotTiming
                                             << "Nothing is being timed";
    // The refusal text set on the timing comes back, word for word, as the message of a Refused
    // error.
    QTest::newRow("an interruption the timing refuses")
        << -1 << "The interruption is longer than the last entry." << "Interrupt" << QVariantList{50}
        << ControlNames::Refused << "The interruption is longer than the last entry.";
}

void TestControlService::refuses()
{
    QFETCH(int, running);
    QFETCH(QString, refusal);
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    QFETCH(QString, error);
    QFETCH(QString, message);
    TestTiming timing;
    if (running >= 0)
        timing.running = running;
    timing.refusal = refusal;
    ControlService service(timing, [this] { return m_bus->connection(); });
    QVERIFY(service.Offer());

    const QDBusMessage reply = callControl(m_client, method, arguments);
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(reply.errorName(), error);
    QCOMPARE(reply.errorMessage(), message);
    // No refusal may change what is being timed: running comes back as it was set, with -1
    // standing for none.
    QCOMPARE(timing.running.value_or(-1), running);
}

void TestControlService::tellsTheState_data()
{
    QTest::addColumn<int>("running");
    QTest::addColumn<QVariantList>("state");
    // With a task timed, the state is true, its label, its start as text and the elapsed seconds;
    // with none, it is false, two empty strings and 0.
    QTest::newRow("timing") << 0 << QVariantList{true, "DESIGN", "2026-03-02T09:05:20", qlonglong(4985)};
    QTest::newRow("nothing timed") << -1 << QVariantList{false, "", "", qlonglong(0)};
}

void TestControlService::tellsTheState()
{
    QFETCH(int, running);
    QFETCH(QVariantList, state);
    TestTiming timing;
    if (running >= 0) {
        // Starting through the timing itself makes the test timing supply the label and start;
        // elapsedSeconds is then set directly.
        timing.Start(running);
        timing.elapsedSeconds = 4985;
    }
    ControlService service(timing, [this] { return m_bus->connection(); });
    QVERIFY(service.Offer());

    const QDBusMessage reply = callControl(m_client, QStringLiteral("GetState"));
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    // The signature pins the types to a bool, two strings and a 64-bit integer, which is why the
    // rows use qlonglong.
    QCOMPARE(reply.signature(), QStringLiteral("bssx"));
    QCOMPARE(reply.arguments(), state);
}

// A second copy of the program leaves the first one's control alone.
void TestControlService::offeredOnce()
{
    TestTiming first, second;
    ControlService firstService(first, [this] { return m_bus->connection(); });
    // The second service uses the client connection, a different connection on the same bus, so it
    // asks for the name the first already owns.
    ControlService secondService(second, [this] { return m_client; });
    QVERIFY(firstService.Offer());
    // The second copy is refused, while the owner can offer again and still succeed.
    QVERIFY(!secondService.Offer());
    QVERIFY(firstService.Offer());

    QCOMPARE(callControl(m_client, QStringLiteral("Start"), {QStringLiteral("code")}).type(),
             QDBusMessage::ReplyMessage);
    // The call reaches only the first service, where "code" is index 1.
    QCOMPARE(first.done, QStringList{QStringLiteral("start 1")});
    QCOMPARE(second.done, QStringList());
}

void TestControlService::notOfferedWithoutABus()
{
    TestTiming timing;
    // A connection under a name that was never registered is not connected, so Offer fails and the
    // service reports itself as not offered.
    ControlService service(timing, [] { return QDBusConnection(QStringLiteral("no such bus")); });
    QVERIFY(!service.Offer());
    QVERIFY(!service.IsOffered());
}

QTEST_GUILESS_MAIN(TestControlService)
#include "tst_controlservice.moc"
