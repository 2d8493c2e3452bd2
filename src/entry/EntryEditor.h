#pragma once

#include <QDialog>

class ConfigCommands;
class Dialogs;
class EntryFields;
class LogHistory;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TimeLog;

// The "Edit Entry" dialog: the Add Entry dialog's fields, filled with one
// entry of the log, and its comment. OK replaces the entry by the one the
// fields make, checked as a typed-in entry is, as one change that can be
// undone; an interruption shows its minutes in place of start and stop.
class EntryEditor : public QDialog
{
    Q_OBJECT

public:
    // The task names are `config`'s.
    EntryEditor(TimeLog &log, LogHistory &history, Dialogs &dialogs, const ConfigCommands &config,
                QWidget *parent);

    QLabel *Label6 = nullptr, *Label1 = nullptr, *Label2 = nullptr, *Label5 = nullptr;
    QLineEdit *txtDate = nullptr;
    QLineEdit *StartTime = nullptr;
    QLineEdit *StopTime = nullptr;
    QComboBox *TaskMenu = nullptr;
    QLabel *lblMinutes = nullptr;
    QLineEdit *txtMinutes = nullptr;
    QLabel *lblComment = nullptr;
    QLineEdit *txtComment = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    // Fills the fields with entry `row` of the log.
    void Prepare(qsizetype row);
    // Prepares the dialog for entry `row` and shows it modally until it closes.
    int Edit(qsizetype row);

    void cmdOK_Click();

    static const QString MinutesMessage;

private:
    void buildControls();

    TimeLog &m_log;
    LogHistory &m_history;
    Dialogs &m_dialogs;
    const ConfigCommands &m_config;
    EntryFields *m_fields = nullptr;
    qsizetype m_row = -1;
    QString m_line; // the entry's line when the dialog opened
    bool m_interruption = false;
};
