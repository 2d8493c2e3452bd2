#include "log/ClearLogCommand.h"

#include "app/Program.h"
#include "common/Public.h"
#include "files/FileLib.h"
#include "log/LogHistory.h"

ClearLogCommand::ClearLogCommand(Program &program)
    : QUndoCommand(QStringLiteral("Clear Log"))
    , m_program(program)
    , m_naming{Public::UntitledName, QString(), FileStamp()}
    , m_saved(program.history().index() + 1) // the cleared log is its own saved point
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
    const FileLib::Naming naming = FileLib::CurrentNaming(m_program);
    const int saved = history.savedIndex();
    FileLib::RestoreNaming(m_program, m_naming);
    history.setSavedIndex(m_saved);
    m_naming = naming;
    m_saved = saved;
}
