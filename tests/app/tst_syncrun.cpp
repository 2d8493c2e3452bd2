#include "ProgramCopy.h"
#include "SyncthingPair.h"
#include "XDisplay.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Two copies of the real program, each on its own machine as far as it can
// tell (its own home, its own side of a folder that two file-sync daemons
// share), with one log: the work of both ends up in the file on both sides.
// Every wait is bounded.
class TestSyncRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void twoMachinesOneLog();
};

namespace {

const int Wait = 60000; // ms, the longest any step may take
const QByteArray Preferences = "[General]\nIdleMinutes=0\nTrayIcon=false\n";
const QByteArray Saved = "12-14-26 08:00 08:30   31 CODE      \r\n";
// The first two task buttons, from the log window's top-left corner.
const int ButtonX = 48, FirstButtonY = 48, SecondButtonY = 72;

// One machine: its home and its copy of the program, running on `log`.
struct Machine
{
    QTemporaryDir home;
    QTemporaryDir programDir;
    QProcess run;
    QString program;
    QString window;

    ~Machine()
    {
        if (run.state() != QProcess::NotRunning) {
            run.kill();
            run.waitForFinished(Wait);
        }
    }

    // Starts the program on `log` (again, after quit()) and waits for its
    // window.
    bool start(const XDisplay &display, const QString &log, const QString &windowPattern)
    {
        if (program.isEmpty() && !install())
            return false;
        QProcessEnvironment environment =
            display.environment(QProcessEnvironment::systemEnvironment());
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           home.filePath(QStringLiteral("config")));
        for (const char *name : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME",
                                 "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-bus")));
        run.setProcessEnvironment(environment);
        run.start(program, {log});
        if (!run.waitForStarted(Wait))
            return false;
        window = display.waitForWindow(windowPattern, Wait);
        return !window.isEmpty();
    }

    // Ends the program the way its user does (Ctrl+Q), nothing unsaved.
    bool quit(const XDisplay &display)
    {
        return display.key(window, QStringLiteral("ctrl+q")) && run.waitForFinished(Wait)
            && run.exitStatus() == QProcess::NormalExit;
    }

    // Where the program's trash keeps a file it took (its home's, the data
    // folder being the default one).
    QString trashed(const QString &name) const
    {
        return home.filePath(QStringLiteral(".local/share/Trash/files/") + name);
    }

    // Copies the program and writes its preferences, once.
    bool install()
    {
        program = MakeProgramCopy(QStringLiteral(BRINDLEWAX_PROGRAM), programDir.path());
        const QString config = home.filePath(QStringLiteral("config"));
        QFile preferences(config + QStringLiteral("/Ostrovane/Brindlewax.conf"));
        return !program.isEmpty() && QDir().mkpath(config + QStringLiteral("/Ostrovane"))
            && preferences.open(QIODevice::WriteOnly) && preferences.write(Preferences) >= 0;
    }

    // Times a task for a moment with the button at `buttonY`: one entry
    // more, unsaved.
    bool timeATask(const XDisplay &display, int buttonY, const QString &windowPattern)
    {
        if (!display.click(window, ButtonX, buttonY, 1, 0))
            return false;
        const QString timer = display.waitForWindow(QStringLiteral("^Brindlewax$"), Wait);
        return !timer.isEmpty() && display.key(timer, QStringLiteral("Return"))
            && !display.waitForWindow(windowPattern, Wait).isEmpty();
    }
};

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets the file's modification time, which decides whose change keeps the
// name in a conflict.
bool touch(const QString &path, const QDateTime &modified)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(modified, QFileDevice::FileModificationTime);
}

} // namespace

