/*
 * Builds the Add Entry dialog around an EntryFields set and turns its fields into log changes
 * pushed on the undo history. ShowModal calls Prepare before exec, so each visit starts with
 * today's date, empty times, the configured task names and AddedCount at zero. Add refuses at the
 * first bad field; otherwise AddManualEntry appends one entry and counts it. Delete removes the
 * log's last entry while that count is above zero, so a visit takes back at most what it added.
 */
#include "entry/LogUpdate.h"

#include "common/Public.h"
#include "common/Twips.h"
#include "config/ConfigCommands.h"
#include "entry/EntryFields.h"
#include "entry/ManualEntry.h"
#include "log/InsertEntriesCommand.h"
#include "log/LogHistory.h"
#include "log/RemoveEntriesCommand.h"
#include "log/TimeLog.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The client size in twips, turned into pixels by Twips::Size; every geometry below is in the same
// units.
constexpr int ClientWidth = 4920, ClientHeight = 2865; // twips, at design

} // namespace

LogUpdate::LogUpdate(TimeLog &log, LogHistory &history, Clock &clock, Dialogs &dialogs,
                     const ConfigCommands &config, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , m_log(log)
    , m_history(history)
    , m_clock(clock)
    , m_dialogs(dialogs)
    , m_config(config)
{
    setObjectName(QStringLiteral("LogUpdate"));
    setWindowTitle(QStringLiteral("Add Entry"));
    setFixedSize(Twips::Size(ClientWidth, ClientHeight));
    buildControls();
}

void LogUpdate::buildControls()
{
    Label3 = new QLabel(QStringLiteral("Manual log data entry "), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont title(QStringLiteral("MS Sans Serif"));
    title.setStyleHint(QFont::SansSerif);
    title.setPointSizeF(9.75);
    title.setBold(true);
    Label3->setFont(title);
    Label3->setGeometry(Twips::Rect(1320, 240, 2655, 375));

    // The labels go 960 twips down, below the title that ends at 615, and the fields 240 under
    // them at 1200. The dialog's own pointers below are copies, so they and m_fields name the same
    // widgets.
    m_fields = new EntryFields(this, 960);
    Label6 = m_fields->Label6;
    Label1 = m_fields->Label1;
    Label2 = m_fields->Label2;
    Label5 = m_fields->Label5;
    txtDate = m_fields->txtDate;
    StartTime = m_fields->StartTime;
    StopTime = m_fields->StopTime;
    TaskMenu = m_fields->TaskMenu;

    auto button = [this](const char *name, const char *caption, const char *tip, int left) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setToolTip(QString::fromUtf8(tip));
        // Three buttons 975 wide at lefts 360, 1920 and 3480, 1560 apart; top 2040 plus height 495
        // ends at 2535, inside the 2865 client height.
        b->setGeometry(Twips::Rect(left, 2040, 975, 495));
        return b;
    };
    cmdAddEntry = button("cmdAddEntry", "&Add", "Add the entry to the time log", 360);
    cmdDelete = button("cmdDelete", "&Delete", "Delete previous entry in time log", 1920);
    cmdQuit = button("cmdQuit", "&Quit", "Quit manual entry and return to Log main window", 3480);
    // Set after the buttons exist, so Enter in the task list moves the focus to Add.
    m_fields->afterTask = cmdAddEntry;

    connect(cmdAddEntry, &QPushButton::clicked, this, &LogUpdate::cmdAddEntry_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &LogUpdate::cmdDelete_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &LogUpdate::cmdQuit_Click);

    setTabOrder(txtDate, StartTime);
    setTabOrder(StartTime, StopTime);
    setTabOrder(StopTime, TaskMenu);
    setTabOrder(TaskMenu, cmdAddEntry);
    setTabOrder(cmdAddEntry, cmdDelete);
    setTabOrder(cmdDelete, cmdQuit);
}

void LogUpdate::Prepare()
{
    txtDate->setText(ManualEntry::DateText(m_clock.today()));
    StartTime->clear();
    StopTime->clear();
    // Reset on each visit, which keeps Delete from removing entries that were in the log before
    // the dialog opened.
    AddedCount = 0;
    m_fields->FillTasks(m_config.TaskCaptions());
    txtDate->setFocus();
    txtDate->selectAll();
}

int LogUpdate::ShowModal()
{
    Prepare();
    return exec();
}

void LogUpdate::refuse(const QString &message, QWidget *field)
{
    EntryFields::Refuse(m_dialogs, message, field);
}

void LogUpdate::cmdAddEntry_Click()
{
    using ManualEntry::Problem;
    // The fields are checked date, start, stop, task; the first failing one gets its message and
    // the focus, and nothing is added.
    switch (ManualEntry::FirstProblem(txtDate->text(), StartTime->text(), StopTime->text(),
                                      TaskMenu->currentText())) {
    case Problem::Date:
        refuse(EntryFields::DateMessage, txtDate);
        return;
    case Problem::StartTime:
        refuse(EntryFields::StartMessage, StartTime);
        return;
    case Problem::StopTime:
        refuse(EntryFields::StopMessage, StopTime);
        return;
    case Problem::Task:
        refuse(EntryFields::TaskMessage, TaskMenu);
        return;
    case Problem::None:
        break;
    }
    AddManualEntry();
}

void LogUpdate::AddManualEntry()
{
    const auto line =
        ManualEntry::Line(StartTime->text(), StopTime->text(), TaskMenu->currentText());
    // Line gives nothing when stop is not after start: start 1015 and stop 0930 give a span of
    // -45, an equal pair gives 0, and both are refused at the start time.
    if (!line) {
        refuse(EntryFields::OrderMessage, StartTime);
        return;
    }
    // When reached from cmdAddEntry_Click, ReadDate has already accepted this same text, so the
    // date has a value.
    const auto date = ManualEntry::ReadDate(txtDate->text());
    // Inserting at index count() appends after the last entry; going through the history lets the
    // add be undone.
    m_history.push(new InsertEntriesCommand(m_log,
                                            {{m_log.count()}, {Public::EntryDate(*date)}, {*line}},
                                            QStringLiteral("Add Log Entry")));
    Q_EMIT entryAppended();
    ++AddedCount;
    // Date and task are kept, so the next entry of the same day and task needs only new times.
    StartTime->clear();
    StopTime->clear();
    StartTime->setFocus();
}

void LogUpdate::cmdDelete_Click()
{
    if (AddedCount <= 0) {
        m_dialogs.MsgBox(QStringLiteral("No new entries to delete."), MsgBoxStyle::Information);
        return;
    }
    // The last entry is taken to be the one this dialog added most recently, since each add
    // appends at the end.
    m_history.push(
        new RemoveEntriesCommand(m_log, {m_log.count() - 1}, QStringLiteral("Delete Entry")));
    --AddedCount;
    StartTime->setFocus();
}

void LogUpdate::cmdQuit_Click()
{
    close();
}
