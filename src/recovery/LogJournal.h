#pragma once

#include "recovery/Journal.h"

#include <QObject>
#include <QString>

#include <functional>
#include <future>

class QModelIndex;
class QTimer;
class StateFiles;
class TimeLog;

// Keeps the journal of the time log in a file while the program runs. Each
// change the log announces is appended at once as a few bytes, so a change
// costs the same on a log of ten entries or of a hundred thousand, and a
// killed program loses none of them. What was appended is put on the disk
// (for a power cut) on a thread of its own, at once when the log was quiet
// and at most once a second while changes come. The journal starts from a
// snapshot of the whole log, taken when the log is replaced as a whole (a
// file read, a clear) and again once the changes appended since outgrow it
// (for a large log, at the next save).
class LogJournal : public QObject
{
    Q_OBJECT

public:
    // What the journal records beside the entries, asked of the program.
    struct State
    {
        Journal::Naming naming;
        bool modified = false; // the log holds changes that are not saved
    };

    // The journal is written at `path` through `files`; `state` tells the
    // log's naming and whether it is saved.
    LogJournal(TimeLog &log, StateFiles &files, QString path, std::function<State()> state,
               QObject *parent = nullptr);
    // The file stays: a program that ends without finishing leaves it to be
    // recovered.
    ~LogJournal() override;

    const QString &path() const { return m_path; }
    // The journal is kept at `path` from now on, starting from a snapshot at
    // the next change; the file at the old path stays as it is.
    void MoveTo(const QString &path);
    // The changes made since the log was last saved, as recorded.
    qsizetype changes() const { return m_changes; }
    // The file holds the log as it stood at the last change or settle:
    // nothing failed to reach it since.
    bool Holds() const { return m_following && !m_resetPending; }

    // Records the log's naming and saved state as they stand now. Runs by
    // itself just after each change and after StateMayHaveChanged().
    void Settle();
    // The log's name or saved state may have changed without a change of
    // its entries (a save); records it just after.
    void StateMayHaveChanged();
    // Writes a new snapshot of the log as it stands, with `changes` changes
    // unsaved; false when it cannot be written.
    bool Rewrite(qsizetype changes);
    // Removes the file: the log has nothing left to recover. The next
    // change starts a new journal.
    void Remove();
    // Waits until a snapshot being written in the background is in place.
    void WaitForSnapshot();
    // Puts what was appended on the disk now, and waits until it is there
    // (the program is about to end).
    void Flush();
    // Waits for the snapshot and the sync in flight.
    void WaitForDisk();

Q_SIGNALS:
    // Unsaved changes could not be written for the system's `reason`; the
    // next change tries again from a snapshot.
    void failed(const QString &reason);

private:
    void onInserted(const QModelIndex &parent, int first, int last);
    void onRemoved(const QModelIndex &parent, int first, int last);
    void onChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void onReset();
    // Appends the records of one change; `records` makes them.
    void record(const std::function<QByteArray()> &records);
    bool append(const QByteArray &bytes);
    // The appended changes are due to be folded into a new snapshot.
    bool outgrown(bool atSave) const;
    // Writes the snapshot of the log just read on a thread of its own.
    void rewriteInBackground();
    // Appends follow the snapshot just written.
    void follow(const Journal::Naming &naming, qint64 snapshotBytes);
    void scheduleSettle();
    // What was appended goes to the disk: now, or when a second has passed
    // since the last time.
    void syncSoon();
    void startSync();
    // Waits for the sync in flight; gives its failure, if any.
    QString waitForSync();
    void entries(qsizetype first, qsizetype last, QStringList &dates, QStringList &lines) const;

    TimeLog &m_log;
    StateFiles &m_files;
    QString m_path;
    std::function<State()> m_state;
    bool m_following = false;     // the file exists and the changes are appended to it
    Journal::Naming m_naming;     // as the journal records it
    qsizetype m_changes = 0;
    qint64 m_snapshotBytes = 0;
    qint64 m_appendedBytes = 0;   // appended since the snapshot
    bool m_resetPending = false;  // the log was replaced; the next settle takes a snapshot
    bool m_settlePending = false;
    std::future<std::optional<qint64>> m_background; // the snapshot's bytes; none when it failed
    Journal::Naming m_backgroundNaming;               // the naming it records
    std::future<QString> m_sync;  // the sync in flight: its failure, if any
    bool m_unsynced = false;      // appended since the last sync began
    QTimer *m_syncPause;          // runs for a second after each sync
};
