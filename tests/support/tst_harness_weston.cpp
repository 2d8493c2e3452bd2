/*
 * Tests the headless compositor harness by running this same binary as a Qt widgets client. With
 * WindowArgument, main() shows a window and prints a line once it is exposed; otherwise it runs
 * the test, which starts WestonHeadless, launches the child in its environment, waits for that
 * line naming the expected platform, and checks through /proc that the child loaded that
 * platform's Qt library. It then kills the child, stops the compositor and checks its sockets are
 * gone, once for native Wayland and once for XWayland.
 */
#include "BoundedWait.h"
#include "WestonHeadless.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>

// The headless compositor of the harness takes a Qt widgets window, on
// Wayland natively and on XWayland through xcb, and leaves nothing behind
// when it stops.
class TestHarnessWeston : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsAQtWindow_data();
    void showsAQtWindow();
};

namespace {

const char *const WindowArgument = "--show-a-window";
const int Wait = 20000; // ms, the longest any step may take

// As the child: a window that says on standard output when the compositor
// has shown it, and goes by itself after a while should nobody end it.
int ShowAWindow(int &argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Brindlewax"));
    window.setWindowTitle(QStringLiteral("Harness window"));
    window.show();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        // Exposed means the compositor actually shows the window; polling every 20 ms catches that
        // moment.
        if (window.windowHandle() && window.windowHandle()->isExposed()) {
            std::printf("exposed on %s\n", qPrintable(QApplication::platformName()));
            // Flushed because standard output to a pipe is buffered, and the parent must see the
            // line while the child still runs.
            std::fflush(stdout);
            poll.stop();
        }
    });
    poll.start(20);
    // The 60 s self-quit keeps a child nobody killed from lingering.
    QTimer::singleShot(60000, &app, &QApplication::quit);
    return app.exec();
}

QByteArray Maps(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    // An unreadable file gives an empty result, so the library check fails.
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

} // namespace

void TestHarnessWeston::showsAQtWindow_data()
{
    QTest::addColumn<bool>("xwayland");
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("library");
    // Each row names the platform the child must print and the Qt library that shows it really
    // loaded that plugin.
    QTest::newRow("Wayland") << false << QByteArray("wayland") << QByteArray("libQt6WaylandClient");
    QTest::newRow("XWayland") << true << QByteArray("xcb") << QByteArray("libQt6XcbQpa");
}

void TestHarnessWeston::showsAQtWindow()
{
    QFETCH(bool, xwayland);
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, library);
    const QString missing = WestonHeadless::missingTools(xwayland);
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" (tools/install-deps installs it)")));
    WestonHeadless weston(xwayland);
    QVERIFY2(weston.start(), qPrintable(weston.problem()));
    // Both the group and the others' read bits must be clear.
    QCOMPARE(QFileInfo(weston.runtimeDir()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
    // An X display is found only with XWayland.
    QCOMPARE(weston.xDisplay().isEmpty(), !xwayland);

    QProcess window;
    window.setProcessEnvironment(weston.environment(
        QProcessEnvironment::systemEnvironment(),
        xwayland ? WestonHeadless::Client::XWayland : WestonHeadless::Client::Wayland));
    window.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(WindowArgument)});
    QVERIFY(window.waitForStarted(Wait));
    QByteArray said;
    const bool exposed = WaitUntil(
        [&] {
            said += window.readAllStandardOutput();
            // Also ends when the child exits, so a crash fails at once with its error output in
            // the message.
            return said.contains("exposed") || window.state() == QProcess::NotRunning;
        },
        Wait);
    QVERIFY2(exposed && said.contains("exposed on " + platform),
             qPrintable(QString::fromLocal8Bit(said + window.readAllStandardError()) + weston.logTail()));
    // Read before the kill, while /proc still has the child's mappings.
    QVERIFY(Maps(window.processId()).contains(library));
    window.kill();
    QVERIFY(window.waitForFinished(Wait));

    weston.stop();
    QVERIFY(!weston.running());
    QVERIFY(!QFileInfo::exists(weston.socketPath()));
    if (xwayland)
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X") + weston.xDisplay().mid(1)));
}

int main(int argc, char **argv)
{
    // Checked before any application object exists, since ShowAWindow makes its own QApplication
    // and only one may exist.
    if (argc == 2 && qstrcmp(argv[1], WindowArgument) == 0)
        return ShowAWindow(argc, argv);
    QCoreApplication app(argc, argv);
    TestHarnessWeston test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_harness_weston.moc"
