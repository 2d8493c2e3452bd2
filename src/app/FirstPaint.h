#pragma once

#include <QObject>

#include <functional>

class QWidget;
class QWindow;

// Runs a step once a window just shown has been painted: after its first
// expose (when it is painted) and one more turn of the event loop, so a slow
// step never leaves the window blank on screen. A window that is never
// exposed (started minimized) still gets the step, half a second on.
class FirstPaint final : public QObject
{
public:
    static void Then(QWidget &window, std::function<void()> step);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FirstPaint(QWidget &window, std::function<void()> step);
    void runSoon();

    QWidget &m_window;
    std::function<void()> m_step;
};
