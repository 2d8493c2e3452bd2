#pragma once

#include <QObject>
#include <QString>

#include <memory>

class Clock;
class Dialogs;
class LogHistory;
class QRect;
class QTimer;
class QWidget;
class TaskTimer;
class TimeLog;
class TimerDisplay;
class WindowPlacement;

// Timing a task: the start from a task button, the tick of `tmrWatch`, the
// timer window and the stop that appends the entry. The main window hides
// while a task is timed and comes back at the stop. What must follow a new
// entry (the window's scroll, the recovery records, the idle watch's
// interruption) follows entryRecorded().
class TimingCommands : public QObject
{
    Q_OBJECT

public:
    // `mainWindow` hides while a task is timed; the timer window first
    // opens at its corner.
    TimingCommands(TimeLog &log, LogHistory &history, Clock &clock, Dialogs &dialogs,
                   WindowPlacement &placement, QWidget &mainWindow);
    ~TimingCommands() override;

    // Twips: where the timer window opens, its outer top-left corner. The
    // main window's corner at start, then where the timer window was left.
    int TimerTop = 0;
    int TimerLeft = 0;
    // The timer window stays above the others (Ctrl+T there, or Settings).
    bool AlwaysOnTop = false;
    // The window system the program runs on, as Qt names it ("xcb",
    // "wayland"). Natively on Wayland the timer window opens in the middle
    // of the main window's screen, not where it was left.
    QString WindowSystem;

    TaskTimer &taskTimer() { return *m_timer; }
    QTimer *tmrWatch() const;
    // The label of the task being timed, and "hh:mm" at which it started.
    const QString &CurrentTask() const;
    const QString &StartClock() const;

    // The timer window, made on first use.
    TimerDisplay &timerDisplay();
    bool hasTimerDisplay() const { return m_timerDisplay != nullptr; }

    // A task button was clicked; `caption` is its caption.
    void btnPhase_Click(const QString &caption);
    void StartTask(const QString &label);
    void tmrWatch_Timer();
    void UpdateTimerDisplay();
    // The stop: the main window comes back and the entry is appended.
    void cmdStop_Click();
    // The timing has run as long as one entry can hold: it stops as a click
    // on the timer window stops it.
    void TimingLimitReached();
    // Stops the tick without making an entry (start-up).
    void StopTiming();
    // The main window's outer place (pixels) at start: the timer window's
    // first place.
    void RecordStartPlace(const QRect &outer);

    // What the main window's status line says: the running task and its
    // start; empty while no task is timed.
    QString StatusText() const;

Q_SIGNALS:
    // A timing began or ended; StatusText() tells the new state.
    void timingChanged();
    // The stopped timing's entry is in the log now.
    void entryRecorded();

private:
    void toggleOnTop();
    void timerClosed(const QPoint &corner);

    TimeLog &m_log;
    LogHistory &m_history;
    Clock &m_clock;
    Dialogs &m_dialogs;
    WindowPlacement &m_placement;
    QWidget &m_mainWindow;
    TaskTimer *m_timer;
    std::unique_ptr<TimerDisplay> m_timerDisplay;
};
