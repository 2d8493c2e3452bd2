/*
 * Keeps the tray icon in step with the preference, the desktop's tray and the task timer. Update
 * shows or hides the icon through TrayArea; while the tray is missing, it asks to be called again
 * once the tray appears. The menu is rebuilt from the task captions each time it is about to show.
 * A start or stop only updates the check marks and the Stop action, and each tick refreshes the
 * tooltip. The menu's commands go through TimingCommands: a stop closes the timer window, so it
 * takes the same path as a click there.
 */
#include "tray/TrayIcon.h"

#include "common/Public.h"
#include "config/ConfigCommands.h"
#include "platform/TrayArea.h"
#include "timing/TaskTimer.h"
#include "timing/TimerDisplay.h"
#include "timing/TimingCommands.h"
#include "tray/Beside.h"

#include <QActionGroup>
#include <QMenu>
#include <QScreen>
#include <QWidget>

TrayIcon::TrayIcon(TimingCommands &timing, const ConfigCommands &config, TrayArea &tray,
                   Preferences &preferences, QWidget &logWindow, QObject *parent)
    : QObject(parent)
    , m_timing(timing)
    , m_config(config)
    , m_tray(tray)
    , m_preferences(preferences)
    , m_window(logWindow)
    , m_timer(timing.taskTimer())
    , m_menu(std::make_unique<QMenu>())
{
    m_menu->setObjectName(QStringLiteral("trayMenu"));
    // One task runs at a time, or none.
    m_tasks = new QActionGroup(m_menu.get());
    // ExclusiveOptional lets the group have no checked action at all, as when nothing is timed.
    m_tasks->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    connect(m_menu.get(), &QMenu::aboutToShow, this, &TrayIcon::RebuildMenu);
    connect(&m_timer, &TaskTimer::started, this, &TrayIcon::timingChanged);
    connect(&m_timer, &TaskTimer::ticked, this, &TrayIcon::updateToolTip);
    connect(&m_timer, &TaskTimer::stopped, this, &TrayIcon::timingChanged);
    // The menu is built once here, so menu() has actions before the first showing.
    RebuildMenu();
}

TrayIcon::~TrayIcon()
{
    // An empty callback replaces any that Update left behind, since those capture this object.
    m_tray.WhenAvailable({});
    m_tray.Hide();
}

bool TrayIcon::ShowPreferred() const
{
    return PreferenceKeys::TrayIconShown(m_preferences);
}

void TrayIcon::Update()
{
    TrayArea &tray = m_tray;
    const bool available = tray.IsAvailable();
    const bool show = ShowPreferred() && available;
    // The desktop's tray may start after the program (as at login).
    if (ShowPreferred() && !available)
        tray.WhenAvailable([this] { Update(); });
    // Update registers a fresh WhenAvailable call each time it runs while the icon is wanted but
    // the tray is absent; the icon itself changes only when the outcome differs from m_shown.
    if (show == m_shown)
        return;
    m_shown = show;
    if (!show) {
        tray.Hide();
        return;
    }
    // The menu is rebuilt just before showing, so it matches the current captions.
    RebuildMenu();
    tray.SetToolTip(ToolTip());
    tray.Show(m_menu.get(), [this] { Clicked(); });
}

QString TrayIcon::ToolTip() const
{
    if (!m_timer.IsRunning())
        return NotTiming;
    // The label is trimmed, then joined to the count with one space.
    return m_timer.CurrentTask().trimmed() + QLatin1Char(' ') + m_timer.Count().CountText();
}

void TrayIcon::updateToolTip()
{
    // No tooltip is set while the icon is hidden; Update sets one when it shows the icon.
    if (m_shown)
        m_tray.SetToolTip(ToolTip());
}

// The menu's actions stay while one of them runs (it may start or stop the
// timing), so only their states change here.
void TrayIcon::timingChanged()
{
    m_stop->setEnabled(m_timer.IsRunning());
    // Each action is matched by the label in its data, not by its caption, so at most the one
    // whose label equals the running task is checked.
    for (QAction *action : m_tasks->actions())
        action->setChecked(isRunning(action->data().toString()));
    updateToolTip();
}

