#include "app/Program.h"

#include "app/LogWindow.h"
#include "common/Twips.h"
#include "config/Settings.h"
#include "log/TimeLog.h"
#include "timing/TimerDisplay.h"

#include <QDir>

Program::Program(Platform platform, QString programFolder)
    : m_platform(std::move(platform))
    , m_programFolder(std::move(programFolder))
    , m_log(std::make_unique<TimeLog>())
{
}

Program::~Program()
{
    // The timer window reports to the main window when it closes.
    m_timerDisplay.reset();
    m_logWindow.reset();
}

LogWindow &Program::logWindow()
{
    if (!m_logWindow)
        m_logWindow = std::make_unique<LogWindow>(*this);
    return *m_logWindow;
}

TimerDisplay &Program::timerDisplay()
{
    if (!m_timerDisplay)
        m_timerDisplay = std::make_unique<TimerDisplay>(*this);
    return *m_timerDisplay;
}

Settings &Program::settings()
{
    if (!m_settings)
        m_settings = std::make_unique<Settings>(*this);
    return *m_settings;
}

void Program::start(const QString &commandLine)
{
    Q_UNUSED(commandLine);
    LogWindow &window = logWindow();
    window.show();
    QDir::setCurrent(m_programFolder);
    LogModified = false;
    AlwaysOnTop = false;
    window.SetLogFont(QStringLiteral("Courier New"), 10, window.List1Font().bold());
    PrtLogName = 1;
    PrtTotals = 1;
    window.LoadConfig();
    window.StopTiming();
    const QRect frame = window.frameGeometry();
    TimerTop = Twips::Clamp16(Twips::FromPixels(frame.top()));
    TimerLeft = Twips::Clamp16(Twips::FromPixels(frame.left()));
    window.RecordMinimumSize();
    CurrentTask = QString(9, QLatin1Char(' '));
}
