#pragma once

#include <QString>

#include <optional>

// How a report gathers its entries: by day, by week, by task, or by day or
// week and task within it.
enum class Grouping { Day, Week, Task, DayTask, WeekTask };

namespace Groupings {

inline bool ByDate(Grouping g) { return g != Grouping::Task; }
inline bool ByWeek(Grouping g) { return g == Grouping::Week || g == Grouping::WeekTask; }
inline bool ByTask(Grouping g)
{
    return g == Grouping::Task || g == Grouping::DayTask || g == Grouping::WeekTask;
}

// The command line's names: day, week, task, day,task and week,task.
std::optional<Grouping> Parse(const QString &name);

// The command line's name of a grouping.
QString Name(Grouping g);

// "by day", "by week", "by task", "by day and task", "by week and task".
QString Text(Grouping g);

} // namespace Groupings
