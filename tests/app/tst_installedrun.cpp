#include "XDisplay.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

// The real program installed into a prefix its user may not write to, and
// started by that user for the first time: the one message of a first start,
// the configuration file in the user's configuration folder, and the
// documents folder to start in. Changing user needs root, as in CI.
class TestInstalledRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstStartAsAnUnprivilegedUser();
};

namespace {

const QByteArray defaultBytes("\r\n\r\n\r\nCourier New\r\n10\r\nFalse\r\n"
                              "&Design\r\n&Code\r\nCo&mpile\r\n&Test\r\n&PSQ\r\n"
                              "\r\n\r\n\r\n\r\n\r\n");

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void TestInstalledRun::firstStartAsAnUnprivilegedUser()
{
    if (geteuid() != 0)
        QSKIP("only root may start the program as another user");
    const passwd *nobody = getpwnam("nobody");
    const group *nogroup = getgrnam("nogroup");
    if (!nobody || !nogroup || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        QSKIP("needs the user nobody, the group nogroup and setpriv");
    XDisplay display;
    if (!display.problem().isEmpty())
        QSKIP(qPrintable(display.problem()));

    // The install tree belongs to root; the user's home to the user.
    QTemporaryDir root;
    QVERIFY(QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner
                                      | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther
                                      | QFile::ReadGroup | QFile::ExeGroup));
    const QDir tree(root.path());
    const QString prefix = tree.filePath(QStringLiteral("prefix"));
    QProcess install;
    install.start(QStringLiteral(BRINDLEWAX_CMAKE),
                  {QStringLiteral("--install"), QStringLiteral(BRINDLEWAX_BUILD_DIR),
                   QStringLiteral("--prefix"), prefix});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
    const QString home = tree.filePath(QStringLiteral("home"));
    const QString documents = home + QStringLiteral("/Documents");
    QVERIFY(QDir().mkpath(documents));
    for (const QString &folder : {home, documents})
        QCOMPARE(chown(QFile::encodeName(folder).constData(), nobody->pw_uid, nogroup->gr_gid), 0);

    QProcessEnvironment environment = display.environment(QProcessEnvironment::systemEnvironment());
    environment.insert(QStringLiteral("HOME"), home);
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                             "XDG_RUNTIME_DIR", "XDG_DOCUMENTS_DIR"})
        environment.remove(QString::fromLatin1(name));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(root.path());
    program.start(QStringLiteral("setpriv"),
                  {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                   QStringLiteral("--clear-groups"), prefix + QStringLiteral("/bin/brindlewax")});
    QVERIFY(program.waitForStarted());

    // The first start says it found no configuration file, once.
    const QString message = display.waitForWindow(QStringLiteral("^Brindlewax Error$"));
    QVERIFY2(!message.isEmpty(), program.readAllStandardError().constData());
    QVERIFY(display.key(message, QStringLiteral("Return")));
    const QString config = home + QStringLiteral("/.config/Ostrovane/Brindlewax/Brindlewax.cfg");
    QTRY_VERIFY_WITH_TIMEOUT(bytesOf(config) == defaultBytes, 30000);
    QVERIFY(!QFile::exists(prefix + QStringLiteral("/lib/brindlewax/Brindlewax.cfg")));
    QCOMPARE(QFileInfo(config).ownerId(), nobody->pw_uid);
    // It works in the documents folder, where the Save dialog opens.
    const QString workingFolder = QStringLiteral("/proc/%1/cwd").arg(program.processId());
    QCOMPARE(QFileInfo(workingFolder).symLinkTarget(), documents);

    program.kill();
    program.waitForFinished(10000);
}

QTEST_GUILESS_MAIN(TestInstalledRun)
#include "tst_installedrun.moc"
