#include "sync/LogSync.h"

#include "files/FileStamp.h"
#include "files/LogDocument.h"
#include "files/LogFile.h"
#include "log/TimeLog.h"
#include "platform/Dialogs.h"
#include "platform/Trash.h"
#include "sync/ConflictCopies.h"
#include "sync/LogMerge.h"
#include "sync/MergeCommand.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The most conflicts a message lists; the rest are counted.
constexpr qsizetype ListedConflicts = 10;

// Bytes no log holds: a NUL outside a UTF-16 or UTF-32 text is a binary
// file, whose "entries" would be garbage merged into the log.
bool IsBinary(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")
        || bytes.startsWith(QByteArrayView("\x00\x00\xFE\xFF", 4)))
        return false;
    return bytes.contains('\0');
}

QString Lines(const QStringList &entries)
{
    return entries.join(QStringLiteral("\r\n    "));
}

QString ConflictText(const LogMerge::Conflict &conflict, const QString &name)
{
    using Kind = LogMerge::Conflict::Kind;
    switch (conflict.kind) {
    case Kind::RemovedInOurs:
        return QStringLiteral("Removed in this log, changed in ") + name + QStringLiteral(":\r\n    ")
            + Lines(conflict.theirs);
    case Kind::RemovedInTheirs:
        return QStringLiteral("Changed in this log, removed in ") + name + QStringLiteral(":\r\n    ")
            + Lines(conflict.ours);
    case Kind::EditedOnBoth:
        break;
    }
    return QStringLiteral("In this log:\r\n    ") + Lines(conflict.ours) + QStringLiteral("\r\nIn ")
        + name + QStringLiteral(":\r\n    ") + Lines(conflict.theirs);
}

} // namespace

LogSync::LogSync(TimeLog &log, LogDocument &document, Dialogs &dialogs, Trash &trash,
                 QObject *parent)
    : QObject(parent)
    , m_log(log)
    , m_document(document)
    , m_dialogs(dialogs)
    , m_trash(trash)
{
    // Sync services write a temporary and rename it into place, often with
    // a few events for one change: one look once they have settled.
    m_settle.setSingleShot(true);
    m_settle.setInterval(50);
    connect(&m_settle, &QTimer::timeout, this, &LogSync::check);
}

bool LogSync::SaveOverChanged(const QString &file)
{
    const QString name = QFileInfo(file).fileName();
    m_busy = true;
    const int answer = m_dialogs.MsgBox(
        name
            + QStringLiteral(" was changed on another machine or by another program since it "
                             "was opened. Merge the changes? (Yes merges, No replaces it with "
                             "this log, Cancel keeps it unsaved)"),
        MsgBoxStyle::YesNoCancel + MsgBoxStyle::Exclamation, QStringLiteral("Merge Changes"));
    bool write = answer == MsgBoxResult::No;
    if (answer == MsgBoxResult::Yes) {
        if (const std::optional<Read> read =
                readLog(file, name, QStringLiteral(" The log was not saved."))) {
            merge(read->entries, name, QStringLiteral("Merge Changes"));
            write = true;
        }
    }
    m_busy = false;
    return write;
}

std::optional<LogSync::Read> LogSync::readLog(const QString &path, const QString &name,
                                               const QString &after)
{
    const FileStamp::Seen seen = FileStamps::SeenAt(path);
    LogFile::FileBytes file = LogFile::ReadBytes(path);
    QString reason = file.error;
    if (file.ok() && IsBinary(file.bytes))
        reason = QStringLiteral("it is not a log");
    if (!file.ok() || !reason.isEmpty()) {
        m_dialogs.MsgBox(name + QStringLiteral(" cannot be merged into this log: ") + reason
                             + QLatin1Char('.') + after,
                         MsgBoxStyle::OKOnly + MsgBoxStyle::Exclamation);
        return std::nullopt;
    }
    Read read;
    read.stamp = FileStamp::Of(file.bytes);
    read.stamp.seen = seen;
    read.entries = LogFile::ParseText(std::move(file.bytes));
    return read;
}

void LogSync::merge(const EntryText &theirs, const QString &name, const QString &caption)
{
    merge(m_document.Base(), theirs, name, caption);
}

void LogSync::merge(const EntryText &base, const EntryText &theirs, const QString &name,
                    const QString &caption)
{
    LogMerge::Result result = LogMerge::Merge(base, m_log.content(), theirs);
    // Nothing of theirs to take: the log stays as it is, with no change to
    // undo.
    if (result.fromTheirs > 0 || result.oursKept != m_log.count())
        m_document.history().push(new MergeCommand(m_log, std::move(result.merged), caption));
    if (!result.conflicted())
        return;
    QStringList told;
    for (qsizetype i = 0; i < result.conflicts.size() && i < ListedConflicts; ++i)
        told << ConflictText(result.conflicts.at(i), name);
    if (result.conflicts.size() > ListedConflicts)
        told << QStringLiteral("And %1 more.").arg(result.conflicts.size() - ListedConflicts);
    m_dialogs.MsgBox(QStringLiteral("Some entries were changed both in this log and in ") + name
                         + QStringLiteral(". Nothing was dropped: both versions were kept. "
                                          "Look them over:\r\n\r\n")
                         + told.join(QStringLiteral("\r\n\r\n")),
                     MsgBoxStyle::OKOnly + MsgBoxStyle::Exclamation,
                     QStringLiteral("Merge Conflicts"));
}

