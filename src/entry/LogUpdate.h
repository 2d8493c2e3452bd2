#pragma once

#include <QDialog>

class Clock;
class ConfigCommands;
class Dialogs;
class EntryFields;
class LogHistory;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TimeLog;

// The "Add Entry" dialog: entries that were not timed are typed in here, a
// date, a start and a stop time as HHMM digits and a task. Several can be
// added in one visit, and the ones added in this visit taken back, last first.
class LogUpdate : public QDialog
{
    Q_OBJECT

public:
    // The task names are `config`'s; `clock` gives today's date.
    LogUpdate(TimeLog &log, LogHistory &history, Clock &clock, Dialogs &dialogs,
              const ConfigCommands &config, QWidget *parent);

    QLabel *Label3 = nullptr;
    QLabel *Label6 = nullptr, *Label1 = nullptr, *Label2 = nullptr, *Label5 = nullptr;
    QLineEdit *txtDate = nullptr;
    QLineEdit *StartTime = nullptr;
    QLineEdit *StopTime = nullptr;
    QComboBox *TaskMenu = nullptr;
    QPushButton *cmdAddEntry = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdQuit = nullptr;

    // Entries added since the dialog opened and not taken back.
    int AddedCount = 0;

    // Readies a visit: today's date, no times, the task names of the main
    // window's buttons with none chosen, nothing added yet.
    void Prepare();
    // Prepares the dialog and shows it modally until it closes.
    int ShowModal();

    void cmdAddEntry_Click();
    void AddManualEntry();
    void cmdDelete_Click();
    void cmdQuit_Click();

Q_SIGNALS:
    // An entry was appended at the end of the log.
    void entryAppended();

private:
    void buildControls();
    void refuse(const QString &message, QWidget *field);

    TimeLog &m_log;
    LogHistory &m_history;
    Clock &m_clock;
    Dialogs &m_dialogs;
    const ConfigCommands &m_config;
    EntryFields *m_fields = nullptr;
};
