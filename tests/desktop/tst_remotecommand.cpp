/*
 * Tests the remote-control command line. Arguments are parsed as the program parses them, then
 * RemoteCommand runs on a thread of its own against a ControlService offered on a private session
 * bus. The service sits over a TestTiming whose done list records each request it receives. Each
 * row sets the program as timing, idle, absent or without a bus, then compares the exit status,
 * output, complaint, any task handed back to start locally, and the requests made. misused shows
 * that bad command lines end before the bus connector is called, and realProgram runs the built
 * executable as a child process.
 */
#include "BoundedWait.h"
#include "PrivateSessionBus.h"
#include "TestTiming.h"
#include "app/CommandLine.h"
#include "desktop/ControlService.h"
#include "desktop/RemoteCommand.h"
#include "report/ReportCommand.h"

#include <QDBusConnection>
#include <QProcess>
#include <QTest>
#include <QTextStream>

#include <atomic>
#include <thread>

// `brindlewax --start`, `--stop`, `--toggle` and `--status` against a
// running program's control on a private session bus (its timing a test
// one), against none, and without any bus: what is printed, the exit
// status, and what the running program was asked to do. The command runs
// as in the program, and a few rows through the real program.
class TestRemoteCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void controlsTheRunningProgram_data();
    void controlsTheRunningProgram();
    void misused_data();
    void misused();
    void realProgram_data();
    void realProgram();

private:
    // Made for each row in init and reset in cleanup, so each row starts on a fresh bus where no
    // control is offered.
    std::unique_ptr<PrivateSessionBus> m_bus;
    // Starts unconnected under an empty name; init replaces it with the named client connection to
    // the private bus.
    QDBusConnection m_client{QString()};
};

namespace {

// init connects under this name and cleanup disconnects by it, so the two must match.
const QString ClientName = QStringLiteral("command-client");
const int Wait = 30000; // ms, the longest any step may take

// Holds the parser with its options and, when parsing already ended the program, the exit status
// it gave.
struct Parsed
{
    CommandLine commandLine;
    std::optional<int> ended; // the command line itself ended the program
};

void parse(Parsed &parsed, const QStringList &arguments)
{
    // Report options are added too, so --report and --format are known when they are combined with
    // the remote options.
    ReportCommand::AddOptions(parsed.commandLine.parser());
    RemoteCommand::AddOptions(parsed.commandLine.parser());
    // Parser text is discarded: a row whose parse ends the program gets a fixed complaint, so the
    // complaints the rows compare come from RemoteCommand::Run.
    QString ignored;
    QTextStream out(&ignored), err(&ignored);
    // The program name is prepended because the parser reads the first argument as the program.
    parsed.ended = parsed.commandLine.parse(QStringList{QStringLiteral("brindlewax")} + arguments, out, err);
}

// Runs the command on a thread of its own, as the program's client is a
// process of its own, while the event loop here serves the control.
std::optional<RemoteCommand::Outcome> runCommand(const QStringList &arguments, const SessionBus::Connector &bus)
{
    Parsed parsed;
    parse(parsed, arguments);
    // An ended parse returns its status without running the command, so the bus is never touched.
    if (parsed.ended)
        return RemoteCommand::Outcome{*parsed.ended, QStringLiteral("the command line ended it"), {}, {}};
    std::optional<RemoteCommand::Outcome> outcome;
    // Atomic because the command thread sets it while this thread polls it.
    std::atomic<bool> done = false;
    // Everything is captured by reference; the join below keeps parsed, outcome and done alive
    // until the thread has finished.
    std::thread command([&] {
        // Run gives no outcome when none of its options is present, which is how misused's first
        // row sees that the program would start as usual.
        outcome = RemoteCommand::Run(parsed.commandLine.parser(), bus);
        done = true;
    });
    // Waits up to Wait ms while the event loop here serves the control; the result is ignored
    // because the join waits regardless.
    WaitUntil([&] { return done.load(); }, Wait, 5);
    command.join();
    return outcome;
}

} // namespace

