#include "FakePlatform.h"
#include "RadicaleServer.h"

#include "calendar/PublishCommand.h"
#include "report/ReportCommand.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <memory>

// brindlewax --publish: the real program, run as a user runs it with the
// password on standard input, publishing to a real calendar server; and the
// command built in the test, with the keyring's double.
class TestPublishCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void publishesThenSendsOnlyWhatChanged();
    void failures_data();
    void failures();
    void refused_data();
    void refused();
    void passwordFromKeyring_data();
    void passwordFromKeyring();

private:
    struct Result
    {
        int status = -1; // -1 when the program crashed or never ended
        QString out;
        QString err;
    };
    Result run(const QStringList &arguments, const QByteArray &input = QByteArray());
    void write(const QString &name, const QByteArray &bytes);
    QString url(const QString &path) const { return m_server->baseUrl().resolved(QUrl(path)).toString(); }

    QTemporaryDir m_home; // the program's own home: its settings and caches
    QTemporaryDir m_dir;  // the logs
    std::unique_ptr<RadicaleServer> m_server;
};

namespace {

const QString User = QStringLiteral("alice");
const QString Password = QStringLiteral("Tr0ub4dor&3-kept-secret");

const QByteArray Log = "03-02-26 09:05 09:50   45 DESIGN    \r\n"
                       "03-02-26 10:00 11:30   90 CODE      parser\r\n"
                       "03-03-26 13:00 14:00   60 TEST      \r\n";

} // namespace

void TestPublishCommand::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY(m_dir.isValid());
    if (QStandardPaths::findExecutable(QStringLiteral("radicale")).isEmpty())
        QSKIP("needs radicale (tools/install-deps installs it)");
    m_server = std::make_unique<RadicaleServer>(User, Password);
    QVERIFY2(m_server->start(), qPrintable(m_server->problem()));
    write(QStringLiteral("work.tlg"), Log);
    QVERIFY(!m_server->createCalendar(QStringLiteral("failures")).isEmpty());
}

