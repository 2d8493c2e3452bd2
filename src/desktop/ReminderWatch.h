#pragma once

#include "desktop/Reminders.h"

#include <QObject>
#include <QString>

class Clock;
class ConfigCommands;
class IdleSource;
class Notifier;
class Preferences;
class QTimer;
class QWidget;
class SessionEvents;
class TimingCommands;

// Reminds the user through the desktop's notifications that nothing is
// being timed while they work, or that a timing has run for long, and
// carries out the action chosen on the notification. Where the desktop
// shows no notifications there is no reminder and nothing to tell.
class ReminderWatch : public QObject
{
    Q_OBJECT

public:
    // How often the reminders are weighed (ms); a reminder comes at most
    // this late.
    static constexpr int CheckMs = 60 * 1000;
    // The notifications' keys, one for each kind of reminder.
    static inline const QString NothingTimedKey = QStringLiteral("nothing-timed");
    static inline const QString LongTimingKey = QStringLiteral("long-timing");

    // Starts a task as its button does, stops as the timer window does; the
    // main window is `mainWindow`.
    ReminderWatch(TimingCommands &timing, const ConfigCommands &config, const Clock &clock,
                  IdleSource &idleSource, Notifier &notifier, const Preferences &preferences,
                  QWidget &mainWindow, QObject *parent = nullptr);

    // Follows the session's locks and sleeps: the user is not at the desk
    // then, and the work without a timing counts anew after them.
    void Follow(SessionEvents &events);
    // Weighs the reminders every CheckMs from now on.
    void Start();
    QTimer *tmrRemind() const { return m_tmrRemind; }

    // One weighing: shows the reminder due now, if any.
    void Check();

private:
    void actionChosen(const QString &key, const QString &actionId);
    void timingStarted();
    void timingStopped();
    void away();
    void back();
    void startLastTask();
    void showMainWindow();

    TimingCommands &m_timing;
    const ConfigCommands &m_config;
    const Clock &m_clock;
    IdleSource &m_idleSource;
    Notifier &m_notifier;
    const Preferences &m_preferences;
    QWidget &m_mainWindow;
    QTimer *m_tmrRemind;
    Reminders m_reminders;
    bool m_away = false;   // the screen locked or the machine asleep
    QString m_lastTask;    // the label of the task timed last
};
