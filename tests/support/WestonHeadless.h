#pragma once

#include "EngineProcess.h"

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A headless Wayland compositor of the test's own: weston with its headless
// backend and no renderer, listening on a socket in a private runtime folder
// (a temporary folder of mode 0700 as XDG_RUNTIME_DIR), optionally with
// XWayland for X11 clients. Weston starts the X server the first time a
// client connects to its display; the display's socket is the machine's
// (/tmp/.X11-unix), its number the first free one. start() waits for the
// socket (and the X display's number); stop(), also run by the destructor,
// ends weston, which ends the X server and its own helper clients.
//
// A Qt program shows its windows there with environment(): on Wayland
// natively, or on XWayland through xcb.
class WestonHeadless
{
public:
    enum class Client { Wayland, XWayland };

    explicit WestonHeadless(bool xwayland = false);
    ~WestonHeadless();
    WestonHeadless(const WestonHeadless &) = delete;
    WestonHeadless &operator=(const WestonHeadless &) = delete;

    // Why the compositor cannot be used (weston, its headless backend or
    // Xwayland missing, weston failing); empty while it works.
    const QString &problem() const { return m_problem; }
    // What is missing on this machine, empty when nothing is.
    static QString missingTools(bool xwayland);

    bool start(int timeoutMs = 20000);
    void stop();
    bool running() const { return m_process && m_process->running(); }
    qint64 pid() const { return m_process ? m_process->pid() : 0; }

    // WAYLAND_DISPLAY, XDG_RUNTIME_DIR, and DISPLAY (":N") with XWayland on.
    QString socketName() const { return m_socketName; }
    QString socketPath() const;
    QString runtimeDir() const { return m_runtime.path(); }
    QString xDisplay() const { return m_xDisplay; }

    // `base` with this compositor as the only display and Qt told to use it
    // as `client`.
    QProcessEnvironment environment(QProcessEnvironment base, Client client = Client::Wayland) const;

    QString logTail() const { return m_process ? m_process->logTail() : QString(); }

private:
    bool fail(const QString &why);

    bool m_xwayland;
    QTemporaryDir m_runtime;
    QString m_socketName = QStringLiteral("wayland-test");
    QString m_xDisplay;
    std::unique_ptr<EngineProcess> m_process;
    QString m_problem;
};
