/*
 * Builds the report window and keeps its table in step with the period, grouping and date controls
 * and with the time log. Each change leads to Refresh, which works out the range, builds the
 * Report with MakeReport, moves the date pickers to what the period covers, sets the note and
 * hands the report to the table model. Copy, export and print then read the report and locale back
 * from the model, so each puts out what the table shows. Signal blockers around changes made in
 * code keep one change from setting off a second Refresh or turning a period into a custom range.
 */
#include "report/ReportWindow.h"

#include "log/TimeLog.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "print/PrintJob.h"
#include "report/ExportCommand.h"
#include "report/Report.h"
#include "report/ReportChart.h"
#include "report/ReportFormat.h"
#include "report/ReportTableModel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QLabel *buddyLabel(const char *caption, QWidget *buddy, QWidget *parent)
{
    // The & in a caption marks the shortcut key that moves focus to the label's buddy.
    auto *label = new QLabel(QString::fromUtf8(caption), parent);
    label->setBuddy(buddy);
    return label;
}

QPushButton *button(const char *name, const char *caption, QWidget *parent)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setAutoDefault(false);
    return b;
}

QDateEdit *datePicker(const char *name, const char *accessibleName, QWidget *parent)
{
    auto *picker = new QDateEdit(parent);
    picker->setObjectName(QString::fromUtf8(name));
    picker->setAccessibleName(QString::fromUtf8(accessibleName));
    picker->setCalendarPopup(true);
    // Days show in ISO form, the same form as the report's text and exports.
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return picker;
}

} // namespace

