#include "ProgramCopy.h"
#include "XDisplay.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The real program on a display of its own, reading the X server's idle
// time: a task timed, no input for longer than a short limit, then a key
// press, and the question about the time away comes up. Every wait is
// bounded.
class TestIdleRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keyAfterTimeAwayBringsTheQuestion();
};

namespace {
const int Wait = 30000; // ms, the longest any step may take
// The limit: a tenth of a minute, kept as the user's preference.
const QByteArray Preferences = "[General]\nIdleMinutes=0.1\nTrayIcon=false\n";
} // namespace

void TestIdleRun::keyAfterTimeAwayBringsTheQuestion()
{
    XDisplay display;
    if (!display.problem().isEmpty())
        QSKIP(qPrintable(display.problem()));
    // A copy of the program in a folder of its own with its settings; the
    // user's folders are the test's.
    QTemporaryDir home, programDir;
    const QString program = MakeProgramCopy(QStringLiteral(BRINDLEWAX_PROGRAM), programDir.path());
    QVERIFY(!program.isEmpty());
    const QString config = home.filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(config + QStringLiteral("/Ostrovane")));
    QFile preferences(config + QStringLiteral("/Ostrovane/Brindlewax.conf"));
    QVERIFY(preferences.open(QIODevice::WriteOnly));
    preferences.write(Preferences);
    preferences.close();

    QProcessEnvironment environment = display.environment(QProcessEnvironment::systemEnvironment());
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    // No session bus: the idle time comes from the X server.
    for (const char *name : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME",
                             "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-bus")));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.start(program, {});
    QVERIFY(run.waitForStarted(Wait));
    const QString window = display.waitForWindow(QStringLiteral("^Brindlewax - "), Wait);
    QVERIFY(!window.isEmpty());
    QVERIFY(display.key(window, QStringLiteral("alt+d"))); // the "&Design" button
    const QString timer = display.waitForWindow(QStringLiteral("^Brindlewax$"), Wait);
    QVERIFY(!timer.isEmpty());

    // No input for well past the limit: nobody has come back, nothing asks.
    QVERIFY(display.waitForWindow(QStringLiteral("^Away from the Desk$"), 12000).isEmpty());
    // A key that leaves the timing running.
    QVERIFY(display.key(timer, QStringLiteral("shift")));
    const QString question = display.waitForWindow(QStringLiteral("^Away from the Desk$"), Wait);
    QVERIFY2(!question.isEmpty(), "no question after the key");

    run.kill();
    run.waitForFinished(Wait);
}

QTEST_GUILESS_MAIN(TestIdleRun)
#include "tst_idlerun.moc"
