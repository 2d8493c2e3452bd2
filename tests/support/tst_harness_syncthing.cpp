/*
 * Tests the two-daemon sync harness with one SyncthingPair shared by all tests: initTestCase()
 * builds it over two folders inside a temporary folder and starts it, so a failed start fails
 * every test. Each test writes into one side's folder, asks that side to rescan, and waits on the
 * other side for the exact bytes, printing both daemons' logs when a wait runs out. The conflict
 * test depends on the file state the earlier test leaves, since nothing is reset between tests.
 */
#include "BoundedWait.h"
#include "SyncthingPair.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The two file-sync daemons of the harness carry a file from one folder to
// the other, and a change on both sides while they are apart leaves a
// conflict copy named as the harness says.
class TestHarnessSyncthing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void carriesAFile_data();
    void carriesAFile();
    void bothSidesChangedLeaveAConflictCopy();

private:
    // Declared before m_pair, so it is destroyed after it and the folders outlive the daemons
    // using them.
    QTemporaryDir m_folders;
    std::unique_ptr<SyncthingPair> m_pair;
};

namespace {

// Fails on a short write or a failed flush; flushing before setting the time keeps buffered bytes
// from being written later and moving it.
bool Write(const QString &path, const QByteArray &bytes, const QDateTime &modified = {})
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
        || !file.flush())
        return false;
    return !modified.isValid() || file.setFileTime(modified, QFileDevice::FileModificationTime);
}

} // namespace

void TestHarnessSyncthing::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("syncthing")).isEmpty())
        QSKIP("needs syncthing (tools/install-deps installs it)");
    QVERIFY(m_folders.isValid());
    // The two sides sync the folders "a" and "b" inside m_folders.
    m_pair = std::make_unique<SyncthingPair>(m_folders.filePath(QStringLiteral("a")),
                                             m_folders.filePath(QStringLiteral("b")));
    QVERIFY2(m_pair->start(), qPrintable(m_pair->problem()));
}

void TestHarnessSyncthing::carriesAFile_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // Stored as int because the column type is int; carriesAFile() turns it back into a side.
    QTest::newRow("A to B") << int(SyncthingPair::A) << QStringLiteral("week.log")
                            << QByteArray("09:00 10:30 90 Design\r\n");
    QTest::newRow("B to A, in a subfolder")
        << int(SyncthingPair::B) << QStringLiteral("archive/2026.log") << QByteArray("11:00 11:45 45 Test\r\n");
}

void TestHarnessSyncthing::carriesAFile()
{
    QFETCH(int, from);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const auto source = SyncthingPair::Side(from);
    // 1 - from swaps 0 and 1, giving the other side.
    const auto target = SyncthingPair::Side(1 - from);
    const QString path = QDir(m_pair->folderPath(source)).filePath(name);
    // Creates the parent folder, which matters for the row whose name has a subfolder.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(Write(path, bytes));
    QVERIFY(m_pair->rescan(source));
    QVERIFY2(m_pair->waitForFile(target, name, bytes), qPrintable(m_pair->logs()));
}

void TestHarnessSyncthing::bothSidesChangedLeaveAConflictCopy()
{
    const QString name = QStringLiteral("shared.log");
    const QString pathA = QDir(m_pair->folderPath(SyncthingPair::A)).filePath(name);
    const QString pathB = QDir(m_pair->folderPath(SyncthingPair::B)).filePath(name);
    // Both sides first agree on one version, so the later edits conflict from a shared starting
    // point.
    QVERIFY(Write(pathA, "first\r\n"));
    QVERIFY(m_pair->rescan(SyncthingPair::A));
    QVERIFY2(m_pair->waitForFile(SyncthingPair::B, name, "first\r\n"), qPrintable(m_pair->logs()));

    // Paused so each side is edited without hearing of the other.
    QVERIFY2(m_pair->pause(), qPrintable(m_pair->logs()));
    // A's change is the older one, so it loses.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Explicit times fix the order of the two edits however fast the writes follow each other.
    QVERIFY(Write(pathA, "first\r\nfrom A\r\n", now.addSecs(-60)));
    QVERIFY(Write(pathB, "first\r\nfrom B, later\r\n", now.addSecs(-10)));
    // Both sides rescan while paused, so each has recorded its own version before they meet again.
    QVERIFY(m_pair->rescan(SyncthingPair::A));
    QVERIFY(m_pair->rescan(SyncthingPair::B));
    QVERIFY2(m_pair->resume(), qPrintable(m_pair->logs()));
    for (auto side : {SyncthingPair::A, SyncthingPair::B}) {
        // Both sides must end with B's bytes.
        QVERIFY2(m_pair->waitForFile(side, name, "first\r\nfrom B, later\r\n"), qPrintable(m_pair->logs()));
        // The copy can appear after the winning content, so it gets its own wait of up to 30 s.
        QVERIFY2(WaitUntil([&] { return !m_pair->conflictCopies(side, name).isEmpty(); }, 30000),
                 qPrintable(m_pair->logs()));
        // A's losing bytes, under the id of B, whose change won.
        const QStringList copies = m_pair->conflictCopies(side, name);
        QCOMPARE(copies.size(), 1);
        // The name must end in '-', B's short id and the original extension.
        QVERIFY2(copies.first().endsWith(QLatin1Char('-') + m_pair->shortId(SyncthingPair::B)
                                         + QStringLiteral(".log")),
                 qPrintable(copies.first()));
        // The copy holds A's bytes.
        QVERIFY(m_pair->waitForFile(side, copies.first(), "first\r\nfrom A\r\n"));
    }
}

QTEST_GUILESS_MAIN(TestHarnessSyncthing)
#include "tst_harness_syncthing.moc"
