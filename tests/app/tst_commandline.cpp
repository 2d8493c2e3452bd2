/*
 * Tests the program's command line. CommandLine::parse gets the arguments after a program path,
 * and the log path, the options passed on to Qt, the exit status and the printed text are compared
 * with each data row. The same rows for printing and ending are then run against the built program
 * as a separate process with no display reachable. Its help is rebuilt here with every
 * capability's options for that comparison. A last pair of cases starts a copy of the program on
 * an X display and waits for a window whose title matches a pattern.
 */
#include "ProgramCopy.h"
#include "XDisplay.h"
#include "app/CommandLine.h"
#include "app/Identity.h"
#include "calendar/CalendarCommand.h"
#include "calendar/PublishCommand.h"
#include "desktop/RemoteCommand.h"
#include "report/ReportCommand.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

// The command line as a user types it: the options that print and end the
// program, the log named by the other arguments, "--", and mistakes; read
// in the program and through the real program, which must print without a
// display.
class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void namesTheLog_data();
    void namesTheLog();
    void passesQtOptionsOn_data();
    void passesQtOptionsOn();
    void printsAndEnds_data();
    void printsAndEnds();
    void realProgramPrintsAndEnds_data();
    void realProgramPrintsAndEnds();
    void realProgramOpensTheLog_data();
    void realProgramOpensTheLog();
};

namespace {

// This is the help of CommandLine alone. The real program adds its capabilities' options, which
// programHelp builds.
const QString help = QStringLiteral(
    "Usage: brindlewax [OPTION]... [--] [LOG]\n"
    "A small desktop time logger: name up to ten tasks and click one to time it;\n"
    "each timing adds a line to the time log.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Show this help and exit.\n"
    "  -v, --version  Show the version and exit.\n"
    "\n"
    "Arguments:\n"
    "  LOG            The time log to open at start, or to report on. A name that\n"
    "                 begins with \"-\" follows \"--\".\n");

const QString version = QStringLiteral("Brindlewax 4.0.0\n");

// Builds the expected error text: the program's prefix, the message, then a hint line.
QString misused(const QString &what)
{
    return QStringLiteral("brindlewax: ") + what
        + QStringLiteral("\nTry 'brindlewax --help' for more information.\n");
}

} // namespace

void TestCommandLine::initTestCase()
{
    // This runs once, before every case.
    Identity::Set();
}

void TestCommandLine::namesTheLog_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("log");
    // With no arguments the log path is empty.
    QTest::newRow("none") << QStringList() << "";
    QTest::newRow("a name") << QStringList{"week.tlg"} << "week.tlg";
    // Loose words join with a single space into one name.
    QTest::newRow("words of one name") << QStringList{"my", "week.tlg"} << "my week.tlg";
    QTest::newRow("a name with spaces") << QStringList{"/tmp/my week.tlg"} << "/tmp/my week.tlg";
    QTest::newRow("-- then a name like an option")
        << QStringList{"--", "--weird-name.tlg"} << "--weird-name.tlg";
    // After "--", "-h" is a name, not a request for help.
    QTest::newRow("-- then -h") << QStringList{"--", "-h"} << "-h";
    QTest::newRow("a lone dash") << QStringList{"-"} << "-";
    // A session manager starts the program again with "-session <id>".
    QTest::newRow("-session and its id") << QStringList{"-session", "10d3f1a2b_1765"} << "";
    QTest::newRow("a name, then -session")
        << QStringList{"week.tlg", "-session", "10d3f1a2b_1765"} << "week.tlg";
    // The word after -session is taken as the id even when it looks like an option, so only
    // week.tlg remains.
    QTest::newRow("-session with an id like an option")
        << QStringList{"-session", "-style", "week.tlg"} << "week.tlg";
    // After "--" even "-session" is just words of the name.
    QTest::newRow("-- then -session") << QStringList{"--", "-session", "x"} << "-session x";
}

void TestCommandLine::namesTheLog()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, log);
    CommandLine commandLine;
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    // nullopt means the program goes on, and nothing may be printed to either stream.
    QCOMPARE(commandLine.parse(QStringList{"/usr/bin/brindlewax"} + arguments, outStream, errStream),
             std::nullopt);
    QCOMPARE(commandLine.logPath(), log);
    QCOMPARE(out, QString());
    QCOMPARE(err, QString());
}

