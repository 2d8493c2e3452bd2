#include "platform/QtWindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

void QtWindowPlacement::SetTopMost(QWidget *window, bool on)
{
    if (!window)
        return;
    // Changing the flag on the native window keeps it mapped, in place and at
    // its size; changing it on the widget would hide and re-create it.
    window->winId();
    QWindow *handle = window->windowHandle();
    if (!handle)
        return;
    if (handle->flags().testFlag(Qt::WindowStaysOnTopHint) != on)
        handle->setFlag(Qt::WindowStaysOnTopHint, on);
    if (on && window->isVisible())
        handle->raise();
}

bool QtWindowPlacement::IsOnScreen(const QRect &rect) const
{
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens)
        if (screen->availableGeometry().intersects(rect))
            return true;
    return false;
}
