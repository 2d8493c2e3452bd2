/*
 * Undoable edit of one entry's date and line, done as a swap between the log and the command, so
 * one step serves both redo and undo.
 */
#include "log/ReplaceEntryCommand.h"

#include "log/TimeLog.h"

ReplaceEntryCommand::ReplaceEntryCommand(TimeLog &log, qsizetype row, const QString &date,
                                         const QString &line, const QString &caption)
    : QUndoCommand(caption)
    , m_log(log)
    , m_row(row)
    , m_date(date)
    , m_line(line)
{
}

void ReplaceEntryCommand::redo()
{
    exchange();
}

void ReplaceEntryCommand::undo()
{
    exchange();
}

void ReplaceEntryCommand::exchange()
{
    // Read before the replace: afterwards the row holds the kept text, and the old one would be
    // gone.
    const QString date = m_log.date(m_row);
    const QString line = m_log.line(m_row);
    m_log.replace(m_row, m_date, m_line);
    m_date = date;
    m_line = line;
}
