#include "config/ConfigFile.h"
#include "common/FileAccess.h"
#include "files/FileStamp.h"
#include "files/LogFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

// What the file readers take and where the writers put their bytes: regular
// files only, a bounded amount, links followed, devices and pipes left alone,
// and a writable file in a folder the user may not write still saved.
class TestFileAccess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void read_data();
    void read();
    void sizeText_data();
    void sizeText();
    void saveTarget_data();
    void saveTarget();
    void writersWriteThroughALink_data();
    void writersWriteThroughALink();
    void writersRefuseWhatIsNoFile_data();
    void writersRefuseWhatIsNoFile();
    void writersSaveInAFolderTheUserMayNotWrite_data();
    void writersSaveInAFolderTheUserMayNotWrite();
    void stampTellsAChangedFile_data();
    void stampTellsAChangedFile();

private:
    QString at(const QString &name) const { return m_dir->filePath(name); }
    // Makes what a row names under the temporary folder: "file" or
    // "elsewhere/file" (10 bytes), "empty", "fifo", "folder",
    // "link to <other>", "chain" (a link to
    // "link to file"), "relative link" (to "file" by its bare name),
    // "dangling" (to "elsewhere/new"), "loop"; a path starting with "/" is
    // left as it is.
    QString make(const QString &what);
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray savedBytes(const QString &kind)
{
    if (kind == QLatin1String("log"))
        return QByteArrayLiteral("03-02-26 09:05 09:12    7 DESIGN    \r\n");
    return ConfigFile::Format(ConfigFile::Defaults());
}

// Saves as the program saves a log or its configuration; "" when saved, else
// the reason.
QString save(const QString &kind, const QString &path)
{
    if (kind == QLatin1String("log")) {
        const LogFile::WriteResult written = LogFile::Write(
            path, {QStringLiteral("03-02-26")}, {QStringLiteral("09:05 09:12    7 DESIGN    ")});
        return written.ok() ? QString() : written.error;
    }
    const ConfigFile::WriteResult written = ConfigFile::Write(path, ConfigFile::Defaults());
    return written.status == ConfigFile::WriteStatus::Saved ? QString() : written.error;
}

} // namespace

void TestFileAccess::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("elsewhere")));
}

QString TestFileAccess::make(const QString &what)
{
    if (what.startsWith(QLatin1Char('/')))
        return what;
    if (what.startsWith(QLatin1String("link to "))) {
        // The link stands in the temporary folder itself, whatever it names.
        const QString link = at(QString(what).replace(QLatin1Char('/'), QLatin1Char('_')));
        QFile::link(make(what.mid(8)), link);
        return link;
    }
    const QString path = at(what);
    if (what == QLatin1String("file") || what.endsWith(QLatin1String("/file")))
        writeBytes(path, "0123456789");
    else if (what == QLatin1String("empty"))
        writeBytes(path, QByteArray());
    else if (what == QLatin1String("fifo"))
        ::mkfifo(QFile::encodeName(path).constData(), 0600);
    else if (what == QLatin1String("folder"))
        QDir(m_dir->path()).mkdir(what);
    else if (what == QLatin1String("chain"))
        QFile::link(make(QStringLiteral("link to file")), path);
    else if (what == QLatin1String("relative link"))
        QFile::link(QFileInfo(make(QStringLiteral("file"))).fileName(), path);
    else if (what == QLatin1String("dangling"))
        QFile::link(at(QStringLiteral("elsewhere/new")), path);
    else if (what == QLatin1String("loop")) {
        QFile::link(at(QStringLiteral("loop 2")), path);
        QFile::link(path, at(QStringLiteral("loop 2")));
    }
    return path;
}

void TestFileAccess::read_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("error"); // "" when read
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("regular file") << "file" << "" << QByteArray("0123456789");
    QTest::newRow("empty file") << "empty" << "" << QByteArray();
    QTest::newRow("link to a file") << "link to file" << "" << QByteArray("0123456789");
    QTest::newRow("missing") << "gone" << "No such file or directory" << QByteArray();
    QTest::newRow("folder") << "folder" << "Is a directory" << QByteArray();
    QTest::newRow("FIFO") << "fifo" << "Not a regular file" << QByteArray();
    QTest::newRow("link to a FIFO") << "link to fifo" << "Not a regular file" << QByteArray();
    QTest::newRow("/dev/zero") << "/dev/zero" << "Not a regular file" << QByteArray();
    QTest::newRow("link to /dev/urandom")
        << "link to /dev/urandom" << "Not a regular file" << QByteArray();
}

