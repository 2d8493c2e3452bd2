/*
 * Runs a private Xvfb server and drives windows on it through the xdotool command. The constructor
 * checks both tools, starts the server with -displayfd so it writes its chosen display number to
 * standard output, and turns that number into m_name; on any failure it leaves the reason in
 * m_problem and m_name empty. Each window step spawns one xdotool run in environment(), bounded by
 * a timeout, and the destructor terminates the server, killing it if it lingers.
 */
#include "XDisplay.h"

#include <QStandardPaths>

XDisplay::XDisplay()
{
    for (const char *tool : {"Xvfb", "xdotool"}) {
        // The first missing tool ends construction, so only one is named and the server is never
        // started.
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            m_problem = QStringLiteral("needs ") + QString::fromLatin1(tool);
            return;
        }
    }
    // The server picks a free display number and writes it out.
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-ac"),
                    QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1280x1024x24")});
    if (!m_server.waitForStarted(10000)) {
        m_problem = QStringLiteral("Xvfb does not start");
        return;
    }
    // Waits until a whole line has arrived; each wait lasts up to 10 s, and the loop also ends as
    // soon as a wait times out.
    while (!m_server.canReadLine() && m_server.waitForReadyRead(10000)) {
    }
    const QString number = QString::fromLatin1(m_server.readLine()).trimmed();
    // Empty both when the wait timed out and when the server wrote nothing usable.
    if (number.isEmpty()) {
        m_problem = QStringLiteral("Xvfb gave no display");
        return;
    }
    // A written "1" becomes the display name ":1".
    m_name = QLatin1Char(':') + number;
}

XDisplay::~XDisplay()
{
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        // Asked to end first and killed only if it has not finished within 5 s, then waited for
        // again so the process is reaped.
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(5000);
    }
}

QProcessEnvironment XDisplay::environment(QProcessEnvironment base) const
{
    base.insert(QStringLiteral("DISPLAY"), m_name);
    base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Removed so a Qt client cannot reach a Wayland session in place of this display.
    base.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return base;
}

bool XDisplay::xdotool(const QStringList &arguments, int timeoutMs, QString *output) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment(QProcessEnvironment::systemEnvironment()));
    tool.start(QStringLiteral("xdotool"), arguments);
    // A run that exceeds timeoutMs is killed and counts as failed, leaving output untouched.
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished(5000);
        return false;
    }
    if (output)
        *output = QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    // Output is filled even when the tool failed; success needs a normal exit with code 0.
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

QString XDisplay::waitForWindow(const QString &pattern, int timeoutMs) const
{
    QString found;
    if (!xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--name"), pattern},
                 timeoutMs, &found))
        return QString();
    // The search prints one window id per line; only the first is kept, e.g. "123\n456" gives
    // "123".
    return found.section(QLatin1Char('\n'), 0, 0);
}

bool XDisplay::key(const QString &window, const QString &keys) const
{
    // The keys are sent only after the window holds the focus, each step bounded by 10 s.
    return xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}, 10000)
        && xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys}, 10000);
}

bool XDisplay::click(const QString &window, int x, int y, int count, int gapMs) const
{
    // One xdotool run chains the move and the clicks; the trailing 1 is the left button.
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                    QString::number(x), QString::number(y), QStringLiteral("click"),
                    QStringLiteral("--repeat"), QString::number(count), QStringLiteral("--delay"),
                    QString::number(gapMs), QStringLiteral("1")},
                   10000);
}
