#include "idle/AwayTracker.h"

namespace {
// Readings of the same input taken at different times differ by the time
// the reading itself took; an input later than this is a new one (ms).
constexpr qint64 SameInputMs = 1500;
} // namespace

AwayTracker::AwayTracker(qint64 intervalMs)
    : m_intervalMs(intervalMs)
{
}

void AwayTracker::Reset(const QDateTime &now, qint64 nowMs)
{
    m_lastReadingMs = nowMs;
    m_lastInput = Moment{now, nowMs};
    m_awaySince.reset();
}

std::optional<AwaySpan> AwayTracker::Read(const QDateTime &now, qint64 nowMs,
                                          std::optional<qint64> idleMs, qint64 limitMs)
{
    const bool slept = m_lastReadingMs && nowMs - *m_lastReadingMs > SleepGapMs();
    const Moment lastInputBefore = m_lastInput.value_or(Moment{now, nowMs});
    m_lastReadingMs = nowMs;
    // The latest input known.
    const qint64 idle = qMax<qint64>(0, idleMs.value_or(0));
    const Moment input{now.addMSecs(-idle), nowMs - idle};
    if (limitMs <= 0) {
        m_awaySince.reset();
        m_lastInput = input;
        return std::nullopt;
    }
    if (slept && (!m_awaySince || lastInputBefore.ms < m_awaySince->ms))
        m_awaySince = lastInputBefore;
    if (!m_awaySince && idleMs && *idleMs >= limitMs)
        m_awaySince = input;

    std::optional<AwaySpan> back;
    if (m_awaySince && input.ms > m_awaySince->ms + SameInputMs) {
        if (input.ms - m_awaySince->ms >= limitMs)
            back = AwaySpan{m_awaySince->wall, input.wall, m_awaySince->ms, input.ms};
        m_awaySince.reset();
    }
    m_lastInput = input;
    return back;
}
