#pragma once

#include <QString>

class Preferences;

// The user's preferences that the Settings dialog edits for capabilities
// that stand above it (the idle watch, the tray icon), kept here so that
// the dialog and those capabilities read them alike.
namespace PreferenceKeys {

// Minutes without input, while timing, that count as away; 0 turns the
// idle watch off.
inline const QString IdleMinutes = QStringLiteral("IdleMinutes");
inline constexpr int DefaultIdleMinutes = 10;
inline constexpr int LongestIdleMinutes = 24 * 60;

// Show the program's icon in the tray (on unless turned off).
inline const QString TrayIcon = QStringLiteral("TrayIcon");

// The idle limit as the preferences hold it, within 0 and
// LongestIdleMinutes, in milliseconds: the Settings dialog keeps whole
// minutes, a part of a minute kept by other means counts too.
qint64 IdleLimitMs(const Preferences &preferences);
// The same in whole minutes, rounded.
int IdleLimitMinutes(const Preferences &preferences);

bool TrayIconShown(const Preferences &preferences);

// Minutes of work at the desk with nothing timed before a reminder says so;
// 0, the default, turns that reminder off.
inline const QString RemindUntimedMinutes = QStringLiteral("RemindUntimedMinutes");
inline constexpr int DefaultRemindUntimedMinutes = 0;
inline constexpr int LongestRemindUntimedMinutes = 240;
// Minutes of one timing before a reminder says how long it has run; 0 never.
inline const QString RemindTimingMinutes = QStringLiteral("RemindTimingMinutes");
inline constexpr int DefaultRemindTimingMinutes = 4 * 60;
inline constexpr int LongestRemindTimingMinutes = 24 * 60;

} // namespace PreferenceKeys
