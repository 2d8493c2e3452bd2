#pragma once

#include <QString>

// The names the desktop knows the program by.
namespace Identity {

inline const QString OrganizationName = QStringLiteral("Ostrovane");
inline const QString OrganizationDomain = QStringLiteral("ostrovane.example");
inline const QString ApplicationName = QStringLiteral("Brindlewax");
// The desktop entry's name without ".desktop"; the window system matches the
// program's windows to the entry and its icon by it.
inline const QString DesktopFileName = QStringLiteral("brindlewax");

// Sets the organisation and application names, the version and the desktop
// entry's name. The user's folders are named after the first two, so this
// comes before anything looks for them.
void Set();

} // namespace Identity
