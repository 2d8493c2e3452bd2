/*
 * Decides, before Qt starts, which platform plugin to ask for and whether to turn off Qt's own
 * Wayland title bars. Choose reads only the environment and arguments it is given. Prepare feeds
 * it this process's environment and writes the result back with qputenv.
 */
#include "desktop/WindowSystem.h"

#include <QDir>
#include <QFileInfo>

namespace WindowSystem {

namespace {

const QString Wayland = QStringLiteral("wayland");
const QString Xcb = QStringLiteral("xcb");

// The platform the user named, if any: Qt takes the last "-platform" given.
QString chosenPlatform(const QProcessEnvironment &environment, const QStringList &arguments)
{
    QString chosen;
    // The loop stops one short of the end, so a trailing "-platform" with no value is ignored, and
    // later pairs overwrite earlier ones.
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i)
        if (arguments.at(i) == QLatin1String("-platform"))
            chosen = arguments.at(i + 1);
    return chosen.isEmpty() ? environment.value(QStringLiteral("QT_QPA_PLATFORM")) : chosen;
}

bool hasWayland(const QProcessEnvironment &environment)
{
    if (!environment.value(QStringLiteral("WAYLAND_SOCKET")).isEmpty())
        return true;
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    QString display = environment.value(QStringLiteral("WAYLAND_DISPLAY"));
    if (display.isEmpty()) {
        if (environment.value(QStringLiteral("XDG_SESSION_TYPE")) != Wayland)
            return false;
        display = QStringLiteral("wayland-0");
    }
    if (QDir::isAbsolutePath(display))
        return QFileInfo::exists(display);
    return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(display));
}

} // namespace

Choice Choose(const QProcessEnvironment &environment, const QStringList &windowSystemArguments)
{
    Choice choice;
    QString platform = chosenPlatform(environment, windowSystemArguments);
    // A platform is set only when the user named none; with an X display also present it is xcb,
    // otherwise wayland.
    if (platform.isEmpty() && hasWayland(environment)) {
        platform = environment.value(QStringLiteral("DISPLAY")).isEmpty() ? Wayland : Xcb;
        choice.platform = platform;
    }
    // Qt tries a list of platforms ("wayland;xcb") in order.
    const bool onWayland = platform.section(QLatin1Char(';'), 0, 0) == Wayland;
    // Either variable merely being present, even empty, leaves the decorations to Qt.
    choice.noDecorations = onWayland && !environment.contains(QStringLiteral("QT_WAYLAND_DISABLE_WINDOWDECORATION"))
        && !environment.contains(QStringLiteral("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION"));
    return choice;
}

void Prepare(const QStringList &windowSystemArguments)
{
    const Choice choice = Choose(QProcessEnvironment::systemEnvironment(), windowSystemArguments);
    if (!choice.platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", choice.platform.toLocal8Bit());
    if (choice.noDecorations)
        qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
}

} // namespace WindowSystem
