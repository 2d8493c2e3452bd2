#include "ProgramCopy.h"
#include "XDisplay.h"
#include "platform/DBusIdleSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The real program on a display of its own with no session bus named in
// its environment: it shows its window and ends as usual, and leaves no bus
// daemon running and no bus files in the home folder behind it.
class TestSessionBus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsAndEndsWithoutABus_data();
    void startsAndEndsWithoutABus();
    void idleSourcesAreAbsentWithoutABus();
};

namespace {

const int Wait = 30000; // ms, the longest any step may take

// The processes whose environment holds `entry`: those the program started,
// and whatever they started in turn.
QList<int> processesWith(const QByteArray &entry)
{
    QList<int> found;
    const QStringList names = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &name : names) {
        bool number = false;
        const int pid = name.toInt(&number);
        QFile environment(QStringLiteral("/proc/%1/environ").arg(name));
        if (number && environment.open(QIODevice::ReadOnly)
            && environment.readAll().split('\0').contains(entry))
            found.append(pid);
    }
    return found;
}

} // namespace

void TestSessionBus::startsAndEndsWithoutABus_data()
{
    QTest::addColumn<bool>("homeExists");
    QTest::newRow("a new home folder") << true;
    QTest::newRow("a home folder that does not exist") << false;
}

void TestSessionBus::startsAndEndsWithoutABus()
{
    QFETCH(bool, homeExists);
    XDisplay display;
    if (!display.problem().isEmpty())
        QSKIP(qPrintable(display.problem()));
    QTemporaryDir folder, programDir;
    const QString program = MakeProgramCopy(QStringLiteral(BRINDLEWAX_PROGRAM), programDir.path());
    QVERIFY(!program.isEmpty());
    const QString home =
        folder.filePath(homeExists ? QStringLiteral("home") : QStringLiteral("gone"));
    if (homeExists)
        QVERIFY(QDir().mkpath(home));

    QProcessEnvironment environment = display.environment(QProcessEnvironment::systemEnvironment());
    for (const char *name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME",
                             "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME",
                             "SESSION_MANAGER", "AT_SPI_BUS_ADDRESS"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home);
    QProcess run;
    run.setProcessEnvironment(environment);
    run.start(program, {});
    QVERIFY(run.waitForStarted(Wait));
    const QString window = display.waitForWindow(QStringLiteral("^Brindlewax - "), Wait);
    const bool closed = !window.isEmpty() && display.key(window, QStringLiteral("ctrl+q"))
        && run.waitForFinished(Wait);
    if (!closed) {
        run.kill();
        run.waitForFinished(Wait);
    }

    // A bus started on the program's behalf carries its home in its
    // environment; it is ended here so a failure leaves nothing running.
    const QList<int> left = processesWith("HOME=" + QFile::encodeName(home));
    for (const int pid : left)
        ::kill(pid, SIGKILL);
    QVERIFY2(!window.isEmpty(), "no window");
    QVERIFY(closed);
    QCOMPARE(run.exitCode(), 0);
    QVERIFY2(left.isEmpty(), "a process the program started is still running");
    QVERIFY(!QFileInfo::exists(QDir(home).filePath(QStringLiteral(".dbus"))));
}

// The idle monitors on the bus are not asked, and no bus is started to ask
// them, when the environment names none; the X server is still there to
// start one through.
void TestSessionBus::idleSourcesAreAbsentWithoutABus()
{
    XDisplay display;
    if (!display.problem().isEmpty())
        QSKIP(qPrintable(display.problem()));
    QTemporaryDir home;
    const QProcessEnvironment shown = display.environment(QProcessEnvironment());
    qputenv("DISPLAY", shown.value(QStringLiteral("DISPLAY")).toLocal8Bit());
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("XDG_RUNTIME_DIR");

    for (const auto service :
         {DBusIdleSource::Service::ScreenSaver, DBusIdleSource::Service::IdleMonitor})
        QVERIFY(!DBusIdleSource(service).IdleMs());

    const QList<int> left = processesWith("HOME=" + QFile::encodeName(home.path()));
    for (const int pid : left)
        ::kill(pid, SIGKILL);
    QVERIFY2(left.isEmpty(), "a bus was started");
    QVERIFY(!QFileInfo::exists(QDir(home.path()).filePath(QStringLiteral(".dbus"))));
}

QTEST_GUILESS_MAIN(TestSessionBus)
#include "tst_sessionbus.moc"
