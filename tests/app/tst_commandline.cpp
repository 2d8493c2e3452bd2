#include "ProgramCopy.h"
#include "XDisplay.h"
#include "app/CommandLine.h"
#include "app/Identity.h"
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
    void printsAndEnds_data();
    void printsAndEnds();
    void realProgramPrintsAndEnds_data();
    void realProgramPrintsAndEnds();
    void realProgramOpensALogNamedLikeAnOption();
};

namespace {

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

QString misused(const QString &what)
{
    return QStringLiteral("brindlewax: ") + what
        + QStringLiteral("\nTry 'brindlewax --help' for more information.\n");
}

} // namespace

void TestCommandLine::initTestCase()
{
    Identity::Set();
}

void TestCommandLine::namesTheLog_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("log");
    QTest::newRow("none") << QStringList() << "";
    QTest::newRow("a name") << QStringList{"week.tlg"} << "week.tlg";
    QTest::newRow("words of one name") << QStringList{"my", "week.tlg"} << "my week.tlg";
    QTest::newRow("a name with spaces") << QStringList{"/tmp/my week.tlg"} << "/tmp/my week.tlg";
    QTest::newRow("-- then a name like an option")
        << QStringList{"--", "--weird-name.tlg"} << "--weird-name.tlg";
    QTest::newRow("-- then -h") << QStringList{"--", "-h"} << "-h";
    QTest::newRow("a lone dash") << QStringList{"-"} << "-";
    // A session manager starts the program again with "-session <id>".
    QTest::newRow("-session and its id") << QStringList{"-session", "10d3f1a2b_1765"} << "";
    QTest::newRow("a name, then -session")
        << QStringList{"week.tlg", "-session", "10d3f1a2b_1765"} << "week.tlg";
    QTest::newRow("-session with an id like an option")
        << QStringList{"-session", "-style", "week.tlg"} << "week.tlg";
    QTest::newRow("-- then -session") << QStringList{"--", "-session", "x"} << "-session x";
}

void TestCommandLine::namesTheLog()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, log);
    CommandLine commandLine;
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    QCOMPARE(commandLine.parse(QStringList{"/usr/bin/brindlewax"} + arguments, outStream, errStream),
             std::nullopt);
    QCOMPARE(commandLine.logPath(), log);
    QCOMPARE(out, QString());
    QCOMPARE(err, QString());
}

void TestCommandLine::printsAndEnds_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << help << "";
    QTest::newRow("-h") << QStringList{"-h"} << 0 << help << "";
    QTest::newRow("--help after a name") << QStringList{"week.tlg", "--help"} << 0 << help << "";
    QTest::newRow("--version") << QStringList{"--version"} << 0 << version << "";
    QTest::newRow("-v") << QStringList{"-v"} << 0 << version << "";
    QTest::newRow("unknown option")
        << QStringList{"--weird-name.tlg"} << 2 << "" << misused("Unknown option 'weird-name.tlg'.");
    QTest::newRow("unknown short option")
        << QStringList{"-x", "week.tlg"} << 2 << "" << misused("Unknown option 'x'.");
    QTest::newRow("a value given to --version")
        << QStringList{"--version=2"} << 2 << "" << misused("Unexpected value after '--version'.");
    QTest::newRow("-session without an id")
        << QStringList{"-session"} << 2 << "" << misused("Unknown options: s, e, s, s, i, o, n.");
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
    QCOMPARE(commandLine.parse(QStringList{"/usr/bin/brindlewax"} + arguments, outStream, errStream),
             std::optional<int>(status));
    QCOMPARE(printed, out);
    QCOMPARE(complained, err);
}

void TestCommandLine::realProgramPrintsAndEnds_data()
{
    printsAndEnds_data();
}

namespace {

// The program's help lists the options of every capability as well.
QString programHelp()
{
    CommandLine commandLine;
    ReportCommand::AddOptions(commandLine.parser());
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
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(BRINDLEWAX_PROGRAM), arguments);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardOutput()),
             out == help ? programHelp() : out);
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()), err);
}

// "brindlewax -- --weird-name.tlg" opens the log of that name: the window's
// title names it, with the folder it was started in.
void TestCommandLine::realProgramOpensALogNamedLikeAnOption()
{
    XDisplay display;
    if (!display.problem().isEmpty())
        QSKIP(qPrintable(display.problem()));

    // A copy of the program in a folder of its own that holds its settings,
    // so the start asks nothing.
    QTemporaryDir programDir, workDir;
    const QString program = MakeProgramCopy(QStringLiteral(BRINDLEWAX_PROGRAM), programDir.path());
    QVERIFY(!program.isEmpty());
    QFile log(QDir(workDir.path()).filePath(QStringLiteral("--weird-name.tlg")));
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write("03-02-26 09:05 09:12    8 DESIGN   \r\n");
    log.close();

    // The user's folders, where the program keeps its records, are its own.
    QTemporaryDir home;
    QProcessEnvironment environment = display.environment(QProcessEnvironment::systemEnvironment());
    environment.insert(QStringLiteral("HOME"), home.path());
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        environment.remove(QString::fromLatin1(name));
    QProcess running;
    running.setProcessEnvironment(environment);
    running.setWorkingDirectory(workDir.path());
    running.start(program, {QStringLiteral("--"), QStringLiteral("--weird-name.tlg")});
    QVERIFY(running.waitForStarted());
    const QString window = display.waitForWindow(QStringLiteral("^Brindlewax - /.*/--weird-name\\.tlg$"));
    running.kill();
    running.waitForFinished(10000);
    QVERIFY2(!window.isEmpty(), running.readAllStandardError().constData());
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
