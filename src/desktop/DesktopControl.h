#pragma once

#include "platform/SessionBus.h"

#include <QObject>
#include <QString>

#include <memory>

class Clock;
class ConfigCommands;
class ControlService;
class Dialogs;
class LogHistory;
class ProgramTiming;
class TimeLog;
class TimingCommands;

// The program at home on the desktop: its timing offered on the session bus
// for the desktop's shortcuts and `brindlewax --start`, and a task asked
// for on the command line started once the window is shown.
class DesktopControl : public QObject
{
    Q_OBJECT

public:
    // `bus` gives the session bus, reached only by Offer(); an empty one
    // stands for a desktop without a bus.
    DesktopControl(TimingCommands &timing, const ConfigCommands &config, TimeLog &log,
                   LogHistory &history, const Clock &clock, Dialogs &dialogs,
                   SessionBus::Connector bus, QObject *parent = nullptr);
    ~DesktopControl() override;

    // Offers the timing on the bus; false where there is no bus or another
    // copy offers it already.
    bool Offer();
    bool IsOffered() const;

    // Starts the task `word` names (its label or its button's number), as
    // `brindlewax --start` asks of a copy that did not run yet; a word that
    // names no task is told to the user.
    void StartTask(const QString &word);

Q_SIGNALS:
    // An interruption asked for from outside was appended to the log.
    void entryAppended();
    // The report window is asked for from outside.
    void reportWanted();

private:
    Dialogs &m_dialogs;
    ProgramTiming *m_timing;
    ControlService *m_service;
    bool m_hasBus;
};
