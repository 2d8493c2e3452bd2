// The manual entry command.
#include "app/LogWindow.h"
#include "app/Program.h"
#include "entry/EntryEditor.h"
#include "entry/LogUpdate.h"
#include "log/LogSelection.h"

#include <QListView>

void LogWindow::mnuUpdate_Click()
{
    m_program.logUpdate().ShowModal();
}

void LogWindow::mnuEditEntry_Click()
{
    if (const std::optional<qsizetype> row = LogSelection::OneRow(*List1->selectionModel()))
        m_program.entryEditor().Edit(*row);
}
