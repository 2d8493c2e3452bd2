#pragma once

#include <QWidget>

class Clock;
class QLabel;
class WindowPlacement;

// The small window shown while a task is timed: the running count, the task
// and its start time. A click on it, Space or Enter (not Alt+Enter), Ctrl+D
// or its close box stops the timing; Ctrl+T toggles top-most. A click counts
// once its press and release both reach the window, the press no sooner
// than the desktop's double-click interval after the window showed.
class TimerDisplay : public QWidget
{
    Q_OBJECT

public:
    static const QString DesignCount; // "00:00:00"

    // `clock` dates the opening; `placement` says which places are on a
    // screen.
    TimerDisplay(Clock &clock, WindowPlacement &placement);

    QLabel *lblElapsedTime = nullptr;
    QLabel *lblActivity = nullptr;
    QLabel *lblStarted = nullptr;
    QLabel *lblStartTime = nullptr;

    // Shows the window for the task `label` at `remembered` (its outer
    // top-left corner, pixels), or at `fallback` when that place is on no
    // screen (so the timer is never lost off screen).
    void Open(const QString &label, const QPoint &remembered, const QPoint &fallback);
    // Writes the running count; the title carries it while minimised.
    void ShowCount(const QString &count);
    // Ctrl+T: asks for the top-most preference to change.
    void ToggleOnTop() { Q_EMIT onTopToggled(); }

Q_SIGNALS:
    void onTopToggled();
    // The window closed, its outer top-left corner at `corner` (pixels):
    // the timing is to stop.
    void closed(const QPoint &corner);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void pressed();
    void released();

    Clock &m_clock;
    WindowPlacement &m_placement;
    qint64 m_shownAtMs = 0;   // boot-time clock when the window last opened
    bool m_pressSeen = false; // a press that counts, waiting for its release
};
