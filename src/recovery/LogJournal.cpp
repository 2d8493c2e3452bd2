#include "recovery/LogJournal.h"

#include "log/TimeLog.h"
#include "platform/StateFiles.h"

#include <QTimer>

#include <utility>

namespace {

// Appended changes are folded into a new snapshot once they outgrow the
// snapshot, and never before they reach this many bytes: the cost of a
// snapshot is spread over at least as many bytes of changes.
constexpr qint64 MinFoldBytes = 64 * 1024;
// A snapshot this small is written in a few milliseconds, well within the
// pause a change may cost; a larger one waits for a save, which pauses the
// program anyway, unless the changes grow to many times the snapshot.
constexpr qint64 QuickSnapshotBytes = 1024 * 1024;
constexpr qint64 LargeFoldFactor = 8;
// What is appended reaches the disk at most this often: a sync waits on
// the device, and a burst of changes needs one sync, not one each.
constexpr int SyncPauseMs = 1000;

} // namespace

LogJournal::LogJournal(TimeLog &log, StateFiles &files, QString path,
                       std::function<State()> state, QObject *parent)
    : QObject(parent)
    , m_log(log)
    , m_files(files)
    , m_path(std::move(path))
    , m_state(std::move(state))
    , m_syncPause(new QTimer(this))
{
    m_syncPause->setSingleShot(true);
    m_syncPause->setInterval(SyncPauseMs);
    connect(m_syncPause, &QTimer::timeout, this, [this] {
        if (m_unsynced && m_following)
            startSync();
    });
    connect(&log, &TimeLog::rowsInserted, this, &LogJournal::onInserted);
    connect(&log, &TimeLog::rowsRemoved, this, &LogJournal::onRemoved);
    connect(&log, &TimeLog::dataChanged, this, &LogJournal::onChanged);
    connect(&log, &TimeLog::modelReset, this, &LogJournal::onReset);
}

LogJournal::~LogJournal()
{
    WaitForSnapshot();
    waitForSync();
}

void LogJournal::entries(qsizetype first, qsizetype last, QStringList &dates,
                         QStringList &lines) const
{
    for (qsizetype i = first; i <= last; ++i) {
        dates.append(m_log.date(i));
        lines.append(m_log.line(i));
    }
}

void LogJournal::onInserted(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    record([&] {
        QStringList dates, lines;
        entries(first, last, dates, lines);
        return Journal::Inserted(first, dates, lines);
    });
}

void LogJournal::onRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    record([&] { return Journal::Removed(first, last - first + 1); });
}

void LogJournal::onChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    record([&] {
        QStringList dates, lines;
        entries(topLeft.row(), bottomRight.row(), dates, lines);
        return Journal::Replaced(topLeft.row(), dates, lines);
    });
}

void LogJournal::onReset()
{
    // A read fills the log just after; the snapshot waits for it.
    m_resetPending = true;
    scheduleSettle();
}

void LogJournal::record(const std::function<QByteArray()> &records)
{
    WaitForSnapshot();
    scheduleSettle();
    if (m_resetPending)
        return; // the coming snapshot holds the change
    // The program marks a change unsaved just after making it, so what it
    // tells now is how the log stood before this change: a save or a new
    // name since the last record is recorded first.
    Settle();
    if (!m_following) {
        // The first change since the log was last whole on disk (or since a
        // write failed): the journal starts with the log as it is now.
        Rewrite(m_changes + 1);
        return;
    }
    if (!append(records()))
        return; // the next change starts again from a snapshot
    ++m_changes;
    if (outgrown(false))
        Rewrite(m_changes);
}

bool LogJournal::outgrown(bool atSave) const
{
    const qint64 limit = qMax(MinFoldBytes, m_snapshotBytes);
    if (atSave || m_snapshotBytes <= QuickSnapshotBytes)
        return m_appendedBytes > limit;
    return m_appendedBytes > LargeFoldFactor * limit;
}

bool LogJournal::append(const QByteArray &bytes)
{
    // One write for all the records of a change, so a change is never left
    // half written but by a stop in the middle of that write.
    const QString error = m_files.Append(m_path, bytes);
    if (!error.isEmpty()) {
        m_following = false;
        Q_EMIT failed(error);
        return false;
    }
    m_appendedBytes += bytes.size();
    syncSoon();
    return true;
}

void LogJournal::scheduleSettle()
{
    if (m_settlePending)
        return;
    m_settlePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_settlePending = false;
            Settle();
        },
        Qt::QueuedConnection);
}

void LogJournal::StateMayHaveChanged()
{
    scheduleSettle();
}

