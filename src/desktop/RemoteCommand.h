#pragma once

#include "platform/SessionBus.h"

#include <QString>

#include <optional>

class QCommandLineParser;

// The running program's timing, controlled from the command line:
//
//   brindlewax --start TASK     a task's name (its label) or its number 1-10
//   brindlewax --stop
//   brindlewax --toggle TASK
//   brindlewax --status [--format text|json]
//   brindlewax --show-report
//
// Each asks the copy that runs, through its control on the session bus
// (see ControlService); none starts a window of its own, but --start
// starts the program when no copy runs.
namespace RemoteCommand {

// Exit statuses. --status ends with Done while a task is timed and with
// NotTiming when none is, for panel scripts.
inline constexpr int Done = 0;
inline constexpr int NotTiming = 1;  // nothing is timed, or nothing was there to stop
inline constexpr int BadOption = 2;  // a wrong option, or a task the program does not have
inline constexpr int NotRunning = 3; // no copy of the program runs, or none answers

inline const QString NotRunningText = QStringLiteral("Brindlewax is not running");

// Adds the options above. --format is the report's (see ReportCommand),
// added before these.
void AddOptions(QCommandLineParser &parser);

struct Outcome
{
    int status = Done;
    QString output;    // for standard output, each line with its end
    QString complaint; // for standard error, each line with its end
    // --start found no copy running: the program is to start here and,
    // once its window is shown, start timing this task.
    std::optional<QString> startHere;
};

// Carries out the option the parsed command line gives, over the bus
// `bus` gives; it is asked for only then, so a start without these options
// reaches no bus. A connection that is not connected stands for a desktop
// without a session bus: no copy can be reached there. Nothing when the
// command line gives none of these options.
std::optional<Outcome> Run(const QCommandLineParser &parser, const SessionBus::Connector &bus);

} // namespace RemoteCommand
