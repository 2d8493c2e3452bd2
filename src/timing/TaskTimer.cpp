#include "timing/TaskTimer.h"

#include "app/Program.h"
#include "common/Public.h"
#include "log/EntryLine.h"

#include <QTimer>

TaskTimer::TaskTimer(Program &program, QObject *parent)
    : QObject(parent)
    , m_program(program)
    , m_tmrWatch(new QTimer(parent))
{
    m_tmrWatch->setObjectName(QStringLiteral("tmrWatch"));
    m_tmrWatch->setInterval(TickMs);
    connect(m_tmrWatch, &QTimer::timeout, this, &TaskTimer::TickNow);
}

bool TaskTimer::IsRunning() const
{
    return m_tmrWatch->isActive();
}

bool TaskTimer::Start(const QString &label)
{
    if (IsRunning())
        return false;
    m_tmrWatch->start();
    m_program.CurrentTask = label;
    m_startTime = m_program.clock().now();
    m_program.StartClock = EntryLine::ClockText(m_startTime.time());
    m_date = Public::EntryDate(m_startTime.date());
    m_count = Elapsed();
    m_end.reset();
    Q_EMIT started();
    return true;
}

const Elapsed &TaskTimer::Tick()
{
    m_count = Elapsed::Between(m_startTime, m_program.clock().now());
    return m_count;
}

void TaskTimer::TickNow()
{
    Tick();
    Q_EMIT ticked();
}

std::optional<TaskTimer::Entry> TaskTimer::Stop()
{
    if (!IsRunning())
        return std::nullopt;
    m_tmrWatch->stop();
    QDateTime end = m_program.clock().now();
    if (m_end) {
        end = qMax(m_startTime, *m_end);
        m_count = Elapsed::Between(m_startTime, end);
        m_end.reset();
    }
    const QString stop = EntryLine::ClockText(end.time());
    Entry entry{m_date,
                EntryLine::Make(m_program.StartClock, stop,
                                QString::number(m_count.EntryMinutes()), m_program.CurrentTask)};
    m_count = Elapsed();
    Q_EMIT stopped();
    return entry;
}

void TaskTimer::SetEnd(const QDateTime &end)
{
    if (IsRunning())
        m_end = end;
}

void TaskTimer::Halt()
{
    const bool running = IsRunning();
    m_tmrWatch->stop();
    if (running)
        Q_EMIT stopped();
}
