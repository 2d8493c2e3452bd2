#pragma once

#include <QString>

#include <optional>

// How a report gathers its entries: by day or by week, by log, by task, or
// by several of these, the date first, then the log, then the task. Each
// value is the set of what it groups by.
enum class Grouping {
    Day = 1,
    Week = 2,
    Task = 4,
    DayTask = Day | Task,
    WeekTask = Week | Task,
    Log = 8,
    DayLog = Day | Log,
    WeekLog = Week | Log,
    LogTask = Log | Task,
    DayLogTask = Day | Log | Task,
    WeekLogTask = Week | Log | Task,
};

namespace Groupings {

inline bool ByDate(Grouping g)
{
    return (int(g) & (int(Grouping::Day) | int(Grouping::Week))) != 0;
}
inline bool ByWeek(Grouping g) { return (int(g) & int(Grouping::Week)) != 0; }
inline bool ByLog(Grouping g) { return (int(g) & int(Grouping::Log)) != 0; }
inline bool ByTask(Grouping g) { return (int(g) & int(Grouping::Task)) != 0; }

// The command line's names: day, week, task, day,task, week,task, log,
// day,log, week,log, log,task, day,log,task and week,log,task.
std::optional<Grouping> Parse(const QString &name);

// The command line's name of a grouping.
QString Name(Grouping g);

// "by day", "by week", "by task", "by day and task", "by week and task",
// "by log", "by day and log", "by log and task", "by day, log and task"...
QString Text(Grouping g);

} // namespace Groupings
