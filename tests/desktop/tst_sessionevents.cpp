#include "BoundedWait.h"
#include "PrivateSessionBus.h"
#include "platform/DBusSessionEvents.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// The screen locking and the machine sleeping, as the desktop's services
// announce them on private session and system buses (logind and the screen
// savers mocked there): each change is reported once, whoever says it, and
// a missing service is no error.
class TestSessionEvents : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void reportsWhatTheDesktopSays_data();
    void reportsWhatTheDesktopSays();
    void nothingWithoutLogind_data();
    void nothingWithoutLogind();
};

namespace {

const QString SessionPath = QStringLiteral("/org/freedesktop/login1/session/c1");

// The events reported, in order, by their names.
class Heard : public QObject
{
public:
    explicit Heard(SessionEvents &events)
    {
        connect(&events, &SessionEvents::locked, this, [this] { names << QStringLiteral("locked"); });
        connect(&events, &SessionEvents::unlocked, this, [this] { names << QStringLiteral("unlocked"); });
        connect(&events, &SessionEvents::suspending, this, [this] { names << QStringLiteral("suspending"); });
        connect(&events, &SessionEvents::resumed, this, [this] { names << QStringLiteral("resumed"); });
    }
    QStringList names;
};

// A round trip to the bus: what the connection asked of the bus before
// (the signals it listens to) has been taken in by then.
void settle(const QDBusConnection &bus)
{
    bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
}

QDBusMessage callOn(const QDBusConnection &bus, const QString &service, const QString &path,
                    const QString &interface, const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    return bus.call(call, QDBus::Block, 5000);
}

} // namespace

void TestSessionEvents::initTestCase()
{
    const QString missing = PrivateSessionBus::missingTools();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" (tools/install-deps installs it)")));
}

