#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Which of the desktop's window systems the program runs on, chosen before
// the application object is made.
//
// When the user has chosen none (no QT_QPA_PLATFORM, no "-platform") and the
// session offers both a Wayland display and an X display (XWayland), the
// program runs on the X display: there the timer window keeps its place
// and stays on top, which Wayland leaves to the compositor. With Wayland
// alone it runs natively.
//
// Natively on Wayland, Qt would load the graphics stack (EGL, Mesa and its
// LLVM: some 50 MB resident) only to ask whether it may draw the window's
// title bar itself. The program draws none there: the title bar is the
// compositor's where it offers one (KDE, Sway); where it does not (GNOME,
// weston), the window has no title bar, and is moved with the desktop's
// own keys. Setting QT_WAYLAND_DISABLE_WINDOWDECORATION=0 brings Qt's back.
namespace WindowSystem {

struct Choice
{
    QString platform;         // for QT_QPA_PLATFORM; empty leaves Qt's own choice
    bool noDecorations = false; // QT_WAYLAND_DISABLE_WINDOWDECORATION=1
};

// The choice for a program started in `environment` with Qt's
// `windowSystemArguments` (see CommandLine). A Wayland display counts when
// WAYLAND_DISPLAY names a socket that exists (a name within
// XDG_RUNTIME_DIR, or a full path), or WAYLAND_SOCKET hands one over, or
// the session is a Wayland one (XDG_SESSION_TYPE) with the usual socket
// "wayland-0" in XDG_RUNTIME_DIR; an X display when DISPLAY is set.
Choice Choose(const QProcessEnvironment &environment, const QStringList &windowSystemArguments);

// Chooses for this process and sets the environment Qt reads; run before
// the application object is made.
void Prepare(const QStringList &windowSystemArguments);

} // namespace WindowSystem