void TestCommandLine::passesQtOptionsOn_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("qtOptions");
    QTest::addColumn<QString>("log");
    // Qt's options keep their values and order; the remaining words name the log.
    QTest::newRow("-style and its value")
        << QStringList{"-style", "Fusion", "week.tlg"} << QStringList{"-style", "Fusion"}
        << "week.tlg";
    QTest::newRow("-style=") << QStringList{"-style=Fusion"} << QStringList{"-style=Fusion"} << "";
    // "-odd-" is taken as the value of -qwindowtitle despite its dash, while -reverse and
    // -widgetcount take none; "my" and "week.tlg" still join.
    QTest::newRow("options with values and alone, around the log's words")
        << QStringList{"-platform", "xcb", "my", "-reverse", "week.tlg", "-qwindowgeometry",
                       "300x200+10+20", "-qwindowtitle", "-odd-", "-widgetcount"}
        << QStringList{"-platform", "xcb", "-reverse", "-qwindowgeometry", "300x200+10+20",
                       "-qwindowtitle", "-odd-", "-widgetcount"}
        << "my week.tlg";
    QTest::newRow("X11's -display and -geometry")
        << QStringList{"-display", ":1", "-geometry", "+0+0"}
        << QStringList{"-display", ":1", "-geometry", "+0+0"} << "";
    QTest::newRow("after --, words of the log")
        << QStringList{"--", "-style", "Fusion"} << QStringList() << "-style Fusion";
    // Only the -reverse before "--" goes to Qt; the one after it is the log's name.
    QTest::newRow("before and after --")
        << QStringList{"-reverse", "--", "-reverse"} << QStringList{"-reverse"} << "-reverse";
    // The session id is not passed on to Qt.
    QTest::newRow("with -session") << QStringList{"-session", "10d3f1a2b_1765", "-reverse"}
                                   << QStringList{"-reverse"} << "";
}

void TestCommandLine::passesQtOptionsOn()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, qtOptions);
    QFETCH(QString, log);
    CommandLine commandLine;
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    QCOMPARE(commandLine.parse(QStringList{"/usr/bin/brindlewax"} + arguments, outStream, errStream),
             std::nullopt);
    QCOMPARE(err, QString());
    QCOMPARE(commandLine.windowSystemArguments(), qtOptions);
    QCOMPARE(commandLine.logPath(), log);
}

void TestCommandLine::printsAndEnds_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // Printing rows end with status 0 and nothing on stderr.
    QTest::newRow("--help") << QStringList{"--help"} << 0 << help << "";
    QTest::newRow("-h") << QStringList{"-h"} << 0 << help << "";
    QTest::newRow("--help after a name") << QStringList{"week.tlg", "--help"} << 0 << help << "";
    QTest::newRow("--version") << QStringList{"--version"} << 0 << version << "";
    QTest::newRow("-v") << QStringList{"-v"} << 0 << version << "";
    // Misuse ends with status 2; the message names the option without its dashes.
    QTest::newRow("unknown option")
        << QStringList{"--weird-name.tlg"} << 2 << "" << misused("Unknown option 'weird-name.tlg'.");
    QTest::newRow("unknown short option")
        << QStringList{"-x", "week.tlg"} << 2 << "" << misused("Unknown option 'x'.");
    QTest::newRow("a value given to --version")
        << QStringList{"--version=2"} << 2 << "" << misused("Unexpected value after '--version'.");
    // With no id after it, the expected message lists each letter of "-session" as an unknown
    // short option.
    QTest::newRow("-session without an id")
        << QStringList{"-session"} << 2 << "" << misused("Unknown options: s, e, s, s, i, o, n.");
    QTest::newRow("-style without a value")
        << QStringList{"week.tlg", "-style"} << 2 << "" << misused("Missing value after '-style'.");
    // What follows "--" names the log; it is never a value of Qt's.
    QTest::newRow("-style, then --")
        << QStringList{"-style", "--", "Fusion"} << 2 << "" << misused("Missing value after '-style'.");
    // Help still wins after options that go to Qt.
    QTest::newRow("Qt's options, then --help")
        << QStringList{"-style", "Fusion", "-reverse", "--help"} << 0 << help << "";
    // With two dashes this is not the session option.
    QTest::newRow("--session is no option of the program")
        << QStringList{"--session", "1"} << 2 << "" << misused("Unknown option 'session'.");
}

