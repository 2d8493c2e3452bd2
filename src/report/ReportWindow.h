#pragma once

#include "report/ExportCommand.h"
#include "report/Grouping.h"
#include "report/Period.h"

#include <QWidget>

class Clipboard;
class Clock;
class Printer;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;
class ReportChart;
class ReportTableModel;

// Tools > Report: where the time went, for a period and grouped by day,
// week or task, as a table, a small chart, and copied, exported or printed.
// A thin view: the report is worked out in core from the one time log, again
// whenever the log changes while the window is open.
class ReportWindow : public QWidget
{
    Q_OBJECT

public:
    // The report reads `uses.log` and exports and prints through the rest.
    ReportWindow(const ExportUses &uses, Clock &clock, Clipboard &clipboard, Printer &printer,
                 QWidget *parent);
    ~ReportWindow() override;

    QComboBox *cboPeriod = nullptr;
    QDateEdit *dtpFrom = nullptr;
    QDateEdit *dtpTo = nullptr;
    QComboBox *cboGroup = nullptr;
    QTableView *grdReport = nullptr;
    // What the table cannot show: a period without entries, a range typed
    // the wrong way round, a sum too large; hidden when all is well.
    QLabel *lblNote = nullptr;
    ReportChart *picChart = nullptr;
    QPushButton *cmdCopy = nullptr;
    QPushButton *cmdExport = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdClose = nullptr;

    // Shows the window with a fresh report; an open window comes to the front.
    void Open();
    // Works the report out again from the log and the controls.
    void Refresh();

    void cmdCopy_Click();
    void cmdExport_Click();
    void cmdPrint_Click();

private:
    void buildControls();
    void dateEdited();
    void logChanged();

    ExportUses m_uses;
    Clock &m_clock;
    Clipboard &m_clipboard;
    Printer &m_printer;
    ReportTableModel *m_model = nullptr;
};
