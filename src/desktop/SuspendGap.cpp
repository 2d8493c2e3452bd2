/*
 * Keeps the last boot-minus-monotonic difference and reports its growth once that growth reaches
 * the threshold.
 */
#include "desktop/SuspendGap.h"

#include <utility>

std::optional<qint64> SuspendGap::Read(qint64 bootMs, qint64 monotonicMs)
{
    const qint64 asleep = bootMs - monotonicMs;
    const std::optional<qint64> last = std::exchange(m_asleepMs, asleep);
    if (!last || asleep - *last < ShortestMs)
        return std::nullopt;
    return asleep - *last;
}
