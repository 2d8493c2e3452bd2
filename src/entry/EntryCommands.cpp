/*
 * Owns the Add Entry and Edit Entry dialogs, building each one with the main window as parent the
 * first time its accessor or menu handler needs it. The handlers only open them.
 */
#include "entry/EntryCommands.h"

#include "entry/EntryEditor.h"
#include "entry/LogUpdate.h"
#include "log/LogSelection.h"

EntryCommands::EntryCommands(TimeLog &log, LogHistory &history, Clock &clock, Dialogs &dialogs,
                             const ConfigCommands &config, QItemSelectionModel &selection,
                             QWidget &mainWindow)
    : m_log(log)
    , m_history(history)
    , m_clock(clock)
    , m_dialogs(dialogs)
    , m_config(config)
    , m_selection(selection)
    , m_mainWindow(mainWindow)
{
}

EntryCommands::~EntryCommands() = default;

LogUpdate &EntryCommands::logUpdate()
{
    if (!m_logUpdate) {
        m_logUpdate = std::make_unique<LogUpdate>(m_log, m_history, m_clock, m_dialogs, m_config,
                                                  &m_mainWindow);
        // The appended signal is connected once, when the dialog is made, so every entry appended
        // through it reaches this object's listeners.
        connect(m_logUpdate.get(), &LogUpdate::entryAppended, this,
                &EntryCommands::entryAppended);
    }
    return *m_logUpdate;
}

EntryEditor &EntryCommands::entryEditor()
{
    if (!m_entryEditor)
        m_entryEditor =
            std::make_unique<EntryEditor>(m_log, m_history, m_dialogs, m_config, &m_mainWindow);
    return *m_entryEditor;
}

void EntryCommands::mnuUpdate_Click()
{
    logUpdate().ShowModal();
}

void EntryCommands::mnuEditEntry_Click()
{
    // Nothing opens unless the selection yields a single row.
    if (const std::optional<qsizetype> row = LogSelection::OneRow(m_selection))
        entryEditor().Edit(*row);
}
