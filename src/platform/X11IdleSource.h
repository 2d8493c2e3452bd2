#pragma once

#include <optional>

#include <QtGlobal>

// The idle time the X server keeps, read through its screen-saver extension
// on the display the program's windows are on. Usable only when the program
// runs on X11 (the xcb platform).
class X11IdleSource
{
public:
    X11IdleSource();

    // True when the program is on an X11 display with the extension.
    bool IsAvailable() const { return m_display != nullptr; }
    // Milliseconds since the last input; nothing when unavailable.
    std::optional<qint64> IdleMs() const;

private:
    void *m_display = nullptr; // the program's own connection, Qt's
};
