/*
 * Starts and stops the timing of a task. A task label goes to TaskTimer, the main window hides,
 * and a TimerDisplay, made on first use, opens at a remembered place (or the middle of the screen
 * on Wayland). Each tick of the timer writes the count into that window. Closing the window
 * records its corner in twips and runs the stop, which shows the main window again and pushes the
 * finished entry onto the history as one InsertEntriesCommand at the log's end. The limit signal
 * also goes through that close when the window is visible, and the timer's start and stop are
 * passed on as timingChanged.
 */
#include "timing/TimingCommands.h"

#include "common/Public.h"
#include "common/Twips.h"
#include "log/InsertEntriesCommand.h"
#include "log/LogHistory.h"
#include "log/TimeLog.h"
#include "platform/Dialogs.h"
#include "platform/WindowPlacement.h"
#include "timing/TaskTimer.h"
#include "timing/TimerDisplay.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

TimingCommands::TimingCommands(TimeLog &log, LogHistory &history, Clock &clock, Dialogs &dialogs,
                               WindowPlacement &placement, QWidget &mainWindow)
    : m_log(log)
    , m_history(history)
    , m_clock(clock)
    , m_dialogs(dialogs)
    , m_placement(placement)
    , m_mainWindow(mainWindow)
    // The tick belongs to the main window, as the timer control did.
    , m_timer(new TaskTimer(clock, &mainWindow))
{
    // This is read once, at construction; StartTask compares it with "wayland" on every start.
    WindowSystem = QGuiApplication::platformName();
    connect(m_timer, &TaskTimer::ticked, this, &TimingCommands::UpdateTimerDisplay);
    connect(m_timer, &TaskTimer::limitReached, this, &TimingCommands::TimingLimitReached);
    connect(m_timer, &TaskTimer::started, this, &TimingCommands::timingChanged);
    connect(m_timer, &TaskTimer::stopped, this, &TimingCommands::timingChanged);
}

TimingCommands::~TimingCommands() = default;

QTimer *TimingCommands::tmrWatch() const
{
    return m_timer->tmrWatch();
}

const QString &TimingCommands::CurrentTask() const
{
    return m_timer->CurrentTask();
}

const QString &TimingCommands::StartClock() const
{
    return m_timer->StartClock();
}

TimerDisplay &TimingCommands::timerDisplay()
{
    // The two connections are made only here, together with the window, so each signal is
    // connected exactly once.
    if (!m_timerDisplay) {
        m_timerDisplay = std::make_unique<TimerDisplay>(m_clock, m_placement);
        connect(m_timerDisplay.get(), &TimerDisplay::onTopToggled, this,
                &TimingCommands::toggleOnTop);
        connect(m_timerDisplay.get(), &TimerDisplay::closed, this, &TimingCommands::timerClosed);
    }
    return *m_timerDisplay;
}

void TimingCommands::btnPhase_Click(const QString &caption)
{
    StartTask(Public::TaskLabel(caption));
}

void TimingCommands::StartTask(const QString &label)
{
    // When Start refuses the label, nothing else happens: the main window stays and no timer
    // window opens.
    if (!m_timer->Start(label))
        return;
    m_mainWindow.hide();
    TimerDisplay &display = timerDisplay();
    if (WindowSystem == QLatin1String("wayland")) {
        // A Wayland desktop tells no program where its windows stand, so a
        // place remembered there means nothing: the middle of the screen
        // the main window is on is asked for instead.
        QScreen *screen = m_mainWindow.screen();
        // With no screen, the empty rect centres the window on the origin: an outer size of
        // 300x100 gives (-150, -50). With a free area of 0,0 1920x1040 it gives (810, 470).
        const QRect area = screen ? screen->availableGeometry() : QRect();
        const QSize outer = display.frameSize();
        const QPoint middle(area.left() + (area.width() - outer.width()) / 2,
                            area.top() + (area.height() - outer.height()) / 2);
        if (screen)
            display.setScreen(screen);
        // The same point goes in as both the place and the fallback, so Open cannot pick another.
        display.Open(label, middle, middle);
        return;
    }
    // The remembered corner is stored in twips and converted here.
    const QPoint remembered(Twips::ToPixels(TimerLeft), Twips::ToPixels(TimerTop));
    // The main window's outer corner is used only when the remembered place is on no screen.
    display.Open(label, remembered, m_mainWindow.frameGeometry().topLeft());
}

void TimingCommands::tmrWatch_Timer()
{
    m_timer->TickNow(); // the display follows the tick
}

void TimingCommands::UpdateTimerDisplay()
{
    TimerDisplay &display = timerDisplay();
    display.ShowCount(m_timer->Count().CountText());
    // Top-most is applied again on every tick while the preference holds, not only when it is
    // toggled.
    if (AlwaysOnTop)
        m_placement.SetTopMost(&display, true);
}

void TimingCommands::cmdStop_Click()
{
    // The main window comes back before the stop, so it reappears even when Stop yields no entry.
    m_mainWindow.show();
    const auto entry = m_timer->Stop();
    // An empty result leaves both the log and the history untouched.
    if (!entry)
        return;
    // The line exists only now, so the entry is one change, made at the stop.
    m_history.push(new InsertEntriesCommand(
        m_log, {{m_log.count()}, {entry->date}, {entry->line}}, QStringLiteral("Timed Entry")));
    // This is emitted only after the push, so anything listening finds the entry already in the
    // log.
    Q_EMIT entryRecorded();
    // The message is given the label that CurrentTask returns after Stop has run.
    if (entry->capped)
        m_dialogs.MsgBox(TaskTimer::LimitMessage(CurrentTask()), MsgBoxStyle::Exclamation);
}

void TimingCommands::TimingLimitReached()
{
    // Checking hasTimerDisplay first avoids making a window just to ask whether it is visible.
    // Closing it leads, through the closed signal, to timerClosed: the corner is recorded, then
    // the stop runs.
    if (hasTimerDisplay() && timerDisplay().isVisible())
        timerDisplay().close();
    else
        cmdStop_Click();
}

void TimingCommands::StopTiming()
{
    // Unlike cmdStop_Click, this makes no entry and does not show the main window.
    m_timer->Halt();
}

void TimingCommands::RecordStartPlace(const QRect &outer)
{
    // The pixel place is converted to twips and clamped to the 32-bit range, so an extreme
    // coordinate still fits the int fields.
    TimerTop = Twips::Clamp32(Twips::FromPixels(outer.top()));
    TimerLeft = Twips::Clamp32(Twips::FromPixels(outer.left()));
}

QString TimingCommands::StatusText() const
{
    if (!m_timer->IsRunning())
        return QString();
    return QStringLiteral("Timing %1 since %2. Click the timer window to stop.")
        .arg(CurrentTask().trimmed(), StartClock());
}

void TimingCommands::toggleOnTop()
{
    // The flag is flipped and applied at once; if the timer window does not exist yet, it is made
    // here.
    AlwaysOnTop = !AlwaysOnTop;
    m_placement.SetTopMost(&timerDisplay(), AlwaysOnTop);
}

void TimingCommands::timerClosed(const QPoint &corner)
{
    // The corner is stored before the stop, so the next Open starts where this window was left.
    TimerTop = Twips::Clamp32(Twips::FromPixels(corner.y()));
    TimerLeft = Twips::Clamp32(Twips::FromPixels(corner.x()));
    cmdStop_Click();
}
