/*
 * Maps each Grouping to its command-line name and to its display text through one table, which all
 * three functions search from the start.
 */
#include "report/Grouping.h"

namespace Groupings {

namespace {

struct Named
{
    Grouping grouping;
    const char *name;
    const char *text;
};

// A name must match as a whole, so "task,day" is not accepted even though "day,task" is.
constexpr Named Names[] = {{Grouping::Day, "day", "by day"},
                          {Grouping::Week, "week", "by week"},
                          {Grouping::Task, "task", "by task"},
                          {Grouping::DayTask, "day,task", "by day and task"},
                          {Grouping::WeekTask, "week,task", "by week and task"},
                          {Grouping::Log, "log", "by log"},
                          {Grouping::DayLog, "day,log", "by day and log"},
                          {Grouping::WeekLog, "week,log", "by week and log"},
                          {Grouping::LogTask, "log,task", "by log and task"},
                          {Grouping::DayLogTask, "day,log,task", "by day, log and task"},
                          {Grouping::WeekLogTask, "week,log,task", "by week, log and task"}};

} // namespace

std::optional<Grouping> Parse(const QString &name)
{
    for (const Named &n : Names)
        if (name == QLatin1String(n.name))
            return n.grouping;
    return std::nullopt;
}

QString Name(Grouping g)
{
    for (const Named &n : Names)
        if (n.grouping == g)
            return QLatin1String(n.name);
    // A value missing from the table, such as Day | Week, gives an empty string, and Text does the
    // same.
    return QString();
}

QString Text(Grouping g)
{
    for (const Named &n : Names)
        if (n.grouping == g)
            return QLatin1String(n.text);
    return QString();
}

} // namespace Groupings
