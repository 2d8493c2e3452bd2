#include "files/ClearLogCommand.h"

#include "common/Public.h"

ClearLogCommand::ClearLogCommand(LogDocument &document, TimeLog &log)
    : QUndoCommand(QStringLiteral("Clear Log"))
    , m_document(document)
    , m_log(log)
    , m_naming{Public::UntitledName, QString(), FileStamp(), EntryText()}
    // The cleared log is its own saved point.
    , m_saved{document.history().index() + 1, document.SavedPoint().saves}
{
}

void ClearLogCommand::redo()
{
    m_content = m_log.takeAll();
    exchangeNaming();
}

void ClearLogCommand::undo()
{
    m_log.putAll(std::move(m_content));
    m_content = {};
    exchangeNaming();
}

void ClearLogCommand::exchangeNaming()
{
    const LogHistory::SavedPoint saved = m_document.SavedPoint();
    // After a later save the file holds what that save wrote: the log keeps
    // the name and file of that save, and counts as modified anywhere but at
    // its point. Saves never stop counting, so the kept ones stay unused.
    if (!m_document.RestoreSavedPoint(m_saved))
        return;
    const LogDocument::Naming naming = m_document.CurrentNaming();
    m_document.RestoreNaming(m_naming);
    m_naming = naming;
    m_saved = saved;
}
