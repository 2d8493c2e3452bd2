#include "recovery/RecoveryCheck.h"

#include "common/Public.h"
#include "common/FileAccess.h"
#include "files/FileCommands.h"
#include "files/LogDocument.h"
#include "files/LogFile.h"
#include "log/EntryLine.h"
#include "log/InsertEntriesCommand.h"
#include "log/LogHistory.h"
#include "log/TimeLog.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/StateFiles.h"
#include "recovery/RecoveryFiles.h"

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

// The lock of a copy that is no longer running, taken; null while the copy
// runs. A copy that ended without finishing left its lock stale; one that
// stopped while writing it left it empty, or cut short: naming no copy, it
// is stale too. A running copy holds the system's lock on its file from
// before it writes a byte, so removing the file fails while it runs.
std::unique_ptr<QLockFile> takeStaleLock(const QString &path)
{
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return lock;
    qint64 pid = 0;
    QString host, application;
    if (lock->error() != QLockFile::LockFailedError
        || lock->getLockInfo(&pid, &host, &application))
        return nullptr;
    if (!lock->removeStaleLockFile()) {
        // A lock this user cannot even read was made by no copy of the
        // user's own.
        if (QFileInfo(path).isReadable() || !QFile::remove(path))
            return nullptr;
    }
    return lock->tryLock(0) ? std::move(lock) : nullptr;
}

// The copy stopped its timing and its entry reached the journal: the
// timing's record was about to go.
bool holdsEntryOf(const Journal::Log &log, const TimingRecord &record)
{
    const QString date = Public::EntryDate(record.started.date());
    const QString start = EntryLine::ClockText(record.started.time()) + QLatin1Char(' ');
    const QString label = record.task.leftJustified(Public::LabelWidth, QLatin1Char(' '));
    for (qsizetype i = log.lines.size() - 1; i >= 0; --i) {
        const QString &line = log.lines.at(i);
        if (line.startsWith(start) && log.dates.at(i) == date && EntryLine::Label(line) == label)
            return true;
    }
    return false;
}

} // namespace

RecoveryCheck::RecoveryCheck(const RecoveryUses &uses, QString folder, StateFiles &files,
                             std::function<void()> broughtBack)
    : m_uses(uses)
    , m_broughtBack(std::move(broughtBack))
    , m_folder(std::move(folder))
    , m_files(files)
{
}

RecoveryCheck::~RecoveryCheck() = default;

qsizetype RecoveryCheck::Run()
{
    for (const QString &id : RecoveryFiles::CopiesIn(m_folder)) {
        Copy copy{id, takeStaleLock(RecoveryFiles::PathOf(m_folder, id, RecoveryFiles::LockSuffix))};
        if (!copy.lock)
            continue; // still running
        recoverCopy(copy);
        m_copies.push_back(std::move(copy));
    }
    return m_changes;
}

QString RecoveryCheck::AdoptableId() const
{
    for (auto it = m_copies.crbegin(); it != m_copies.crend(); ++it) {
        if (!it->journalKept)
            return it->id;
    }
    return QString();
}

std::unique_ptr<QLockFile> RecoveryCheck::TakeLock(const QString &id)
{
    for (Copy &copy : m_copies) {
        if (copy.id == id)
            return std::move(copy.lock);
    }
    return nullptr;
}

void RecoveryCheck::RemoveOffered(const QString &adopted)
{
    for (Copy &copy : m_copies) {
        QStringList paths = RecoveryFiles::LeftoversOf(m_folder, copy.id);
        paths << RecoveryFiles::PathOf(m_folder, copy.id, RecoveryFiles::TimingSuffix);
        if (copy.id != adopted && !copy.journalKept)
            paths << RecoveryFiles::PathOf(m_folder, copy.id, RecoveryFiles::JournalSuffix);
        for (const QString &path : paths) {
            if (QFileInfo::exists(path))
                m_files.Remove(path);
        }
        // Its lock file goes with it.
        if (copy.lock)
            copy.lock->unlock();
    }
    m_copies.clear();
}

