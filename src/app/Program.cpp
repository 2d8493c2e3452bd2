/*
 * Owns the platform services and the log with its document, and builds the main window and every
 * command controller together the first time any of them is asked for. build() wires menu actions
 * to the controllers and their signals back to the window, mostly to ScrollToLastEntry. start()
 * must run after that and fixes the start-up order: recovery before the window shows, the window
 * and its fonts, the configuration, then the watchers. The log named on the command line, the
 * session bus, reminders and any queued task wait until the window first paints. The destructor
 * tears all of this down in the reverse order of its dependencies.
 */
#include "app/Program.h"

#include "app/FirstPaint.h"
#include "app/LogWindow.h"
#include "calendar/CalendarCommands.h"
#include "entry/EntryCommands.h"
#include "files/FileCommands.h"
#include "files/LogDocument.h"
#include "config/ConfigCommands.h"
#include "desktop/DesktopControl.h"
#include "desktop/ReminderWatch.h"
#include "help/HelpCommands.h"
#include "idle/IdleWatch.h"
#include "files/ClearLogCommand.h"
#include "log/LogCommands.h"
#include "log/LogHistory.h"
#include "log/TimeLog.h"
#include "places/ProgramPlaces.h"
#include "print/PrintCommands.h"
#include "recovery/Recovery.h"
#include "report/ReportCommands.h"
#include "sync/LogSync.h"
#include "timing/TimingCommands.h"
#include "tray/TrayIcon.h"

#include <QAction>
#include <QDir>
#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>

#include <memory>

// m_platform is declared before m_places, so it is built first; the two folder lambdas read it
// through `this` only when ProgramPlaces calls them.
Program::Program(Platform platform, QString programFolder)
    : m_platform(std::move(platform))
    , m_places(std::make_unique<ProgramPlaces>(
          std::move(programFolder), [this] { return m_platform.folders->user(); },
          [this] { return m_platform.folders->dataFolders(); }))
    , m_log(std::make_unique<TimeLog>())
    , m_history(std::make_unique<LogHistory>())
    , m_document(std::make_unique<LogDocument>(*m_history))
{
}

Program::~Program()
{
    // Ending without the main window closed leaves the records for the next
    // start; the recovery goes first, so it hears of no window going.
    m_recovery.reset();
    // The watchers made in start() have no parent and hold references to the timing, configuration
    // and log commands, so they go before those commands; resetting one that start() never made
    // does nothing.
    m_reminders.reset();
    m_desktop.reset();
    m_trayIcon.reset();
    m_idleWatch.reset();
    // The commands go before the main window, last made first: their
    // windows are children of the main window or report to it.
    m_calendar.reset();
    m_sync.reset();
    m_report.reset();
    m_help.reset();
    m_entry.reset();
    m_config.reset();
    m_print.reset();
    m_logCommands.reset();
    m_timing.reset();
    m_files.reset();
    // The window goes last because every command was built holding a reference to it. The
    // document, history, log and places then go as members, after this body.
    m_logWindow.reset();
}

const QString &Program::programFolder() const
{
    return m_places->programFolder();
}

LogWindow &Program::logWindow()
{
    // build() makes the window and every controller in one pass, so an existing window means all
    // the others exist too; each accessor below relies on that.
    if (!m_logWindow)
        build();
    return *m_logWindow;
}

FileCommands &Program::files()
{
    if (!m_logWindow)
        build();
    return *m_files;
}

