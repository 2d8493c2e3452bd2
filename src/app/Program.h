#pragma once

#include "places/Places.h"
#include "platform/Platform.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CalendarCommands;
class ConfigCommands;
class DesktopControl;
class ReminderWatch;
class EntryCommands;
class FileCommands;
class HelpCommands;
class IdleWatch;
class LogDocument;
class LogCommands;
class LogHistory;
class LogWindow;
class PrintCommands;
class ProgramPlaces;
class Recovery;
class ReportCommands;
class LogSync;
class QWidget;
class TimeLog;
class TimingCommands;
class TrayIcon;

// The running program: its platform services and its folder, the log and its
// document, and one controller per capability, each built with what it uses
// and connected here to the main window and to each other.
class Program
{
public:
    Program(Platform platform, QString programFolder);
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    Clock &clock() { return *m_platform.clock; }
    Dialogs &dialogs() { return *m_platform.dialogs; }
    CommonDialog &CMDialog1() { return *m_platform.commonDialog; }
    WindowPlacement &placement() { return *m_platform.placement; }
    Waiter &waiter() { return *m_platform.waiter; }
    Printer &printer() { return *m_platform.printer; }
    Preferences &preferences() { return *m_platform.preferences; }
    Clipboard &clipboard() { return *m_platform.clipboard; }
    DesktopFolders &folders() { return *m_platform.folders; }
    EndRequests &endRequests() { return *m_platform.endRequests; }
    IdleSource &idleSource() { return *m_platform.idleSource; }
    TrayArea &trayArea() { return *m_platform.tray; }
    StateFiles &stateFiles() { return *m_platform.stateFiles; }

    // The folder the program file stands in.
    const QString &programFolder() const;
    // Where this copy keeps its configuration file and the folder it starts
    // in; chosen on first use from what the program folder holds then.
    const Places::Choice &places();

    TimeLog &log() { return *m_log; }
    // Every change to the log goes through here, so it can be undone.
    LogHistory &history() { return *m_history; }
    // The log's file, its name and whether it matches that file.
    LogDocument &document() { return *m_document; }
    FileCommands &files();

    LogWindow &logWindow();
    TimingCommands &timing();
    LogCommands &logCommands();
    PrintCommands &print();
    ConfigCommands &config();
    EntryCommands &entry();
    HelpCommands &help();
    ReportCommands &report();
    CalendarCommands &calendar();
    // Merges the log with its file when both changed, and follows the file.
    LogSync &sync();
    // Keeps what a crash, a kill or a logout would lose; made at start.
    Recovery *recovery() { return m_recovery.get(); }
    // Asks, on the user's return, about time away while timing; made at start.
    IdleWatch *idleWatch() { return m_idleWatch.get(); }
    // The icon in the desktop's tray; made at start, shown when there is one.
    TrayIcon *trayIcon() { return m_trayIcon.get(); }
    // The timing offered on the session bus; made at start.
    DesktopControl *desktop() { return m_desktop.get(); }
    // The desktop's reminders; made at start where it shows notifications.
    ReminderWatch *reminders() { return m_reminders.get(); }
    // The task `word` names is started once the window is shown (as
    // `brindlewax --start` asks when no copy runs); call before start().
    void StartTaskOnceShown(const QString &word) { m_startTask = word; }

    // Runs the start-up sequence; `commandLine` is the whole argument text.
    // It names a log to read, relative to the folder the program was started in.
    // What an earlier run that ended without finishing left is offered
    // first, before any other question.
    void start(const QString &commandLine);
    // The log named on the command line is read once the main window has
    // painted, so a large log never leaves it blank; this reads it now if
    // that has not happened yet.
    void ReadStartLog();

private:
    void build();

    Platform m_platform;
    std::unique_ptr<ProgramPlaces> m_places;
    std::unique_ptr<TimeLog> m_log;
    std::unique_ptr<LogHistory> m_history;
    std::unique_ptr<LogDocument> m_document;
    std::unique_ptr<LogWindow> m_logWindow;
    std::unique_ptr<FileCommands> m_files;
    std::unique_ptr<TimingCommands> m_timing;
    std::unique_ptr<LogCommands> m_logCommands;
    std::unique_ptr<PrintCommands> m_print;
    std::unique_ptr<ConfigCommands> m_config;
    std::unique_ptr<EntryCommands> m_entry;
    std::unique_ptr<HelpCommands> m_help;
    std::unique_ptr<ReportCommands> m_report;
    std::unique_ptr<CalendarCommands> m_calendar;
    std::unique_ptr<LogSync> m_sync;
    std::unique_ptr<Recovery> m_recovery;
    std::unique_ptr<IdleWatch> m_idleWatch;
    std::unique_ptr<TrayIcon> m_trayIcon;
    std::unique_ptr<DesktopControl> m_desktop;
    std::unique_ptr<ReminderWatch> m_reminders;
    std::optional<QString> m_startLog; // the command line's log, until read
    std::optional<QString> m_startTask; // the task to start once shown
};
