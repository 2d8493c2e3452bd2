/*
 * Joins the program's timing to the session bus. It builds a ProgramTiming over the program's
 * commands and a ControlService over that, both owned as children, and passes their signals on as
 * this object's own. StartTask() turns a word into a button index with TaskChoice and starts that
 * task.
 */
#include "desktop/DesktopControl.h"

#include "desktop/ControlService.h"
#include "desktop/ProgramTiming.h"
#include "desktop/TaskChoice.h"
#include "platform/Dialogs.h"

DesktopControl::DesktopControl(TimingCommands &timing, const ConfigCommands &config, TimeLog &log,
                               LogHistory &history, const Clock &clock, Dialogs &dialogs,
                               SessionBus::Connector bus, QObject *parent)
    : QObject(parent)
    , m_dialogs(dialogs)
    , m_timing(new ProgramTiming(timing, config, log, history, clock, this))
    , m_hasBus(bool(bus))
{
    m_service = new ControlService(*m_timing, std::move(bus), this);
    connect(m_timing, &ProgramTiming::entryAppended, this, &DesktopControl::entryAppended);
    connect(m_service, &ControlService::reportWanted, this, &DesktopControl::reportWanted);
}

DesktopControl::~DesktopControl() = default;

bool DesktopControl::Offer()
{
    // An empty connector leaves m_hasBus false, so the service is never asked to reach the bus.
    return m_hasBus && m_service->Offer();
}

bool DesktopControl::IsOffered() const
{
    return m_service->IsOffered();
}

void DesktopControl::StartTask(const QString &word)
{
    const std::optional<int> index = TaskChoice::Find(m_timing->Tasks(), word);
    if (!index) {
        m_dialogs.MsgBox(TaskChoice::UnknownText(word));
        return;
    }
    m_timing->Start(*index);
}
