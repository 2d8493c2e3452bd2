/*
 * Reads the idle limit and the tray-icon choice from the preferences, checking and clamping the
 * stored limit.
 */
#include "config/PreferenceKeys.h"

#include "platform/Preferences.h"

#include <QtGlobal>

namespace PreferenceKeys {

qint64 IdleLimitMs(const Preferences &preferences)
{
    bool ok = false;
    const double minutes = preferences.value(IdleMinutes, DefaultIdleMinutes).toDouble(&ok);
    // A value that is not a number, is negative or is NaN gives the default of 10 minutes;
    // anything above 1440 minutes is cut to 1440.
    if (!ok || !(minutes >= 0))
        return qint64(DefaultIdleMinutes) * 60000;
    return qint64(qMin(minutes, double(LongestIdleMinutes)) * 60000);
}

int IdleLimitMinutes(const Preferences &preferences)
{
    // Half a minute is added before dividing, so 150000 ms (2.5 min) rounds to 3.
    return int((IdleLimitMs(preferences) + 30000) / 60000);
}

bool TrayIconShown(const Preferences &preferences)
{
    return preferences.value(TrayIcon, true).toBool();
}

} // namespace PreferenceKeys