ReportWindow::ReportWindow(const ExportUses &uses, Clock &clock, Clipboard &clipboard,
                           Printer &printer, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_uses(uses)
    , m_clock(clock)
    , m_clipboard(clipboard)
    , m_printer(printer)
    , m_model(new ReportTableModel(this))
{
    setObjectName(QStringLiteral("ReportWindow"));
    setWindowTitle(QStringLiteral("Report"));
    buildControls();
    resize(600, 480);

    // Any insert, removal, edit or reset of the log reaches logChanged, which refreshes only a
    // visible window.
    const TimeLog &log = m_uses.log;
    connect(&log, &QAbstractItemModel::rowsInserted, this, &ReportWindow::logChanged);
    connect(&log, &QAbstractItemModel::rowsRemoved, this, &ReportWindow::logChanged);
    connect(&log, &QAbstractItemModel::dataChanged, this, &ReportWindow::logChanged);
    connect(&log, &QAbstractItemModel::modelReset, this, &ReportWindow::logChanged);
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::buildControls()
{
    cboPeriod = new QComboBox(this);
    cboPeriod->setObjectName(QStringLiteral("cboPeriod"));
    const std::pair<const char *, PeriodKind> periods[] = {
        {"Today", PeriodKind::Today},           {"Yesterday", PeriodKind::Yesterday},
        {"This Week", PeriodKind::ThisWeek},    {"Last Week", PeriodKind::LastWeek},
        {"This Month", PeriodKind::ThisMonth},  {"Last Month", PeriodKind::LastMonth},
        {"All", PeriodKind::All},               {"Custom Range", PeriodKind::Custom}};
    // Each item keeps its PeriodKind as int data, which Refresh and dateEdited look up instead of
    // the item's position.
    for (const auto &[caption, kind] : periods)
        cboPeriod->addItem(QString::fromUtf8(caption), int(kind));
    // Set before any signal is connected below, so no Refresh runs while the window is still being
    // built; the grouping combo starts on its first item, By Day.
    cboPeriod->setCurrentIndex(cboPeriod->findData(int(PeriodKind::ThisWeek)));

    dtpFrom = datePicker("dtpFrom", "First day", this);
    dtpTo = datePicker("dtpTo", "Last day", this);

    cboGroup = new QComboBox(this);
    cboGroup->setObjectName(QStringLiteral("cboGroup"));
    const std::pair<const char *, Grouping> groupings[] = {
        {"By Day", Grouping::Day},
        {"By Week", Grouping::Week},
        {"By Task", Grouping::Task},
        {"By Day and Task", Grouping::DayTask},
        {"By Week and Task", Grouping::WeekTask}};
    for (const auto &[caption, grouping] : groupings)
        cboGroup->addItem(QString::fromUtf8(caption), int(grouping));

    grdReport = new QTableView(this);
    grdReport->setObjectName(QStringLiteral("grdReport"));
    grdReport->setAccessibleName(QStringLiteral("Report"));
    grdReport->setModel(m_model);
    grdReport->verticalHeader()->hide();
    grdReport->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdReport->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdReport->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows keep a fixed height: the font's line height plus 6 pixels.
    grdReport->verticalHeader()->setDefaultSectionSize(grdReport->fontMetrics().height() + 6);

    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->hide();

    // The chart is given the same model as the table.
    picChart = new ReportChart(*m_model, this);

    cmdCopy = button("cmdCopy", "&Copy", this);
    cmdCopy->setToolTip(QStringLiteral("Copy the table, to paste it into a spreadsheet"));
    cmdExport = button("cmdExport", "&Export...", this);
    cmdExport->setToolTip(
        QStringLiteral("Save the table, or the entries of the period, as CSV or JSON"));
    cmdPrint = button("cmdPrint", "P&rint...", this);
    cmdPrint->setToolTip(QStringLiteral("Print the table"));
    cmdClose = button("cmdClose", "Close", this);

    auto *choices = new QHBoxLayout;
    choices->addWidget(buddyLabel("&Period:", cboPeriod, this));
    choices->addWidget(cboPeriod);
    choices->addWidget(buddyLabel("&From:", dtpFrom, this));
    choices->addWidget(dtpFrom);
    choices->addWidget(buddyLabel("&To:", dtpTo, this));
    choices->addWidget(dtpTo);
    choices->addWidget(buddyLabel("&Group:", cboGroup, this));
    choices->addWidget(cboGroup);
    choices->addStretch();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {cmdCopy, cmdExport, cmdPrint, cmdClose})
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(grdReport, 3);
    layout->addWidget(lblNote);
    layout->addWidget(picChart, 1);
    layout->addLayout(buttons);

    // Connections come last, once every control they touch exists.
    connect(cboPeriod, &QComboBox::currentIndexChanged, this, &ReportWindow::Refresh);
    connect(cboGroup, &QComboBox::currentIndexChanged, this, &ReportWindow::Refresh);
    // A date the user changes goes through dateEdited, which first switches the period to Custom
    // Range.
    connect(dtpFrom, &QDateEdit::dateChanged, this, &ReportWindow::dateEdited);
    connect(dtpTo, &QDateEdit::dateChanged, this, &ReportWindow::dateEdited);
    connect(cmdCopy, &QPushButton::clicked, this, &ReportWindow::cmdCopy_Click);
    connect(cmdExport, &QPushButton::clicked, this, &ReportWindow::cmdExport_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &ReportWindow::cmdPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void ReportWindow::Open()
{
    // Refresh runs before show, so the window never appears with an old report.
    Refresh();
    show();
    raise();
    activateWindow();
}

void ReportWindow::Refresh()
{
    const auto kind = PeriodKind(cboPeriod->currentData().toInt());
    const auto grouping = Grouping(cboGroup->currentData().toInt());
    // The default locale gives both the first day of the week, used for weekly periods and groups,
    // and the form of the hours in the table.
    const QLocale locale;
    const Qt::DayOfWeek firstDay = locale.firstDayOfWeek();
    const QDate today = m_clock.today();
    // A custom range is the days the pickers show, left as the user typed
    // them; every other period sets them.
    const DateRange range = Period::Range(kind, today, firstDay, dtpFrom->date(), dtpTo->date());
    Report report = MakeReport(m_uses.log, grouping, range, firstDay);
    if (kind != PeriodKind::Custom) {
        // All entries show the days they span (today when none has a
        // date), so a custom range chosen next starts from what was shown.
        DateRange shown = range;
        // report.earliest is NoDay when no entry has a readable day, and both pickers then show
        // today.
        if (range.isAll() && report.earliest == ReportDate::NoDay)
            shown = {today, today};
        else if (range.isAll())
            shown = {QDate::fromJulianDay(report.earliest), QDate::fromJulianDay(report.latest)};
        // Blocked so that setting the pickers does not reach dateEdited, which would switch the
        // period to Custom Range and refresh again.
        const QSignalBlocker fromBlocker(dtpFrom), toBlocker(dtpTo);
        dtpFrom->setDate(shown.from);
        dtpTo->setDate(shown.to);
    }
    // For all entries the pickers only show the span and cannot be edited.
    dtpFrom->setEnabled(!range.isAll());
    dtpTo->setEnabled(!range.isAll());

    // Only one note shows, the first that applies: a reversed range, then no entries, then a sum
    // that stopped at its limit.
    const QString note = range.isReversed() ? QStringLiteral("From comes after To")
        : report.rows.isEmpty()             ? ReportFormat::NoEntriesText
        : report.tooLarge                   ? ReportFormat::TooLargeText
                                            : QString();
    lblNote->setText(note);
    lblNote->setVisible(!note.isEmpty());

    // The model takes the report by move, so report is not read after this line; the columns are
    // then fitted to the new cells.
    m_model->setReport(std::move(report), locale);
    grdReport->resizeColumnsToContents();
}

// A day picked by hand makes the period a custom range.
void ReportWindow::dateEdited()
{
    const int custom = cboPeriod->findData(int(PeriodKind::Custom));
    if (cboPeriod->currentIndex() != custom) {
        // Blocked so the period change does not run Refresh by itself; the single Refresh below
        // covers both the new period and the new date.
        const QSignalBlocker blocker(cboPeriod);
        cboPeriod->setCurrentIndex(custom);
    }
    Refresh();
}

// A hidden window is worked out again when it opens.
void ReportWindow::logChanged()
{
    if (isVisible())
        Refresh();
}

void ReportWindow::cmdCopy_Click()
{
    // The table is built from the model's report and locale, so the copy matches the cells on
    // screen.
    m_clipboard.SetText(
        ReportFormat::Tsv(ReportFormat::TableOf(m_model->report(), m_model->locale())));
}

void ReportWindow::cmdExport_Click()
{
    ExportCommand::ExportReport(m_uses, m_model->report());
}

void ReportWindow::cmdPrint_Click()
{
    // A false result from ChoosePrinter ends the print without a message.
    if (!PrintJob::ChoosePrinter(m_uses.dialog))
        return;
    const QStringList lines =
        ReportFormat::Text(m_model->report(), m_model->locale()).split(QLatin1Char('\n'));
    // Text ends every line with LF, so the split leaves an empty last element, which mid drops
    // before printing.
    if (!PrintJob::Play(Printout::TextSteps(lines.mid(0, lines.size() - 1)), m_printer))
        m_uses.dialogs.MsgBox(QStringLiteral("The report could not be printed."));
}
