#pragma once

#include <QString>
#include <QStringList>

class TimeLog;

// The minutes of a log added up per task, in the order each task first
// appears, and in all, as a tab-aligned text:
//   a tab, then per task: label, space, sum, tab, CR, tab; then
//   "  Total   " and the grand total.
// Interruption lines carry negative minutes and lower their task's sum.
QString TotalTimesText(const QStringList &lines);
// The same over the lines of the log.
QString TotalTimesText(const TimeLog &log);