void TestFileAccess::read()
{
    QFETCH(QString, what);
    QFETCH(QString, error);
    QFETCH(QByteArray, bytes);
    const FileAccess::ReadResult read = FileAccess::ReadRegular(make(what), 1024);
    QCOMPARE(read.error, error);
    QCOMPARE(read.ok(), error.isEmpty());
    QCOMPARE(read.failure,
             error.isEmpty() ? FileAccess::ReadFailure::None : FileAccess::ReadFailure::Open);
    QCOMPARE(read.bytes, bytes);
}

void TestFileAccess::sizeText_data()
{
    QTest::addColumn<qint64>("bound"); // bytes
    QTest::addColumn<QString>("text");
    QTest::newRow("1 GiB") << (qint64(1) << 30) << "1 GiB";
    QTest::newRow("64 KiB") << qint64(65536) << "64 KiB";
    QTest::newRow("3 MiB") << (qint64(3) << 20) << "3 MiB";
    QTest::newRow("bytes") << qint64(1000) << "1000 bytes";
}

// A file of the bound's size is read whole; one byte more is refused.
void TestFileAccess::sizeText()
{
    QFETCH(qint64, bound);
    QFETCH(QString, text);
    QCOMPARE(FileAccess::SizeText(bound), text);
    QFile file(at(QStringLiteral("sparse")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(bound + 1));
    file.close();
    const FileAccess::ReadResult over = FileAccess::ReadRegular(file.fileName(), bound);
    QCOMPARE(over.failure, FileAccess::ReadFailure::Open);
    QCOMPARE(over.error, QStringLiteral("File larger than ") + text);
    if (bound <= (qint64(4) << 20)) {
        QVERIFY(file.resize(bound));
        const FileAccess::ReadResult whole = FileAccess::ReadRegular(file.fileName(), bound);
        QVERIFY(whole.ok());
        QCOMPARE(whole.bytes, QByteArray(bound, '\0'));
    }
}

void TestFileAccess::saveTarget_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("target"); // under the temporary folder, or absolute
    QTest::addColumn<QString>("error");
    QTest::newRow("new file") << "new" << "new" << "";
    QTest::newRow("regular file") << "file" << "file" << "";
    QTest::newRow("link to a file elsewhere") << "link to elsewhere/file" << "elsewhere/file" << "";
    QTest::newRow("chain of links") << "chain" << "file" << "";
    QTest::newRow("link by a bare name") << "relative link" << "file" << "";
    QTest::newRow("link to no file yet") << "dangling" << "elsewhere/new" << "";
    QTest::newRow("circle of links") << "loop" << "" << qt_error_string(ELOOP);
    QTest::newRow("FIFO") << "fifo" << "fifo" << "Not a regular file";
    QTest::newRow("link to a FIFO") << "link to fifo" << "fifo" << "Not a regular file";
    QTest::newRow("/dev/full") << "/dev/full" << "/dev/full" << "Not a regular file";
    QTest::newRow("link to /dev/full") << "link to /dev/full" << "/dev/full" << "Not a regular file";
}

void TestFileAccess::saveTarget()
{
    QFETCH(QString, what);
    QFETCH(QString, target);
    QFETCH(QString, error);
    const FileAccess::SaveTarget found = FileAccess::SaveTargetOf(make(what));
    QCOMPARE(found.error, error);
    if (!target.isEmpty())
        QCOMPARE(found.path, target.startsWith(QLatin1Char('/')) ? target : at(target));
}

void TestFileAccess::writersWriteThroughALink_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("target");
    for (const char *kind : {"log", "configuration"}) {
        QTest::addRow("%s, link to a file in another folder", kind)
            << kind << "link to elsewhere/file" << "elsewhere/file";
        QTest::addRow("%s, link to no file yet", kind) << kind << "dangling" << "elsewhere/new";
    }
}

