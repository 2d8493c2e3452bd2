#pragma once

#include "files/FileStamp.h"
#include "log/EntryText.h"
#include "log/LogHistory.h"

#include <QObject>
#include <QString>

// The log as a document: the file it belongs to, the name its title shows,
// what that file held when the log was last read from it or written to it,
// and whether the log still matches it. Whether it matches is never set by
// a command: it follows the undo history, whose saved point moves only at a
// read, a new log, a save and a Clear Log, and whose count of saves keeps an
// undo from bringing back a point that a later save made untrue.
class LogDocument : public QObject
{
    Q_OBJECT

public:
    explicit LogDocument(LogHistory &history, QObject *parent = nullptr);

    // The name the title shows: the path as it was given when the log was
    // read or saved, "Untitled" for a log never read or saved.
    const QString &Name() const { return m_name; }
    bool IsUntitled() const;
    // "Brindlewax - " and the name; "Saving " and the name while the log is
    // written.
    QString Title() const;
    // The full path of the file the log was last read from or written to;
    // empty for an untitled log. Saves go here, wherever the current folder
    // has moved since; the title keeps the name as it was given.
    const QString &Path() const { return m_path; }
    // What that file held then; a save first checks that no other program
    // has changed it since.
    const FileStamp &Stamp() const { return m_stamp; }
    // The log holds changes its file does not.
    bool IsModified() const;
    // The entries that file held then: what a merge with the file as it is
    // now starts from. It shares the log's own buffer, so it costs nothing
    // until the log changes; empty when the log was never read or saved.
    const EntryText &Base() const { return m_base; }
    void SetBase(const EntryText &entries) { m_base = entries; }

    // The name the title shows and the file behind it, taken and given back
    // whole, wherever the current folder has moved.
    struct Naming
    {
        QString name;
        QString file;
        FileStamp stamp;
        EntryText base;
    };
    Naming CurrentNaming() const { return {m_name, m_path, m_stamp, m_base}; }
    void RestoreNaming(const Naming &naming);
    // Names the log: the title shows `name`, later saves go to `file` (a full
    // path; empty for an untitled log), which held what `stamp` says when the
    // log was last read from it or saved to it.
    void NameLog(const QString &name, const QString &file, const FileStamp &stamp);
    // Names the log after the file `name` stands for now (resolved against
    // the current folder). UntitledName makes the log untitled.
    void SetLogName(const QString &name);

    // The title says the log is being written under `name`, until it is
    // named or EndSaving() puts the title back.
    void ShowSaving(const QString &name);
    void EndSaving();

    // The log as it stands is what `file` holds now: a save under `name`.
    void Saved(const QString &name, const QString &file, const FileStamp &stamp);
    // The log as it stands is what its file holds (a new log, a log just
    // read): the undo history starts here.
    void StartNew();
    // The log matches its file at no point of a new history (a log brought
    // back from the records of a run that did not finish): undo never makes
    // it count as saved.
    void StartUnsaved();

    // The saved point of the undo history, with the count of saves made
    // when it was taken.
    LogHistory::SavedPoint SavedPoint() const { return m_history.savedPoint(); }
    // Moves the saved point back to one taken earlier; false, leaving it
    // where it is, when a save was made since.
    bool RestoreSavedPoint(const LogHistory::SavedPoint &point);

    LogHistory &history() { return m_history; }

Q_SIGNALS:
    // The log was written to its file.
    void saved();
    // The log was named, or named again (a save, a read, a clear).
    void renamed(const QString &name);
    void modifiedChanged(bool modified);
    void titleChanged(const QString &title);

private:
    void announceTitle();

    LogHistory &m_history;
    QString m_name;
    QString m_path;
    FileStamp m_stamp;
    EntryText m_base;
    QString m_saving; // the name the log is being written under
};
