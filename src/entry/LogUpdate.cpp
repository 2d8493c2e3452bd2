#include "entry/LogUpdate.h"

#include "app/LogWindow.h"
#include "app/Program.h"
#include "common/Public.h"
#include "common/Twips.h"
#include "entry/ManualEntry.h"
#include "log/InsertEntriesCommand.h"
#include "log/LogHistory.h"
#include "log/RemoveEntriesCommand.h"
#include "log/TimeLog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int ClientWidth = 4920, ClientHeight = 2865; // twips, at design

QFont fieldFont()
{
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(9.75);
    return font;
}

bool isEnter(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && mods == Qt::NoModifier;
}

} // namespace

LogUpdate::LogUpdate(Program &program, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , m_program(program)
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

    auto label = [this](const char *name, const char *caption, int left, int width) {
        auto *l = new QLabel(QString::fromUtf8(caption), this);
        l->setObjectName(QString::fromUtf8(name));
        l->setGeometry(Twips::Rect(left, 960, width, 255));
        return l;
    };
    Label6 = label("Label6", "Date", 240, 1335);
    Label1 = label("Label1", "Start", 1680, 615);
    Label2 = label("Label2", "Stop", 2400, 615);
    Label5 = label("Label5", "Task", 3120, 1455);

    auto field = [this](const char *name, int maxLength, const char *tip, int left, int width) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromUtf8(name));
        edit->setMaxLength(maxLength);
        edit->setFont(fieldFont());
        edit->setToolTip(QString::fromUtf8(tip));
        edit->setGeometry(Twips::Rect(left, 1200, width, 375));
        edit->installEventFilter(this);
        return edit;
    };
    txtDate = field("txtDate", 10, "Enter the date (MMDDYYYY)", 240, 1335);
    StartTime = field("StartTime", 4, "Enter the Start time in military time (HHMM)", 1680, 615);
    StopTime = field("StopTime", 4, "Enter the Stop time in military time (HHMM)", 2400, 615);

    TaskMenu = new QComboBox(this);
    TaskMenu->setObjectName(QStringLiteral("TaskMenu"));
    TaskMenu->setEditable(false);
    TaskMenu->setFont(fieldFont());
    TaskMenu->setToolTip(QStringLiteral("Select the task name"));
    TaskMenu->setGeometry(Twips::Rect(3120, 1200, 1455, 315));
    TaskMenu->installEventFilter(this);

    // The labels name the fields below them for screen readers.
    Label6->setBuddy(txtDate);
    Label1->setBuddy(StartTime);
    Label2->setBuddy(StopTime);
    Label5->setBuddy(TaskMenu);

    auto button = [this](const char *name, const char *caption, const char *tip, int left) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setToolTip(QString::fromUtf8(tip));
        b->setGeometry(Twips::Rect(left, 2040, 975, 495));
        return b;
    };
    cmdAddEntry = button("cmdAddEntry", "&Add", "Add the entry to the time log", 360);
    cmdDelete = button("cmdDelete", "&Delete", "Delete previous entry in time log", 1920);
    cmdQuit = button("cmdQuit", "&Quit", "Quit manual entry and return to Log main window", 3480);

    connect(cmdAddEntry, &QPushButton::clicked, this, &LogUpdate::cmdAddEntry_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &LogUpdate::cmdDelete_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &LogUpdate::cmdQuit_Click);
    connect(StartTime, &QLineEdit::textChanged, this, &LogUpdate::StartTime_Change);
    connect(StopTime, &QLineEdit::textChanged, this, &LogUpdate::StopTime_Change);

    setTabOrder(txtDate, StartTime);
    setTabOrder(StartTime, StopTime);
    setTabOrder(StopTime, TaskMenu);
    setTabOrder(TaskMenu, cmdAddEntry);
    setTabOrder(cmdAddEntry, cmdDelete);
    setTabOrder(cmdDelete, cmdQuit);
}

void LogUpdate::Prepare()
{
    txtDate->setText(ManualEntry::DateText(m_program.clock().today()));
    StartTime->clear();
    StopTime->clear();
    AddedCount = 0;
    TaskMenu->clear();
    for (const QPushButton *task : m_program.logWindow().btnPhase)
        if (!task->text().isEmpty())
            TaskMenu->addItem(Public::TaskLabel(task->text()));
    TaskMenu->setCurrentIndex(-1);
    txtDate->setFocus();
    txtDate->selectAll();
}

int LogUpdate::ShowModal()
{
    Prepare();
    return exec();
}

// Four characters of start time move on to the stop time at once.
void LogUpdate::StartTime_Change()
{
    if (StartTime->text().size() == 4)
        StopTime->setFocus();
}

void LogUpdate::StopTime_Change()
{
    if (StopTime->text().size() == 4)
        TaskMenu->setFocus();
}

// Enter moves on from a three-digit time and from the task; elsewhere in the
// fields it does nothing (it never adds an entry by surprise).
bool LogUpdate::eventFilter(QObject *watched, QEvent *event)
{
    if (!isEnter(event))
        return QDialog::eventFilter(watched, event);
    if (watched == StartTime && StartTime->text().size() == 3)
        StopTime->setFocus();
    else if (watched == StopTime && StopTime->text().size() == 3)
        TaskMenu->setFocus();
    else if (watched == TaskMenu)
        cmdAddEntry->setFocus();
    return true;
}

void LogUpdate::refuse(const QString &message, QWidget *field)
{
    m_program.dialogs().MsgBox(message, MsgBoxStyle::OKOnly);
    field->setFocus();
}

void LogUpdate::cmdAddEntry_Click()
{
    using ManualEntry::Problem;
    switch (ManualEntry::FirstProblem(txtDate->text(), StartTime->text(), StopTime->text(),
                                      TaskMenu->currentText())) {
    case Problem::Date:
        refuse(QStringLiteral("Please provide a valid date (MM/DD/YY)."), txtDate);
        return;
    case Problem::StartTime:
        refuse(QStringLiteral("Please provide a valid start time (HHMM)."), StartTime);
        return;
    case Problem::StopTime:
        refuse(QStringLiteral("Please provide a valid stop time (HHMM)."), StopTime);
        return;
    case Problem::Task:
        refuse(QStringLiteral("Please select a task name from the drop down menu."), TaskMenu);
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
    if (!line) {
        refuse(QStringLiteral("Start time must be less than Stop time"), StartTime);
        return;
    }
    const auto date = ManualEntry::ReadDate(txtDate->text());
    TimeLog &log = m_program.log();
    m_program.history().push(new InsertEntriesCommand(
        log, {{log.count()}, {Public::EntryDate(*date)}, {*line}}, QStringLiteral("Add Log Entry")));
    m_program.logWindow().ScrollToLastEntry();
    ++AddedCount;
    StartTime->clear();
    StopTime->clear();
    StartTime->setFocus();
}

void LogUpdate::cmdDelete_Click()
{
    if (AddedCount <= 0) {
        m_program.dialogs().MsgBox(QStringLiteral("No new entries to delete."),
                                   MsgBoxStyle::Information);
        return;
    }
    TimeLog &log = m_program.log();
    m_program.history().push(
        new RemoveEntriesCommand(log, {log.count() - 1}, QStringLiteral("Delete Entry")));
    --AddedCount;
    StartTime->setFocus();
}

void LogUpdate::cmdQuit_Click()
{
    close();
}
