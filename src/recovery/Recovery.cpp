#include "recovery/Recovery.h"

#include "common/Public.h"
#include "files/FileCommands.h"
#include "files/LogDocument.h"
#include "files/LogFile.h"
#include "log/TimeLog.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/EndRequests.h"
#include "platform/Preferences.h"
#include "platform/StateFiles.h"
#include "recovery/RecoveryCheck.h"
#include "recovery/RecoveryFiles.h"
#include "timing/TaskTimer.h"
#include "timing/TimerDisplay.h"
#include "timing/TimingCommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <cerrno>

namespace {

// The timing record tells when the program was last seen running. It is
// written again once this much time has passed, not at every tick; after a
// suspend the first tick writes it, so it tells when the machine was last
// awake.
constexpr qint64 HeartbeatMs = 60 * 1000;

// The user's setting that holds where a stop kept unsaved changes the state
// folder could not, until the next start has said so.
const QString KeptElsewhereKey = QStringLiteral("Recovery/KeptElsewhere");

// Takes the lock of a new id of this copy's own; see isLocked() for whether
// it could.
std::unique_ptr<QLockFile> lockNewId(const QString &folder, QString &id)
{
    id = RecoveryFiles::NewId(folder, QCoreApplication::applicationPid());
    auto lock =
        std::make_unique<QLockFile>(RecoveryFiles::PathOf(folder, id, RecoveryFiles::LockSuffix));
    lock->tryLock(0);
    return lock;
}

QString lockFailure(const QLockFile &lock)
{
    if (lock.error() == QLockFile::PermissionError)
        return qt_error_string(EACCES);
    return QStringLiteral("its lock file cannot be written");
}

} // namespace

Recovery::Recovery(RecoveryUses uses, QObject *parent)
    : QObject(parent)
    , m_uses(std::move(uses))
    , m_files(m_uses.stateFiles)
    , m_folder(m_uses.stateFolder)
{
    // Whether or not records can be kept, a signal ends the program cleanly.
    m_uses.endRequests.Watch(
        {[this] { signalled(); }, [this](bool mayAsk) { return sessionEnding(mayAsk); }});
}

Recovery::~Recovery()
{
    m_uses.endRequests.Watch({});
}

void Recovery::RecoverAtStart()
{
    tellWhereKept();
    const QString problem = RecoveryFiles::MakeFolder(m_folder);
    if (!problem.isEmpty()) {
        cannotKeep(problem);
        return;
    }
    RecoveryCheck check(m_uses, m_folder, m_files, [this] { Q_EMIT entriesBroughtBack(); });
    const qsizetype changes = check.Run();
    // This copy carries on as the last copy it took work from, so the
    // records it writes take the place of that copy's instead of standing
    // beside them: wherever a stop comes, the work is on disk once.
    QString id = check.AdoptableId();
    std::unique_ptr<QLockFile> lock = check.TakeLock(id);
    const bool adopted = lock != nullptr;
    if (!adopted) {
        lock = lockNewId(m_folder, id);
        if (!lock->isLocked()) {
            cannotKeep(lockFailure(*lock)); // what was offered stays, to be offered again
            return;
        }
    }
    startKeeping(id, std::move(lock));
    // What came back is this copy's to keep from now on; the records it came
    // from go only once it is on disk.
    bool kept = true;
    if (m_uses.document.IsModified())
        kept = m_journal->Rewrite(changes);
    else if (adopted)
        m_journal->Remove(); // given up, or kept as a file
    if (kept) {
        check.RemoveOffered(m_id);
        return;
    }
    // The records offered stay, to be offered again at the next start; this
    // copy's records go beside them from now on, never in their place.
    if (!adopted)
        return;
    lock = lockNewId(m_folder, id);
    if (!lock->isLocked())
        return; // told already
    m_id = id;
    m_lock = std::move(lock); // the copy taken over is stale again
    m_journal->MoveTo(RecoveryFiles::PathOf(m_folder, m_id, RecoveryFiles::JournalSuffix));
}

void Recovery::startKeeping(QString id, std::unique_ptr<QLockFile> lock)
{
    m_id = std::move(id);
    m_lock = std::move(lock);
    m_journal = new LogJournal(m_uses.log, m_files,
                               RecoveryFiles::PathOf(m_folder, m_id, RecoveryFiles::JournalSuffix),
                               [this] { return logState(); }, this);
    connect(m_journal, &LogJournal::failed, this, &Recovery::cannotKeep);
    TaskTimer &timer = m_uses.timing.taskTimer();
    // A save or a new name changes nothing in the log.
    LogDocument &document = m_uses.document;
    connect(&document, &LogDocument::renamed, m_journal, &LogJournal::StateMayHaveChanged);
    connect(&document, &LogDocument::saved, m_journal, &LogJournal::StateMayHaveChanged);
    connect(&document, &LogDocument::modifiedChanged, m_journal,
            &LogJournal::StateMayHaveChanged);
    connect(&timer, &TaskTimer::started, this, &Recovery::timingStarted);
    connect(&timer, &TaskTimer::ticked, this, &Recovery::timingTicked);
    connect(&timer, &TaskTimer::stopped, this, &Recovery::timingStopped);
    connect(&m_uses.timing, &TimingCommands::entryRecorded, this,
            &Recovery::timingRecorded);
}

void Recovery::Finish()
{
    if (!m_journal)
        return;
    m_journal->Remove();
    removeTiming();
}

LogJournal::State Recovery::logState() const
{
    LogJournal::State state;
    state.naming = {m_uses.document.Name(), m_uses.document.Path(),
                     m_uses.document.Stamp()};
    state.modified = m_uses.document.IsModified();
    return state;
}

