#pragma once

#include <QString>

// The running program's timing as `brindlewax --status` prints it, for a
// person ("DESIGN 01:23:05", "Not timing") or for a panel script (JSON on
// one line).
namespace StatusText {

struct Timing
{
    bool timing = false; // a task is being timed; the rest holds only then
    QString task;  // its label
    QString start; // the start, ISO 8601 local time ("2026-03-02T09:05:20")
    qint64 elapsedSeconds = 0;
};

inline const QString NotTiming = QStringLiteral("Not timing");

// "DESIGN 01:23:05": the label without its padding and the running count as
// the timer window shows it (the count alone for a task without a name);
// "Not timing" when nothing is timed.
QString Text(const Timing &timing);

// {"elapsed":4985,"start":"2026-03-02T09:05:20","task":"DESIGN","timing":true}
// or {"timing":false}; the keys in that order, no spaces.
QString Json(const Timing &timing);

} // namespace StatusText
