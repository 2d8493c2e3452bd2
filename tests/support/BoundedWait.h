#pragma once

#include <QDeadlineTimer>
#include <QTest>

// Asks `done` every `intervalMs` (events keep flowing in between) until it
// holds or `timeoutMs` has passed; gives its last answer. The engine
// harnesses wait for servers this way, never without a bound.
template<typename Predicate>
bool WaitUntil(Predicate done, int timeoutMs, int intervalMs = 100)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        QTest::qWait(int(qMin<qint64>(intervalMs, qMax<qint64>(1, deadline.remainingTime()))));
    }
    return true;
}
