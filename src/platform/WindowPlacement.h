#pragma once

#include <QRect>

class QWidget;

// Window-system services for placing windows.
class WindowPlacement
{
public:
    virtual ~WindowPlacement() = default;

    // Places the window above all windows that are not top-most (on), or
    // releases it from there (off). The window keeps its place and size.
    virtual void SetTopMost(QWidget *window, bool on) = 0;

    // True when some part of the rectangle (pixels, screen coordinates) lies
    // on a screen.
    virtual bool IsOnScreen(const QRect &rect) const = 0;
};