// The link stays a link and the file it names gets the bytes; nothing new
// appears beside the link.
void TestFileAccess::writersWriteThroughALink()
{
    QFETCH(QString, kind);
    QFETCH(QString, link);
    QFETCH(QString, target);
    const QString path = make(link);
    const QStringList before = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

    QCOMPARE(save(kind, path), QString());

    QVERIFY(QFileInfo(path).isSymLink());
    QCOMPARE(QFileInfo(path).symLinkTarget(), at(target));
    QCOMPARE(bytesOf(at(target)), savedBytes(kind));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), before);
    QCOMPARE(QDir(at(QStringLiteral("elsewhere"))).entryList(QDir::Files),
             QStringList{QFileInfo(target).fileName()});
}

void TestFileAccess::writersRefuseWhatIsNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("what");
    for (const char *kind : {"log", "configuration"}) {
        QTest::addRow("%s, FIFO", kind) << kind << "fifo";
        QTest::addRow("%s, link to a FIFO", kind) << kind << "link to fifo";
        QTest::addRow("%s, circle of links", kind) << kind << "loop";
    }
}

void TestFileAccess::writersRefuseWhatIsNoFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, what);
    const QString path = make(what);
    const QStringList before = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

    QCOMPARE(save(kind, path),
             what == QLatin1String("loop") ? qt_error_string(ELOOP) : FileAccess::NotRegular);

    if (what != QLatin1String("loop")) {
        struct stat status = {};
        QCOMPARE(::lstat(QFile::encodeName(at(QStringLiteral("fifo"))).constData(), &status), 0);
        QVERIFY(S_ISFIFO(status.st_mode)); // still the pipe
    }
    QCOMPARE(QFileInfo(path).isSymLink(), what != QLatin1String("fifo"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), before);
}

void TestFileAccess::writersSaveInAFolderTheUserMayNotWrite_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("log") << "log";
    QTest::newRow("configuration") << "configuration";
}

// The folder lets the user read but not add files, the file in it is theirs
// to write: the save writes it in place. A child runs the save as "nobody"
// when the tests run as root, for whom folder permissions do not bind.
void TestFileAccess::writersSaveInAFolderTheUserMayNotWrite()
{
    QFETCH(QString, kind);
    QStringList command;
    if (::geteuid() == 0) {
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            QSKIP("needs setpriv to save as another user");
        command = {setpriv, QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                   QStringLiteral("--clear-groups")};
    }
    const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
        | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(m_dir->path(), open));
    const QString child = at(QStringLiteral("save_child"));
    QVERIFY(QFile::copy(QStringLiteral(SAVE_CHILD), child));
    QVERIFY(QFile::setPermissions(child, open));
    const QString locked = at(QStringLiteral("locked"));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("locked")));
    const QString path = at(QStringLiteral("locked/saved"));
    QVERIFY(writeBytes(path, "old\r\n"));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                            | QFile::WriteGroup | QFile::ReadOther
                                            | QFile::WriteOther));
    QVERIFY(QFile::setPermissions(locked, open & ~QFile::WriteOwner));
    const auto unlock = qScopeGuard([&] { QFile::setPermissions(locked, open); });

    auto run = [&](const QString &target) {
        QStringList arguments = command + QStringList{child, kind, target};
        QProcess process;
        process.start(arguments.takeFirst(), arguments);
        if (!process.waitForFinished(30000))
            return QStringLiteral("did not finish");
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return QStringLiteral("failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
        return QString();
    };
    // The folder is closed to the child: a new file cannot be made there.
    QVERIFY(!run(at(QStringLiteral("locked/new"))).isEmpty());
    QVERIFY(!QFile::exists(at(QStringLiteral("locked/new"))));

    QCOMPARE(run(path), QString());
    QCOMPARE(bytesOf(path), savedBytes(kind));
    QCOMPARE(QDir(locked).entryList(QDir::Files | QDir::Hidden), QStringList{"saved"});
}

