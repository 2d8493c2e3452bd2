#pragma once

#include "timing/Elapsed.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

class Clock;
class QTimer;

// The timing of one task at a time: started by a task button, counted by
// the tick of `tmrWatch`, stopped when the timer window closes. A task is
// being timed exactly while `tmrWatch` runs. The count comes from the
// boot-time clock, so setting the wall clock while timing changes only the
// stop time the entry shows, never its minutes.
class TaskTimer : public QObject
{
    Q_OBJECT

public:
    static constexpr int TickMs = 990;

    struct Entry
    {
        QString date;
        QString line;
        // The timing ran past the most minutes an entry holds and was cut
        // there; the user is to be told.
        bool capped = false;
    };

    // The tick timer `tmrWatch` is a child of `parent`.
    TaskTimer(Clock &clock, QObject *parent);

    bool IsRunning() const;
    QTimer *tmrWatch() const { return m_tmrWatch; }

    // Starts timing the task; false when a task is being timed already.
    bool Start(const QString &label);

    // The label of the task being timed, or of the last one; nine spaces
    // before the first timing and after Halt().
    const QString &CurrentTask() const { return m_currentTask; }
    // "hh:mm" at which the timing started.
    const QString &StartClock() const { return m_startClock; }

    // Works out the count from the clock; the window calls it at each tick.
    const Elapsed &Tick();
    // A tick: works out the count and announces it, or, once the count has
    // reached the most minutes an entry holds, says the timing must stop.
    void TickNow();

    // Stops timing and gives the entry to append; nothing when no task was
    // being timed. The minutes come from the count of the last tick, or,
    // when an end was set, from the start to that end, which is then the
    // stop time too. A count past the most minutes an entry holds is cut
    // there, and the stop time with it.
    std::optional<Entry> Stop();
    // The running timing is to end at `end` (not before its start) when it
    // stops; a new start forgets it. `endBootMs` is the boot-time reading
    // at that end; without it the end is taken to lie as far from now on
    // the boot-time clock as it does on the wall clock.
    void SetEnd(const QDateTime &end);
    void SetEnd(const QDateTime &end, qint64 endBootMs);

    // Stops the tick without making an entry and forgets the task
    // (start-up).
    void Halt();

    const Elapsed &Count() const { return m_count; }
    // When the running timing started, as the wall clock read then.
    const QDateTime &StartTime() const { return m_startTime; }
    // The boot-time clock's reading at that start (ms).
    qint64 StartBootMs() const { return m_startBoot; }

    // What the user is told when a timing was cut at the most minutes an
    // entry holds; `label` is the task's.
    static QString LimitMessage(const QString &label);

Q_SIGNALS:
    void started();
    void ticked();
    // The count has reached the most minutes an entry holds: the timing is
    // to stop now.
    void limitReached();
    // The timing stopped; the entry, if any, is appended just after.
    void stopped();

private:
    struct End
    {
        QDateTime wall;
        qint64 bootMs = 0;
    };

    Clock &m_clock;
    QTimer *m_tmrWatch;
    QString m_currentTask = QString(9, QLatin1Char(' '));
    QString m_startClock;
    QDateTime m_startTime; // full reading, so midnight and DST changes show right
    qint64 m_startBoot = 0;
    QString m_date;        // entry date of the running timing until its line exists
    Elapsed m_count;
    std::optional<End> m_end;
};
