#pragma once

#include "recovery/Journal.h"

#include <QFile>
#include <QObject>
#include <QString>

#include <functional>
#include <future>

class TimeLog;
class QModelIndex;

// Keeps the journal of the time log in a file while the program runs. Each
// change the log announces is appended at once as a few bytes: nothing
// waits for the disk (the system writes the bytes out in its own time, and a
// killed program loses none of them), so a change costs the same on a log
// of ten entries or of a hundred thousand. The journal starts from a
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

    // The journal is written at `path`; `state` tells the log's naming and
    // whether it is saved.
    LogJournal(TimeLog &log, QString path, std::function<State()> state,
               QObject *parent = nullptr);
    // The file stays: a program that ends without finishing leaves it to be
    // recovered.
    ~LogJournal() override;

    const QString &path() const { return m_path; }
    // The changes made since the log was last saved, as recorded.
    qsizetype changes() const { return m_changes; }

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
    // Opens the snapshot just written for the changes to follow it.
    bool follow(const Journal::Naming &naming, qint64 snapshotBytes);
    void scheduleSettle();
    void entries(qsizetype first, qsizetype last, QStringList &dates, QStringList &lines) const;

    TimeLog &m_log;
    QString m_path;
    std::function<State()> m_state;
    QFile m_file;                 // open for appending while the journal exists
    Journal::Naming m_naming;     // as the journal records it
    qsizetype m_changes = 0;
    qint64 m_snapshotBytes = 0;
    qint64 m_appendedBytes = 0;   // appended since the snapshot
    bool m_resetPending = false;  // the log was replaced; the next settle takes a snapshot
    bool m_settlePending = false;
    std::future<std::optional<qint64>> m_background; // the snapshot's bytes; none when it failed
    Journal::Naming m_backgroundNaming;               // the naming it records
};
