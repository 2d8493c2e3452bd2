#include "sync/MergeCommand.h"

#include <utility>

MergeCommand::MergeCommand(TimeLog &log, EntryText merged, const QString &caption)
    : QUndoCommand(caption)
    , m_log(log)
    , m_merged(std::move(merged))
{
}

void MergeCommand::redo()
{
    if (m_done) {
        exchange();
        return;
    }
    // The first time, the log measures the merged lines as it takes them in.
    m_done = true;
    m_other = m_log.takeAll();
    m_log.appendAll(std::exchange(m_merged, EntryText()));
}

void MergeCommand::undo()
{
    exchange();
}

void MergeCommand::exchange()
{
    TimeLog::Content held = m_log.takeAll();
    m_log.putAll(std::exchange(m_other, std::move(held)));
}