void TestRemoteCommand::initTestCase()
{
    // The string names the tools a private bus needs that are absent, and the test case is skipped
    // instead of failed.
    const QString missing = PrivateSessionBus::missingTools();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" (tools/install-deps installs it)")));
}

void TestRemoteCommand::init()
{
    m_bus = std::make_unique<PrivateSessionBus>();
    QVERIFY2(m_bus->start(), qPrintable(m_bus->problem()));
    // The client connection plays the separate command process, while the control is offered on
    // the bus's own connection.
    m_client = QDBusConnection::connectToBus(m_bus->address(), ClientName);
    QVERIFY(m_client.isConnected());
}

void TestRemoteCommand::cleanup()
{
    // The member is dropped first, so no copy still holds the named connection when
    // disconnectFromBus releases it.
    m_client = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(ClientName);
    // The bus goes last, after the client connected to it is released.
    m_bus.reset();
}

void TestRemoteCommand::controlsTheRunningProgram_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("program"); // "timing" the first task, "idle", "absent", or "no bus"
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("complaint");
    QTest::addColumn<QStringList>("done");    // what the running program was asked
    QTest::addColumn<QString>("startHere");   // the task to start in a program started here

    const QString notRunning = QStringLiteral("Brindlewax is not running\n");
    // 01:23:05 is the 4985 elapsed seconds the timing row sets: 4985 = 1 × 3600 + 23 × 60 + 5.
    QTest::newRow("status while timing") << QStringList{"--status"} << "timing" << 0 << "DESIGN 01:23:05\n"
                                         << "" << QStringList{} << "";
    // The statuses across the rows: 1 when nothing is timed, 2 for an unknown task or a misused
    // command line, 3 when no running program is reached.
    QTest::newRow("status, nothing timed") << QStringList{"--status"} << "idle" << 1 << "Not timing\n" << ""
                                           << QStringList{} << "";
    QTest::newRow("status as text") << QStringList{"--status", "--format", "text"} << "timing" << 0
                                    << "DESIGN 01:23:05\n" << "" << QStringList{} << "";
    // The JSON keys come in sorted order, and elapsed is given in plain seconds.
    QTest::newRow("status as JSON while timing")
        << QStringList{"--status", "--format", "json"} << "timing" << 0
        << "{\"elapsed\":4985,\"start\":\"2026-03-02T09:05:20\",\"task\":\"DESIGN\",\"timing\":true}\n" << ""
        << QStringList{} << "";
    QTest::newRow("status as JSON, nothing timed") << QStringList{"--format=json", "--status"} << "idle" << 1
                                                   << "{\"timing\":false}\n" << "" << QStringList{} << "";
    QTest::newRow("status, not running") << QStringList{"--status"} << "absent" << 3 << "" << notRunning
                                         << QStringList{} << "";
    QTest::newRow("status without a bus") << QStringList{"--status", "--format", "json"} << "no bus" << 3
                                          << "" << notRunning << QStringList{} << "";

    // Names match without regard to case, and a task is sent by index: DESIGN is index 0, and
    // number 3 becomes index 2, so numbers count from one.
    QTest::newRow("start by name") << QStringList{"--start", "design"} << "idle" << 0 << "" << ""
                                   << QStringList{"start 0"} << "";
    QTest::newRow("start by number") << QStringList{"--start", "3"} << "timing" << 0 << "" << ""
                                     << QStringList{"start 2"} << "";
    QTest::newRow("start an unknown task") << QStringList{"--start", "lunch"} << "idle" << 2 << ""
                                           << "No task is named \"lunch\"\n" << QStringList{} << "";
    // With no running program, --start ends with status 0 and hands back the task as given, DESIGN
    // or 4, for a program started here.
    QTest::newRow("start, not running: start here") << QStringList{"--start", "DESIGN"} << "absent" << 0
                                                    << "" << "" << QStringList{} << "DESIGN";
    QTest::newRow("start without a bus: start here") << QStringList{"--start=4"} << "no bus" << 0 << "" << ""
                                                     << QStringList{} << "4";

    QTest::newRow("stop") << QStringList{"--stop"} << "timing" << 0 << "" << "" << QStringList{"stop"} << "";
    // The stop request still reaches the running program, which records it, yet the row ends with
    // status 1 and a complaint.
    QTest::newRow("stop, nothing timed") << QStringList{"--stop"} << "idle" << 1 << ""
                                         << "Nothing is being timed\n" << QStringList{"stop"} << "";
    QTest::newRow("stop, not running") << QStringList{"--stop"} << "absent" << 3 << "" << notRunning
                                       << QStringList{} << "";

    // Toggling the task being timed sends stop; toggling any other task sends start with its
    // index, and code is index 1.
    QTest::newRow("toggle the task being timed") << QStringList{"--toggle", "Design"} << "timing" << 0 << ""
                                                 << "" << QStringList{"stop"} << "";
    QTest::newRow("toggle another") << QStringList{"--toggle", "code"} << "timing" << 0 << "" << ""
                                    << QStringList{"start 1"} << "";
    QTest::newRow("toggle an unknown task") << QStringList{"--toggle", "lunch"} << "timing" << 2 << ""
                                            << "No task is named \"lunch\"\n" << QStringList{} << "";
    QTest::newRow("toggle, not running") << QStringList{"--toggle", "code"} << "absent" << 3 << ""
                                         << notRunning << QStringList{} << "";
    // Unlike --start, --toggle does not fall back to starting here when no program or bus is
    // reached; it ends with status 3.
    QTest::newRow("toggle without a bus") << QStringList{"--toggle", "code"} << "no bus" << 3 << ""
                                          << notRunning << QStringList{} << "";

    // --show-report only asks the running program; the test turns the service's reportWanted
    // signal into a done entry.
    QTest::newRow("show the report") << QStringList{"--show-report"} << "timing" << 0 << "" << ""
                                     << QStringList{"report"} << "";
    QTest::newRow("show the report, not running") << QStringList{"--show-report"} << "absent" << 3 << ""
                                                  << notRunning << QStringList{} << "";
}

