#include "platform/QtWaiter.h"

#include <QTimer>

void QtWaiter::Steps(QObject *context, int count, int intervalMs, std::function<void(int)> step)
{
    if (count <= 0)
        return;
    // The timer belongs to the context, so it dies with it.
    auto *timer = new QTimer(context);
    timer->setInterval(intervalMs);
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, count, done = 0, step = std::move(step)]() mutable {
        const int i = ++done;
        if (i >= count) {
            timer->stop();
            timer->deleteLater();
        }
        // A step may destroy the context and with it this connection.
        const std::function<void(int)> run = step;
        run(i);
    });
    timer->start();
}
