/*
 * Starts weston with its headless backend in a private runtime folder, waits until its Wayland
 * socket (and, with XWayland, the X display it logs) appears, and builds an environment that
 * points a Qt client at it. start() checks the tools, limits the folder to its owner, builds a
 * clean environment and argument list, launches the process, then polls. Every failure in start()
 * goes through fail(), which records the reason in m_problem and stops the process. m_xDisplay,
 * filled while polling, is what environment() later puts in DISPLAY, so environment() depends on a
 * successful start().
 */
#include "WestonHeadless.h"

#include "BoundedWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

WestonHeadless::WestonHeadless(bool xwayland)
    : m_xwayland(xwayland)
{
}

WestonHeadless::~WestonHeadless()
{
    // stop() does nothing when start() never created a process, so destroying an unstarted object
    // is fine.
    stop();
}

QString WestonHeadless::missingTools(bool xwayland)
{
    // Weston is checked first, so when both tools are missing only weston is named; an empty
    // string means nothing is missing.
    if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty())
        return QStringLiteral("needs weston");
    if (xwayland && QStandardPaths::findExecutable(QStringLiteral("Xwayland")).isEmpty())
        return QStringLiteral("needs Xwayland (package xwayland)");
    return QString();
}

bool WestonHeadless::fail(const QString &why)
{
    // The reason is stored before stopping so that problem() can report it after start() returns
    // false.
    m_problem = why;
    stop();
    return false;
}

QString WestonHeadless::socketPath() const
{
    // The runtime folder joined with the socket name, e.g. <runtime>/wayland-test; weston creates
    // the socket there because its XDG_RUNTIME_DIR is that same folder.
    return QDir(m_runtime.path()).filePath(m_socketName);
}

bool WestonHeadless::start(int timeoutMs)
{
    const QString missing = missingTools(m_xwayland);
    if (!missing.isEmpty())
        return fail(missing);
    // A QTemporaryDir that could not create its folder has no usable path, so nothing after this
    // could work.
    if (!m_runtime.isValid())
        return fail(QStringLiteral("no temporary folder for the runtime"));
    // Wayland clients and weston refuse a runtime folder others can read.
    QFile::setPermissions(m_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString log = QDir(m_runtime.path()).filePath(QStringLiteral("weston.log"));
    // The XWayland wait below searches the whole log for the display line, so a line left by an
    // earlier start() would give a stale display number.
    QFile::remove(log);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The calling session's display variables are removed so the child inherits none of them; only
    // XDG_RUNTIME_DIR is set, to the private folder.
    for (const char *name : {"WAYLAND_DISPLAY", "WAYLAND_SOCKET", "DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    QStringList arguments{QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--socket=") + m_socketName,
                          QStringLiteral("--no-config"), QStringLiteral("--idle-time=0"),
                          QStringLiteral("--log=") + log};
    if (m_xwayland)
        arguments << QStringLiteral("--xwayland");
    // Its own log file gets everything; standard output and error go to a
    // second one.
    m_process = std::make_unique<EngineProcess>(QDir(m_runtime.path()).filePath(QStringLiteral("weston.out")));
    if (!m_process->start(QStringLiteral("weston"), arguments, environment))
        return fail(QStringLiteral("weston does not start"));

    // Captures the display with its colon: a log line "xserver listening on display :2" gives
    // ":2".
    const QRegularExpression listening(QStringLiteral(R"(xserver listening on display (:\d+))"));
    const bool ready = WaitUntil(
        [&] {
            // Until the process has ended or the socket exists, this returns whether the process
            // has ended: false keeps polling, true ends the wait early on a crash, which the
            // running() check after the wait then reports.
            if (!m_process->running() || !QFileInfo::exists(socketPath()))
                return !m_process->running();
            // Without XWayland the socket alone means ready.
            if (!m_xwayland)
                return true;
            QFile file(log);
            // An unreadable log only means polling again.
            if (!file.open(QIODevice::ReadOnly))
                return false;
            const auto match = listening.match(QString::fromUtf8(file.readAll()));
            // Set on every poll and empty until the line appears, so after a timeout m_xDisplay
            // may still be empty.
            m_xDisplay = match.captured(1);
            return match.hasMatch();
        },
        timeoutMs, 50);
    // Checked before ready because the predicate also returned true when weston died; logTail()
    // appends the end of weston's output to the reason.
    if (!m_process->running())
        return fail(QStringLiteral("weston ended at start:\n") + logTail());
    if (!ready)
        return fail(QStringLiteral("weston was not ready in time:\n") + logTail());
    return true;
}

void WestonHeadless::stop()
{
    // The process object is kept after stopping, so running(), pid() and logTail() still answer.
    if (m_process)
        m_process->stop();
}

QProcessEnvironment WestonHeadless::environment(QProcessEnvironment base, Client client) const
{
    // QT_QPA_PLATFORM is removed as well so only the value set below applies; WAYLAND_SOCKET is
    // dropped so a client cannot use an inherited connection in place of WAYLAND_DISPLAY.
    for (const char *name : {"WAYLAND_DISPLAY", "WAYLAND_SOCKET", "DISPLAY", "QT_QPA_PLATFORM"})
        base.remove(QString::fromLatin1(name));
    base.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    base.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socketName);
    // Only non-empty when start() found an X display, i.e. with XWayland; otherwise the child gets
    // no DISPLAY at all.
    if (!m_xDisplay.isEmpty())
        base.insert(QStringLiteral("DISPLAY"), m_xDisplay);
    // Client::XWayland selects Qt's xcb platform, which reaches XWayland through the DISPLAY set
    // above.
    base.insert(QStringLiteral("QT_QPA_PLATFORM"),
                client == Client::Wayland ? QStringLiteral("wayland") : QStringLiteral("xcb"));
    return base;
}
