#include "BoundedWait.h"
#include "PrivateSessionBus.h"

#include "platform/QtKeyring.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The desktop's keyring as the program reaches it, on a session bus of the
// test's own: without a keyring it says so plainly and keeps nothing; with
// one it is asked and never falls back to a file.
class TestQtKeyring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void withoutKeyring_data();
    void withoutKeyring();
    void keyringOnTheBusIsAsked();

private:
    QTemporaryDir m_home;
    PrivateSessionBus m_bus;
};

namespace {

const QString Service = QStringLiteral("Brindlewax calendar");
const QString Account = QStringLiteral("alice@calendar.example");
const QString Secret = QStringLiteral("Tr0ub4dor&3-kept-secret");

enum class Operation { Store, Read, Remove };

// Calls the keyring and waits, within a bound, for its answer; also
// whether the answer came only after the call returned.
std::optional<Keyring::Answer> call(Keyring &keyring, Operation operation, bool *later = nullptr)
{
    std::optional<Keyring::Answer> answer;
    QObject context;
    const auto done = [&answer](const Keyring::Answer &a) { answer = a; };
    switch (operation) {
    case Operation::Store:
        keyring.store(Service, Account, Secret, &context, done);
        break;
    case Operation::Read:
        keyring.read(Service, Account, &context, done);
        break;
    case Operation::Remove:
        keyring.remove(Service, Account, &context, done);
        break;
    }
    if (later)
        *later = !answer.has_value();
    WaitUntil([&answer] { return answer.has_value(); }, 30000, 10);
    return answer;
}

// Whether any file under the folder holds the secret.
bool secretInFiles(const QString &folder)
{
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(Secret.toUtf8()))
            return true;
    }
    return false;
}

} // namespace

void TestQtKeyring::initTestCase()
{
    const QString missing = PrivateSessionBus::missingTools();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" (tools/install-deps installs it)")));
    QVERIFY(m_home.isValid());
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        qputenv(name, m_home.path().toLocal8Bit());
    QVERIFY2(m_bus.start(), qPrintable(m_bus.problem()));
    // The program's own connection to the session bus is made on first use,
    // to this bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toLocal8Bit());
}

void TestQtKeyring::withoutKeyring_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::newRow("store") << Operation::Store;
    QTest::newRow("read") << Operation::Read;
    QTest::newRow("remove") << Operation::Remove;
}

void TestQtKeyring::withoutKeyring()
{
    QFETCH(Operation, operation);
    QtKeyring keyring;
    QVERIFY(!QtKeyring::Available());
    bool later = false;
    const std::optional<Keyring::Answer> answer = call(keyring, operation, &later);
    QVERIFY(answer.has_value());
    QVERIFY(later);
    QCOMPARE(answer->status, Keyring::Status::NoKeyring);
    QCOMPARE(answer->message, QStringLiteral("There is no keyring on this desktop to keep the password in; "
                                             "it will be asked for each time."));
    QVERIFY(answer->secret.isEmpty());
    QVERIFY(!secretInFiles(m_home.path()));
}

void TestQtKeyring::keyringOnTheBusIsAsked()
{
    // A service that owns the secret service's name but answers none of
    // its calls: the keyring is there, and fails.
    BusMock *secrets = m_bus.startMock(QStringLiteral("org.freedesktop.secrets"),
                                       QStringLiteral("/org/freedesktop/secrets"),
                                       QStringLiteral("org.freedesktop.Secret.Service"), PrivateSessionBus::Bus::Session);
    QVERIFY2(secrets, qPrintable(m_bus.problem()));
    QVERIFY(QtKeyring::Available());
    QtKeyring keyring;
    const std::optional<Keyring::Answer> answer = call(keyring, Operation::Store);
    QVERIFY(answer.has_value());
    QCOMPARE(answer->status, Keyring::Status::Failed);
    QVERIFY2(answer->message.startsWith(QStringLiteral("The keyring could not be used: ")), qPrintable(answer->message));
    QVERIFY(!secretInFiles(m_home.path()));
}

QTEST_GUILESS_MAIN(TestQtKeyring)
#include "tst_qtkeyring.moc"
