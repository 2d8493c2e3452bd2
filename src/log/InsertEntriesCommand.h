#pragma once

#include "log/TimeLog.h"

#include <QUndoCommand>

// Puts entries into the log at their rows (a timed, typed-in or interruption
// entry at the end); undone, it takes them out again.
class InsertEntriesCommand final : public QUndoCommand
{
public:
    InsertEntriesCommand(TimeLog &log, TimeLog::Entries entries, const QString &caption);

    void redo() override;
    void undo() override;

private:
    TimeLog &m_log;
    TimeLog::Entries m_entries;
};
