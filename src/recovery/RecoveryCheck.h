#pragma once

#include "recovery/Journal.h"
#include "recovery/TimingRecord.h"

#include <QString>

#include <optional>

class Program;

// The start of the program after a copy ended without finishing (a crash, a
// kill, a power cut, a logout that gave it no time): what that copy left in
// the state folder is offered in plain words, and what the user chooses is
// put back. Records of copies still running are left alone; a record that
// cannot be read is moved aside and named, never a reason to stop.
class RecoveryCheck
{
public:
    RecoveryCheck(Program &program, QString folder);

    // Offers the records of the last copy that left any, other than the copy
    // `ownId`, and puts back what the user chooses. Gives the unsaved changes
    // the log holds afterwards.
    qsizetype Run(const QString &ownId);

private:
    // Offers one copy's records; false when it left nothing to offer.
    bool recoverCopy(const QString &id);
    std::optional<TimingRecord> readTiming(const QString &path);
    std::optional<Journal::Log> readJournal(const QString &path);
    // Moves an unreadable record aside and says where it went.
    void damaged(const QString &path);
    void restore(const Journal::Log &log);
    // Keeps a log whose changes the user discarded as a log file at `path`;
    // false when it cannot (the journal then stays, to be offered again).
    bool keep(const Journal::Log &log, const QString &path);
    void logTiming(const TimingRecord &record, TimingRecords::Choice choice, bool restored);

    Program &m_program;
    QString m_folder;
    qsizetype m_changes = 0;
    bool m_asked = false; // a question or message was shown for the copy
};
