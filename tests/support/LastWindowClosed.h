#pragma once

#include <QApplication>
#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>

// Runs the application's event loop, closes the main window and then the
// other window, and gives how often the application had announced that its
// last window closed after each of the two closes. The loop ends when the
// last window closes, or after 20 s should it never.
inline std::pair<int, int> LastWindowClosedCounts(QObject *context,
                                                  const std::function<void()> &closeMain,
                                                  const std::function<void()> &closeOther)
{
    int lastClosed = 0;
    const auto counting = QObject::connect(qApp, &QGuiApplication::lastWindowClosed, context,
                                           [&] { ++lastClosed; });
    std::pair<int, int> counts{-1, -1};
    QTimer::singleShot(0, context, [&] {
        closeMain();
        counts.first = lastClosed;
        closeOther();
        counts.second = lastClosed;
    });
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, qApp, &QCoreApplication::quit);
    safety.start(20000);
    QApplication::exec();
    safety.stop();
    QObject::disconnect(counting);
    return counts;
}