void TestSessionEvents::init()
{
    // Nothing is to complain, with a service or without.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestSessionEvents::reportsWhatTheDesktopSays_data()
{
    QTest::addColumn<QString>("session"); // how the program finds its logind session: "pid", "auto"
    QTest::addColumn<QStringList>("said");  // what the desktop's services say, in order
    QTest::addColumn<QStringList>("heard");

    QTest::newRow("the screen saver locks and unlocks")
        << "pid" << QStringList{"saver on", "saver off"} << QStringList{"locked", "unlocked"};
    QTest::newRow("GNOME's screen saver locks and unlocks")
        << "pid" << QStringList{"gnome on", "gnome off"} << QStringList{"locked", "unlocked"};
    QTest::newRow("logind locks and unlocks the session")
        << "pid" << QStringList{"lock", "unlock"} << QStringList{"locked", "unlocked"};
    QTest::newRow("logind's session found through auto")
        << "auto" << QStringList{"lock", "unlock"} << QStringList{"locked", "unlocked"};
    QTest::newRow("a lock said twice is reported once")
        << "pid" << QStringList{"saver on", "lock", "unlock", "saver off"} << QStringList{"locked", "unlocked"};
    QTest::newRow("the machine sleeps and wakes")
        << "pid" << QStringList{"sleep", "wake"} << QStringList{"suspending", "resumed"};
    QTest::newRow("locked, then asleep")
        << "pid" << QStringList{"lock", "sleep", "wake", "unlock"}
        << QStringList{"locked", "suspending", "resumed", "unlocked"};
}

void TestSessionEvents::reportsWhatTheDesktopSays()
{
    QFETCH(QString, session);
    QFETCH(QStringList, said);
    QFETCH(QStringList, heard);
    PrivateSessionBus bus;
    QVERIFY2(bus.start(), qPrintable(bus.problem()));
    BusMock *saver = bus.startScreenSaver(0, false);
    QVERIFY2(saver, qPrintable(bus.problem()));
    BusMock *gnome = bus.startTemplate(QStringLiteral("gnome_screensaver"), QStringLiteral("org.gnome.ScreenSaver"),
                                       QStringLiteral("/org/gnome/ScreenSaver"), QStringLiteral("org.gnome.ScreenSaver"),
                                       PrivateSessionBus::Bus::Session);
    QVERIFY2(gnome, qPrintable(bus.problem()));
    BusMock *logind = bus.startLogind();
    QVERIFY2(logind, qPrintable(bus.problem()));
    const QDBusConnection system = bus.connection(PrivateSessionBus::Bus::System);
    const auto addSession = [&](const QString &id) {
        return logind->mockCall(QStringLiteral("AddSession"),
                                {id, QStringLiteral("seat0"), 1000u, QStringLiteral("user"), true})
                   .type()
            == QDBusMessage::ReplyMessage;
    };
    QVERIFY(addSession(QStringLiteral("c1")));
    if (session == QLatin1String("pid")) {
        QVERIFY(logind->answer(QStringLiteral("GetSessionByPID"), QStringLiteral("u"), QStringLiteral("o"),
                               QStringLiteral("'") + SessionPath + QStringLiteral("'")));
    } else {
        // Without GetSessionByPID, as for a program outside any session;
        // "auto" is then the user's session, known by its id.
        QVERIFY(addSession(QStringLiteral("auto")));
        QCOMPARE(callOn(system, logind->service(), QStringLiteral("/org/freedesktop/login1/session/auto"),
                        QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("UpdateProperties"),
                        {QStringLiteral("org.freedesktop.login1.Session"),
                         QVariantMap{{QStringLiteral("Id"), QStringLiteral("c1")}}})
                     .type(),
                 QDBusMessage::ReplyMessage);
    }

    DBusSessionEvents events([&] { return bus.connection(); }, [&] { return system; });
    Heard listener(events);
    events.Watch();
    QVERIFY(WaitUntil([&] { return events.sessionPath() == SessionPath; }, 10000, 10));
    settle(bus.connection());
    settle(system);

    for (const QString &event : said) {
        const qsizetype before = listener.names.size();
        if (event.startsWith(QLatin1String("saver ")))
            QVERIFY(saver->emitSignal(QStringLiteral("ActiveChanged"), QStringLiteral("b"),
                                      {event.endsWith(QLatin1String("on"))}));
        else if (event.startsWith(QLatin1String("gnome ")))
            QVERIFY(gnome->mockCall(QStringLiteral("EmitSignal"),
                                    {gnome->interface(), QStringLiteral("ActiveChanged"), QStringLiteral("b"),
                                     QVariant(QVariantList{event.endsWith(QLatin1String("on"))})})
                        .type()
                    == QDBusMessage::ReplyMessage);
        else if (event == QLatin1String("lock") || event == QLatin1String("unlock"))
            // As logind does when asked to lock the session.
            QCOMPARE(callOn(system, logind->service(), SessionPath, QStringLiteral("org.freedesktop.login1.Session"),
                            event == QLatin1String("lock") ? QStringLiteral("Lock") : QStringLiteral("Unlock"))
                         .type(),
                     QDBusMessage::ReplyMessage);
        else
            QVERIFY(logind->emitSignal(QStringLiteral("PrepareForSleep"), QStringLiteral("b"),
                                       {event == QLatin1String("sleep")}));
        // A repeated change is heard of by nothing; every other by the end
        // of the row.
        WaitUntil([&] { return listener.names.size() > before; }, 2000, 10);
    }
    QCOMPARE(listener.names, heard);
}

// Where the system bus has no logind, or there is no system bus, and no
// screen saver runs yet, watching says nothing and complains of nothing; a
// screen saver that comes later is still heard.
void TestSessionEvents::nothingWithoutLogind_data()
{
    QTest::addColumn<bool>("systemBus");
    QTest::newRow("a system bus without logind") << true;
    QTest::newRow("no system bus") << false;
}

void TestSessionEvents::nothingWithoutLogind()
{
    QFETCH(bool, systemBus);
    PrivateSessionBus bus;
    QVERIFY2(bus.start(), qPrintable(bus.problem()));
    if (systemBus)
        QVERIFY2(bus.startMock(QStringLiteral("org.example.Other"), QStringLiteral("/org/example/Other"),
                               QStringLiteral("org.example.Other"), PrivateSessionBus::Bus::System),
                 qPrintable(bus.problem()));
    const QDBusConnection system =
        systemBus ? bus.connection(PrivateSessionBus::Bus::System) : QDBusConnection(QStringLiteral("no such bus"));
    DBusSessionEvents events([&] { return bus.connection(); }, [&] { return system; });
    Heard listener(events);
    events.Watch();
    settle(bus.connection());
    BusMock *saver = bus.startScreenSaver(0, false);
    QVERIFY2(saver, qPrintable(bus.problem()));
    QVERIFY(saver->emitSignal(QStringLiteral("ActiveChanged"), QStringLiteral("b"), {true}));
    QVERIFY(WaitUntil([&] { return !listener.names.isEmpty(); }, 10000, 10));
    QCOMPARE(listener.names, QStringList{QStringLiteral("locked")});
    QVERIFY(events.sessionPath().isEmpty());
}

QTEST_GUILESS_MAIN(TestSessionEvents)
#include "tst_sessionevents.moc"
