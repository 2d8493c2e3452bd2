#include "log/ClearLogCommand.h"

#include "app/Program.h"
#include "common/Public.h"
#include "files/FileLib.h"
#include "log/LogHistory.h"

ClearLogCommand::ClearLogCommand(Program &program)
    : QUndoCommand(QStringLiteral("Clear Log"))
    , m_program(program)
    , m_naming{Public::UntitledName, QString(), FileStamp()}
    // The cleared log is its own saved point.
    , m_saved{program.history().index() + 1, program.history().savedPoint().saves}
{
}

void ClearLogCommand::redo()
{
    m_content = m_program.log().takeAll();
    exchangeNaming();
}

void ClearLogCommand::undo()
{
    m_program.log().putAll(std::move(m_content));
    m_content = {};
    exchangeNaming();
}

void ClearLogCommand::exchangeNaming()
{
    LogHistory &history = m_program.history();
    const LogHistory::SavedPoint saved = history.savedPoint();
    // After a later save the file holds what that save wrote: the log keeps
    // the name and file of that save, and counts as modified anywhere but at
    // its point. Saves never stop counting, so the kept ones stay unused.
    if (!history.restoreSavedPoint(m_saved))
        return;
    const FileLib::Naming naming = FileLib::CurrentNaming(m_program);
    FileLib::RestoreNaming(m_program, m_naming);
    m_naming = naming;
    m_saved = saved;
}
