#include "PrivateSessionBus.h"
#include "XDisplay.h"
#include "platform/QtIdleSource.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTest>

#include <cstdio>

// Where the program reads the desktop's idle time: GNOME's idle monitor
// first, then the screen saver service, on a private session bus; the X
// server only in an X11 session, never in a Wayland one, whose X server
// (XWayland) sees only the input to X windows. Each row runs a child
// process in the environment of such a desktop and prints what it read.
class TestIdleSources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void readsTheRightMonitor_data();
    void readsTheRightMonitor();
};

namespace {

const char *const ChildArgument = "--read-idle-time";

// As the child: one reading, as the program takes it.
int ReadIdleTime(int &argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QtIdleSource source;
    const std::optional<qint64> idle = source.IdleMs();
    if (idle)
        std::printf("idle %lld\n", static_cast<long long>(*idle));
    else
        std::printf("unavailable: %s\n", qPrintable(source.UnavailableReason()));
    return 0;
}

} // namespace

void TestIdleSources::initTestCase()
{
    const QString missing = PrivateSessionBus::missingTools();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" (tools/install-deps installs it)")));
}

void TestIdleSources::readsTheRightMonitor_data()
{
    QTest::addColumn<bool>("mutter");      // GNOME's idle monitor answers 1500 ms
    QTest::addColumn<bool>("screenSaver"); // the screen saver answers 2500 ms
    QTest::addColumn<QString>("session");  // XDG_SESSION_TYPE
    QTest::addColumn<bool>("waylandDisplay"); // WAYLAND_DISPLAY is set
    QTest::addColumn<bool>("x11");         // the child's windows are on an X server (Xvfb)
    QTest::addColumn<QString>("read");     // what it reads: "idle N", "idle" with any N, or "unavailable"

    QTest::newRow("Mutter's idle monitor, before the screen saver")
        << true << true << "wayland" << true << false << "idle 1500";
    QTest::newRow("only the screen saver") << false << true << "wayland" << true << false << "idle 2500";
    QTest::newRow("the bus before the X server") << false << true << "x11" << false << true << "idle 2500";
    QTest::newRow("neither, in an X11 session: the X server") << false << false << "x11" << false << true
                                                              << "idle";
    QTest::newRow("neither, X without a session type: the X server")
        << false << false << "" << false << true << "idle";
    QTest::newRow("neither, in a Wayland session on XWayland") << false << false << "wayland" << true << true
                                                               << "unavailable";
    QTest::newRow("neither, a Wayland display without a session type")
        << false << false << "" << true << true << "unavailable";
    QTest::newRow("neither, and no X") << false << false << "wayland" << true << false << "unavailable";
}

void TestIdleSources::readsTheRightMonitor()
{
    QFETCH(bool, mutter);
    QFETCH(bool, screenSaver);
    QFETCH(QString, session);
    QFETCH(bool, waylandDisplay);
    QFETCH(bool, x11);
    QFETCH(QString, read);
    PrivateSessionBus bus;
    QVERIFY2(bus.start(), qPrintable(bus.problem()));
    if (mutter)
        QVERIFY2(bus.startIdleMonitor(1500), qPrintable(bus.problem()));
    if (screenSaver)
        QVERIFY2(bus.startScreenSaver(2500, false), qPrintable(bus.problem()));
    std::unique_ptr<XDisplay> display;
    QProcessEnvironment environment = bus.environment(QProcessEnvironment::systemEnvironment());
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    if (x11) {
        display = std::make_unique<XDisplay>();
        if (!display->problem().isEmpty())
            QSKIP(qPrintable(display->problem()));
        environment = display->environment(environment);
    }
    if (!session.isEmpty())
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), session);
    // Only named: the child's windows are never on it.
    if (waylandDisplay)
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));

    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(ChildArgument)});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);
    const QString said = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
    if (read == QLatin1String("idle"))
        QVERIFY2(said.startsWith(QLatin1String("idle ")), qPrintable(said));
    else if (read == QLatin1String("unavailable"))
        QCOMPARE(said, QStringLiteral("unavailable: Not available: this desktop does not tell how long it has "
                                      "had no input."));
    else
        QCOMPARE(said, read);
}

int main(int argc, char **argv)
{
    if (argc == 2 && qstrcmp(argv[1], ChildArgument) == 0)
        return ReadIdleTime(argc, argv);
    QCoreApplication app(argc, argv);
    TestIdleSources test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_idlesources.moc"
