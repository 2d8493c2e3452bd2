#include "log/TimeLog.h"
#include "platform/QtStateFiles.h"
#include "recovery/LogJournal.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The disk, each step logged as "append j.journal", "sync j.journal", ...
class LoggedFiles final : public StateFiles
{
public:
    QString WriteWhole(const QString &path, const Writer &write) override
    {
        log("write", path);
        return m_disk.WriteWhole(path, write);
    }
    QString Append(const QString &path, QByteArrayView bytes) override
    {
        log("append", path);
        return m_disk.Append(path, bytes);
    }
    QString Sync(const QString &path) override
    {
        log("sync", path);
        return m_disk.Sync(path);
    }
    QString Remove(const QString &path) override
    {
        log("remove", path);
        return m_disk.Remove(path);
    }
    QString Rename(const QString &from, const QString &to) override
    {
        log("rename", from);
        return m_disk.Rename(from, to);
    }
    QStringList steps() const
    {
        const QMutexLocker locker(&m_mutex);
        return m_steps;
    }

private:
    void log(const char *kind, const QString &path)
    {
        const QMutexLocker locker(&m_mutex);
        m_steps << QLatin1String(kind) + QLatin1Char(' ') + QFileInfo(path).fileName();
    }
    mutable QMutex m_mutex; // syncs run on a thread of their own
    QtStateFiles m_disk;
    QStringList m_steps;
};

} // namespace

// The journal a running program keeps of its log: after any run of changes,
// the file replays to the log as it stands, with its unsaved changes counted
// and its name, whether the program then stops at once or later.
class TestLogJournal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void replaysToTheLog_data();
    void replaysToTheLog();
    void manyChangesFoldIntoASnapshot();
    void largeLogFoldsAtTheNextSave();
    void cleanEmptyLogLeavesNoFile();
    void removedJournalStartsAgainAtTheNextChange();
    void snapshotOfTheBufferMatchesTheText();
    void changesReachTheDisk_data();
    void changesReachTheDisk();

private:
    // Runs the steps on the log; "settle" lets the event loop run.
    void run(const QStringList &steps);
    std::optional<Journal::Log> replay() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LoggedFiles> m_files;
    std::unique_ptr<TimeLog> m_log;
    std::unique_ptr<LogJournal> m_journal;
    LogJournal::State m_state;
    int m_made = 0; // entries made so far, for distinct lines
};

void TestLogJournal::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_log = std::make_unique<TimeLog>();
    m_state = LogJournal::State();
    m_state.naming.name = QStringLiteral("Untitled");
    m_files = std::make_unique<LoggedFiles>();
    m_journal = std::make_unique<LogJournal>(*m_log, *m_files,
                                             m_dir->filePath(QStringLiteral("j.journal")),
                                             [this] { return m_state; });
    m_made = 0;
}

void TestLogJournal::cleanup()
{
    m_journal.reset();
    m_log.reset();
    m_files.reset();
    m_dir.reset();
}