TestPublishCommand::Result TestPublishCommand::run(const QStringList &arguments, const QByteArray &input)
{
    // No display and no session bus (so no keyring); settings in a home of
    // the test's own.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
        env.remove(QLatin1String(name));
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        env.insert(QLatin1String(name), m_home.path());
    env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(m_dir.path());
    process.start(QStringLiteral(BRINDLEWAX_PROGRAM), arguments);
    process.write(input);
    process.closeWriteChannel();
    Result result;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

void TestPublishCommand::write(const QString &name, const QByteArray &bytes)
{
    QFile file(QDir(m_dir.path()).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void TestPublishCommand::publishesThenSendsOnlyWhatChanged()
{
    const QUrl calendar = m_server->createCalendar(QStringLiteral("work"));
    QVERIFY(!calendar.isEmpty());
    const QStringList arguments{"--publish", calendar.toString(), "--user", User, "--password-stdin",
                                "work.tlg"};
    const Result first = run(arguments, Password.toUtf8() + '\n');
    QCOMPARE(first.err, QString());
    QCOMPARE(first.out, QStringLiteral("Published 3 entries: 3 new, 0 changed, 0 removed\n"));
    QCOMPARE(first.status, 0);
    QCOMPARE(m_server->storedItems(QStringLiteral("work")).size(), 3);

    // The second entry is interrupted: only its event is sent again.
    write(QStringLiteral("work.tlg"),
          QByteArray(Log).replace("parser\r\n", "parser\r\n03-02-26 00:00 00:00  -10 CODE       "
                                                 "Interrupted\r\n"));
    const Result second = run(arguments, Password.toUtf8() + "\r\n");
    QCOMPARE(second.err, QString());
    QCOMPARE(second.out, QStringLiteral("Published 1 entry: 0 new, 1 changed, 0 removed\n"));
    QCOMPARE(second.status, 0);
    QCOMPARE(m_server->storedItems(QStringLiteral("work")).size(), 3);

    // A period sends its own days; the events of the others stay.
    const Result day = run(arguments + QStringList{"--period", "2026-03-03..2026-03-03"},
                           Password.toUtf8() + '\n');
    QCOMPARE(day.err, QString());
    QCOMPARE(day.out, QStringLiteral("Published 0 entries: 0 new, 0 changed, 0 removed\n"));
    QCOMPARE(m_server->storedItems(QStringLiteral("work")).size(), 3);
    // Once the log is as it was, the whole log sends the one event back.
    write(QStringLiteral("work.tlg"), Log);
    const Result back = run(arguments, Password.toUtf8() + '\n');
    QCOMPARE(back.out, QStringLiteral("Published 1 entry: 0 new, 1 changed, 0 removed\n"));
    QCOMPARE(back.status, 0);

    // The password is kept in no file of the program's.
    QDirIterator files(m_home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // The state of the publish is kept with the user's preferences.
    QVERIFY(QFileInfo(m_home.filePath(QStringLiteral("Ostrovane/Brindlewax.conf"))).size() > 0);
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(!file.readAll().contains(Password.toUtf8()), qPrintable(file.fileName()));
    }
}

void TestPublishCommand::failures_data()
{
    QTest::addColumn<QString>("path"); // of the calendar, on the server
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("err");

    QTest::newRow("wrong password")
        << "alice/failures/" << "wrong"
        << "brindlewax: The server at 127.0.0.1 did not accept the user name or password.\n";
    QTest::newRow("not a calendar")
        << "alice/" << Password
        << "brindlewax: %1 is not a calendar (it is a folder of another kind); nothing was published.\n";
    QTest::newRow("server down")
        << "http://127.0.0.1:1/alice/work/" << Password
        << "brindlewax: The server at 127.0.0.1 could not be reached: Connection refused\n";
    QTest::newRow("no such calendar")
        << "alice/missing/" << Password
        << "brindlewax: There is no calendar at %1; nothing was published.\n";
}

void TestPublishCommand::failures()
{
    QFETCH(QString, path);
    QFETCH(QString, password);
    QFETCH(QString, err);

    const QString address = QUrl(path).isRelative() ? url(path) : path;
    const Result result = run({"--publish", address, "--user", User, "--password-stdin", "work.tlg"},
                              password.toUtf8() + '\n');
    QCOMPARE(result.err, QString(err).replace(QLatin1String("%1"), address));
    QCOMPARE(result.out, QString());
    QCOMPARE(result.status, 1);
    QVERIFY(m_server->storedItems(QStringLiteral("failures")).isEmpty());
}

void TestPublishCommand::refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");

    const QString calendar = QStringLiteral("https://calendar.example/dav/alice/work/");
    QTest::newRow("no user") << QStringList{"--publish", calendar, "work.tlg"} << QByteArray() << 2
                             << "brindlewax: name the calendar's user with --user\n";
    QTest::newRow("plain http to another computer")
        << QStringList{"--publish", "http://calendar.example/dav/", "--user", "alice", "work.tlg"}
        << QByteArray() << 2
        << "brindlewax: Plain http:// is only allowed to a calendar on this computer; the password "
           "would cross the network unprotected. Use https://calendar.example/dav/ instead.\n";
    // The address's password is not repeated.
    QTest::newRow("password in the address")
        << QStringList{"--publish", "https://alice:hunter2@calendar.example/dav/", "--user", "alice",
                       "work.tlg"}
        << QByteArray() << 2
        << "brindlewax: The calendar address must not hold a user name or password; give them on "
           "their own.\n";
    QTest::newRow("no address") << QStringList{"--publish", "", "--user", "alice", "work.tlg"}
                                << QByteArray() << 2
                                << "brindlewax: The calendar address is not a web address (https://...).\n";
    QTest::newRow("address missing")
        << QStringList{"work.tlg", "--publish"} << QByteArray() << 2
        << "brindlewax: Missing value after '--publish'.\nTry 'brindlewax --help' for more information.\n";
    QTest::newRow("unknown option")
        << QStringList{"--publish", calendar, "--user", "alice", "--bogus", "work.tlg"} << QByteArray() << 2
        << "brindlewax: Unknown option 'bogus'.\nTry 'brindlewax --help' for more information.\n";
    QTest::newRow("no password on standard input")
        << QStringList{"--publish", calendar, "--user", "alice", "--password-stdin", "work.tlg"}
        << QByteArray() << 2
        << "brindlewax: --password-stdin found no password on the first line of standard input\n";
    QTest::newRow("several logs")
        << QStringList{"--publish", calendar, "--user", "alice", "work.tlg", "work.tlg"} << QByteArray() << 2
        << "brindlewax: --publish takes one log\n";
    QTest::newRow("no log") << QStringList{"--publish", calendar, "--user", "alice"} << QByteArray() << 2
                            << "brindlewax: name the log file to read\n";
    QTest::newRow("reversed period")
        << QStringList{"--publish", calendar, "--user", "alice", "--period", "2026-03-03..2026-03-02",
                       "work.tlg"}
        << QByteArray() << 2
        << "brindlewax: the period \"2026-03-03..2026-03-02\" ends before it begins: give its first "
           "day first\n";
    QTest::newRow("with an export")
        << QStringList{"--publish", calendar, "--user", "alice", "--export", "ics", "work.tlg"}
        << QByteArray() << 2 << "brindlewax: --publish goes without --export\n";
    QTest::newRow("user without publish") << QStringList{"--user", "alice", "work.tlg"} << QByteArray() << 2
                                          << "brindlewax: --user goes with --publish\n";
    QTest::newRow("missing log")
        << QStringList{"--publish", calendar, "--user", "alice", "--password-stdin", "missing.tlg"}
        << QByteArray("secret\n") << 1 << "brindlewax: cannot read missing.tlg: No such file or directory\n";
    // Without a session bus there is no keyring to ask.
    QTest::newRow("no keyring")
        << QStringList{"--publish", calendar, "--user", "alice", "work.tlg"} << QByteArray() << 1
        << "brindlewax: There is no keyring on this desktop to keep the password in; give it with "
           "--password-stdin.\n";
}

void TestPublishCommand::refused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QString, err);

    const Result result = run(arguments, input);
    QCOMPARE(result.err, err);
    QCOMPARE(result.out, QString());
    QCOMPARE(result.status, status);
}

