#pragma once

#include "log/EntryText.h"
#include "log/TimeLog.h"

#include <QString>
#include <QUndoCommand>

// The log becomes the entries of a merge with its file or a copy of it;
// undone, the log is again what it was before. The whole content is handed
// over each way, never copied entry by entry.
class MergeCommand final : public QUndoCommand
{
public:
    MergeCommand(TimeLog &log, EntryText merged, const QString &caption);

    void redo() override;
    void undo() override;

private:
    void exchange();

    TimeLog &m_log;
    EntryText m_merged;        // until the first redo
    TimeLog::Content m_other;  // the content the log does not hold now
    bool m_done = false;
};
