#include "ProgramCopy.h"
#include "XDisplay.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The real program on a display of its own: the timer window opens where
// the log window stood, under the pointer, so what follows a click on a task
// button lands on it. Every wait is bounded.
class TestTimerRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void doubleClickOnATaskButtonKeepsTheTiming();
};

namespace {
const int Wait = 30000; // ms, the longest any step may take
// No other window comes up by itself meanwhile.
const QByteArray Preferences = "[General]\nIdleMinutes=0\nTrayIcon=false\n";
// The "&Design" button, from the log window's top-left corner (pixels): below
// the menu bar, half way along the button.
const int ButtonX = 48, ButtonY = 48;
} // namespace

void TestTimerRun::doubleClickOnATaskButtonKeepsTheTiming()
{
    XDisplay display;
    if (!display.problem().isEmpty())
        QSKIP(qPrintable(display.problem()));
    QTemporaryDir home, programDir;
    const QString program = MakeProgramCopy(QStringLiteral(BRINDLEWAX_PROGRAM), programDir.path());
    QVERIFY(!program.isEmpty());
    const QString config = home.filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(config + QStringLiteral("/Ostrovane")));
    QFile preferences(config + QStringLiteral("/Ostrovane/Brindlewax.conf"));
    QVERIFY(preferences.open(QIODevice::WriteOnly));
    preferences.write(Preferences);
    preferences.close();
    // An empty log, named on the command line so a save needs no dialog.
    const QString logPath = home.filePath(QStringLiteral("week.tlg"));
    QFile log(logPath);
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.close();

    QProcessEnvironment environment = display.environment(QProcessEnvironment::systemEnvironment());
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    for (const char *name : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME",
                             "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-bus")));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.start(program, {logPath});
    QVERIFY(run.waitForStarted(Wait));
    const QString window = display.waitForWindow(QStringLiteral("^Brindlewax - .*week"), Wait);
    QVERIFY(!window.isEmpty());

    // Two clicks 120 ms apart, as a new user double-clicks a button.
    QVERIFY(display.click(window, ButtonX, ButtonY, 2, 120));
    const QString timer = display.waitForWindow(QStringLiteral("^Brindlewax$"), Wait);
    QVERIFY(!timer.isEmpty());
    // The second click stopped nothing: the log window stays hidden.
    QVERIFY2(display.waitForWindow(QStringLiteral("^Brindlewax - "), 2000).isEmpty(),
             "the timing stopped");

    // Stopped by a key, the timing makes the one entry of the log.
    QVERIFY(display.key(timer, QStringLiteral("Return")));
    QVERIFY(!display.waitForWindow(QStringLiteral("^Brindlewax - .*week"), Wait).isEmpty());
    QVERIFY(display.key(window, QStringLiteral("ctrl+s")));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(logPath).size() > 0, Wait);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString saved = QString::fromUtf8(log.readAll());
    QVERIFY2(QRegularExpression(QStringLiteral(
                 "^\\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d \\d\\d:\\d\\d    1 DESIGN    \\r\\n$"))
                 .match(saved)
                 .hasMatch(),
             qPrintable(saved));

    run.kill();
    run.waitForFinished(Wait);
}

QTEST_GUILESS_MAIN(TestTimerRun)
#include "tst_timerrun.moc"