void LogSync::Follow()
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &LogSync::checkLater);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &LogSync::checkLater);
    // A new name is a new file to follow (and its copies to offer); a save
    // of ours put a new file in place, which the watch must be moved to.
    connect(&m_document, &LogDocument::renamed, this, &LogSync::checkLater);
    connect(&m_document, &LogDocument::saved, this, &LogSync::checkLater);
    arm();
    checkLater();
}

void LogSync::checkLater()
{
    m_settle.start();
}

void LogSync::arm()
{
    const QString path = m_document.Path();
    if (path != m_followed) {
        if (!m_watcher.files().isEmpty())
            m_watcher.removePaths(m_watcher.files());
        if (!m_watcher.directories().isEmpty())
            m_watcher.removePaths(m_watcher.directories());
        m_followed = path;
        recoverBase();
    }
    if (path.isEmpty())
        return;
    // The folder shows a file renamed into the log's place, and new copies.
    const QString folder = QFileInfo(path).absolutePath();
    if (!m_watcher.directories().contains(folder))
        m_watcher.addPath(folder);
    if (!m_watcher.files().contains(path) && QFileInfo::exists(path))
        m_watcher.addPath(path);
}

// A log brought back after a crash knows what its file held then only by
// its stamp. While the file still holds just that, it is the base; once it
// has changed, a merge has no base and keeps every entry of both sides.
void LogSync::recoverBase()
{
    const FileStamp &stamp = m_document.Stamp();
    if (m_followed.isEmpty() || m_document.Base().count() > 0 || !stamp.known()
        || stamp.size <= 0 || QFileInfo(m_followed).size() != stamp.size)
        return;
    LogFile::FileBytes file = LogFile::ReadBytes(m_followed);
    if (file.ok() && FileStamp::Of(file.bytes) == stamp)
        m_document.SetBase(LogFile::ParseText(std::move(file.bytes)));
}

void LogSync::check()
{
    // A change noticed while a question is open waits for its answer.
    if (m_busy) {
        checkLater();
        return;
    }
    arm();
    if (m_followed.isEmpty())
        return;
    m_busy = true;
    followChange();
    offerCopies();
    m_busy = false;
}

void LogSync::followChange()
{
    // Gone (or between a removal and a rename): the folder tells when a file
    // stands there again. Unchanged: the change was a save of ours.
    if (!QFileInfo::exists(m_followed) || FileStamps::StillHolds(m_followed, m_document.Stamp()))
        return;
    const FileStamp::Seen seen = FileStamps::SeenAt(m_followed);
    if (m_refused.has_value() && *m_refused == seen)
        return; // told already
    const QString name = QFileInfo(m_followed).fileName();
    std::optional<Read> read = readLog(m_followed, name, QString());
    if (!read) {
        m_refused = seen;
        return;
    }
    m_refused.reset();
    if (m_document.IsModified()) {
        merge(read->entries, name, QStringLiteral("Merge Changes"));
    } else {
        // Read again as it is: the file's own history starts here.
        Q_EMIT aboutToReload();
        m_log.clear();
        m_document.StartNew();
        m_log.appendAll(EntryText(read->entries));
        Q_EMIT reloaded();
    }
    // The log holds everything the file holds now; a save need not ask.
    m_document.SetBase(read->entries);
    m_document.NameLog(m_document.Name(), m_followed, read->stamp);
}

void LogSync::offerCopies()
{
    const QFileInfo log(m_followed);
    const QDir folder = log.absoluteDir();
    const QList<ConflictCopies::Copy> copies = ConflictCopies::Find(
        log.fileName(), folder.entryList(QDir::Files | QDir::Hidden | QDir::System));
    for (const ConflictCopies::Copy &copy : copies) {
        const QString path = folder.filePath(copy.name);
        if (m_asked.contains(path))
            continue;
        m_asked.insert(path);
        const int answer = m_dialogs.MsgBox(
            QStringLiteral("A conflicting copy of ") + log.fileName()
                + QStringLiteral(" was made by the file-sync service on ")
                + copy.date.toString(QStringLiteral("MM/dd/yy"))
                + QStringLiteral(". Merge it into this log?"),
            MsgBoxStyle::YesNo + MsgBoxStyle::Question, QStringLiteral("Conflicting Copy"));
        if (answer != MsgBoxResult::Yes)
            continue;
        const std::optional<Read> read =
            readLog(path, copy.name, QStringLiteral(" It was left where it is."));
        if (!read)
            continue;
        // A copy is the other machine's version, split from ours at a time
        // nothing records: the file's base would take what ours saved since
        // and the copy lacks as removed there. With no base, every entry of
        // both stays.
        merge(EntryText(), read->entries, copy.name, QStringLiteral("Merge Conflicting Copy"));
        const QString refused = m_trash.MoveToTrash(path);
        if (!refused.isEmpty())
            m_dialogs.MsgBox(copy.name + QStringLiteral(" was merged but could not be moved to "
                                                        "the trash: ")
                                 + refused + QLatin1Char('.'),
                             MsgBoxStyle::OKOnly + MsgBoxStyle::Exclamation);
    }
}
