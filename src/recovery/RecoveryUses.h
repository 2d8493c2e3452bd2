#pragma once

#include <QString>

class Clock;
class Dialogs;
class EndRequests;
class FileCommands;
class LogDocument;
class LogHistory;
class Preferences;
class StateFiles;
class TimeLog;
class TimingCommands;

// What the recovery keeps records of and puts back into, and what it asks
// and writes through.
struct RecoveryUses
{
    TimeLog &log;
    LogHistory &history;
    LogDocument &document;
    FileCommands &files;     // reads a timing's log back, asks about unsaved changes
    TimingCommands &timing;  // the running timing, stopped at a signal
    Clock &clock;
    Dialogs &dialogs;
    Preferences &preferences;
    StateFiles &stateFiles;
    EndRequests &endRequests;
    QString stateFolder;     // where the records go
};
