#include "recovery/RecoveryCheck.h"

#include "app/LogWindow.h"
#include "app/Program.h"
#include "common/Public.h"
#include "files/FileAccess.h"
#include "files/FileLib.h"
#include "files/LogFile.h"
#include "log/InsertEntriesCommand.h"
#include "log/LogHistory.h"
#include "log/TimeLog.h"
#include "recovery/RecoveryFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace {

// The largest record read: far beyond any journal a log can make.
constexpr qint64 MaxRecordBytes = qint64(2) << 30;

enum LogChoice { Restore, Discard };

QString logQuestion(const Journal::Log &log, const QString &keptAs)
{
    const QString which = log.naming.path.isEmpty()
        ? QStringLiteral("The untitled log")
        : QStringLiteral("The log ") + QFileInfo(log.naming.name).fileName();
    const QString changes = log.changes == 1
        ? QStringLiteral("1 unsaved change")
        : QString::number(log.changes) + QStringLiteral(" unsaved changes");
    return which + QStringLiteral(" had ") + changes
        + QStringLiteral(" when Brindlewax closed.\r\n\r\nDiscard keeps a copy of it as:\r\n")
        + keptAs;
}

} // namespace

RecoveryCheck::RecoveryCheck(Program &program, QString folder)
    : m_program(program)
    , m_folder(std::move(folder))
{
}

qsizetype RecoveryCheck::Run(const QString &ownId)
{
    for (const QString &id : RecoveryFiles::CopiesIn(m_folder)) {
        if (id == ownId)
            continue;
        // A copy that still runs holds its lock; one that ended without
        // finishing left it stale, or none.
        QLockFile lock(RecoveryFiles::PathOf(m_folder, id, RecoveryFiles::LockSuffix));
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue;
        const bool offered = recoverCopy(id);
        lock.unlock();
        // One copy at a time: a further one is offered at the next start.
        if (offered)
            break;
    }
    return m_changes;
}

bool RecoveryCheck::recoverCopy(const QString &id)
{
    m_asked = false;
    const QString timingPath = RecoveryFiles::PathOf(m_folder, id, RecoveryFiles::TimingSuffix);
    const QString journalPath = RecoveryFiles::PathOf(m_folder, id, RecoveryFiles::JournalSuffix);
    const std::optional<TimingRecord> timing = readTiming(timingPath);
    std::optional<Journal::Log> journal = readJournal(journalPath);
    if (journal && journal->changes == 0)
        journal.reset(); // saved before the copy stopped: nothing to offer

    Dialogs &dialogs = m_program.dialogs();
    TimingRecords::Choice timingChoice = TimingRecords::Discard;
    if (timing) {
        m_asked = true;
        const QDateTime now = m_program.clock().now();
        // Only the ways of logging it that make a line the log can hold are
        // offered; the first of them is the default, and the answer if the
        // question is closed.
        const QList<TimingRecords::Choice> offered = TimingRecords::Offered(*timing, now);
        const int answer = dialogs.Ask(TimingRecords::Question(*timing, now), QString(),
                                       TimingRecords::Choices(*timing, now), 0, 0);
        if (answer >= 0 && answer < offered.size())
            timingChoice = offered.at(answer);
    }
    bool restored = false;
    bool journalKept = false;
    if (journal) {
        m_asked = true;
        const QString keptAs =
            RecoveryFiles::KeptCopyPath(m_folder, journal->naming.name, m_program.clock().now());
        const int choice =
            dialogs.Ask(logQuestion(*journal, keptAs), QString(),
                        {QStringLiteral("Restore"), QStringLiteral("Discard")}, Restore, Restore);
        if (choice == Restore) {
            restore(*journal);
            restored = true;
        } else {
            journalKept = !keep(*journal, keptAs);
        }
    }
    if (timing && timingChoice != TimingRecords::Discard)
        logTiming(*timing, timingChoice, restored);

    // With any temporary a write left when the copy stopped.
    for (const QString &path : {timingPath, journalPath}) {
        QFile::remove(path + RecoveryFiles::TemporarySuffix);
        if (path != journalPath || !journalKept)
            QFile::remove(path);
    }
    return m_asked;
}

std::optional<TimingRecord> RecoveryCheck::readTiming(const QString &path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const FileAccess::ReadResult read = FileAccess::ReadRegular(path, MaxRecordBytes);
    std::optional<TimingRecord> record;
    if (read.ok())
        record = TimingRecords::Parse(read.bytes, m_program.clock().now());
    if (!record)
        damaged(path);
    return record;
}

std::optional<Journal::Log> RecoveryCheck::readJournal(const QString &path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const FileAccess::ReadResult read = FileAccess::ReadRegular(path, MaxRecordBytes);
    std::optional<Journal::Log> log;
    if (read.ok())
        log = Journal::Read(read.bytes);
    if (!log)
        damaged(path);
    return log;
}

void RecoveryCheck::damaged(const QString &path)
{
    m_asked = true;
    const QString aside = RecoveryFiles::SetAside(path);
    QString message = QStringLiteral("Brindlewax found a record of unsaved work that it cannot "
                                     "read. ");
    message += aside.isEmpty() ? QStringLiteral("It is:\r\n") + path
                               : QStringLiteral("It was kept as:\r\n") + aside;
    m_program.dialogs().MsgBox(message, MsgBoxStyle::OKOnly + MsgBoxStyle::Exclamation);
}

void RecoveryCheck::restore(const Journal::Log &log)
{
    TimeLog &entries = m_program.log();
    entries.clear();
    entries.appendAll(log.dates, log.lines);
    // The log comes back under its name and marked modified, so Save writes
    // it where it belongs (asking first if that file has changed since).
    FileLib::NameLog(m_program, log.naming.name, log.naming.path, log.naming.file);
    // No point of the new history matches the file: undo never makes the
    // restored log count as saved.
    LogHistory &history = m_program.history();
    history.startNew();
    history.setSavedIndex(-1);
    m_program.logWindow().ScrollToLastEntry();
    m_changes = log.changes;
}

bool RecoveryCheck::keep(const Journal::Log &log, const QString &path)
{
    const LogFile::WriteResult written = LogFile::Write(path, log.dates, log.lines);
    if (written.ok())
        return true;
    m_program.dialogs().MsgBox(
        QStringLiteral("The unsaved changes could not be kept as ") + path + QStringLiteral(": ")
            + written.error
            + QStringLiteral(".\r\nThey will be offered again at the next start."),
        MsgBoxStyle::OKOnly + MsgBoxStyle::Exclamation);
    return false;
}

void RecoveryCheck::logTiming(const TimingRecord &record, TimingRecords::Choice choice,
                              bool restored)
{
    // Without its unsaved changes, the log the timing belongs to is its file.
    if (!restored && !record.logPath.isEmpty() && QFileInfo(record.logPath).isFile()
        && FileLib::ReadFile(m_program, record.logPath))
        FileLib::NameLog(m_program, record.logName, record.logPath, m_program.LogStamp);
    const QDateTime end =
        choice == TimingRecords::LogToSeen ? record.seen : m_program.clock().now();
    const std::optional<TimingRecords::Entry> entry = TimingRecords::EntryUntil(record, end);
    if (!entry)
        return; // never offered
    TimeLog &log = m_program.log();
    m_program.history().push(new InsertEntriesCommand(
        log, {{log.count()}, {entry->date}, {entry->line}}, QStringLiteral("Timed Entry")));
    m_program.logWindow().ShowLastEntry();
    ++m_changes;
}
