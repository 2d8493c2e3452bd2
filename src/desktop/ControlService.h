#pragma once

#include "desktop/TimingControl.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>

#include <functional>

// The running program's timing, offered on the session bus under the
// program's application ID (see ControlNames), so the desktop's own
// shortcuts, a panel or `brindlewax --start DESIGN` can start and stop a
// timing without the window. Offered only once the window is shown, and
// by the first copy of the program alone; a second copy offers nothing.
//
// Every refusal is a D-Bus error whose message says why in words.
class ControlService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "example.ostrovane.brindlewax.Timing")

public:
    // Gives the bus to offer the control on; called on the first Offer().
    using Connector = std::function<QDBusConnection()>;

    ControlService(TimingControl &timing, Connector bus, QObject *parent = nullptr);
    ~ControlService() override;

    // Offers the control; false when there is no bus or another program
    // holds the name. Offering again does nothing more.
    bool Offer();
    bool IsOffered() const { return m_offered; }

    // The methods on the bus. A task is named by its label or its number
    // from 1 (see TaskChoice).
public Q_SLOTS:
    // Starts timing the task; the task being timed already goes on.
    Q_SCRIPTABLE void Start(const QString &task);
    // Starts timing the task of button `number`, from 1.
    Q_SCRIPTABLE void StartIndex(int number);
    Q_SCRIPTABLE void Stop();
    // Stops the task when it is the one being timed, else starts it.
    Q_SCRIPTABLE void Toggle(const QString &task);
    // Records an interruption of `minutes` for the last entry.
    Q_SCRIPTABLE void Interrupt(int minutes);
    // Whether a task is being timed and, when one is, its label, its start
    // (ISO 8601 local time, "2026-03-02T09:05:20") and the seconds it has
    // run; empty texts and 0 when none is.
    Q_SCRIPTABLE bool GetState(QString &task, QString &start, qlonglong &elapsedSeconds);
    // Brings up the report window.
    Q_SCRIPTABLE void ShowReport();

Q_SIGNALS:
    // The report window is asked for; the program shows it.
    void reportWanted();

private:
    void startAt(int index);
    bool isTimed(const QString &label) const;
    void refuse(const QString &error, const QString &message);

    TimingControl &m_timing;
    Connector m_connector;
    QDBusConnection m_bus;
    bool m_offered = false;
};
