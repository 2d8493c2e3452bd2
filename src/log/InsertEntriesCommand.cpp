/*
 * Redo hands the held entries to the log's insert; undo removes the rows they were given, which
 * match because the stack undoes later changes first.
 */
#include "log/InsertEntriesCommand.h"

InsertEntriesCommand::InsertEntriesCommand(TimeLog &log, TimeLog::Entries entries,
                                           const QString &caption)
    : QUndoCommand(caption)
    , m_log(log)
    , m_entries(std::move(entries))
{
}

void InsertEntriesCommand::redo()
{
    m_log.insert(m_entries);
}

void InsertEntriesCommand::undo()
{
    m_log.remove(m_entries.rows);
}
