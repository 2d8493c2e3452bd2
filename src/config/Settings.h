#pragma once

#include <QDialog>
#include <QString>

#include <array>

class ConfigCommands;
class IdleSource;
class Preferences;
class PrintCommands;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TimingCommands;

// The modal settings dialog: the page title and print options, the ten task
// names, and the always-on-top preference with those for time away and the
// tray icon, on three tabs. Apply and OK copy the values into the running
// program; writing the configuration file is left to the caller, which does
// it however the dialog closed. The preferences for time away and the tray
// icon are the user's own and are kept at once; preferencesApplied() tells
// the capabilities that read them.
class Settings : public QDialog
{
    Q_OBJECT

public:
    static constexpr int TaskCount = 10;

    // The task names are `config`'s, the page title and print options
    // `print`'s, always-on-top `timing`'s; `idleSource` says whether time
    // away can be told at all. The dialog stands over `mainWindow`.
    Settings(ConfigCommands &config, PrintCommands &print, TimingCommands &timing,
             Preferences &preferences, IdleSource &idleSource, const QWidget &mainWindow);
    ~Settings() override;

    // Controls.
    QTabWidget *tbsOptions = nullptr;
    std::array<QWidget *, 3> picOptions{};
    QGroupBox *fraSample1 = nullptr, *fraPrintOptions = nullptr, *fraSample2 = nullptr,
              *fraSample3 = nullptr;
    QLineEdit *txtName = nullptr, *txtProject = nullptr, *txtDate = nullptr;
    QCheckBox *chkPrtFilename = nullptr, *chkPrtTotals = nullptr, *chkAlwaysOnTop = nullptr;
    std::array<QLineEdit *, TaskCount> tPhaseName{};
    // Time away and the tray icon, beside the always-on-top preference.
    QGroupBox *fraAway = nullptr;
    QSpinBox *spnIdleMinutes = nullptr;
    QLabel *lblIdleReason = nullptr; // why the limit cannot be used, when it cannot
    QCheckBox *chkTrayIcon = nullptr;
    // The reminders: of nothing timed, and of a long timing (minutes, 0 off).
    QSpinBox *spnRemindUntimed = nullptr;
    QSpinBox *spnRemindTiming = nullptr;
    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr, *cmdApply = nullptr;

    // The window system the program runs on, as Qt names it ("xcb",
    // "wayland"); natively on Wayland always-on-top cannot be chosen.
    QString WindowSystem;
    static inline const QString NoOnTopText = QStringLiteral(
        "The desktop does not let a program keep its window above others on Wayland.");

    // Shows the dialog centred on the screen with the program's current
    // values, and returns once it has closed.
    void ShowModal();

    void tbsOptions_Click();
    void tPhaseName_Change(int index);
    void cmdApply_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

Q_SIGNALS:
    void preferencesApplied();

private:
    void buildPrintSetup(QWidget *panel);
    void buildTaskNames(QWidget *panel);
    void buildPreferences(QWidget *panel);
    void buildAway(QWidget *panel);
    void buildReminders();
    void loadValues();
    void nextTab();

    ConfigCommands &m_config;
    PrintCommands &m_print;
    TimingCommands &m_timing;
    Preferences &m_preferences;
    IdleSource &m_idleSource;
    const QWidget &m_mainWindow;
    int m_shownLimit = 0; // minutes, as the dialog opened with them
};
