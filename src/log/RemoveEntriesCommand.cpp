/*
 * Undoable removal: redo lifts the rows out of the log and keeps what came out, and undo puts
 * exactly those entries back.
 */
#include "log/RemoveEntriesCommand.h"

RemoveEntriesCommand::RemoveEntriesCommand(TimeLog &log, QList<qsizetype> rows,
                                           const QString &caption)
    : QUndoCommand(caption)
    , m_log(log)
    , m_rows(std::move(rows))
{
}

void RemoveEntriesCommand::redo()
{
    m_removed = m_log.remove(m_rows);
}

void RemoveEntriesCommand::undo()
{
    m_log.insert(m_removed);
}