void Recovery::timingStarted()
{
    const QDateTime started = m_uses.timing.taskTimer().StartTime();
    m_timing = {m_uses.timing.CurrentTask(), started, started, m_uses.document.Name(),
                m_uses.document.Path()};
    m_stopPending = false;
    writeTiming();
}

void Recovery::timingTicked()
{
    const QDateTime now = m_uses.clock.now();
    if (!m_timing.started.isValid() || qAbs(m_timing.seen.msecsTo(now)) < HeartbeatMs)
        return;
    // A clock set back before the start shows no sign of life before it.
    m_timing.seen = qMax(m_timing.started, now);
    writeTiming();
}

void Recovery::timingStopped()
{
    // The record goes once the entry the stop makes is in the journal (see
    // timingRecorded); a stop that makes none lets it go just after.
    m_timing = TimingRecord();
    m_stopPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_stopPending)
                removeTiming();
        },
        Qt::QueuedConnection);
}

void Recovery::timingRecorded()
{
    m_stopPending = false;
    // The entry is in the log; unless the journal could not take it, it is
    // on disk now, and the record of the timing has done its work.
    m_journal->Settle();
    if (m_journal->Holds())
        removeTiming();
}

void Recovery::writeTiming()
{
    const QByteArray bytes = TimingRecords::Format(m_timing);
    const QString error = m_files.WriteWhole(
        RecoveryFiles::PathOf(m_folder, m_id, RecoveryFiles::TimingSuffix),
        [&bytes](const StateFiles::Put &put) { return put(bytes); });
    if (!error.isEmpty())
        cannotKeep(error);
}

void Recovery::removeTiming()
{
    m_stopPending = false;
    const QString path = RecoveryFiles::PathOf(m_folder, m_id, RecoveryFiles::TimingSuffix);
    if (QFileInfo::exists(path))
        m_files.Remove(path);
}

// As a click on the timer window would: the entry is appended.
void Recovery::stopTiming()
{
    if (!m_uses.timing.taskTimer().IsRunning())
        return;
    if (m_uses.timing.hasTimerDisplay() && m_uses.timing.timerDisplay().isVisible())
        m_uses.timing.timerDisplay().close();
    else
        m_uses.timing.cmdStop_Click();
}

void Recovery::signalled()
{
    m_ending = true;
    stopTiming();
    m_uses.endRequests.Exit(keepForNextStart() ? 0 : 1);
}

bool Recovery::sessionEnding(bool mayAsk)
{
    if (!mayAsk) {
        // Nobody to ask: the changes wait for the next start.
        m_ending = true;
        stopTiming();
        keepForNextStart();
        return true;
    }
    stopTiming();
    if (m_uses.document.IsModified() && !m_uses.files.QuerySaveChanges())
        return false;
    // Saved, or let go at the user's word.
    Finish();
    return true;
}

bool Recovery::keepForNextStart()
{
    if (m_journal) {
        m_journal->Settle();
        m_journal->Flush();
    }
    if (!m_uses.document.IsModified()) {
        Finish();
        return true;
    }
    if (m_journal && m_journal->Holds())
        return true;
    if (!keepElsewhere())
        return false;
    // What the state folder still holds is less than the copy kept.
    Finish();
    return true;
}

bool Recovery::keepElsewhere()
{
    QStringList places;
    if (!m_uses.document.Path().isEmpty())
        places << RecoveryFiles::UnsavedBeside(m_uses.document.Path());
    QString name = QFileInfo(m_uses.document.Name()).fileName();
    if (m_uses.document.IsUntitled())
        name = Public::UntitledName + QStringLiteral(".tlg");
    // Empty when the temporary folder named is not there.
    const QString temporary = QDir::tempPath();
    if (!temporary.isEmpty())
        places << RecoveryFiles::UnsavedBeside(QDir(temporary).filePath(name));
    const TimeLog &log = m_uses.log;
    for (const QString &path : places) {
        if (!LogFile::Write(path, log.dates(), log.lines()).ok())
            continue;
        Preferences &preferences = m_uses.preferences;
        QStringList kept = preferences.value(KeptElsewhereKey, QStringList()).toStringList();
        kept << path;
        preferences.setValue(KeptElsewhereKey, kept);
        return true;
    }
    return false;
}

void Recovery::cannotKeep(const QString &reason)
{
    if (m_told || m_ending)
        return;
    m_told = true;
    const QString message = QStringLiteral("Brindlewax cannot keep a record of unsaved work in ")
        + QDir::toNativeSeparators(m_folder) + QStringLiteral(": ") + reason
        + QStringLiteral(".\r\nSave often; unsaved changes will be lost if the program is "
                         "stopped.");
    // Said once the change that found it is over, never in the middle of it.
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            if (!m_ending)
                m_uses.dialogs.MsgBox(message,
                                           MsgBoxStyle::OKOnly + MsgBoxStyle::Exclamation);
        },
        Qt::QueuedConnection);
}

void Recovery::tellWhereKept()
{
    Preferences &preferences = m_uses.preferences;
    const QStringList kept = preferences.value(KeptElsewhereKey, QStringList()).toStringList();
    if (kept.isEmpty())
        return;
    preferences.setValue(KeptElsewhereKey, QStringList());
    m_uses.dialogs.MsgBox(
        QStringLiteral("When Brindlewax was last stopped, it could not keep a record of its "
                       "unsaved work in its own folder. The unsaved log was kept as:\r\n")
            + kept.join(QStringLiteral("\r\n")),
        MsgBoxStyle::OKOnly + MsgBoxStyle::Information);
}
