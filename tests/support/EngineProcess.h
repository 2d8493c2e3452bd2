#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// A server that a test starts as a child process. Its output goes to a log
// file (a server that writes to a full pipe would stop), it is told to end
// when the test process dies, even by a crash, and stop() ends it within a
// bound: asked to terminate first, killed when it does not.
class EngineProcess
{
public:
    explicit EngineProcess(const QString &logPath);
    ~EngineProcess();
    EngineProcess(const EngineProcess &) = delete;
    EngineProcess &operator=(const EngineProcess &) = delete;

    // True once the program runs; `readOutput` keeps standard output in a
    // pipe for the caller instead of the log.
    bool start(const QString &program, const QStringList &arguments,
               const QProcessEnvironment &environment, bool readOutput = false);
    bool running() const;
    // Asks it to end without waiting, so that several can end together.
    void terminate();
    void stop(int timeoutMs = 10000);
    qint64 pid() const;
    QProcess &process() { return m_process; }

    // The end of the log, for a failing test's message.
    QString logTail(int bytes = 4000) const;
    const QString &logPath() const { return m_logPath; }

private:
    QProcess m_process;
    QString m_logPath;
};
