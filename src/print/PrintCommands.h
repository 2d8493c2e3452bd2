#pragma once

#include <QObject>
#include <QString>

class CommonDialog;
class Dialogs;
class Printer;
class QWidget;
class TimeLog;

// The three texts printed at the head of a page.
struct PageTitleRecord
{
    QString Name;
    QString Project;
    QString Date;
};

// Printing the log through the print dialog and the printer, with the page
// title and the two print options. The options are not kept between runs:
// every run starts with both on.
class PrintCommands : public QObject
{
    Q_OBJECT

public:
    // `mainWindow`'s title heads the printed log.
    PrintCommands(TimeLog &log, CommonDialog &dialog, Printer &printer, Dialogs &dialogs,
                  const QWidget &mainWindow);

    PageTitleRecord PageTitle;
    int PrtLogName = 1; // print the log's title (0 or 1)
    int PrtTotals = 1;  // print the task totals (0 or 1)

    void mnuPrint_Click();

private:
    TimeLog &m_log;
    CommonDialog &m_dialog;
    Printer &m_printer;
    Dialogs &m_dialogs;
    const QWidget &m_mainWindow;
};
