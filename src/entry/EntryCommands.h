#pragma once

#include <QObject>

#include <memory>

class Clock;
class ConfigCommands;
class Dialogs;
class EntryEditor;
class LogHistory;
class LogUpdate;
class QItemSelectionModel;
class QWidget;
class TimeLog;

// Entries typed in by hand: Add Log Entry (the Add Entry dialog) and Edit
// Entry on the chosen entry. Both dialogs offer the task names of the
// configuration and are made on first use, over the main window.
class EntryCommands : public QObject
{
    Q_OBJECT

public:
    // `selection` holds the entries chosen in the visible log.
    EntryCommands(TimeLog &log, LogHistory &history, Clock &clock, Dialogs &dialogs,
                  const ConfigCommands &config, QItemSelectionModel &selection,
                  QWidget &mainWindow);
    ~EntryCommands() override;

    void mnuUpdate_Click();
    void mnuEditEntry_Click();

    LogUpdate &logUpdate();
    EntryEditor &entryEditor();

Q_SIGNALS:
    // An entry typed in was appended at the end of the log.
    void entryAppended();

private:
    TimeLog &m_log;
    LogHistory &m_history;
    Clock &m_clock;
    Dialogs &m_dialogs;
    const ConfigCommands &m_config;
    QItemSelectionModel &m_selection;
    QWidget &m_mainWindow;
    std::unique_ptr<LogUpdate> m_logUpdate;     // a child of the main window
    std::unique_ptr<EntryEditor> m_entryEditor; // a child of the main window
};
