#pragma once

#include "recovery/Journal.h"
#include "recovery/RecoveryUses.h"
#include "recovery/TimingRecord.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLockFile;
class StateFiles;

// The start of the program after copies ended without finishing (a crash, a
// kill, a power cut, a logout that gave them no time): what each left in the
// state folder is offered in plain words, the oldest first, and what the
// user chooses is put back. Records of copies still running are left alone;
// a record that cannot be read is moved aside and named, never a reason to
// stop. The records offered stay, with their copies' locks held, until this
// copy keeps what came back: a stop at any point leaves the work on disk.
class RecoveryCheck
{
public:
    // `broughtBack` is called when entries come back into the log.
    RecoveryCheck(const RecoveryUses &uses, QString folder, StateFiles &files,
                  std::function<void()> broughtBack);
    // The locks still held are let go; the records they guard stay.
    ~RecoveryCheck();

    // Offers the records of every copy that ended without finishing and puts
    // back what the user chooses. Gives the unsaved changes the log holds
    // afterwards.
    qsizetype Run();

    // The copy whose records this copy may carry on: the last one offered
    // whose journal is not kept to be offered again. Its lock is handed
    // over; empty and null when there is none.
    QString AdoptableId() const;
    std::unique_ptr<QLockFile> TakeLock(const QString &id);

    // What came back is kept by this copy now, as the copy `adopted` (empty
    // for none): the records offered go, but for the adopted copy's
    // journal, which is this copy's now, and journals kept to be offered
    // again.
    void RemoveOffered(const QString &adopted);

private:
    struct Copy
    {
        QString id;
        std::unique_ptr<QLockFile> lock;
        bool journalKept = false; // offered again at the next start
    };

    void recoverCopy(Copy &copy);
    std::optional<TimingRecord> readTiming(const QString &path);
    std::optional<Journal::Log> readJournal(const QString &path);
    // Moves an unreadable record aside and says where it went.
    void damaged(const QString &path);
    // Puts the log back; false when the log brought back by an earlier copy
    // could not be kept first.
    bool restore(const Journal::Log &log);
    // Keeps a log as a log file at `path`; false, with a message, when it
    // cannot.
    bool keep(const QStringList &dates, const QStringList &lines, const QString &path);
    void logTiming(const TimingRecord &record, TimingRecords::Choice choice);

    const RecoveryUses &m_uses;
    std::function<void()> m_broughtBack;
    QString m_folder;
    StateFiles &m_files;
    std::vector<Copy> m_copies; // every copy taken, oldest first
    qsizetype m_changes = 0;    // unsaved changes brought back so far
};
