/*
 * Times one task on two clocks: the wall clock gives the entry's date and its start and stop
 * times, and the boot-time clock gives the count. Start records both readings, and each tick of
 * tmrWatch counts again from the boot clock. Stop turns the count, or an end fixed by SetEnd, into
 * an entry line, cut at the most minutes an entry holds.
 */
#include "timing/TaskTimer.h"

#include "common/Public.h"
#include "log/EntryLine.h"
#include "platform/Clock.h"

#include <QTimer>

namespace {
// The entry limit in milliseconds (599,940,000), used to move a capped stop time back.
constexpr qint64 LimitMs = Elapsed::MaxEntryMinutes * 60000;
} // namespace

TaskTimer::TaskTimer(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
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
    m_currentTask = label;
    m_startTime = m_clock.now();
    m_startBoot = m_clock.bootMs();
    m_startClock = EntryLine::ClockText(m_startTime.time());
    m_date = Public::EntryDate(m_startTime.date());
    m_count = Elapsed();
    m_end.reset();
    Q_EMIT started();
    return true;
}

const Elapsed &TaskTimer::Tick()
{
    m_count = Elapsed::FromMs(m_clock.bootMs() - m_startBoot);
    return m_count;
}

void TaskTimer::TickNow()
{
    Tick();
    // EntryMinutes adds one, so 9998 whole minutes still tick and 9999 reach the limit.
    if (m_count.EntryMinutes() > Elapsed::MaxEntryMinutes)
        Q_EMIT limitReached();
    else
        Q_EMIT ticked();
}

std::optional<TaskTimer::Entry> TaskTimer::Stop()
{
    if (!IsRunning())
        return std::nullopt;
    m_tmrWatch->stop();
    End end{m_clock.now(), m_clock.bootMs()};
    if (m_end) {
        end = *m_end;
        m_count = Elapsed::FromMs(end.bootMs - m_startBoot);
        m_end.reset();
    }
    qint64 minutes = m_count.EntryMinutes();
    const bool capped = minutes > Elapsed::MaxEntryMinutes;
    if (capped) {
        // The stop time is the wall clock's reading when the limit was
        // reached, counted back from the end.
        minutes = Elapsed::MaxEntryMinutes;
        // An end 300,000 ms past the limit on the boot clock moves the stop time five minutes
        // earlier.
        end.wall = end.wall.addMSecs(-(end.bootMs - m_startBoot - LimitMs));
    }
    const QString stop = EntryLine::ClockText(end.wall.time());
    Entry entry{m_date,
                EntryLine::Make(m_startClock, stop, QString::number(minutes), m_currentTask),
                capped};
    m_count = Elapsed();
    Q_EMIT stopped();
    return entry;
}

void TaskTimer::SetEnd(const QDateTime &end)
{
    // An end ten minutes before now on the wall clock is taken as the boot reading now minus
    // 600,000.
    SetEnd(end, m_clock.bootMs() + m_clock.now().msecsTo(end));
}

void TaskTimer::SetEnd(const QDateTime &end, qint64 endBootMs)
{
    if (!IsRunning())
        return;
    // An end before the start is held to the start, so the count is 0 and the entry records 1
    // minute.
    if (endBootMs < m_startBoot)
        m_end = End{m_startTime, m_startBoot};
    else
        m_end = End{end, endBootMs};
}

void TaskTimer::Halt()
{
    const bool running = IsRunning();
    m_tmrWatch->stop();
    m_currentTask = QString(9, QLatin1Char(' '));
    if (running)
        Q_EMIT stopped();
}

QString TaskTimer::LimitMessage(const QString &label)
{
    return QStringLiteral("The timing of %1 stopped at %2 minutes, the longest one entry can hold.")
        .arg(label.trimmed())
        .arg(Elapsed::MaxEntryMinutes);
}
