#include "BoundedWait.h"
#include "PrivateSessionBus.h"
#include "ProgramCopy.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The real program controlled from the command line on a private session
// bus: `brindlewax --start DESIGN` with no copy running starts one that
// times the task, and the commands that follow reach that copy, each with
// what it prints and its exit status. Every wait is bounded.
class TestControlRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void commandsReachTheRunningCopy();

private:
    struct Result
    {
        int status = -1;
        QByteArray out;
        QByteArray err;
    };
    Result command(const QStringList &arguments);
    QString runningTask();

    std::unique_ptr<PrivateSessionBus> m_bus;
    QTemporaryDir m_home;
    QTemporaryDir m_programDir;
    QString m_program;
    QProcessEnvironment m_environment;
    std::unique_ptr<QProcess> m_running;
};

namespace {
const int Wait = 30000; // ms, the longest any step may take
const QByteArray Preferences = "[General]\nTrayIcon=false\n";
} // namespace

void TestControlRun::initTestCase()
{
    const QString missing = PrivateSessionBus::missingTools();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" (tools/install-deps installs it)")));
}

void TestControlRun::init()
{
    m_bus = std::make_unique<PrivateSessionBus>();
    QVERIFY2(m_bus->start(), qPrintable(m_bus->problem()));
    m_program = MakeProgramCopy(QStringLiteral(BRINDLEWAX_PROGRAM), m_programDir.path());
    QVERIFY(!m_program.isEmpty());
    const QString config = m_home.filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(config + QStringLiteral("/Ostrovane")));
    QFile preferences(config + QStringLiteral("/Ostrovane/Brindlewax.conf"));
    QVERIFY(preferences.open(QIODevice::WriteOnly));
    preferences.write(Preferences);
    preferences.close();

    m_environment = m_bus->environment(QProcessEnvironment::systemEnvironment());
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_DATA_HOME", "XDG_STATE_HOME",
                             "XDG_CACHE_HOME", "SESSION_MANAGER"})
        m_environment.remove(QString::fromLatin1(name));
    m_environment.insert(QStringLiteral("HOME"), m_home.path());
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
}

void TestControlRun::cleanup()
{
    if (m_running) {
        m_running->kill();
        m_running->waitForFinished(Wait);
        m_running.reset();
    }
    m_bus.reset();
}

TestControlRun::Result TestControlRun::command(const QStringList &arguments)
{
    QProcess run;
    run.setProcessEnvironment(m_environment);
    run.start(m_program, arguments);
    Result result;
    if (!run.waitForStarted(Wait) || !run.waitForFinished(Wait)
        || run.exitStatus() != QProcess::NormalExit)
        return result;
    result.status = run.exitCode();
    result.out = run.readAllStandardOutput();
    result.err = run.readAllStandardError();
    return result;
}

// The task the running copy says it times, its count left out; empty when
// it answers that nothing is timed.
QString TestControlRun::runningTask()
{
    const Result status = command({QStringLiteral("--status")});
    if (status.status != 0)
        return QString();
    return QString::fromUtf8(status.out).section(QLatin1Char(' '), 0, 0);
}

void TestControlRun::commandsReachTheRunningCopy()
{
    // No copy runs: nothing answers.
    Result none = command({QStringLiteral("--status")});
    QCOMPARE(none.status, 3);
    QCOMPARE(none.err, QByteArray("Brindlewax is not running\n"));
    QCOMPARE(command({QStringLiteral("--toggle"), QStringLiteral("design")}).status, 3);

    // --start with no copy running is the copy, and times the task once
    // its window is shown.
    m_running = std::make_unique<QProcess>();
    m_running->setProcessEnvironment(m_environment);
    m_running->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_running->start(m_program, {QStringLiteral("--start"), QStringLiteral("DESIGN")});
    QVERIFY(m_running->waitForStarted(Wait));
    QVERIFY2(WaitUntil([&] { return runningTask() == QLatin1String("DESIGN"); }, Wait, 200),
             "the copy started does not time DESIGN");
    const Result timing = command({QStringLiteral("--status")});
    QCOMPARE(timing.status, 0);
    QVERIFY2(QString::fromUtf8(timing.out).contains(QRegularExpression(
                 QStringLiteral("^DESIGN \\d\\d:\\d\\d:\\d\\d\\n$"))),
             timing.out.constData());

    // Starting it again leaves the copy the only one, timing it still.
    QCOMPARE(command({QStringLiteral("--start"), QStringLiteral("design")}).status, 0);
    QCOMPARE(m_running->state(), QProcess::Running);
    QCOMPARE(runningTask(), QStringLiteral("DESIGN"));

    // The task being timed is stopped by a toggle; another is started.
    QCOMPARE(command({QStringLiteral("--toggle"), QStringLiteral("Design")}).status, 0);
    const Result idle = command({QStringLiteral("--status")});
    QCOMPARE(idle.status, 1);
    QCOMPARE(idle.out, QByteArray("Not timing\n"));
    QCOMPARE(command({QStringLiteral("--toggle"), QStringLiteral("code")}).status, 0);
    QCOMPARE(runningTask(), QStringLiteral("CODE"));
    QCOMPARE(command({QStringLiteral("--start"), QStringLiteral("3")}).status, 0);
    QCOMPARE(runningTask(), QStringLiteral("COMPILE"));

    const Result report = command({QStringLiteral("--show-report")});
    QCOMPARE(report.status, 0);
    QCOMPARE(report.err, QByteArray());

    // A stop, then a stop with nothing to stop.
    const Result stopped = command({QStringLiteral("--stop")});
    QCOMPARE(stopped.status, 0);
    QCOMPARE(stopped.err, QByteArray());
    const Result again = command({QStringLiteral("--stop")});
    QCOMPARE(again.status, 1);
    QCOMPARE(again.err, QByteArray("Nothing is being timed\n"));
    QCOMPARE(command({QStringLiteral("--status"), QStringLiteral("--format"), QStringLiteral("json")}).out,
             QByteArray("{\"timing\":false}\n"));
    const Result unknown = command({QStringLiteral("--start"), QStringLiteral("lunch")});
    QCOMPARE(unknown.status, 2);
    QCOMPARE(unknown.err, QByteArray("No task is named \"lunch\"\n"));
}

QTEST_GUILESS_MAIN(TestControlRun)
#include "tst_controlrun.moc"