void LogJournal::Settle()
{
    WaitForSnapshot();
    const State now = m_state();
    if (m_resetPending) {
        m_resetPending = false;
        // New, a clear, or a read: the log is whole on disk or empty.
        if (!now.modified && m_log.isEmpty())
            Remove();
        else if (!now.modified)
            rewriteInBackground(); // a read: the file holds it all
        else
            Rewrite(m_changes + 1);
        return;
    }
    if (!m_following)
        return; // nothing recorded since the log was last saved or removed
    QByteArray records;
    if (now.naming != m_naming)
        records += Journal::Named(now.naming);
    const bool saved = !now.modified && m_changes > 0;
    if (saved)
        records += Journal::Saved();
    if (records.isEmpty() || !append(records))
        return;
    m_naming = now.naming;
    if (saved) {
        m_changes = 0;
        if (outgrown(true))
            Rewrite(0);
    }
}

bool LogJournal::Rewrite(qsizetype changes)
{
    WaitForSnapshot();
    waitForSync(); // the snapshot replaces the file it was syncing, and is synced itself
    m_following = false;
    m_unsynced = false;
    m_resetPending = false;
    const State now = m_state();
    m_changes = changes;
    qint64 bytes = 0;
    const QString error = m_files.WriteWhole(m_path, [&](const StateFiles::Put &put) {
        return Journal::WriteSnapshot(now.naming, changes, m_log.content(),
            [&](QByteArrayView piece) {
                bytes += piece.size();
                return put(piece);
            });
    });
    if (!error.isEmpty()) {
        Q_EMIT failed(error);
        return false;
    }
    follow(now.naming, bytes);
    return true;
}

void LogJournal::rewriteInBackground()
{
    // The journal of the log before the read holds nothing to keep: the
    // user saved or gave up its changes. Until the new snapshot is in place
    // there is no journal, and nothing unsaved to lose.
    Remove();
    m_backgroundNaming = m_state().naming;
    m_background = std::async(std::launch::async,
        [&files = m_files, path = m_path, naming = m_backgroundNaming,
         content = m_log.content()]() mutable -> std::optional<qint64> {
            // The log's buffer is shared until the thread ends, and a change
            // made meanwhile copies it; let go of it as soon as it is written.
            const EntryText entries = std::exchange(content, EntryText());
            qint64 bytes = 0;
            const QString error = files.WriteWhole(path, [&](const StateFiles::Put &put) {
                return Journal::WriteSnapshot(naming, 0, entries, [&](QByteArrayView piece) {
                    bytes += piece.size();
                    return put(piece);
                });
            });
            if (!error.isEmpty())
                return std::nullopt;
            return bytes;
        });
}

void LogJournal::WaitForSnapshot()
{
    if (!m_background.valid())
        return;
    const std::optional<qint64> bytes = m_background.get();
    // Without the snapshot the next change starts the journal again; the
    // log was whole in its file, so nothing unsaved is at stake.
    if (bytes)
        follow(m_backgroundNaming, *bytes);
}

void LogJournal::follow(const Journal::Naming &naming, qint64 snapshotBytes)
{
    m_following = true;
    m_naming = naming;
    m_snapshotBytes = snapshotBytes;
    m_appendedBytes = 0;
}

void LogJournal::MoveTo(const QString &path)
{
    WaitForDisk();
    m_path = path;
    m_following = false;
    m_unsynced = false;
    m_resetPending = false;
}

void LogJournal::Remove()
{
    WaitForSnapshot();
    waitForSync();
    m_files.Remove(m_path);
    m_following = false;
    m_unsynced = false;
    m_changes = 0;
    m_resetPending = false;
    m_naming = Journal::Naming();
}

void LogJournal::syncSoon()
{
    m_unsynced = true;
    // Within a second of the last sync, the end of that second syncs.
    if (!m_syncPause->isActive())
        startSync();
}

void LogJournal::startSync()
{
    const QString error = waitForSync();
    if (!error.isEmpty())
        Q_EMIT failed(error);
    m_unsynced = false;
    m_sync = std::async(std::launch::async,
                        [&files = m_files, path = m_path] { return files.Sync(path); });
    m_syncPause->start();
}

QString LogJournal::waitForSync()
{
    return m_sync.valid() ? m_sync.get() : QString();
}

void LogJournal::Flush()
{
    WaitForSnapshot();
    if (m_unsynced && m_following)
        startSync();
    const QString error = waitForSync();
    if (!error.isEmpty())
        Q_EMIT failed(error);
}

void LogJournal::WaitForDisk()
{
    WaitForSnapshot();
    waitForSync();
}
