// How the main window shows the log: the date column and the commands on
// the chosen entries.
#include "app/LogLineDelegate.h"
#include "app/LogWindow.h"
#include "log/TimeLog.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>

// The commands on chosen entries, offered by the list's context menu too.
void LogWindow::buildEntryCommands()
{
    mnuShowDates->setCheckable(true);
    mnuAddComment = new QAction(QStringLiteral("&Add Comment..."), this);
    mnuAddComment->setObjectName(QStringLiteral("mnuAddComment"));
    mnuCopy = new QAction(QStringLiteral("&Copy"), this);
    mnuCopy->setObjectName(QStringLiteral("mnuCopy"));
    mnuCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));

    List1->addActions({mnuEditEntry, mnuDeleteEntry, mnuAddComment, mnuCopy});
    List1->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(List1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &LogWindow::updateEntryCommands);
    connect(&m_log, &QAbstractItemModel::modelReset, this,
            &LogWindow::updateEntryCommands);
    updateEntryCommands();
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
