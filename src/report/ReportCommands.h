#pragma once

#include "report/ExportCommand.h"

#include <QObject>

#include <memory>

class Clipboard;
class Clock;
class Printer;
class QWidget;
class ReportWindow;

// Tools > Report and File > Export: the report window, made on first use as
// a window of its own that closes with the main window, and the export of
// the whole log.
class ReportCommands : public QObject
{
    Q_OBJECT

public:
    ReportCommands(const ExportUses &uses, Clock &clock, Clipboard &clipboard, Printer &printer,
                   QWidget &mainWindow);
    ~ReportCommands() override;

    void mnuReport_Click();
    void mnuExport_Click();

    // Offers a further file type in both exports; given while the program
    // is built, before the report window is made.
    void AddExportType(ExportType type);

    ReportWindow &reportWindow();
    bool hasReportWindow() const { return m_reportWindow != nullptr; }

private:
    ExportUses m_uses;
    Clock &m_clock;
    Clipboard &m_clipboard;
    Printer &m_printer;
    QWidget &m_mainWindow;
    std::unique_ptr<ReportWindow> m_reportWindow;
};
