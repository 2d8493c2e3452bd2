#pragma once

#include "timing/Elapsed.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

class Program;
class QTimer;

// The timing of one task at a time: started by a task button, counted by
// the tick of `tmrWatch`, stopped when the timer window closes. A task is
// being timed exactly while `tmrWatch` runs.
class TaskTimer : public QObject
{
    Q_OBJECT

public:
    static constexpr int TickMs = 990;

    struct Entry
    {
        QString date;
        QString line;
    };

    TaskTimer(Program &program, QObject *parent);

    bool IsRunning() const;
    QTimer *tmrWatch() const { return m_tmrWatch; }

    // Starts timing the task; false when a task is being timed already.
    bool Start(const QString &label);

    // Works out the count from the clock; the window calls it at each tick.
    const Elapsed &Tick();
    // A tick: works out the count and announces it.
    void TickNow();

    // Stops timing and gives the entry to append; nothing when no task was
    // being timed. The minutes come from the count of the last tick, or,
    // when an end was set, from the start to that end, which is then the
    // stop time too.
    std::optional<Entry> Stop();
    // The running timing is to end at `end` (not before its start) when it
    // stops; a new start forgets it.
    void SetEnd(const QDateTime &end);

    // The stopped timing's entry is in the log now (the one who appends it
    // says so).
    void Recorded() { Q_EMIT recorded(); }

    // Stops the tick without making an entry (start-up).
    void Halt();

    const Elapsed &Count() const { return m_count; }
    // When the running timing started, as the clock read then.
    const QDateTime &StartTime() const { return m_startTime; }

Q_SIGNALS:
    void started();
    void ticked();
    // The timing stopped; the entry, if any, is appended just after.
    void stopped();
    void recorded();

private:
    Program &m_program;
    QTimer *m_tmrWatch;
    QDateTime m_startTime; // full reading, so midnight and DST changes count right
    QString m_date;        // entry date of the running timing until its line exists
    Elapsed m_count;
    std::optional<QDateTime> m_end;
};