void TestRemoteCommand::controlsTheRunningProgram()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, program);
    QFETCH(int, status);
    QFETCH(QString, output);
    QFETCH(QString, complaint);
    QFETCH(QStringList, done);
    QFETCH(QString, startHere);
    TestTiming timing;
    if (program == QLatin1String("timing")) {
        // Started before the service exists, and done is cleared after, so this Start is not
        // counted as a request from the command.
        timing.Start(0);
        timing.elapsedSeconds = 4985;
        timing.done.clear();
    }
    ControlService service(timing, [this] { return m_bus->connection(); });
    connect(&service, &ControlService::reportWanted, this, [&timing] { timing.done << QStringLiteral("report"); });
    // The absent and no-bus rows never offer the control, so nothing on the bus answers the
    // command.
    if (program == QLatin1String("timing") || program == QLatin1String("idle"))
        QVERIFY(service.Offer());

    // A connection under a name that was never opened stands for having no bus at all.
    const QDBusConnection client =
        program == QLatin1String("no bus") ? QDBusConnection(QStringLiteral("no such bus")) : m_client;
    const std::optional<RemoteCommand::Outcome> outcome = runCommand(arguments, [&] { return client; });
    QVERIFY(outcome);
    QCOMPARE(outcome->status, status);
    QCOMPARE(outcome->output, output);
    QCOMPARE(outcome->complaint, complaint);
    // A row with no task handed back compares as an empty string.
    QCOMPARE(outcome->startHere.value_or(QString()), startHere);
    QCOMPARE(timing.done, done);
}

