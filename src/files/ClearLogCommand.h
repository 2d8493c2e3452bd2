#pragma once

#include "files/LogDocument.h"
#include "log/LogHistory.h"
#include "log/TimeLog.h"

#include <QString>
#include <QUndoCommand>

// Clear Log: the log is emptied, untitled and unmodified. Undone, the
// entries come back with the name the log had and its saved point, so a log
// cleared straight after it was read or saved is unmodified again, and any
// other comes back modified. Once the log was saved after the clear, undo
// and redo move the entries only: the log keeps the name of that save and is
// modified wherever it differs from what the save wrote. The lists are
// handed over, never copied.
class ClearLogCommand final : public QUndoCommand
{
public:
    ClearLogCommand(LogDocument &document, TimeLog &log);

    void redo() override;
    void undo() override;

private:
    // The log takes the kept name and saved point, and the command keeps the
    // ones they replace.
    void exchangeNaming();

    LogDocument &m_document;
    TimeLog &m_log;
    TimeLog::Content m_content; // the entries while the log is cleared
    LogDocument::Naming m_naming;
    LogHistory::SavedPoint m_saved;
};
