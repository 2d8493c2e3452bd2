/*
 * Then queues the step straight away when the window has no native handle yet or is already
 * exposed. Otherwise a FirstPaint owned by the window filters the handle's events and arms a 500
 * ms timer. Whichever of expose or timeout comes first calls runSoon, which queues the step once
 * and deletes the filter.
 */
#include "app/FirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {
constexpr int LongestWaitMs = 500;
} // namespace

FirstPaint::FirstPaint(QWidget &window, std::function<void()> step)
    : QObject(&window)
    , m_window(window)
    , m_step(std::move(step))
{
}

void FirstPaint::Then(QWidget &window, std::function<void()> step)
{
    QWindow *handle = window.windowHandle();
    if (!handle || handle->isExposed()) {
        QTimer::singleShot(0, &window, std::move(step));
        return;
    }
    auto *waiting = new FirstPaint(window, std::move(step));
    handle->installEventFilter(waiting);
    QTimer::singleShot(LongestWaitMs, waiting, &FirstPaint::runSoon);
}

// The window paints while its expose is delivered, after this filter.
bool FirstPaint::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && m_window.windowHandle() == watched
        && m_window.windowHandle()->isExposed())
        runSoon();
    return false;
}

void FirstPaint::runSoon()
{
    if (!m_step)
        return;
    QTimer::singleShot(0, &m_window, std::move(m_step));
    // A moved-from function need not be empty, so it is cleared here, and the later of the two
    // triggers finds nothing and returns early.
    m_step = nullptr;
    deleteLater();
}
