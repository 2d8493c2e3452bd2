/*
 * Owns one QProcess: start sets up its environment, gives it no input, appends its output to the
 * log file and then starts it. stop and the destructor end it, first by asking and then by
 * killing, and logTail reads the file back for messages.
 */
#include "EngineProcess.h"

#include <QFile>

#include <csignal>
#include <sys/prctl.h>

EngineProcess::EngineProcess(const QString &logPath)
    : m_logPath(logPath)
{
}

EngineProcess::~EngineProcess()
{
    stop();
}

bool EngineProcess::start(const QString &program, const QStringList &arguments,
                          const QProcessEnvironment &environment, bool readOutput)
{
    m_process.setProcessEnvironment(environment);
    // A child that reads its input gets end of file at once instead of waiting on the test.
    m_process.setStandardInputFile(QProcess::nullDevice());
    if (!readOutput)
        m_process.setStandardOutputFile(m_logPath, QIODevice::Append);
    m_process.setStandardErrorFile(m_logPath, QIODevice::Append);
    // A test that crashes or is killed by its time limit leaves no server
    // behind; the signal lets the server clean up its sockets.
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process.start(program, arguments);
    return m_process.waitForStarted(10000);
}

bool EngineProcess::running() const
{
    return m_process.state() != QProcess::NotRunning;
}

void EngineProcess::terminate()
{
    if (m_process.state() != QProcess::NotRunning)
        m_process.terminate();
}

void EngineProcess::stop(int timeoutMs)
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // Each wait may take the full timeout, so stop can take up to about twice timeoutMs.
    if (!m_process.waitForFinished(timeoutMs)) {
        m_process.kill();
        m_process.waitForFinished(timeoutMs);
    }
}

qint64 EngineProcess::pid() const
{
    return m_process.processId();
}

QString EngineProcess::logTail(int bytes) const
{
    QFile log(m_logPath);
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    // For example, a 10000-byte log with the default of 4000 bytes is read from byte 6000.
    if (log.size() > bytes)
        log.seek(log.size() - bytes);
    return QString::fromUtf8(log.readAll());
}
