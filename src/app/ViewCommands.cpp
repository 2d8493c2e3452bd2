// How the main window shows the log: the date column and the commands on
// the chosen entries.
#include "app/LogLineDelegate.h"
#include "app/LogWindow.h"
#include "app/Program.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>

void LogWindow::mnuShowDates_Click()
{
    const bool on = mnuShowDates->isChecked();
    m_program.preferences().setValue(ShowDatesKey, on);
    SetShowDates(on);
}

void LogWindow::SetShowDates(bool on)
{
    mnuShowDates->setChecked(on);
    m_lineDelegate->setShowDates(on);
    colStart->setText(LogLineDelegate::Header(on));
}

void LogWindow::updateEntryCommands()
{
    const bool chosen = List1->selectionModel()->hasSelection();
    for (QAction *command : {mnuEditEntry, mnuDeleteEntry, mnuAddComment, mnuCopy})
        command->setEnabled(chosen);
}