void TestRemoteCommand::misused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status"); // -1: none of these options, the program starts
    QTest::addColumn<QString>("complaint");

    // A log file alone names none of the remote options, so no outcome comes back.
    QTest::newRow("no option of these") << QStringList{"week.tlg"} << -1 << "";
    QTest::newRow("two at once") << QStringList{"--stop", "--status"} << 2
                                 << "brindlewax: give one of --start, --stop, --toggle and --status\n";
    QTest::newRow("an unknown format") << QStringList{"--status", "--format", "csv"} << 2
                                       << "brindlewax: unknown format \"csv\": use text or json\n";
    QTest::newRow("a format for another") << QStringList{"--stop", "--format", "json"} << 2
                                          << "brindlewax: --format goes with --status or --report\n";
    QTest::newRow("with a report") << QStringList{"--status", "--report", "week.tlg"} << 2
                                   << "brindlewax: --status goes without --report\n";
    QTest::newRow("a log with --stop") << QStringList{"--stop", "week.tlg"} << 2
                                       << "brindlewax: --stop takes no log\n";
}

// Wrong command lines are answered before any bus is reached.
void TestRemoteCommand::misused()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, complaint);
    bool reached = false;
    // The connector only flags that it was called, proving each misuse is answered before any bus
    // is asked for.
    const std::optional<RemoteCommand::Outcome> outcome = runCommand(arguments, [&] {
        reached = true;
        return QDBusConnection(QStringLiteral("no such bus"));
    });
    // An outcome exists exactly for the rows with a status, which is every row except the first.
    QCOMPARE(outcome.has_value(), status >= 0);
    if (outcome) {
        QCOMPARE(outcome->status, status);
        QCOMPARE(outcome->output, QString());
        QCOMPARE(outcome->complaint, complaint);
    }
    QVERIFY(!reached);
}

void TestRemoteCommand::realProgram_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    QTest::newRow("status as JSON") << QStringList{"--status", "--format", "json"} << "timing" << 0
                                    << QByteArray("{\"elapsed\":4985,\"start\":\"2026-03-02T09:05:20\","
                                                  "\"task\":\"DESIGN\",\"timing\":true}\n")
                                    << QByteArray();
    QTest::newRow("status, nothing timed") << QStringList{"--status"} << "idle" << 1
                                           << QByteArray("Not timing\n") << QByteArray();
    QTest::newRow("toggle an unknown task") << QStringList{"--toggle", "lunch"} << "idle" << 2 << QByteArray()
                                            << QByteArray("No task is named \"lunch\"\n");
    QTest::newRow("stop, not running") << QStringList{"--stop"} << "absent" << 3 << QByteArray()
                                       << QByteArray("Brindlewax is not running\n");
    QTest::newRow("status without a bus") << QStringList{"--status"} << "no bus" << 3 << QByteArray()
                                          << QByteArray("Brindlewax is not running\n");
}

// Through the real program, with no display to reach: none of these makes
// a window.
void TestRemoteCommand::realProgram()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, program);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    TestTiming timing;
    // done is not cleared here, since this test never compares it.
    if (program == QLatin1String("timing")) {
        timing.Start(0);
        timing.elapsedSeconds = 4985;
    }
    ControlService service(timing, [this] { return m_bus->connection(); });
    if (program == QLatin1String("timing") || program == QLatin1String("idle"))
        QVERIFY(service.Offer());

    QProcessEnvironment environment = m_bus->environment(QProcessEnvironment::systemEnvironment());
    // With both display variables removed while xcb is asked for, the program has no display to
    // open, so the run must finish with only the command's own output.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Without the session bus address the program finds no bus, as the no-bus row expects.
    if (program == QLatin1String("no bus"))
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.start(QStringLiteral(BRINDLEWAX_PROGRAM), arguments);
    QVERIFY(run.waitForStarted(Wait));
    // The event loop serves the control meanwhile.
    QVERIFY(WaitUntil([&] { return run.state() == QProcess::NotRunning; }, Wait, 10));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    // Error and output are compared before the exit code, so a failing row reports the program's
    // own words first.
    QCOMPARE(run.readAllStandardError(), err);
    QCOMPARE(run.readAllStandardOutput(), out);
    QCOMPARE(run.exitCode(), status);
}

QTEST_GUILESS_MAIN(TestRemoteCommand)
#include "tst_remotecommand.moc"
