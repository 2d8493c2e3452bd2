#pragma once

#include "config/PreferenceKeys.h"

#include <QObject>
#include <QString>

#include <memory>

class ConfigCommands;
class Preferences;
class QAction;
class QActionGroup;
class QMenu;
class QWidget;
class TaskTimer;
class TimingCommands;
class TrayArea;

// The program's icon in the desktop's tray, while the desktop has one and
// the user has not turned it off (a tray that starts later gets it then):
// its tooltip shows the running task and its count, its menu starts any task
// (the running one checked), stops the timing, shows the log window beside
// the timer window and quits; a click brings up the timer window while
// timing, the log window otherwise.
class TrayIcon : public QObject
{
    Q_OBJECT

public:
    // The user's preference: show the icon (on unless turned off).
    static inline const QString ShowKey = PreferenceKeys::TrayIcon;
    static inline const QString NotTiming = QStringLiteral("Not timing");

    // Follows the timing's task timer; the menu's tasks are the
    // configuration's task names; Show Log and Quit act on `logWindow`.
    TrayIcon(TimingCommands &timing, const ConfigCommands &config, TrayArea &tray,
             Preferences &preferences, QWidget &logWindow, QObject *parent);
    ~TrayIcon() override;

    // Shows or hides the icon as the preference and the desktop allow.
    void Update();
    bool IsShown() const { return m_shown; }
    bool ShowPreferred() const;

    // "DESIGN 01:23:05" while timing, else "Not timing".
    QString ToolTip() const;
    // The menu, made anew for each showing from the task buttons as they are.
    QMenu *menu() const { return m_menu.get(); }
    void RebuildMenu();

    // The menu's commands and the click.
    void StartTask(int index);
    void StopTiming();
    void ShowLog();
    void Quit();
    void Clicked();

private:
    void updateToolTip();
    void timingChanged();
    bool isRunning(const QString &label) const;

    TimingCommands &m_timing;
    const ConfigCommands &m_config;
    TrayArea &m_tray;
    Preferences &m_preferences;
    QWidget &m_window;
    TaskTimer &m_timer;
    std::unique_ptr<QMenu> m_menu;
    QAction *m_stop = nullptr;        // in the menu
    QActionGroup *m_tasks = nullptr; // the menu's task actions
    bool m_shown = false;
};
