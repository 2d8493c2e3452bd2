/*
 * Offers timing control over the session bus. Offer exports this object's scriptable slots at
 * ControlNames::Path and claims ControlNames::Service, removing the object again if the name is
 * not granted; the destructor releases both, but only after an Offer that succeeded. Each slot
 * turns a request into a call on TimingControl. When the slot was called over the bus, a failure
 * is answered with one of the ControlNames errors through refuse. Start, StartIndex and Toggle
 * find a task by name or by 1-based number; a request to start the task already being timed does
 * nothing.
 */
#include "desktop/ControlService.h"

#include "desktop/ControlNames.h"
#include "desktop/TaskChoice.h"
#include "common/Public.h"

#include <QDBusConnectionInterface>

ControlService::ControlService(TimingControl &timing, Connector bus, QObject *parent)
    : QObject(parent)
    , m_timing(timing)
    , m_connector(std::move(bus))
    , m_bus(QString())
{
}

ControlService::~ControlService()
{
    if (!m_offered)
        return;
    m_bus.unregisterService(ControlNames::Service);
    m_bus.unregisterObject(ControlNames::Path);
}

bool ControlService::Offer()
{
    // A second Offer does nothing and reports success.
    if (m_offered)
        return true;
    m_bus = m_connector();
    if (!m_bus.isConnected())
        return false;
    if (!m_bus.registerObject(ControlNames::Path, this, QDBusConnection::ExportScriptableSlots))
        return false;
    // The name is not queued for: a second copy would take it over, as if
    // by surprise, when the first one ends.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = m_bus.interface()->registerService(
        ControlNames::Service, QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    // Any reply other than ServiceRegistered, such as the name being held elsewhere, undoes the
    // object registration, so a later Offer can start over.
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        m_bus.unregisterObject(ControlNames::Path);
        return false;
    }
    m_offered = true;
    return true;
}

void ControlService::refuse(const QString &error, const QString &message)
{
    // A direct call, not made over the bus, gets no error reply; its failure passes silently.
    if (calledFromDBus())
        sendErrorReply(error, message);
}

bool ControlService::isTimed(const QString &label) const
{
    const TimingControl::State state = m_timing.Current();
    // True only while something is timed and both names give the same Public::TaskLabel.
    return state.timing && Public::TaskLabel(state.task) == Public::TaskLabel(label);
}

void ControlService::startAt(int index)
{
    // Starting the task being timed would end its timing and begin another.
    if (!isTimed(m_timing.Tasks().value(index)))
        m_timing.Start(index);
}

void ControlService::Start(const QString &task)
{
    const std::optional<int> index = TaskChoice::Find(m_timing.Tasks(), task);
    if (!index)
        return refuse(ControlNames::UnknownTask, TaskChoice::UnknownText(task));
    startAt(*index);
}

void ControlService::StartIndex(int number)
{
    const qsizetype count = m_timing.Tasks().size();
    // Number 1 maps to index 0. Both 0 and count + 1 are refused, with the count given in the
    // message.
    if (number < 1 || number > count)
        return refuse(ControlNames::UnknownTask, TaskChoice::NoNumberText(number, count));
    startAt(number - 1);
}

void ControlService::Stop()
{
    if (!m_timing.Stop())
        refuse(ControlNames::NotTiming, QStringLiteral("Nothing is being timed"));
}

void ControlService::Toggle(const QString &task)
{
    const QStringList tasks = m_timing.Tasks();
    const std::optional<int> index = TaskChoice::Find(tasks, task);
    if (!index)
        return refuse(ControlNames::UnknownTask, TaskChoice::UnknownText(task));
    // Toggle stops the found task when it is the one being timed and starts it otherwise. The
    // result of Stop is not checked here.
    if (isTimed(tasks.at(*index)))
        m_timing.Stop();
    else
        m_timing.Start(*index);
}

void ControlService::Interrupt(int minutes)
{
    const QString refusal = m_timing.Interrupt(minutes);
    if (!refusal.isEmpty())
        refuse(ControlNames::Refused, refusal);
}

// Fills the three out values and returns whether something is timed. When nothing is, they are
// empty strings and 0. The start time is given in local time, with no zone.
bool ControlService::GetState(QString &task, QString &start, qlonglong &elapsedSeconds)
{
    const TimingControl::State state = m_timing.Current();
    task = state.timing ? state.task.trimmed() : QString();
    start = state.timing ? state.start.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : QString();
    elapsedSeconds = state.timing ? state.elapsedSeconds : 0;
    return state.timing;
}

void ControlService::ShowReport()
{
    // The report itself is left to whoever is connected to reportWanted.
    Q_EMIT reportWanted();
}
