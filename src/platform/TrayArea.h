#pragma once

#include <QString>

#include <functional>

class QMenu;

// The desktop's notification area (the tray) and the program's one icon in
// it. The menu stays the caller's.
class TrayArea
{
public:
    virtual ~TrayArea() = default;
    // True when the desktop has a tray to show the icon in.
    virtual bool IsAvailable() const = 0;
    // Calls `appeared` once when a tray comes where there was none (the
    // desktop's tray may start after the program, as at login); a later
    // call replaces the earlier one, an empty one stops the waiting.
    virtual void WhenAvailable(std::function<void()> appeared) = 0;
    // Shows the icon with its menu; `clicked` is called on a plain click.
    virtual void Show(QMenu *menu, std::function<void()> clicked) = 0;
    virtual void Hide() = 0;
    virtual void SetToolTip(const QString &text) = 0;
};
