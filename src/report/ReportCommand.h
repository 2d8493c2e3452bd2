#pragma once

#include <QDate>
#include <QStringList>

#include <optional>

class QCommandLineParser;
class QTextStream;

// Reports and exports from the command line, without a window:
//
//   brindlewax --report [--period P] [--by G] [--format text|csv|json] LOG
//   brindlewax --export csv|json [--period P] LOG
//
// The period is today, yesterday, week, last-week, month, last-month, all
// (the default) or FROM..TO; the grouping day (the default), week, task,
// day,task or week,task; the format text (the default), csv or json.
namespace ReportCommand {

inline constexpr int Done = 0;
inline constexpr int Unreadable = 1; // the log could not be read, or the output written
inline constexpr int BadOption = 2;  // a wrong or missing option or argument

// Adds the options above to the parser. The log is the parser's one
// positional argument.
void AddOptions(QCommandLineParser &parser);

// True when the arguments (the program's name first) name one of the
// options above before any "--", so the program should start without a
// window and parse them.
bool IsRequested(const QStringList &arguments);

// Runs the report or the export the parsed options ask for, writing the
// result to `out` and any complaint to `err`, and gives the exit status.
// Nothing when the options ask for neither. `today` and `firstDay` place the
// periods (weeks start on `firstDay`). The log is read as it streams by, so
// its size does not matter.
std::optional<int> Run(const QCommandLineParser &parser, QTextStream &out, QTextStream &err,
                       const QDate &today, Qt::DayOfWeek firstDay);

} // namespace ReportCommand
