#pragma once

#include <QWidget>

class Program;
class QLabel;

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

    explicit TimerDisplay(Program &program);

    QLabel *lblElapsedTime = nullptr;
    QLabel *lblActivity = nullptr;
    QLabel *lblStarted = nullptr;
    QLabel *lblStartTime = nullptr;

    // Shows the window at TimerTop, TimerLeft for the task being timed.
    void Open();
    // Writes the running count; the title carries it while minimised.
    void ShowCount(const QString &count);
    void ToggleOnTop();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QPoint openingPlace() const;
    void pressed();
    void released();

    Program &m_program;
    qint64 m_shownAtMs = 0;   // boot-time clock when the window last opened
    bool m_pressSeen = false; // a press that counts, waiting for its release
};