// The main window and the commands behind it, made together on first use
// and connected here.
void Program::build()
{
    // Made first because every controller below takes the window.
    m_logWindow = std::make_unique<LogWindow>(*m_log, *m_history);
    LogWindow &window = *m_logWindow;
    Platform &p = m_platform;
    // The title is set once now and then follows every titleChanged from the document.
    window.setWindowTitle(m_document->Title());
    QObject::connect(m_document.get(), &LogDocument::titleChanged, &window,
                     &QWidget::setWindowTitle);

    m_files = std::make_unique<FileCommands>(*m_document, *m_log, *p.dialogs, *p.commonDialog,
                                             *p.waiter, *m_places, window);
    FileCommands &files = *m_files;
    QObject::connect(window.mnuFileNew, &QAction::triggered, &files,
                     &FileCommands::mnuFileNew_Click);
    QObject::connect(window.mnuFileOpen, &QAction::triggered, &files,
                     &FileCommands::mnuFileOpen_Click);
    QObject::connect(window.mnuFileSave, &QAction::triggered, &files,
                     &FileCommands::mnuFileSave_Click);
    QObject::connect(window.mnuFileSaveAs, &QAction::triggered, &files,
                     &FileCommands::mnuFileSaveAs_Click);
    QObject::connect(window.mnuFileExit, &QAction::triggered, &files,
                     &FileCommands::mnuFileExit_Click);
    window.SetCloseGuard([&files] { return files.QueryClose(); });
    QObject::connect(&files, &FileCommands::logRead, &window, &LogWindow::ScrollToLastEntry);

    m_timing = std::make_unique<TimingCommands>(*m_log, *m_history, *p.clock, *p.dialogs,
                                                *p.placement, window);
    TimingCommands &timing = *m_timing;
    QObject::connect(&window, &LogWindow::taskClicked, &timing, &TimingCommands::btnPhase_Click);
    QObject::connect(&window, &LogWindow::startPlaceRecorded, &timing,
                     &TimingCommands::RecordStartPlace);
    // timingChanged carries nothing, so the lambda fetches the status text; an empty text takes
    // the window out of its timing state.
    QObject::connect(&timing, &TimingCommands::timingChanged, &window,
                     [&window, &timing] { window.ShowTimingState(timing.StatusText()); });
    QObject::connect(&timing, &TimingCommands::entryRecorded, &window,
                     &LogWindow::ScrollToLastEntry);

    // The list's selection model lets these commands act on the chosen rows. Each call of the last
    // argument builds a new ClearLogCommand over the document and the log.
    m_logCommands = std::make_unique<LogCommands>(
        *m_log, *m_history, *p.dialogs, *p.clipboard, *p.preferences,
        *window.List1->selectionModel(),
        [this] { return new ClearLogCommand(*m_document, *m_log); });
    LogCommands &log = *m_logCommands;
    QObject::connect(window.cmdInterrupt, &QPushButton::clicked, &log,
                     &LogCommands::cmdInterrupt_Click);
    QObject::connect(&window, &LogWindow::listDoubleClicked, &log, &LogCommands::List1_DblClick);
    // Add Comment from the menu runs the same handler as a double-click on an entry.
    QObject::connect(window.mnuAddComment, &QAction::triggered, &log,
                     &LogCommands::List1_DblClick);
    QObject::connect(window.mnuClearLog, &QAction::triggered, &log,
                     &LogCommands::mnuClearLog_Click);
    QObject::connect(window.mnuTotal, &QAction::triggered, &log, &LogCommands::mnuTotal_Click);
    QObject::connect(window.mnuDeleteEntry, &QAction::triggered, &log,
                     &LogCommands::mnuDeleteEntry_Click);
    QObject::connect(window.mnuCopy, &QAction::triggered, &log, &LogCommands::mnuCopy_Click);
    QObject::connect(window.mnuShowDates, &QAction::triggered, &log,
                     &LogCommands::mnuShowDates_Click);
    QObject::connect(&log, &LogCommands::showDatesChanged, &window, &LogWindow::SetShowDates);
    QObject::connect(&log, &LogCommands::entryAppended, &window, &LogWindow::ScrollToLastEntry);
    // Applied now, so the header and the date column match the preference before the user ever
    // toggles it.
    window.SetShowDates(log.ShowDatesPreferred());

    m_print = std::make_unique<PrintCommands>(*m_log, *p.commonDialog, *p.printer, *p.dialogs,
                                              window);
    QObject::connect(window.mnuPrint, &QAction::triggered, m_print.get(),
                     &PrintCommands::mnuPrint_Click);

    // Built after print and timing, since it takes both.
    m_config = std::make_unique<ConfigCommands>(*m_places, *p.dialogs, *p.commonDialog,
                                                *p.preferences, *p.idleSource, *m_print, timing,
                                                window);
    ConfigCommands &config = *m_config;
    QObject::connect(window.mnuFont, &QAction::triggered, &config,
                     &ConfigCommands::mnuFont_Click);
    QObject::connect(window.mnuSettings, &QAction::triggered, &config,
                     &ConfigCommands::mnuSettings_Click);
    QObject::connect(window.mnuRestore, &QAction::triggered, &config,
                     &ConfigCommands::mnuRestore_Click);
    QObject::connect(&config, &ConfigCommands::taskCaptionsChanged, &window,
                     &LogWindow::ShowTaskCaptions);
    QObject::connect(&config, &ConfigCommands::taskToolTipChanged, &window,
                     &LogWindow::SetTaskToolTip);
    QObject::connect(&config, &ConfigCommands::logFontChanged, &window, &LogWindow::SetLogFont);

    // Takes the configuration commands, so it comes after them.
    m_entry = std::make_unique<EntryCommands>(*m_log, *m_history, *p.clock, *p.dialogs, config,
                                              *window.List1->selectionModel(), window);
    EntryCommands &entry = *m_entry;
    QObject::connect(window.mnuUpdate, &QAction::triggered, &entry,
                     &EntryCommands::mnuUpdate_Click);
    QObject::connect(window.mnuEditEntry, &QAction::triggered, &entry,
                     &EntryCommands::mnuEditEntry_Click);
    QObject::connect(&entry, &EntryCommands::entryAppended, &window,
                     &LogWindow::ScrollToLastEntry);

    m_help = std::make_unique<HelpCommands>(*m_places, *p.commonDialog, *p.dialogs);
    HelpCommands &help = *m_help;
    QObject::connect(window.mnuQuickHelp, &QAction::triggered, &help,
                     &HelpCommands::mnuQuickHelp_Click);
    QObject::connect(window.mnuHelpReference, &QAction::triggered, &help,
                     &HelpCommands::mnuHelpReference_Click);
    QObject::connect(window.mnuWebHelp, &QAction::triggered, &help,
                     &HelpCommands::mnuWebHelp_Click);
    QObject::connect(window.mnuAbout, &QAction::triggered, &help, &HelpCommands::mnuAbout_Click);

    m_report = std::make_unique<ReportCommands>(
        ExportUses{*m_log, *m_document, *p.commonDialog, *p.dialogs}, *p.clock, *p.clipboard,
        *p.printer, window);
    QObject::connect(window.mnuReport, &QAction::triggered, m_report.get(),
                     &ReportCommands::mnuReport_Click);
    QObject::connect(window.mnuExport, &QAction::triggered, m_report.get(),
                     &ReportCommands::mnuExport_Click);

    m_calendar = std::make_unique<CalendarCommands>(
        CalendarUses{*m_log, *m_document, *p.clock, *p.dialogs, *p.preferences, *p.keyring},
        window);
    // The calendar's ICS type becomes one more export choice, so the calendar must be built after
    // the report commands.
    m_report->AddExportType(m_calendar->IcsType());
    QObject::connect(window.mnuPublish, &QAction::triggered, m_calendar.get(),
                     &CalendarCommands::mnuPublish_Click);
    m_sync = std::make_unique<LogSync>(*m_log, *m_document, *p.dialogs, *p.trash);
    LogSync &sync = *m_sync;
    // Before a save, the file commands ask the sync whether to save over a file that changed on
    // disk.
    files.SetChangedFileCheck([&sync](const QString &file) { return sync.SaveOverChanged(file); });
    // A log read again from its file shows the same place and selection.
    struct Place
    {
        int scroll = 0;
        QList<int> rows;
    };
    // Shared by the two lambdas below, so it outlives build(). aboutToReload fills it and reloaded
    // reads it back.
    auto place = std::make_shared<Place>();
    QObject::connect(&sync, &LogSync::aboutToReload, &window, [&window, place] {
        place->scroll = window.List1->verticalScrollBar()->value();
        place->rows.clear();
        for (const QModelIndex &index : window.List1->selectionModel()->selectedIndexes())
            place->rows << index.row();
    });
    QObject::connect(&sync, &LogSync::reloaded, &window, [&window, place] {
        QItemSelectionModel &selection = *window.List1->selectionModel();
        QAbstractItemModel &model = *window.List1->model();
        // Rows past the reloaded log's end are dropped. With rows 3 and 12 chosen and 10 rows
        // after the reload, only row 3 is selected again.
        for (int row : std::as_const(place->rows))
            if (row < model.rowCount())
                selection.select(model.index(row, 0), QItemSelectionModel::Select);
        // The layout runs before the scroll value is restored; otherwise the scroll bar's range
        // may still be stale and setValue would clamp to it.
        window.List1->doItemsLayout();
        window.List1->verticalScrollBar()->setValue(place->scroll);
    });
}

