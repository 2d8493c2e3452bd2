#pragma once

#include <QFont>
#include <QMainWindow>
#include <QMargins>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class LogHistory;
class LogLineDelegate;
class QAction;
class QLabel;
class QListView;
class QPushButton;
class QStatusBar;
class TimeLog;

// The main window: the task buttons, the visible time log with its column
// header, and the menu bar. A view: it shows the log and announces what the
// user does; the program connects its actions and signals to the commands.
class LogWindow : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int TaskCount = 10;

    // The list shows `log`; Undo and Redo act on `history`.
    LogWindow(TimeLog &log, LogHistory &history);
    ~LogWindow() override;

    // Controls.
    std::array<QPushButton *, TaskCount> btnPhase{};
    QPushButton *cmdInterrupt = nullptr;
    QListView *List1 = nullptr; // the visible log; the dates stay in the model
    QLabel *colStart = nullptr;
    // The status line, shown while a task is timed: the running task.
    QLabel *lblTiming = nullptr;

    // Menu commands.
    QAction *mnuFileNew = nullptr, *mnuFileOpen = nullptr, *mnuFileSave = nullptr,
            *mnuFileSaveAs = nullptr, *mnuExport = nullptr, *mnuPrint = nullptr, *mnuFileExit = nullptr,
            *mnuUpdate = nullptr, *mnuClearLog = nullptr, *mnuTotal = nullptr, *mnuReport = nullptr,
            *mnuFont = nullptr, *mnuSettings = nullptr, *mnuRestore = nullptr,
            *mnuQuickHelp = nullptr, *mnuHelpReference = nullptr, *mnuWebHelp = nullptr,
            *mnuAbout = nullptr;
    QAction *mnuPublish = nullptr; // Tools > Publish to Calendar...
    // Beside them: undo and redo, the commands on the chosen entries (also
    // in the list's context menu) and the date column.
    QAction *mnuUndo = nullptr, *mnuRedo = nullptr, *mnuEditEntry = nullptr,
            *mnuDeleteEntry = nullptr, *mnuAddComment = nullptr, *mnuCopy = nullptr,
            *mnuShowDates = nullptr;

    // Twips: the smallest outer size in the normal state, recorded at start-up.
    int MinWidth = 0;
    int MinHeight = 0;

    // The log font: the list takes it, then the header copies the list's
    // resolved name, size and boldness.
    void SetLogFont(const QString &name, double pointSize, bool bold);
    // The start-up font: "Courier New" 10 on the list (keeping its designed
    // boldness) and on the header.
    void SetStartupFont();

    // Start-up's last steps: the timer's first place (the window's outer
    // place, announced by startPlaceRecorded) and the minimum size (its
    // outer size) are taken from the window as it stands. The window system
    // may frame the window only after it is shown; the first change of the
    // frame after this, before any timing, takes them again (see
    // FrameChanged).
    void RecordStartPlace();

    // The window system framed the window anew; `outer` is its outer place
    // and size (pixels). The list is laid out for the new outer size, and a
    // start place still waiting for its frame is taken from it.
    void FrameChanged(const QRect &outer);

    // Scrolls the list to its last entry without leaving a selection.
    void ScrollToLastEntry();

    // A task is timed while `status` says which one: the task buttons
    // cannot start another and the status line shows it. Empty when the
    // timing ends: the window comes back ready for the next task.
    void ShowTimingState(const QString &status);

    // Shows or hides the date column of the list.
    void SetShowDates(bool on);

    // Asked before the window closes at the user's word: false keeps it
    // open. Without one the window closes.
    void SetCloseGuard(std::function<bool()> guard) { m_closeGuard = std::move(guard); }

    // The task buttons take `captions`; a button without one goes, and a
    // named one shows when `showNamed` (otherwise it keeps its visibility).
    void ShowTaskCaptions(const QStringList &captions, bool showNamed);
    void SetTaskToolTip(int index, const QString &toolTip);

Q_SIGNALS:
    // The window closed at the user's word: the program is ending normally.
    void closed();
    // A task button was clicked; `caption` is its caption.
    void taskClicked(const QString &caption);
    // An entry of the list was double-clicked, or Enter pressed on it.
    void listDoubleClicked();
    // The window's outer place (pixels) as start-up leaves it.
    void startPlaceRecorded(const QRect &outer);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildStatusLine();
    void buildMenus();
    void layOutList(QSize outer);
    void recordStartPlace(const QRect &outer);
    QMargins frameMargins() const;
    void buildEntryCommands();
    // The commands on chosen entries are offered while entries are chosen.
    void updateEntryCommands();

    TimeLog &m_log;
    LogHistory &m_history;
    QStatusBar *m_status = nullptr; // shown only while timing
    int m_grownForStatus = 0;        // pixels the window grew for it
    bool m_startPlacePending = false; // the start place waits for the window's frame
    QMargins m_frame;                 // the frame last seen (pixels)
    LogLineDelegate *m_lineDelegate = nullptr;
    std::function<bool()> m_closeGuard;
};
