#include "recovery/Recovery.h"

#include "app/LogWindow.h"
#include "app/Program.h"
#include "files/FileLib.h"
#include "recovery/RecoveryCheck.h"
#include "recovery/RecoveryFiles.h"
#include "timing/TaskTimer.h"
#include "timing/TimerDisplay.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>

namespace {

// The timing record tells when the program was last seen running. It is
// written again once this much time has passed, not at every tick; after a
// suspend the first tick writes it, so it tells when the machine was last
// awake.
constexpr qint64 HeartbeatMs = 60 * 1000;

} // namespace

Recovery::Recovery(Program &program)
    : m_program(program)
    , m_folder(program.places().stateFolder)
{
    if (QDir().mkpath(m_folder)) {
        m_id = RecoveryFiles::NewId(m_folder, QCoreApplication::applicationPid());
        m_lock = std::make_unique<QLockFile>(
            RecoveryFiles::PathOf(m_folder, m_id, RecoveryFiles::LockSuffix));
        if (m_lock->tryLock(0))
            m_journal = new LogJournal(
                program.log(), RecoveryFiles::PathOf(m_folder, m_id, RecoveryFiles::JournalSuffix),
                [this] { return logState(); }, this);
    }
    // Without a state folder to write, nothing is kept; a signal still ends
    // the program cleanly.
    if (m_journal) {
        LogWindow &window = program.logWindow();
        TaskTimer &timer = window.taskTimer();
        // A save changes the title (and nothing in the log).
        connect(&window, &QWidget::windowTitleChanged, m_journal,
                &LogJournal::StateMayHaveChanged);
        connect(&window, &LogWindow::closed, this, &Recovery::Finish);
        connect(&timer, &TaskTimer::started, this, &Recovery::timingStarted);
        connect(&timer, &TaskTimer::ticked, this, &Recovery::timingTicked);
        connect(&timer, &TaskTimer::stopped, this, &Recovery::timingStopped);
    }
    program.endRequests().Watch(
        {[this] { signalled(); }, [this](bool mayAsk) { return sessionEnding(mayAsk); }});
}

Recovery::~Recovery()
{
    m_program.endRequests().Watch({});
}

void Recovery::RecoverAtStart()
{
    if (!m_journal)
        return;
    const qsizetype changes = RecoveryCheck(m_program, m_folder).Run(m_id);
    // What came back is this copy's to keep from now on.
    if (m_program.LogModified)
        m_journal->Rewrite(changes);
}

void Recovery::Finish()
{
    if (!m_journal)
        return;
    m_journal->Remove();
    QFile::remove(RecoveryFiles::PathOf(m_folder, m_id, RecoveryFiles::TimingSuffix));
}

LogJournal::State Recovery::logState() const
{
    LogJournal::State state;
    state.naming = {FileLib::LogName(m_program), m_program.LogPath, m_program.LogStamp};
    state.modified = m_program.LogModified;
    return state;
}

void Recovery::timingStarted()
{
    const QDateTime started = m_program.logWindow().taskTimer().StartTime();
    m_timing = {m_program.CurrentTask, started, started, FileLib::LogName(m_program),
                m_program.LogPath};
    writeTiming();
}

void Recovery::timingTicked()
{
    const QDateTime now = m_program.clock().now();
    if (!m_timing.started.isValid() || qAbs(m_timing.seen.msecsTo(now)) < HeartbeatMs)
        return;
    // A clock set back before the start shows no sign of life before it.
    m_timing.seen = qMax(m_timing.started, now);
    writeTiming();
}

void Recovery::timingStopped()
{
    m_timing = TimingRecord();
    QFile::remove(RecoveryFiles::PathOf(m_folder, m_id, RecoveryFiles::TimingSuffix));
}

void Recovery::writeTiming()
{
    RecoveryFiles::WriteWhole(RecoveryFiles::PathOf(m_folder, m_id, RecoveryFiles::TimingSuffix),
                              TimingRecords::Format(m_timing));
}

// As a click on the timer window would: the entry is appended.
void Recovery::stopTiming()
{
    LogWindow &window = m_program.logWindow();
    if (!window.taskTimer().IsRunning())
        return;
    if (m_program.hasTimerDisplay() && m_program.timerDisplay().isVisible())
        m_program.timerDisplay().close();
    else
        window.cmdStop_Click();
}

void Recovery::signalled()
{
    stopTiming();
    if (m_journal) {
        m_journal->Settle();
        if (!m_program.LogModified)
            Finish();
    }
    m_program.endRequests().Exit(0);
}

bool Recovery::sessionEnding(bool mayAsk)
{
    stopTiming();
    if (!mayAsk) {
        // Nobody to ask: the changes wait in the journal for the next start.
        if (m_journal)
            m_journal->Settle();
        if (!m_program.LogModified)
            Finish();
        return true;
    }
    if (m_program.LogModified && !FileLib::QuerySaveChanges(m_program))
        return false;
    // Saved, or let go at the user's word.
    Finish();
    return true;
}