bool TrayIcon::isRunning(const QString &label) const
{
    return m_timer.IsRunning() && label == m_timer.CurrentTask();
}

void TrayIcon::RebuildMenu()
{
    // clear() removes the previous actions, including the old Stop action; m_stop is assigned
    // again below.
    m_menu->clear();
    // The task buttons' captions; a task without one has no button.
    const QStringList &captions = m_config.TaskCaptions();
    for (int i = 0; i < int(captions.size()); ++i) {
        const QString &caption = captions.at(i);
        // An empty caption gets no action, but `i` still advances. Captions {"A", "", "C"} give
        // trayTask(0) and trayTask(2), so each index still names its caption's position.
        if (caption.isEmpty())
            continue;
        QAction *start = m_menu->addAction(caption);
        start->setObjectName(QStringLiteral("trayTask(%1)").arg(i));
        start->setToolTip(QStringLiteral("Start timer for this task"));
        // The running task carries a check mark.
        const QString label = Public::TaskLabel(caption);
        // The data holds the label, which timingChanged compares with the running task.
        start->setData(label);
        start->setCheckable(true);
        start->setChecked(isRunning(label));
        m_tasks->addAction(start);
        // Only the index is captured; StartTask reads the caption again when the action is
        // triggered.
        connect(start, &QAction::triggered, this, [this, i] { StartTask(i); });
    }
    m_menu->addSeparator();
    m_stop = m_menu->addAction(QStringLiteral("&Stop Timing"));
    m_stop->setObjectName(QStringLiteral("trayStop"));
    m_stop->setEnabled(m_timer.IsRunning());
    connect(m_stop, &QAction::triggered, this, &TrayIcon::StopTiming);
    QAction *show = m_menu->addAction(QStringLiteral("Show &Log"));
    show->setObjectName(QStringLiteral("trayShowLog"));
    connect(show, &QAction::triggered, this, &TrayIcon::ShowLog);
    m_menu->addSeparator();
    QAction *quit = m_menu->addAction(QStringLiteral("&Quit"));
    quit->setObjectName(QStringLiteral("trayQuit"));
    connect(quit, &QAction::triggered, this, &TrayIcon::Quit);
}

void TrayIcon::StartTask(int index)
{
    // As a click on the timer window, then on the task's button.
    StopTiming();
    // If the timing is still running after the stop, the new task is not started.
    if (m_timer.IsRunning())
        return;
    // value() returns an empty string for an index beyond the captions.
    m_timing.btnPhase_Click(m_config.TaskCaptions().value(index));
}

void TrayIcon::StopTiming()
{
    // Closing the timer window takes the path of a click on it: the stop, then the entry.
    if (m_timer.IsRunning())
        m_timing.timerDisplay().close();
}

void TrayIcon::ShowLog()
{
    QWidget &window = m_window;
    // While timing, the timer window stays in sight beside the log window.
    if (m_timer.IsRunning() && m_timing.hasTimerDisplay()) {
        const TimerDisplay &display = m_timing.timerDisplay();
        if (display.isVisible() && !display.isMinimized())
            window.move(Beside::Place(display.frameGeometry(), window.frameGeometry().size(),
                                      display.screen()->availableGeometry()));
    }
    // showNormal restores a minimised window; show alone would leave it minimised.
    if (window.isMinimized())
        window.showNormal();
    else
        window.show();
    // Raising and activating bring the window to the front even when it was already visible.
    window.raise();
    window.activateWindow();
}

void TrayIcon::Quit()
{
    // The timing's entry is made first, so the close guard asks about it.
    StopTiming();
    // The log window closes only after the stop, so the entry already exists when it closes.
    m_window.close();
}

void TrayIcon::Clicked()
{
    // With no timing, a click shows the log, as the menu's Show Log does.
    if (!m_timer.IsRunning()) {
        ShowLog();
        return;
    }
    TimerDisplay &display = m_timing.timerDisplay();
    // showNormal restores a minimised timer window before it is raised.
    display.showNormal();
    display.raise();
    display.activateWindow();
}
