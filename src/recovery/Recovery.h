#pragma once

#include "recovery/LogJournal.h"
#include "recovery/TimingRecord.h"

#include <QObject>
#include <QString>

#include <memory>

class Program;
class QLockFile;

// Keeps what a crash, a kill, a power cut or a logout would otherwise lose:
// the running timing and the log's unsaved changes, as records in the state
// folder under an id of this copy's own (so two copies never take each
// other's). It follows the log's and the task timer's announcements; the
// next start offers what a copy left when it ended without finishing. A
// signal or the end of the desktop session stops a running timing as a
// click on the timer would, and keeps the changes for the next start.
class Recovery : public QObject
{
    Q_OBJECT

public:
    // Takes this copy's place in the state folder and starts keeping records.
    explicit Recovery(Program &program);
    // The records stay: only a normal end removes them.
    ~Recovery() override;

    // Before anything else asks at start: offers what a copy that ended
    // without finishing left, and puts back what the user chooses.
    void RecoverAtStart();
    // A normal end: this copy's records go, as nothing is left to recover.
    void Finish();

    const QString &folder() const { return m_folder; }
    // This copy's id, which its records are named after.
    const QString &id() const { return m_id; }

private:
    void timingStarted();
    void timingTicked();
    void timingStopped();
    void writeTiming();
    void stopTiming();
    void signalled();
    bool sessionEnding(bool mayAsk);
    LogJournal::State logState() const;

    Program &m_program;
    QString m_folder;
    QString m_id;
    std::unique_ptr<QLockFile> m_lock;
    LogJournal *m_journal = nullptr; // null when no record can be kept
    TimingRecord m_timing;          // the running timing, as last written
};
