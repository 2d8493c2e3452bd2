#include "ProgramCopy.h"
#include "XDisplay.h"
#include "files/LogFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The real program, timing a task as a user starts it, ended from outside:
// killed outright, its next start offers the timing and logs it; sent a
// TERM signal, it ends cleanly and its next start brings the entry back.
// Every wait is bounded.
class TestRecoveryRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void killedWhileTimingLogsItAtTheNextStart();
    void terminatedWhileTimingEndsCleanlyAndKeepsTheEntry();

private:
    // Starts the program, with the log when `withLog`; gives its main window,
    // or when `asks`, the question it opens with.
    QString start(QProcess &program, bool withLog, bool asks = false);
    // Starts timing the first task in the main window.
    void startTiming(const QString &window);
    // Answers the question at start with its default, then saves the log
    // that came back with Ctrl+S.
    void answerAndSave(QProcess &program, const QString &question);
    QStringList logLines() const;

    std::unique_ptr<XDisplay> m_display;
    std::unique_ptr<QTemporaryDir> m_home, m_programDir;
    QString m_program, m_log;
};

namespace {

const QByteArray Saved = "12-14-26 08:00 08:30   31 CODE      \r\n";
const int Wait = 30000; // ms, the longest any step may take

} // namespace

void TestRecoveryRun::init()
{
    m_display = std::make_unique<XDisplay>();
    if (!m_display->problem().isEmpty())
        QSKIP(qPrintable(m_display->problem()));
    // A copy of the program in a folder of its own that holds its settings,
    // so a start asks nothing of its own; the user's folders are the test's.
    m_home = std::make_unique<QTemporaryDir>();
    m_programDir = std::make_unique<QTemporaryDir>();
    m_program = MakeProgramCopy(QStringLiteral(BRINDLEWAX_PROGRAM), m_programDir->path());
    QVERIFY(!m_program.isEmpty());
    m_log = QDir(m_home->path()).filePath(QStringLiteral("week.tlg"));
    QFile log(m_log);
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write(Saved);
}

void TestRecoveryRun::cleanup()
{
    m_display.reset();
}

QString TestRecoveryRun::start(QProcess &program, bool withLog, bool asks)
{
    QProcessEnvironment environment =
        m_display->environment(QProcessEnvironment::systemEnvironment());
    environment.insert(QStringLiteral("HOME"), m_home->path());
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                             "XDG_CACHE_HOME", "SESSION_MANAGER"})
        environment.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(environment);
    program.start(m_program, withLog ? QStringList{m_log} : QStringList());
    if (!program.waitForStarted(Wait))
        return QString();
    return m_display->waitForWindow(asks ? QStringLiteral("^Brindlewax$") : QStringLiteral("^Brindlewax - "),
                                    Wait);
}

void TestRecoveryRun::startTiming(const QString &window)
{
    QVERIFY(!window.isEmpty());
    QVERIFY(m_display->key(window, QStringLiteral("alt+d"))); // the "&Design" button
    QVERIFY(!m_display->waitForWindow(QStringLiteral("^Brindlewax$"), Wait).isEmpty());
}

void TestRecoveryRun::answerAndSave(QProcess &program, const QString &question)
{
    QVERIFY2(!question.isEmpty(), "no question at start");
    QVERIFY(m_display->key(question, QStringLiteral("Return")));
    const QString window = m_display->waitForWindow(
        QStringLiteral("^Brindlewax - ") + QRegularExpression::escape(m_log) + QLatin1Char('$'),
        Wait);
    QVERIFY2(!window.isEmpty(), "the log did not come back under its name");
    QVERIFY(m_display->key(window, QStringLiteral("ctrl+s")));
    QTRY_COMPARE_WITH_TIMEOUT(logLines().size(), 2, Wait);
    program.kill();
    program.waitForFinished(Wait);
}

QStringList TestRecoveryRun::logLines() const
{
    QFile file(m_log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return LogFile::Parse(file.readAll()).lines;
}

void TestRecoveryRun::killedWhileTimingLogsItAtTheNextStart()
{
    QProcess first;
    startTiming(start(first, true));
    const QDir state(m_home->filePath(QStringLiteral(".local/share/Ostrovane/Brindlewax")));
    QTRY_COMPARE_WITH_TIMEOUT(state.entryList({QStringLiteral("*.timing")}).size(), 1, Wait);
    first.kill();
    QVERIFY(first.waitForFinished(Wait));
    QCOMPARE(first.exitStatus(), QProcess::CrashExit);

    // Started again as from the menu: the timing is offered and logged to
    // the last time it was seen running, in the log it belonged to.
    QProcess second;
    answerAndSave(second, start(second, false, true));
    const QStringList lines = logLines();
    QCOMPARE(lines.size(), 2);
    QVERIFY2(QRegularExpression(QStringLiteral("^(\\d\\d:\\d\\d) \\1    1 DESIGN    $"))
                 .match(lines.last())
                 .hasMatch(),
             qPrintable(lines.last()));
}

void TestRecoveryRun::terminatedWhileTimingEndsCleanlyAndKeepsTheEntry()
{
    QProcess first;
    startTiming(start(first, true));
    first.terminate();
    QVERIFY(first.waitForFinished(Wait));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
    // The timing was stopped and its entry kept as an unsaved change.
    const QDir state(m_home->filePath(QStringLiteral(".local/share/Ostrovane/Brindlewax")));
    QCOMPARE(state.entryList({QStringLiteral("*.timing")}), QStringList());
    QCOMPARE(state.entryList({QStringLiteral("*.journal")}).size(), 1);
    QCOMPARE(logLines().size(), 1); // the file was not touched

    QProcess second;
    answerAndSave(second, start(second, false, true));
    const QStringList lines = logLines();
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.last().endsWith(QStringLiteral("    1 DESIGN    ")), qPrintable(lines.last()));
}

QTEST_GUILESS_MAIN(TestRecoveryRun)
#include "tst_recoveryrun.moc"