void RecoveryCheck::recoverCopy(Copy &copy)
{
    const QString timingPath = RecoveryFiles::PathOf(m_folder, copy.id, RecoveryFiles::TimingSuffix);
    const QString journalPath =
        RecoveryFiles::PathOf(m_folder, copy.id, RecoveryFiles::JournalSuffix);
    std::optional<TimingRecord> timing = readTiming(timingPath);
    std::optional<Journal::Log> journal = readJournal(journalPath);
    if (journal && timing && holdsEntryOf(*journal, *timing))
        timing.reset(); // stopped: its entry is among the changes offered
    if (journal && journal->changes == 0)
        journal.reset(); // saved before the copy stopped: nothing to offer

    Dialogs &dialogs = m_uses.dialogs;
    const QDateTime now = m_uses.clock.now();
    TimingRecords::Choice timingChoice = TimingRecords::Discard;
    if (timing) {
        // Only the ways of logging it that make a line the log can hold are
        // offered; the first of them is the default, and the answer if the
        // question is closed.
        const QList<TimingRecords::Choice> offered = TimingRecords::Offered(*timing, now);
        const int answer = dialogs.Ask(TimingRecords::Question(*timing, now), QString(),
                                       TimingRecords::Choices(*timing, now), 0, 0);
        if (answer >= 0 && answer < offered.size())
            timingChoice = offered.at(answer);
    }
    if (journal) {
        const QString keptAs = RecoveryFiles::KeptCopyPath(m_folder, journal->naming.name, now);
        const int choice =
            dialogs.Ask(logQuestion(*journal, keptAs), QString(),
                        {QStringLiteral("Restore"), QStringLiteral("Discard")}, Restore, Restore);
        if (choice == Restore)
            copy.journalKept = !restore(*journal);
        else
            copy.journalKept = !keep(journal->dates, journal->lines, keptAs);
    }
    if (timing && timingChoice != TimingRecords::Discard)
        logTiming(*timing, timingChoice);
}

std::optional<TimingRecord> RecoveryCheck::readTiming(const QString &path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const FileAccess::ReadResult read = FileAccess::ReadRegular(path, MaxRecordBytes);
    std::optional<TimingRecord> record;
    if (read.ok())
        record = TimingRecords::Parse(read.bytes, m_uses.clock.now());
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
    const QString aside = RecoveryFiles::SetAside(m_files, path);
    QString message = QStringLiteral("Brindlewax found a record of unsaved work that it cannot "
                                     "read. ");
    message += aside.isEmpty() ? QStringLiteral("It is:\r\n") + path
                               : QStringLiteral("It was kept as:\r\n") + aside;
    m_uses.dialogs.MsgBox(message, MsgBoxStyle::OKOnly + MsgBoxStyle::Exclamation);
}

bool RecoveryCheck::restore(const Journal::Log &log)
{
    TimeLog &entries = m_uses.log;
    if (m_changes > 0) {
        // An earlier copy's work is in the log: it is kept as a file of its
        // own before this copy's takes its place.
        const QString name = m_uses.document.Name();
        const QString path =
            RecoveryFiles::KeptCopyPath(m_folder, name, m_uses.clock.now());
        if (!keep(entries.dates(), entries.lines(), path))
            return false;
        m_uses.dialogs.MsgBox(QStringLiteral("The log ") + QFileInfo(name).fileName()
                                       + QStringLiteral(" brought back first was kept as:\r\n")
                                       + path,
                                   MsgBoxStyle::OKOnly + MsgBoxStyle::Information);
    }
    entries.clear();
    entries.appendAll(log.dates, log.lines);
    // The log comes back under its name and marked modified, so Save writes
    // it where it belongs (asking first if that file has changed since).
    m_uses.document.NameLog(log.naming.name, log.naming.path, log.naming.file);
    // No point of the new history matches the file: undo never makes the
    // restored log count as saved.
    m_uses.document.StartUnsaved();
    m_broughtBack();
    m_changes = log.changes;
    return true;
}

bool RecoveryCheck::keep(const QStringList &dates, const QStringList &lines, const QString &path)
{
    const LogFile::WriteResult written = LogFile::Write(path, dates, lines);
    if (written.ok())
        return true;
    m_uses.dialogs.MsgBox(
        QStringLiteral("The unsaved changes could not be kept as ") + path + QStringLiteral(": ")
            + written.error
            + QStringLiteral(".\r\nThey will be offered again at the next start."),
        MsgBoxStyle::OKOnly + MsgBoxStyle::Exclamation);
    return false;
}

void RecoveryCheck::logTiming(const TimingRecord &record, TimingRecords::Choice choice)
{
    // With nothing brought back so far, the log the timing belongs to is its
    // file; otherwise it joins the work that came back.
    if (m_changes == 0 && !record.logPath.isEmpty() && QFileInfo(record.logPath).isFile()
        && m_uses.files.ReadFile(record.logPath))
        m_uses.document.NameLog(record.logName, record.logPath,
                                     m_uses.document.Stamp());
    const QDateTime end =
        choice == TimingRecords::LogToSeen ? record.seen : m_uses.clock.now();
    const std::optional<TimingRecords::Entry> entry = TimingRecords::EntryUntil(record, end);
    if (!entry)
        return; // never offered
    TimeLog &log = m_uses.log;
    m_uses.history.push(new InsertEntriesCommand(
        log, {{log.count()}, {entry->date}, {entry->line}}, QStringLiteral("Timed Entry")));
    m_broughtBack();
    ++m_changes;
}