void TestLogJournal::run(const QStringList &steps)
{
    for (const QString &step : steps) {
        const QString line = QStringLiteral("09:%1 09:59   %1 DESIGN    ").arg(++m_made, 2, 10,
                                                                             QLatin1Char('0'));
        if (step == QLatin1String("append")) {
            m_log->append(QStringLiteral("12-14-26"), line);
            m_state.modified = true;
        } else if (step == QLatin1String("interrupt")) {
            // As the Interrupt command adds it: with the last entry's date.
            m_log->insert({{m_log->count()},
                           {m_log->date(m_log->count() - 1)},
                           {QStringLiteral("00:00 00:00   -5 DESIGN    Interrupted")}});
            m_state.modified = true;
        } else if (step == QLatin1String("comment")) {
            m_log->replaceLine(0, m_log->line(0) + QStringLiteral("a comment"));
            m_state.modified = true;
        } else if (step == QLatin1String("remove")) {
            m_log->removeLast();
            m_state.modified = true;
        } else if (step == QLatin1String("clear")) {
            m_log->clear();
            m_state.modified = false;
            m_state.naming = {QStringLiteral("Untitled"), QString(), FileStamp()};
        } else if (step == QLatin1String("read")) {
            m_log->clear();
            m_log->appendAll({QStringLiteral("12-13-26"), QStringLiteral("12-13-26")},
                             {QStringLiteral("a"), QStringLiteral("b")});
            m_state.modified = false;
            m_state.naming = {QStringLiteral("week.tlg"), QStringLiteral("/home/ann/week.tlg"),
                              FileStamp::Of("a file")};
        } else if (step == QLatin1String("save as")) {
            m_state.modified = false;
            m_state.naming = {QStringLiteral("month.tlg"), QStringLiteral("/home/ann/month.tlg"),
                              FileStamp::Of("another")};
            m_journal->StateMayHaveChanged();
        } else if (step == QLatin1String("settle")) {
            QCoreApplication::processEvents();
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
}

std::optional<Journal::Log> TestLogJournal::replay() const
{
    m_journal->WaitForSnapshot();
    QFile file(m_journal->path());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return Journal::Read(file.readAll());
}

void TestLogJournal::replaysToTheLog_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<qsizetype>("changes");
    QTest::addColumn<QString>("name");

    QTest::newRow("one entry, stopped at once") << QStringList{"append"} << qsizetype(1) << "Untitled";
    QTest::newRow("entries, an interruption, a comment")
        << QStringList{"append", "append", "settle", "interrupt", "comment"} << qsizetype(4)
        << "Untitled";
    QTest::newRow("an entry taken back") << QStringList{"append", "append", "remove"}
                                         << qsizetype(3) << "Untitled";
    QTest::newRow("a file read") << QStringList{"read", "settle"} << qsizetype(0) << "week.tlg";
    QTest::newRow("a file read, then an entry")
        << QStringList{"read", "settle", "append"} << qsizetype(1) << "week.tlg";
    QTest::newRow("changes over a read") << QStringList{"append", "settle", "read", "settle"}
                                         << qsizetype(0) << "week.tlg";
    QTest::newRow("saved under another name, then changed")
        << QStringList{"read", "settle", "append", "save as", "settle", "append", "comment"}
        << qsizetype(2) << "month.tlg";
    QTest::newRow("a clear, then an entry")
        << QStringList{"read", "settle", "append", "clear", "settle", "append"} << qsizetype(1)
        << "Untitled";
}

void TestLogJournal::replaysToTheLog()
{
    QFETCH(QStringList, steps);
    QFETCH(qsizetype, changes);
    QFETCH(QString, name);
    run(steps);
    const std::optional<Journal::Log> log = replay();
    QVERIFY(log);
    QCOMPARE(log->lines, m_log->lines());
    QCOMPARE(log->dates, m_log->dates());
    QCOMPARE(log->changes, changes);
    QCOMPARE(log->naming.name, name);
    QCOMPARE(log->naming.file, m_state.naming.file);
}

// However many changes come, the file stays within twice the snapshot (and
// a floor) and replays to the log.
void TestLogJournal::manyChangesFoldIntoASnapshot()
{
    for (int i = 0; i < 3000; ++i) {
        run({QStringLiteral("append")});
        if (i % 3 == 2)
            run({QStringLiteral("remove")});
    }
    const std::optional<Journal::Log> log = replay();
    QVERIFY(log);
    QCOMPARE(log->lines, m_log->lines());
    QCOMPARE(log->changes, qsizetype(4000));
    const qint64 snapshot = m_log->count() * 50; // about 50 bytes an entry
    QVERIFY2(QFile(m_journal->path()).size() < 2 * snapshot + 64 * 1024 + 1024,
             qPrintable(QString::number(QFile(m_journal->path()).size())));
}

// A large log's snapshot is not written on a change (it would pause the
// program longer than a frame) but at the next save, which pauses anyway.
void TestLogJournal::largeLogFoldsAtTheNextSave()
{
    QStringList dates, lines;
    for (int i = 0; i < 30000; ++i) {
        dates << QStringLiteral("12-14-26");
        lines << QStringLiteral("09:00 10:00   60 DESIGN    issue %1").arg(i);
    }
    m_log->appendAll(dates, lines);
    QVERIFY(m_journal->Rewrite(0));
    const qint64 snapshot = QFile(m_journal->path()).size();
    QVERIFY(snapshot > 1024 * 1024);
    while (QFile(m_journal->path()).size() < 2 * snapshot + 1024)
        run({QStringLiteral("append"), QStringLiteral("remove")});
    run({QStringLiteral("settle")});
    QVERIFY(QFile(m_journal->path()).size() > 2 * snapshot); // not folded on a change

    m_state.modified = false; // saved
    m_journal->StateMayHaveChanged();
    run({QStringLiteral("settle")});
    QCOMPARE(QFile(m_journal->path()).size(), snapshot);
    const std::optional<Journal::Log> log = replay();
    QVERIFY(log);
    QCOMPARE(log->lines, m_log->lines());
    QCOMPARE(log->changes, qsizetype(0));
}

// New after No, or a clear: nothing is left to recover, and no file either.
void TestLogJournal::cleanEmptyLogLeavesNoFile()
{
    run({QStringLiteral("append"), QStringLiteral("append")});
    QVERIFY(QFile::exists(m_journal->path()));
    run({QStringLiteral("clear"), QStringLiteral("settle")});
    QVERIFY(!QFile::exists(m_journal->path()));
}

void TestLogJournal::removedJournalStartsAgainAtTheNextChange()
{
    run({QStringLiteral("append"), QStringLiteral("append")});
    m_journal->Remove();
    QVERIFY(!QFile::exists(m_journal->path()));
    run({QStringLiteral("comment")});
    const std::optional<Journal::Log> log = replay();
    QVERIFY(log);
    QCOMPARE(log->lines, m_log->lines());
    QCOMPARE(log->changes, qsizetype(1));
}

// The snapshot written from the log's UTF-8 buffer has the bytes of the
// one written from the entries' text, escapes and all.
void TestLogJournal::snapshotOfTheBufferMatchesTheText()
{
    const QStringList dates{"05-07-00", QStringLiteral("05-\u00e9-00"), "x\\y"};
    const QStringList lines{"09:00 09:30   30 CODE      tab\there", QStringLiteral("r\u00e9vision \u20ac"),
                            "a\\b\rc\nd"};
    EntryText entries;
    for (qsizetype i = 0; i < dates.size(); ++i)
        entries.append(dates.at(i), lines.at(i));
    const Journal::Naming naming{QStringLiteral("week.tlg"), QStringLiteral("/tmp/week.tlg"),
                                 FileStamp::Of("bytes")};
    QByteArray fromBuffer;
    QVERIFY(Journal::WriteSnapshot(naming, 2, entries, [&](QByteArrayView piece) {
        fromBuffer += piece;
        return true;
    }));
    QCOMPARE(fromBuffer,
             Journal::Snapshot(naming, 2, dates.size(), [&](qsizetype i) { return dates.at(i); },
                               [&](qsizetype i) { return lines.at(i); }));
}

void TestLogJournal::changesReachTheDisk_data()
{
    QTest::addColumn<int>("entries");  // appended one by one
    QTest::addColumn<bool>("ending");  // then the program ends
    QTest::addColumn<int>("syncs");    // of the journal's appends
    QTest::addColumn<bool>("synced");  // a sync came after the last append
    QTest::newRow("a change after a quiet spell") << 2 << false << 1 << true;
    // The rest wait for the second to end.
    QTest::newRow("a burst of changes") << 50 << false << 1 << false;
    QTest::newRow("a burst of changes, then the end") << 50 << true << 2 << true;
}

// What is appended reaches the disk (a power cut loses none of it): at once
// after a quiet spell, then at most once a second while changes come, and
// all of it when the program ends.
void TestLogJournal::changesReachTheDisk()
{
    QFETCH(int, entries);
    QFETCH(bool, ending);
    QFETCH(int, syncs);
    QFETCH(bool, synced);
    for (int i = 0; i < entries; ++i)
        run({QStringLiteral("append")});
    if (ending)
        m_journal->Flush();
    m_journal->WaitForDisk();
    const QStringList steps = m_files->steps();
    QCOMPARE(steps.first(), QStringLiteral("write j.journal")); // the snapshot, synced as written
    QCOMPARE(steps.count(QStringLiteral("append j.journal")), entries - 1);
    QCOMPARE(steps.count(QStringLiteral("sync j.journal")), syncs);
    // The first sync runs on its thread while the burst goes on, so only a
    // sync begun after the last append is sure to come after it.
    if (synced)
        QCOMPARE(steps.last(), QStringLiteral("sync j.journal"));
}

QTEST_GUILESS_MAIN(TestLogJournal)
#include "tst_logjournal.moc"
