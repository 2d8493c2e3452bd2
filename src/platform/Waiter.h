#pragma once

#include <functional>

class QObject;

// Paced steps for windows that show progress, so the window system stays
// live while they run and tests never wait for them.
class Waiter
{
public:
    virtual ~Waiter() = default;

    // Calls step(1) … step(count), one every `intervalMs` milliseconds, from
    // the event loop, and returns at once. The steps stop when `context` is
    // destroyed.
    virtual void Steps(QObject *context, int count, int intervalMs,
                       std::function<void(int)> step) = 0;
};
