/*
 * Reads the X server's idle time through its screen-saver extension on Qt's own display
 * connection; the constructor checks the platform and the extension once, and IdleMs asks the
 * server again on every call.
 */
#include "platform/X11IdleSource.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

X11IdleSource::X11IdleSource()
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        return;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    int event = 0, error = 0;
    if (display && XScreenSaverQueryExtension(display, &event, &error))
        m_display = display;
}

std::optional<qint64> X11IdleSource::IdleMs() const
{
    if (!m_display)
        return std::nullopt;
    auto *display = static_cast<Display *>(m_display);
    // Filled in place, so nothing is allocated by the library.
    XScreenSaverInfo info{};
    // A failed query gives nothing rather than zero, so no idle time is made up.
    if (!XScreenSaverQueryInfo(display, DefaultRootWindow(display), &info))
        return std::nullopt;
    return qint64(info.idle);
}