void TestSyncRun::twoMachinesOneLog()
{
    if (QStandardPaths::findExecutable(QStringLiteral("syncthing")).isEmpty())
        QSKIP("needs syncthing (tools/install-deps installs it)");
    XDisplay display;
    if (!display.problem().isEmpty())
        QSKIP(qPrintable(display.problem()));
    QTemporaryDir folders;
    const QString sideA = folders.filePath(QStringLiteral("a"));
    const QString sideB = folders.filePath(QStringLiteral("b"));
    QVERIFY(QDir().mkpath(sideA) && QDir().mkpath(sideB));
    SyncthingPair pair(sideA, sideB);
    QVERIFY2(pair.start(), qPrintable(pair.problem()));

    const QString logA = QDir(sideA).filePath(QStringLiteral("week.tlg"));
    const QString logB = QDir(sideB).filePath(QStringLiteral("week.tlg"));
    {
        QFile log(logA);
        QVERIFY(log.open(QIODevice::WriteOnly) && log.write(Saved) == Saved.size());
    }
    QVERIFY2(pair.waitForFile(SyncthingPair::B, QStringLiteral("week.tlg"), Saved, Wait),
             qPrintable(pair.logs()));

    const QString windowA = QStringLiteral("^Brindlewax - .*/a/week\\.tlg$");
    const QString windowB = QStringLiteral("^Brindlewax - .*/b/week\\.tlg$");
    // B has an entry of its own, unsaved, when A's arrives. The windows
    // stand at the same place with no window manager to raise them, so the
    // one shown last takes the clicks: B works first, then A starts.
    Machine a, b;
    QVERIFY(b.start(display, logB, windowB));
    QVERIFY(b.timeATask(display, SecondButtonY, windowB));
    QVERIFY(a.start(display, logA, windowA));
    QVERIFY(a.timeATask(display, FirstButtonY, windowA));
    QVERIFY(display.key(a.window, QStringLiteral("ctrl+s")));
    QTRY_VERIFY_WITH_TIMEOUT(bytesOf(logA).count("\r\n") == 2, Wait);
    const QByteArray fromA = bytesOf(logA);
    QVERIFY2(pair.waitForFile(SyncthingPair::B, QStringLiteral("week.tlg"), fromA, Wait),
             qPrintable(pair.logs()));

    // B saves: its log holds both by then (it followed the file), or the
    // save offers to merge and Yes (Enter) does.
    QVERIFY(display.key(b.window, QStringLiteral("ctrl+s")));
    QElapsedTimer waited;
    waited.start();
    while (bytesOf(logB).count("\r\n") != 3 && waited.elapsed() < Wait) {
        const QString question = display.waitForWindow(QStringLiteral("^Merge Changes$"), 500);
        if (!question.isEmpty())
            QVERIFY(display.key(question, QStringLiteral("Return")));
    }
    const QByteArray merged = bytesOf(logB);
    QCOMPARE(merged.count("\r\n"), 3);
    QVERIFY(merged.startsWith(Saved));
    for (const QByteArray &line : fromA.split('\n'))
        QVERIFY2(merged.contains(line), qPrintable(QString::fromUtf8(merged)));
    QCOMPARE(merged.count(" DESIGN "), 1);

    // Carried back, A (nothing unsaved) shows both without a question: its
    // save writes the same entries and asks nothing.
    QVERIFY2(pair.waitForFile(SyncthingPair::A, QStringLiteral("week.tlg"), merged, Wait),
             qPrintable(pair.logs()));
    // No question comes up while A follows the file (the answer it would
    // need is none), then its save.
    QVERIFY(display.waitForWindow(QStringLiteral("^Merge Changes$"), 1000).isEmpty());
    QVERIFY(display.key(a.window, QStringLiteral("ctrl+s")));
    QVERIFY2(display.waitForWindow(QStringLiteral("^Merge Changes$"), 3000).isEmpty(),
             "A asked to merge: it had not followed the file");
    QCOMPARE(bytesOf(logA), merged);

    // Then both save while the services are apart: the older file loses its
    // name to a conflict copy beside the log, on both sides. Each machine
    // works alone, the other's window closed, so the clicks reach the one
    // shown.
    QVERIFY2(pair.pause(), qPrintable(pair.logs()));
    QVERIFY(a.timeATask(display, FirstButtonY, windowA));
    QVERIFY(display.key(a.window, QStringLiteral("ctrl+s")));
    QTRY_VERIFY_WITH_TIMEOUT(bytesOf(logA).count("\r\n") == 4, Wait);
    QVERIFY(a.quit(display));
    QVERIFY(b.timeATask(display, SecondButtonY, windowB));
    QVERIFY(display.key(b.window, QStringLiteral("ctrl+s")));
    QTRY_VERIFY_WITH_TIMEOUT(bytesOf(logB).count("\r\n") == 4, Wait);
    QVERIFY(b.quit(display));
    const QByteArray savedA = bytesOf(logA);
    const QByteArray savedB = bytesOf(logB);
    QVERIFY(savedA != savedB);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QVERIFY(touch(logA, now.addSecs(-10)) && touch(logB, now.addSecs(-60)));
    QVERIFY(pair.rescan(SyncthingPair::A) && pair.rescan(SyncthingPair::B));
    QVERIFY2(pair.resume(), qPrintable(pair.logs()));
    // A's log won; B's bytes are in the copy, on both sides.
    QString copy;
    for (auto side : {SyncthingPair::A, SyncthingPair::B}) {
        QVERIFY2(pair.waitForFile(side, QStringLiteral("week.tlg"), savedA, Wait),
                 qPrintable(pair.logs()));
        QTRY_VERIFY2_WITH_TIMEOUT(
            pair.conflictCopies(side, QStringLiteral("week.tlg")).size() == 1,
            qPrintable(pair.logs()), Wait);
        copy = pair.conflictCopies(side, QStringLiteral("week.tlg")).constFirst();
        QVERIFY2(pair.waitForFile(side, copy, savedB, Wait), qPrintable(pair.logs()));
    }

    // A opens the log again: it offers the copy, Yes merges it, the save
    // keeps every entry of both machines and the copy goes to A's trash.
    QVERIFY(a.start(display, logA, windowA));
    const QString offer = display.waitForWindow(QStringLiteral("^Conflicting Copy$"), Wait);
    QVERIFY2(!offer.isEmpty(), "the conflict copy was not offered");
    QVERIFY(display.key(offer, QStringLiteral("Return")));
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QDir(sideA).filePath(copy)), Wait);
    QVERIFY(display.key(a.window, QStringLiteral("ctrl+s")));
    QTRY_VERIFY_WITH_TIMEOUT(bytesOf(logA).count("\r\n") == 5, Wait);
    const QByteArray all = bytesOf(logA);
    for (const QByteArray &line : savedA.split('\n') + savedB.split('\n'))
        QVERIFY2(all.contains(line), qPrintable(QString::fromUtf8(all)));
    QCOMPARE(bytesOf(a.trashed(copy)), savedB);

    // Carried to B: the merged log, and the copy gone there too.
    QVERIFY2(pair.waitForFile(SyncthingPair::B, QStringLiteral("week.tlg"), all, Wait),
             qPrintable(pair.logs()));
    QTRY_VERIFY2_WITH_TIMEOUT(pair.conflictCopies(SyncthingPair::B, QStringLiteral("week.tlg"))
                                  .isEmpty(),
                              qPrintable(pair.logs()), Wait);
}

QTEST_GUILESS_MAIN(TestSyncRun)
#include "tst_syncrun.moc"
