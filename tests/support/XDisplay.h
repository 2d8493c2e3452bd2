#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// A virtual display of its own for a test that drives the real program as a
// child process, and the few window steps such a test needs. Any user may
// connect to it. Every wait is bounded.
class XDisplay
{
public:
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay &) = delete;
    XDisplay &operator=(const XDisplay &) = delete;

    // Why the display cannot be used (a tool missing, the server not
    // starting); empty when it runs.
    const QString &problem() const { return m_problem; }

    // The environment with this display and Qt on it.
    QProcessEnvironment environment(QProcessEnvironment base) const;

    // The id of a visible window whose name matches `pattern` (a regular
    // expression); empty when none shows within `timeoutMs`.
    QString waitForWindow(const QString &pattern, int timeoutMs = 30000) const;
    // Gives the window the keyboard and types the keys ("Return").
    bool key(const QString &window, const QString &keys) const;
    // Clicks the left button `count` times, `gapMs` apart, at `x`, `y` of
    // the window (pixels from its top-left corner).
    bool click(const QString &window, int x, int y, int count, int gapMs) const;

private:
    bool xdotool(const QStringList &arguments, int timeoutMs, QString *output = nullptr) const;

    QProcess m_server;
    QString m_name;
    QString m_problem;
};
