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

void AwayTracker::Reset(const QDateTime &now)
{
    m_lastReading = now;
    m_lastInput = now;
    m_awaySince.reset();
}

std::optional<AwaySpan> AwayTracker::Read(const QDateTime &now, std::optional<qint64> idleMs,
                                          qint64 limitMs)
{
    const bool slept = m_lastReading.isValid() && m_lastReading.msecsTo(now) > SleepGapMs();
    const QDateTime lastInputBefore = m_lastInput.isValid() ? m_lastInput : now;
    m_lastReading = now;
    // The latest input known; a clock set back is no input in the future.
    const QDateTime input = qMin(now, now.addMSecs(-qMax<qint64>(0, idleMs.value_or(0))));
    if (limitMs <= 0) {
        m_awaySince.reset();
        m_lastInput = input;
        return std::nullopt;
    }
    if (slept && (!m_awaySince || lastInputBefore < *m_awaySince))
        m_awaySince = lastInputBefore;
    if (!m_awaySince && idleMs && *idleMs >= limitMs)
        m_awaySince = input;

    std::optional<AwaySpan> back;
    if (m_awaySince && input > m_awaySince->addMSecs(SameInputMs)) {
        if (m_awaySince->msecsTo(input) >= limitMs)
            back = AwaySpan{*m_awaySince, input};
        m_awaySince.reset();
    }
    m_lastInput = input;
    return back;
}