void TestPublishCommand::passwordFromKeyring_data()
{
    QTest::addColumn<bool>("kept"); // the keyring keeps the password
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    QTest::newRow("kept") << true << 0 << "Published 3 entries: 3 new, 0 changed, 0 removed\n" << "";
    QTest::newRow("not kept")
        << false << 1 << ""
        << "brindlewax: No password for alice at %1 is kept in the keyring; give it with "
           "--password-stdin.\n";
}

void TestPublishCommand::passwordFromKeyring()
{
    QFETCH(bool, kept);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);

    const QUrl calendar =
        m_server->createCalendar(kept ? QStringLiteral("kept") : QStringLiteral("not-kept"));
    QVERIFY(!calendar.isEmpty());
    const QString account = PublishCommand::KeyringAccount(User, calendar.toString());
    FakeKeyring keyring;
    keyring.desktop = FakeKeyring::Desktop::WithKeyring;
    if (kept)
        keyring.secrets.insert({PublishCommand::KeyringService, account}, Password);
    FakePreferences preferences;
    QBuffer input; // never read
    QVERIFY(input.open(QIODevice::ReadOnly));

    QCommandLineParser parser;
    ReportCommand::AddOptions(parser);
    PublishCommand::AddOptions(parser);
    QVERIFY(parser.parse({"brindlewax", "--publish", calendar.toString(), "--user", User,
                          QDir(m_dir.path()).filePath(QStringLiteral("work.tlg"))}));
    QString outText, errText;
    QTextStream outStream(&outText), errStream(&errText);
    const std::optional<int> result = PublishCommand::Run(
        parser, outStream, errStream,
        {keyring, preferences, input, QDate(2026, 3, 4), Qt::Monday, QTimeZone("Europe/Berlin"),
         QDateTime(QDate(2026, 3, 4), QTime(12, 0), QTimeZone::utc())});
    outStream.flush();
    errStream.flush();
    QCOMPARE(errText, QString(err).replace(QLatin1String("%1"), calendar.toString()));
    QCOMPARE(outText, out);
    QCOMPARE(result, std::optional<int>(status));
    QCOMPARE(keyring.calls.size(), 1);
    QCOMPARE(keyring.calls.first().service, PublishCommand::KeyringService);
    QCOMPARE(keyring.calls.first().account, account);
    // The state is kept only when something was published.
    QCOMPARE(preferences.values.size(), kept ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestPublishCommand)
#include "tst_publishcommand.moc"
