#pragma once

#include "report/Period.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

class QCommandLineParser;
class QTextStream;

// Reports and exports from the command line, without a window:
//
//   brindlewax --report [--period P] [--by G] [--format text|csv|json] LOG...
//   brindlewax --export csv|json [--period P] LOG...
//
// (and any format a capability above adds to --export)
//
// The period is today, yesterday, week, last-week, month, last-month, all
// (the default) or FROM..TO; the grouping day (the default), week, log,
// task, or day or week, log and task joined in that order (day,task,
// log,task, week,log,task...); the format text (the default), csv or json.
// Several logs are reported as one; their entries all count, the same
// entry in two logs twice.
namespace ReportCommand {

inline constexpr int Done = 0;
inline constexpr int Unreadable = 1; // a log could not be read, or the output written
inline constexpr int BadOption = 2;  // a wrong or missing option or argument

// Hands over one entry of a log: its date and its line.
using Entry = std::function<void(QStringView date, QStringView line)>;

// An export format that a capability standing above the report adds (the
// calendar's): the options are checked, the period read and the logs named
// here as for csv and json, and `run` writes the export.
struct MoreExport
{
    QString format; // given after --export
    // The export of `logs` (each going by the name at the same place in
    // `names`) in `range` to `out`, complaints to `err`; gives the status.
    std::function<int(const QStringList &logs, const QStringList &names, const DateRange &range,
                      QTextStream &out, QTextStream &err)>
        run;
};

// Adds the options above to the parser. Each of the parser's positional
// arguments names one log.
void AddOptions(QCommandLineParser &parser, const QList<MoreExport> &more = {});

// The range --period names, all entries without it; nothing, once said on
// `err`, when it names none or ends before it begins.
std::optional<DateRange> PeriodOf(const QCommandLineParser &parser, QTextStream &err,
                                  const QDate &today, Qt::DayOfWeek firstDay);

// Reads the log at `path` entry by entry, as it streams by; false, once the
// log is named on `err` with why, when it cannot be read whole.
bool ReadLog(const QString &path, const Entry &entry, QTextStream &err);

// True when the arguments (the program's name first) name one of the
// options above before any "--", so the program should start without a
// window and parse them.
bool IsRequested(const QStringList &arguments);

// Runs the report or the export the parsed options ask for, writing the
// result to `out` and any complaint to `err`, and gives the exit status.
// Nothing when the options ask for neither. `today` and `firstDay` place the
// periods (weeks start on `firstDay`). Each log is read as it streams by,
// so its size does not matter. A log that cannot be read is named on `err`
// and left out, the others are still reported, and the status is
// Unreadable; when no log can be read whole, no report is printed and an
// export is left unfinished.
std::optional<int> Run(const QCommandLineParser &parser, QTextStream &out, QTextStream &err,
                       const QDate &today, Qt::DayOfWeek firstDay,
                       const QList<MoreExport> &more = {});

} // namespace ReportCommand
