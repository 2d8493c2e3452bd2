#pragma once

#include "desktop/TimingControl.h"

#include <QObject>

class Clock;
class ConfigCommands;
class LogHistory;
class TimeLog;
class TimingCommands;

// The program's own timing offered to the control service: the task
// buttons' captions, a start as a click on a button, a stop as a click on
// the timer window, and an interruption as the Interrupt command records
// one.
class ProgramTiming final : public QObject, public TimingControl
{
    Q_OBJECT

public:
    ProgramTiming(TimingCommands &timing, const ConfigCommands &config, TimeLog &log,
                  LogHistory &history, const Clock &clock, QObject *parent = nullptr);

    QStringList Tasks() const override;
    void Start(int index) override;
    bool Stop() override;
    QString Interrupt(int minutes) override;
    State Current() const override;

Q_SIGNALS:
    // An interruption was appended to the log.
    void entryAppended();

private:
    TimingCommands &m_timing;
    const ConfigCommands &m_config;
    TimeLog &m_log;
    LogHistory &m_history;
    const Clock &m_clock;
};