LogCommands &Program::logCommands()
{
    if (!m_logWindow)
        build();
    return *m_logCommands;
}

ConfigCommands &Program::config()
{
    if (!m_logWindow)
        build();
    return *m_config;
}

EntryCommands &Program::entry()
{
    if (!m_logWindow)
        build();
    return *m_entry;
}

HelpCommands &Program::help()
{
    if (!m_logWindow)
        build();
    return *m_help;
}

PrintCommands &Program::print()
{
    if (!m_logWindow)
        build();
    return *m_print;
}

TimingCommands &Program::timing()
{
    if (!m_logWindow)
        build();
    return *m_timing;
}

// Unlike the accessors above, this never builds the window.
const Places::Choice &Program::places()
{
    return m_places->choice();
}

ReportCommands &Program::report()
{
    if (!m_logWindow)
        build();
    return *m_report;
}

CalendarCommands &Program::calendar()
{
    if (!m_logWindow)
        build();
    return *m_calendar;
}

LogSync &Program::sync()
{
    if (!m_logWindow)
        build();
    return *m_sync;
}

void Program::start(const QString &commandLine)
{
    // A relative path on the command line means the folder the user started
    // the program in, which is left just below.
    const QDir startFolder = QDir::current();
    // Taken before QDir::setCurrent below changes the current folder, so relative command-line
    // paths resolve against the folder the user started in.
    LogWindow &window = logWindow();
    // What a run that ended without finishing left is offered first, on its
    // own, before the window shows and before anything else asks.
    Platform &p = m_platform;
    // Built without a parent and before the window shows, so RecoverAtStart's questions come
    // before any other.
    m_recovery = std::make_unique<Recovery>(
        RecoveryUses{*m_log, *m_history, *m_document, *m_files, *m_timing, *p.clock, *p.dialogs,
                     *p.preferences, *p.stateFiles, *p.endRequests, places().stateFolder},
        nullptr);
    QObject::connect(m_recovery.get(), &Recovery::entriesBroughtBack, &window,
                     &LogWindow::ScrollToLastEntry);
    // Recovery finishes only when the window closes at the user's word; ending any other way
    // leaves the records for the next run.
    QObject::connect(&window, &LogWindow::closed, m_recovery.get(), &Recovery::Finish);
    m_recovery->RecoverAtStart();
    window.show();
    // Where the first Open and Save dialogs look. A folder that cannot be
    // entered (a user without a home) leaves the folder the user started in.
    QDir::setCurrent(places().startFolder);
    // The start-up font is set before LoadConfig, so any log font the configuration announces
    // afterwards replaces it.
    window.SetStartupFont();
    m_config->LoadConfig();
    // Straight after start-up the document can be modified only by entries recovery brought back.
    if (m_document->IsModified())
        window.ScrollToLastEntry(); // the entries that came back
    if (!commandLine.isEmpty()) {
        // The whole argument text is one path. Started in /home/u/logs with "../a.log", the path
        // becomes /home/u/a.log.
        const QString path = QDir::isAbsolutePath(commandLine)
            ? commandLine
            : QDir::cleanPath(startFolder.absoluteFilePath(commandLine));
        m_startLog = path;
        // Reading is put off until the first paint. The later first-paint step also calls
        // ReadStartLog, and whichever runs second finds nothing left to read.
        FirstPaint::Then(window, [this] { ReadStartLog(); });
    }
    m_timing->StopTiming();
    // Emits startPlaceRecorded, which build() connected to TimingCommands::RecordStartPlace.
    window.RecordStartPlace();
    // Both follow the task timer from here; neither asks anything at start.
    m_idleWatch = std::make_unique<IdleWatch>(*m_timing, *m_log, *m_history, *p.clock,
                                              *p.idleSource, *p.dialogs, *p.preferences,
                                              nullptr);
    QObject::connect(m_idleWatch.get(), &IdleWatch::entryAppended, &window,
                     &LogWindow::ScrollToLastEntry);
    // A platform without session events gets no following here, nor in the reminders below.
    if (p.sessionEvents)
        m_idleWatch->Follow(*p.sessionEvents);
    m_trayIcon = std::make_unique<TrayIcon>(*m_timing, *m_config, *p.tray, *p.preferences,
                                            window, nullptr);
    m_trayIcon->Update();
    m_sync->Follow();
    QObject::connect(m_config.get(), &ConfigCommands::preferencesApplied, m_trayIcon.get(),
                     &TrayIcon::Update);
    m_desktop = std::make_unique<DesktopControl>(*m_timing, *m_config, *m_log, *m_history,
                                                 *p.clock, *p.dialogs, p.sessionBus, nullptr);
    QObject::connect(m_desktop.get(), &DesktopControl::entryAppended, &window,
                     &LogWindow::ScrollToLastEntry);
    QObject::connect(m_desktop.get(), &DesktopControl::reportWanted, m_report.get(),
                     &ReportCommands::mnuReport_Click);
    // Without a notifier there are no reminders, and reminders() stays null.
    if (p.notifier) {
        m_reminders = std::make_unique<ReminderWatch>(*m_timing, *m_config, *p.clock,
                                                      *p.idleSource, *p.notifier,
                                                      *p.preferences, window, nullptr);
        if (p.sessionEvents)
            m_reminders->Follow(*p.sessionEvents);
    }
    // The bus is reached only once the window has painted; the log named on
    // the command line is read first, so the task's entry goes into it.
    FirstPaint::Then(window, [this] {
        ReadStartLog();
        m_desktop->Offer();
        if (m_platform.sessionEvents)
            m_platform.sessionEvents->Watch();
        if (m_reminders)
            m_reminders->Start();
        // exchange empties m_startTask, so the queued task starts only once.
        if (m_startTask)
            m_desktop->StartTask(*std::exchange(m_startTask, std::nullopt));
    });
}

void Program::ReadStartLog()
{
    if (!m_startLog)
        return;
    // Emptying m_startLog first makes any later call return early. An unmodified document reads
    // the file. A modified one is kept if it already is that path; for another path, the file is
    // read only if QuerySaveChanges agrees.
    const QString path = *std::exchange(m_startLog, std::nullopt);
    // A log brought back with unsaved changes is that file already, or is
    // asked about as Open would ask.
    if (!m_document->IsModified()
        || (path != m_document->Path() && files().QuerySaveChanges()))
        files().ReadFile(path);
}