void TestCommandLine::printsAndEnds()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    CommandLine commandLine;
    QString printed, complained;
    QTextStream outStream(&printed), errStream(&complained);
    // A printing row must return exactly its status, not nullopt.
    QCOMPARE(commandLine.parse(QStringList{"/usr/bin/brindlewax"} + arguments, outStream, errStream),
             std::optional<int>(status));
    QCOMPARE(printed, out);
    QCOMPARE(complained, err);
}

void TestCommandLine::realProgramPrintsAndEnds_data()
{
    // The real program is held to the same rows.
    printsAndEnds_data();
}

namespace {

// The program's help lists the options of every capability as well.
QString programHelp()
{
    CommandLine commandLine;
    // The capabilities' options are added so that helpText lists what the real program lists.
    ReportCommand::AddOptions(commandLine.parser(),
                              {CalendarCommand::IcsFormat(QTimeZone::utc(), QDateTime())});
    PublishCommand::AddOptions(commandLine.parser());
    RemoteCommand::AddOptions(commandLine.parser());
    // The program's name is passed as the name shown in the help.
    return commandLine.helpText(QStringLiteral("brindlewax"));
}

} // namespace

// With no display to reach, a program that made a window would end in an
// error instead.
void TestCommandLine::realProgramPrintsAndEnds()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With neither display variable set and xcb forced, no display can be reached.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(BRINDLEWAX_PROGRAM), arguments);
    // The program gets up to 30 seconds to finish.
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    // Only the help rows expect the fuller help; every other row expects the same text as
    // in-process parsing.
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardOutput()),
             out == help ? programHelp() : out);
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()), err);
}

void TestCommandLine::realProgramOpensTheLog_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("log");   // a file made in the folder the program starts in
    QTest::addColumn<QString>("title"); // a pattern of the main window's title
    // "brindlewax -- --weird-name.tlg" opens the log of that name: the
    // window's title names it, with the folder it was started in.
    QTest::newRow("-- then a name like an option")
        << QStringList{"--", "--weird-name.tlg"} << "--weird-name.tlg"
        << "^Brindlewax - /.*/--weird-name\\.tlg$";
    // Qt's own options reach the application: the first window takes the
    // title given (until a log read names itself there).
    QTest::newRow("Qt's options") << QStringList{"-style", "Fusion", "-qwindowtitle", "Week ahead"}
                                  << "" << "^Week ahead$";
}

void TestCommandLine::realProgramOpensTheLog()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, log);
    QFETCH(QString, title);
    XDisplay display;
    // Without a usable X display the case is skipped and the problem is reported.
    if (!display.problem().isEmpty())
        QSKIP(qPrintable(display.problem()));

    // A copy of the program in a folder of its own that holds its settings,
    // so the start asks nothing.
    QTemporaryDir programDir, workDir;
    // An empty path means no copy was made.
    const QString program = MakeProgramCopy(QStringLiteral(BRINDLEWAX_PROGRAM), programDir.path());
    QVERIFY(!program.isEmpty());
    if (!log.isEmpty()) {
        QFile file(QDir(workDir.path()).filePath(log));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The log holds one line ending in CR LF, so the program has something to read when it
        // opens it.
        file.write("03-02-26 09:05 09:12    8 DESIGN   \r\n");
    }

    // The user's folders, where the program keeps its records, are its own.
    QTemporaryDir home;
    QProcessEnvironment environment = display.environment(QProcessEnvironment::systemEnvironment());
    // HOME points to a temporary folder and the XDG variables are removed, so the program's user
    // folders all fall under that folder.
    environment.insert(QStringLiteral("HOME"), home.path());
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        environment.remove(QString::fromLatin1(name));
    QProcess running;
    running.setProcessEnvironment(environment);
    running.setWorkingDirectory(workDir.path());
    running.start(program, arguments);
    QVERIFY(running.waitForStarted());
    // An empty result fails the case below, with the program's stderr as the message.
    const QString window = display.waitForWindow(title);
    // The program is killed only after the wait, whether or not a window appeared.
    running.kill();
    running.waitForFinished(10000);
    QVERIFY2(!window.isEmpty(), running.readAllStandardError().constData());
}

// The test itself makes no GUI application; only the started program uses a display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
