/*
 * Backs the report and export menu commands. The report window is made on first use and kept while
 * this object lives, so each later Report command opens that same window; Export works from the
 * stored uses alone.
 */
#include "report/ReportCommands.h"

#include "report/ReportWindow.h"

ReportCommands::ReportCommands(const ExportUses &uses, Clock &clock, Clipboard &clipboard,
                               Printer &printer, QWidget &mainWindow)
    : m_uses(uses)
    , m_clock(clock)
    , m_clipboard(clipboard)
    , m_printer(printer)
    , m_mainWindow(mainWindow)
{
}

ReportCommands::~ReportCommands() = default;

ReportWindow &ReportCommands::reportWindow()
{
    if (!m_reportWindow)
        m_reportWindow =
            std::make_unique<ReportWindow>(m_uses, m_clock, m_clipboard, m_printer, &m_mainWindow);
    return *m_reportWindow;
}

void ReportCommands::mnuReport_Click()
{
    reportWindow().Open();
}

void ReportCommands::mnuExport_Click()
{
    ExportCommand::ExportLog(m_uses);
}

void ReportCommands::AddExportType(ExportType type)
{
    // Appends to this object's own copy of the uses, which later exports and any report window
    // made afterwards receive.
    m_uses.more.append(std::move(type));
}
