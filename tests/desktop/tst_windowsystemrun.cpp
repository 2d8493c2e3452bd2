#include "BoundedWait.h"
#include "ProgramCopy.h"
#include "WestonHeadless.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The real program on a headless Wayland compositor, left to choose its
// window system itself: beside XWayland it runs on the X display; on
// Wayland alone it runs natively. Either way it shows its window without
// loading the graphics stack (Mesa's EGL and its LLVM, some 50 MB resident),
// which a window of its kind does not need.
class TestWindowSystemRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choosesAndStaysSmall_data();
    void choosesAndStaysSmall();
};

namespace {

const int Wait = 30000; // ms, the longest any step may take

QByteArray Maps(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

// True once a visible X window whose name matches `pattern` is on `display`.
bool XWindowShown(const QString &display, const QString &pattern)
{
    QProcess search;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    search.setProcessEnvironment(environment);
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--name"), pattern});
    if (!search.waitForFinished(Wait)) {
        search.kill();
        search.waitForFinished(Wait);
        return false;
    }
    return search.exitCode() == 0 && !search.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

void TestWindowSystemRun::choosesAndStaysSmall_data()
{
    QTest::addColumn<bool>("xwayland");
    QTest::addColumn<QByteArray>("platform"); // the platform library the program loads
    QTest::newRow("beside XWayland: the X display") << true << QByteArray("libQt6XcbQpa");
    QTest::newRow("Wayland alone: natively") << false << QByteArray("libQt6WaylandClient");
}

void TestWindowSystemRun::choosesAndStaysSmall()
{
    QFETCH(bool, xwayland);
    QFETCH(QByteArray, platform);
    QString missing = WestonHeadless::missingTools(xwayland);
    if (missing.isEmpty() && xwayland && QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        missing = QStringLiteral("needs xdotool");
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" (tools/install-deps installs it)")));
    WestonHeadless weston(xwayland);
    QVERIFY2(weston.start(), qPrintable(weston.problem()));

    // A copy of the program with its settings; the user's folders and a
    // session bus that is not there are the test's.
    QTemporaryDir home, programDir;
    const QString program = MakeProgramCopy(QStringLiteral(BRINDLEWAX_PROGRAM), programDir.path());
    QVERIFY(!program.isEmpty());
    QProcessEnvironment environment = weston.environment(QProcessEnvironment::systemEnvironment());
    for (const char *name : {"QT_QPA_PLATFORM", "QT_WAYLAND_DISABLE_WINDOWDECORATION",
                             "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                             "XDG_STATE_HOME", "XDG_CACHE_HOME", "SESSION_MANAGER"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-bus")));
    // The Wayland messages show when the window has its title and is drawn.
    environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));

    QProcess run;
    run.setProcessEnvironment(environment);
    run.start(program, {});
    QVERIFY(run.waitForStarted(Wait));
    bool shown = false;
    if (xwayland) {
        shown = XWindowShown(weston.xDisplay(), QStringLiteral("^Brindlewax - "));
    } else {
        QByteArray said;
        shown = WaitUntil(
            [&] {
                said += run.readAllStandardError();
                const qsizetype titled = said.indexOf("set_title(\"Brindlewax - ");
                return (titled >= 0 && said.indexOf(".attach(wl_buffer@", titled) >= 0)
                    || run.state() == QProcess::NotRunning;
            },
            Wait, 50)
            && run.state() == QProcess::Running;
    }
    const QByteArray maps = Maps(run.processId());
    run.kill();
    run.waitForFinished(Wait);
    QVERIFY2(shown, qPrintable(weston.logTail()));
    QVERIFY(maps.contains(platform));
    // QtGui links glvnd's libEGL.so.1 and libOpenGL; what draws is not loaded.
    for (const char *library : {"libEGL_mesa", "libGLX_mesa", "swrast_dri", "/dri/", "libLLVM", "libgbm"})
        QVERIFY2(!maps.contains(library), library);
}

QTEST_GUILESS_MAIN(TestWindowSystemRun)
#include "tst_windowsystemrun.moc"
