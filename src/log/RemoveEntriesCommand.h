#pragma once

#include "log/TimeLog.h"

#include <QUndoCommand>

// Takes entries out of the log; undone, it puts them back where they stood.
class RemoveEntriesCommand final : public QUndoCommand
{
public:
    RemoveEntriesCommand(TimeLog &log, QList<qsizetype> rows, const QString &caption);

    void redo() override;
    void undo() override;

private:
    TimeLog &m_log;
    QList<qsizetype> m_rows;
    TimeLog::Entries m_removed;
};
