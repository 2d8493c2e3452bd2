#pragma once

#include <QDBusConnection>

#include <functional>

// The desktop's session bus, as the program meets it. The bus is used only
// where the environment names it: with no address set, the D-Bus library
// would start a bus of its own through the X server (a daemon that outlives
// the program, started with files in the home folder, and a start that can
// hang when there is no home folder).
namespace SessionBus {

// True when the environment gives the session bus's address.
bool HasAddress();

// Run before the first window is made. With no address set, every user of
// the bus in the process (Qt's accessibility bridge and tray among them)
// finds an address that connects nowhere at once, so none starts a bus. The
// menus stay in the program's windows, so the desktop's global menu is not
// looked for on the bus while the window is being built.
void PrepareForStart();

// The session bus, connected on the first call; a connection that is not
// connected when the environment names no bus.
QDBusConnection Connection();

// Gives a bus connection when first needed, so that nothing reaches a bus
// before the window is shown: SessionBus::Connection or
// QDBusConnection::systemBus in the program, a private bus in a test.
using Connector = std::function<QDBusConnection()>;

} // namespace SessionBus
