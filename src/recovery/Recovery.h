#pragma once

#include "recovery/LogJournal.h"
#include "recovery/RecoveryUses.h"
#include "recovery/TimingRecord.h"

#include <QObject>
#include <QString>

#include <memory>

class QLockFile;
class StateFiles;

// Keeps what a crash, a kill, a power cut or a logout would otherwise lose:
// the running timing and the log's unsaved changes, as records in the state
// folder under an id of this copy's own (so two copies never take each
// other's). It follows the log's and the task timer's announcements; the
// next start offers what a copy left when it ended without finishing. A
// signal or the end of the desktop session stops a running timing as a
// click on the timer would, and keeps the changes for the next start: in
// the state folder, or beside the log or in the temporary folder when the
// state folder cannot hold them. When no record can be kept, the user is
// told once, and why.
class Recovery : public QObject
{
    Q_OBJECT

public:
    Recovery(RecoveryUses uses, QObject *parent);
    // The records stay: only a normal end removes them.
    ~Recovery() override;

    // Before anything else asks at start: offers what copies that ended
    // without finishing left, puts back what the user chooses, then takes
    // this copy's place in the state folder and starts keeping records.
    void RecoverAtStart();
    // A normal end: this copy's records go, as nothing is left to recover.
    void Finish();

    const QString &folder() const { return m_folder; }
    // This copy's id, which its records are named after; empty when no
    // record can be kept.
    const QString &id() const { return m_id; }

Q_SIGNALS:
    // Entries an earlier run left came back into the log.
    void entriesBroughtBack();

private:
    void startKeeping(QString id, std::unique_ptr<QLockFile> lock);
    void timingStarted();
    void timingTicked();
    void timingStopped();
    void timingRecorded();
    void writeTiming();
    void removeTiming();
    void stopTiming();
    void signalled();
    bool sessionEnding(bool mayAsk);
    // The program ends with no one to ask: the unsaved changes are kept for
    // the next start. False when nowhere could hold them.
    bool keepForNextStart();
    // The state folder cannot hold them: the log is written beside its file
    // or in the temporary folder, and the next start says where.
    bool keepElsewhere();
    // Says once, after the change that found it, that no record can be kept
    // and why.
    void cannotKeep(const QString &reason);
    // Says where an earlier run kept changes the state folder could not.
    void tellWhereKept();
    LogJournal::State logState() const;

    RecoveryUses m_uses;
    StateFiles &m_files;
    QString m_folder;
    QString m_id;
    std::unique_ptr<QLockFile> m_lock;
    LogJournal *m_journal = nullptr; // null when no record can be kept
    TimingRecord m_timing;          // the running timing, as last written
    bool m_stopPending = false;     // a timing stopped; its entry, if any, is on its way
    bool m_told = false;            // the user was told no record can be kept
    bool m_ending = false;          // ending at a signal: no one is there to tell
};
