#pragma once

#include <QString>

// The names under which the running program is controlled over the
// session bus: its application ID, as the desktop knows it from its
// metainfo, and the errors it answers with.
namespace ControlNames {

inline const QString Service = QStringLiteral("example.ostrovane.brindlewax");
inline const QString Path = QStringLiteral("/example/ostrovane/brindlewax");
inline constexpr char Interface[] = "example.ostrovane.brindlewax.Timing";

// The word names no task, or the number no button.
inline const QString UnknownTask = QStringLiteral("example.ostrovane.brindlewax.Error.UnknownTask");
// Stop or an interruption with nothing to act on.
inline const QString NotTiming = QStringLiteral("example.ostrovane.brindlewax.Error.NotTiming");
// The timing refused what was asked, for the reason in the message.
inline const QString Refused = QStringLiteral("example.ostrovane.brindlewax.Error.Refused");

} // namespace ControlNames