// A file keeps its stamp while its length and time stay; with its time
// moved, its bytes are compared.
void TestFileAccess::stampTellsAChangedFile_data()
{
    QTest::addColumn<QByteArray>("was");
    QTest::addColumn<QByteArray>("now");
    QTest::addColumn<int>("laterSeconds");
    QTest::addColumn<bool>("replaced"); // a new file put in its place, as a save does
    // The digest as a journal recorded it, in hexadecimal: a SHA-1 one from
    // an earlier version, or this version's; "" for the stamp made now.
    QTest::addColumn<QByteArray>("recorded");
    QTest::addColumn<bool>("holds");
    const QByteArray one("one\r\n");
    const QByteArray now; // made now
    QTest::newRow("untouched") << one << one << 0 << false << now << true;
    QTest::newRow("rewritten with the same bytes") << one << one << 5 << false << now << true;
    QTest::newRow("other bytes of the same length")
        << one << QByteArray("two\r\n") << 5 << false << now << false;
    QTest::newRow("other bytes of the same length saved at once by another copy")
        << one << QByteArray("two\r\n") << 0 << true << now << false;
    QTest::newRow("another length") << one << QByteArray("three\r\n") << 0 << false << now
                                    << false;
    // Long enough for every part of the digest: 32-byte blocks, then 8, 4
    // and single bytes.
    QByteArray week;
    for (int i = 0; i < 5; ++i)
        week += "12-14-26 09:0" + QByteArray::number(i) + " 09:12    8 DESIGN   \r\n";
    week += "tail\r\n!";
    QByteArray changed = week;
    changed[week.size() / 2] = 'X';
    QTest::newRow("a long file rewritten with the same bytes")
        << week << week << 5 << false << now << true;
    QTest::newRow("a long file with one byte changed")
        << week << changed << 5 << false << now << false;
    QByteArray lastChanged = week;
    lastChanged[week.size() - 1] = '?';
    QTest::newRow("a long file with its last byte changed")
        << week << lastChanged << 5 << false << now << false;
    const QByteArray sha1OfOne("67725c09bc145e469ec5a11876aac1dc69f66ef6");
    QTest::newRow("rewritten with the same bytes, stamped by an earlier version")
        << one << one << 5 << false << sha1OfOne << true;
    QTest::newRow("other bytes of the same length, stamped by an earlier version")
        << one << QByteArray("two\r\n") << 5 << false << sha1OfOne << false;
    // A digest recorded in a journal before an upgrade still names the same
    // bytes after it: the known answer for 64 bytes, two whole blocks and
    // nothing after them.
    const QByteArray twoBlocks = QByteArray("12-14-26 09:05 09:12    7 CODE\r\n").repeated(2);
    QTest::newRow("a file of whole 32-byte blocks, stamped by this version before an upgrade")
        << twoBlocks << twoBlocks << 5 << false << QByteArray("18e41b8af05a9d83") << true;
}

void TestFileAccess::stampTellsAChangedFile()
{
    QFETCH(QByteArray, was);
    QFETCH(QByteArray, now);
    QFETCH(int, laterSeconds);
    QFETCH(bool, replaced);
    QFETCH(QByteArray, recorded);
    QFETCH(bool, holds);
    const QString path = m_dir->filePath(QStringLiteral("week.tlg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(was);
    file.close();
    FileStamp stamp = FileStamp::Of(was);
    if (!recorded.isEmpty())
        stamp.digest = recorded;
    stamp.seen = FileStamps::SeenAt(path);
    const QDateTime modified = QFileInfo(path).lastModified();

    if (replaced) {
        // Within the same tick of the file system's clock, as two saves a
        // moment apart are.
        const QString other = path + QStringLiteral(".new");
        QVERIFY(writeBytes(other, now));
        QFile written(other);
        QVERIFY(written.open(QIODevice::ReadWrite));
        QVERIFY(written.setFileTime(modified, QFileDevice::FileModificationTime));
        written.close();
        QVERIFY(std::rename(QFile::encodeName(other).constData(),
                            QFile::encodeName(path).constData()) == 0);
    } else if (laterSeconds > 0 || now != was) {
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(now);
        file.close();
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(modified.addSecs(laterSeconds),
                                 QFileDevice::FileModificationTime));
        file.close();
    }
    QCOMPARE(FileStamps::StillHolds(path, stamp), holds);
}

QTEST_GUILESS_MAIN(TestFileAccess)
#include "tst_fileaccess.moc"
