#pragma once

#include "files/FileStamp.h"
#include "log/EntryText.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <optional>

class Dialogs;
class LogDocument;
class TimeLog;
class Trash;

// One log kept in a folder that a file-sync service shares between
// machines. A save that finds the file changed offers to merge it three
// ways (what the file held when the log was last read or saved, the log,
// the file now); the open log's file is followed, read again when the log
// has no unsaved change and merged in when it has; the conflict copies the
// service makes beside the log are offered for merging once each. Every
// merge is one change of the undo history, and a conflict is told, never
// settled silently.
class LogSync : public QObject
{
    Q_OBJECT

public:
    LogSync(TimeLog &log, LogDocument &document, Dialogs &dialogs, Trash &trash,
            QObject *parent = nullptr);

    // The check a save makes of the log's own file (full path) when it
    // changed since the log was read or saved: asks whether to merge. Yes
    // merges the file into the log and gives true (the merged log is then
    // written), No gives true (the log replaces the file), Cancel, and a
    // file that cannot be merged, give false: nothing is saved.
    bool SaveOverChanged(const QString &file);

    // Follows the log's file and its folder from now on.
    void Follow();

Q_SIGNALS:
    // The log is about to be read again from its file, which changed
    // elsewhere, and has been: a view keeps its place across the two.
    void aboutToReload();
    void reloaded();

private:
    struct Read
    {
        EntryText entries;
        FileStamp stamp;
    };
    // The log file at `path`, or nothing after telling why it cannot be
    // merged; `name` is how the message names it, `after` ends the message.
    std::optional<Read> readLog(const QString &path, const QString &name,
                                const QString &after);
    // Merges `theirs` into the log as one undoable change named `caption`
    // and tells the conflicts; `name` names the other side's file. `base` is
    // what both last held: the log's file when it was read or saved, by
    // default.
    void merge(const EntryText &theirs, const QString &name, const QString &caption);
    void merge(const EntryText &base, const EntryText &theirs, const QString &name,
               const QString &caption);

    void arm();
    void recoverBase();
    void checkLater();
    void check();
    void followChange();
    void offerCopies();

    TimeLog &m_log;
    LogDocument &m_document;
    Dialogs &m_dialogs;
    Trash &m_trash;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;       // lets a burst of file events end before one look
    QString m_followed;    // the file watched; empty for an untitled log
    QSet<QString> m_asked; // conflict copies offered this run, by full path
    // The followed file as it stood when it could not be merged, so one
    // change is told once.
    std::optional<FileStamp::Seen> m_refused;
    bool m_busy = false;   // a question or a merge is under way
};
