#pragma once

#include "platform/Waiter.h"

// The steps on a timer of the running event loop.
class QtWaiter final : public Waiter
{
public:
    void Steps(QObject *context, int count, int intervalMs,
               std::function<void(int)> step) override;
};
