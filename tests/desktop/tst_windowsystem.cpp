/*
 * Checks WindowSystem::Choose, which takes a process environment and the command-line arguments.
 * It returns the platform to ask Qt for, where empty means no choice, and whether window
 * decorations are turned off. Each row can put an empty wayland-0 file in a temporary runtime
 * folder as the compositor socket. It then fills a QProcessEnvironment from NAME=value entries and
 * compares both parts of the choice.
 */
#include "desktop/WindowSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Which window system the program runs on, from the environment it is
// started in and Qt's options on its command line.
class TestWindowSystem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chooses_data();
    void chooses();
};

void TestWindowSystem::chooses_data()
{
    QTest::addColumn<QStringList>("environment"); // NAME=value; RUNTIME stands for a runtime folder
    QTest::addColumn<bool>("socket");             // the runtime folder holds "wayland-0"
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("noDecorations");

    const QStringList wayland{"XDG_RUNTIME_DIR=RUNTIME", "WAYLAND_DISPLAY=wayland-0"};
    // With both a Wayland display and X present, xcb is expected, so the program runs under
    // XWayland.
    QTest::newRow("Wayland and X: XWayland") << wayland + QStringList{"DISPLAY=:0"} << true << QStringList()
                                             << "xcb" << false;
    QTest::newRow("Wayland alone: natively, without decorations")
        << wayland << true << QStringList() << "wayland" << true;
    QTest::newRow("X alone: Qt's own choice") << QStringList{"DISPLAY=:0"} << false << QStringList() << ""
                                              << false;
    QTest::newRow("neither") << QStringList() << false << QStringList() << "" << false;
    QTest::newRow("a Wayland session with its usual socket and X")
        << QStringList{"XDG_RUNTIME_DIR=RUNTIME", "XDG_SESSION_TYPE=wayland", "DISPLAY=:0"} << true
        << QStringList() << "xcb" << false;
    QTest::newRow("a Wayland session with its usual socket alone")
        << QStringList{"XDG_RUNTIME_DIR=RUNTIME", "XDG_SESSION_TYPE=wayland"} << true << QStringList()
        << "wayland" << true;
    // A session type of wayland is not enough: with no wayland-0 in the runtime folder the
    // platform is left empty and decorations stay.
    QTest::newRow("a Wayland session without a socket: X")
        << QStringList{"XDG_RUNTIME_DIR=RUNTIME", "XDG_SESSION_TYPE=wayland", "DISPLAY=:0"} << false
        << QStringList() << "" << false;
    // WAYLAND_DISPLAY names a socket that is not in the folder, so the result matches X alone.
    QTest::newRow("a Wayland display whose socket is gone, and X")
        << wayland + QStringList{"DISPLAY=:0"} << false << QStringList() << "" << false;
    // An absolute WAYLAND_DISPLAY needs no XDG_RUNTIME_DIR; RUNTIME inside the value is still
    // replaced, so the path points at the created file.
    QTest::newRow("a Wayland display by its full path") << QStringList{"WAYLAND_DISPLAY=RUNTIME/wayland-0"}
                                                        << true << QStringList() << "wayland" << true;
    // No socket file exists here, yet a handed-over WAYLAND_SOCKET beside X still gives xcb.
    QTest::newRow("a Wayland socket handed over") << QStringList{"WAYLAND_SOCKET=5", "DISPLAY=:0"} << false
                                                  << QStringList() << "xcb" << false;
    QTest::newRow("an X11 session") << QStringList{"XDG_SESSION_TYPE=x11", "DISPLAY=:0"} << false
                                    << QStringList() << "" << false;

    // The user's own choice stands; on Wayland the decorations still go.
    QTest::newRow("QT_QPA_PLATFORM chosen") << wayland + QStringList{"DISPLAY=:0", "QT_QPA_PLATFORM=wayland"}
                                            << true << QStringList() << "" << true;
    // When the user names the platform, platform stays empty; noDecorations follows whether
    // wayland comes first in the list.
    QTest::newRow("QT_QPA_PLATFORM a list, Wayland first")
        << wayland + QStringList{"QT_QPA_PLATFORM=wayland;xcb"} << true << QStringList() << "" << true;
    QTest::newRow("QT_QPA_PLATFORM xcb") << wayland + QStringList{"QT_QPA_PLATFORM=xcb"} << true
                                         << QStringList() << "" << false;
    QTest::newRow("-platform chosen") << wayland + QStringList{"DISPLAY=:0"} << true
                                      << QStringList{"-platform", "wayland"} << "" << true;
    // -platform is found among other Qt options and wins over QT_QPA_PLATFORM, so xcb keeps the
    // decorations.
    QTest::newRow("-platform over QT_QPA_PLATFORM")
        << wayland + QStringList{"QT_QPA_PLATFORM=wayland"} << true
        << QStringList{"-style", "Fusion", "-platform", "xcb"} << "" << false;
    // A user value for either Wayland variable keeps noDecorations false, even when Wayland alone
    // is chosen.
    QTest::newRow("decorations the user set") << wayland + QStringList{"QT_WAYLAND_DISABLE_WINDOWDECORATION=0"}
                                              << true << QStringList() << "wayland" << false;
    QTest::newRow("a buffer integration the user set")
        << wayland + QStringList{"QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=wayland-egl"} << true << QStringList()
        << "wayland" << false;
}

void TestWindowSystem::chooses()
{
    QFETCH(QStringList, environment);
    QFETCH(bool, socket);
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(bool, noDecorations);
    // Each row gets its own folder, so a socket file from one row never leaks into the next.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    if (socket) {
        // Only its being there counts.
        QFile file(QDir(runtime.path()).filePath(QStringLiteral("wayland-0")));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QProcessEnvironment given;
    // section splits at the first '=' only and keeps the rest of the value, so a value holding '='
    // stays whole.
    for (const QString &entry : environment)
        given.insert(entry.section(QLatin1Char('='), 0, 0),
                     entry.section(QLatin1Char('='), 1).replace(QStringLiteral("RUNTIME"), runtime.path()));
    const WindowSystem::Choice choice = WindowSystem::Choose(given, arguments);
    QCOMPARE(choice.platform, platform);
    QCOMPARE(choice.noDecorations, noDecorations);
}

QTEST_GUILESS_MAIN(TestWindowSystem)
#include "tst_windowsystem.moc"
