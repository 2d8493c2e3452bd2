#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// What the program's timing offers to control from outside the window (the
// desktop's shortcuts, a panel, a script). The timing implements it; the
// control service calls it on the program's one thread.
class TimingControl
{
public:
    struct State
    {
        bool timing = false; // a task is being timed; the rest holds only then
        QString task;        // its label
        QDateTime start;     // when the timing started, by the wall clock
        qint64 elapsedSeconds = 0; // by the boot-time clock, as the timer window counts
    };

    virtual ~TimingControl() = default;

    // The task labels in the order of their buttons, the first button's
    // first; a button without a name has a blank label.
    virtual QStringList Tasks() const = 0;
    // Starts timing the task of button `index` (from 0), as a click on it
    // does; a timing of another task is stopped and recorded first.
    virtual void Start(int index) = 0;
    // Stops the timing and records its entry; false when nothing is timed.
    virtual bool Stop() = 0;
    // Records an interruption of `minutes` after the last entry, as the
    // Interrupt command does; gives why it cannot, in words, or nothing
    // when it is recorded.
    virtual QString Interrupt(int minutes) = 0;
    virtual State Current() const = 0;
};
