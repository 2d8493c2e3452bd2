/*
 * Builds the Edit Entry dialog from the shared EntryFields plus minutes and comment fields, fills
 * it from one log row, and on OK turns the fields into a line through EditedEntry. Prepare must
 * run before the dialog shows, since it records the row, its original line and whether it is an
 * interruption, all of which cmdOK_Click reads. A refusal shows a message and focuses the field
 * while the dialog stays open; a success pushes one undoable replacement and closes.
 */
#include "entry/EntryEditor.h"

#include "common/Twips.h"
#include "config/ConfigCommands.h"
#include "entry/EditedEntry.h"
#include "entry/EntryFields.h"
#include "log/Interruption.h"
#include "log/LogHistory.h"
#include "log/ReplaceEntryCommand.h"
#include "log/TimeLog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The fixed client size in twips, passed to Twips::Size.
constexpr int ClientWidth = 4920, ClientHeight = 2535; // twips

} // namespace

const QString EntryEditor::MinutesMessage =
    QStringLiteral("Please provide a valid interruption time (minutes).");

EntryEditor::EntryEditor(TimeLog &log, LogHistory &history, Dialogs &dialogs,
                         const ConfigCommands &config, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , m_log(log)
    , m_history(history)
    , m_dialogs(dialogs)
    , m_config(config)
{
    setObjectName(QStringLiteral("EntryEditor"));
    setWindowTitle(QStringLiteral("Edit Entry"));
    setFixedSize(Twips::Size(ClientWidth, ClientHeight));
    buildControls();
}

void EntryEditor::buildControls()
{
    // The shared date, time and task fields sit 240 twips from the top, and their pointers are
    // copied into this class's public members.
    m_fields = new EntryFields(this, 240);
    Label6 = m_fields->Label6;
    Label1 = m_fields->Label1;
    Label2 = m_fields->Label2;
    Label5 = m_fields->Label5;
    txtDate = m_fields->txtDate;
    StartTime = m_fields->StartTime;
    StopTime = m_fields->StopTime;
    TaskMenu = m_fields->TaskMenu;

    auto label = [this](const char *name, const char *caption, QRect place) {
        auto *l = new QLabel(QString::fromUtf8(caption), this);
        l->setObjectName(QString::fromUtf8(name));
        l->setGeometry(place);
        return l;
    };
    auto field = [this](const char *name, int maxLength, const char *tip, QRect place) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromUtf8(name));
        edit->setMaxLength(maxLength);
        // The extra fields copy the date field's font, so EntryFields must be made first.
        edit->setFont(txtDate->font());
        edit->setToolTip(QString::fromUtf8(tip));
        edit->setGeometry(place);
        return edit;
    };
    // An interruption's minutes stand where start and stop stand for others.
    lblMinutes = label("lblMinutes", "Minutes", Twips::Rect(1680, 240, 1335, 255));
    txtMinutes = field("txtMinutes", 8, "Enter the minutes of the interruption",
                       Twips::Rect(1680, 480, 1335, 375));
    lblComment = label("lblComment", "Comment", Twips::Rect(240, 960, 4335, 255));
    txtComment = field("txtComment", 40, "Enter a comment for this log entry",
                       Twips::Rect(240, 1200, 4335, 375));
    lblMinutes->setBuddy(txtMinutes);
    lblComment->setBuddy(txtComment);
    // Enter on the task menu moves focus on to the comment through EntryFields' filter.
    m_fields->afterTask = txtComment;

    auto button = [this](const char *name, const char *caption, int left) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setGeometry(Twips::Rect(left, 1800, 975, 495));
        return b;
    };
    cmdOK = button("cmdOK", "OK", 2400);
    cmdCancel = button("cmdCancel", "Cancel", 3600);
    // The filter does not watch the minutes and comment fields, so Enter in either one triggers
    // this default button.
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &EntryEditor::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Minutes sits between stop and task; hidden widgets are skipped, so either layout tabs in
    // reading order.
    setTabOrder(txtDate, StartTime);
    setTabOrder(StartTime, StopTime);
    setTabOrder(StopTime, txtMinutes);
    setTabOrder(txtMinutes, TaskMenu);
    setTabOrder(TaskMenu, txtComment);
    setTabOrder(txtComment, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
}

void EntryEditor::Prepare(qsizetype row)
{
    const TimeLog &log = m_log;
    m_row = row;
    // The original line is kept for the comparison on OK and as the source that unchanged times
    // are copied from.
    m_line = log.line(row);
    const EditedEntry::Fields f = EditedEntry::Of(log.date(row), m_line);
    m_interruption = f.interruption;
    for (QWidget *w : {static_cast<QWidget *>(Label1), static_cast<QWidget *>(StartTime),
                       static_cast<QWidget *>(Label2), static_cast<QWidget *>(StopTime)})
        w->setVisible(!f.interruption);
    lblMinutes->setVisible(f.interruption);
    txtMinutes->setVisible(f.interruption);

    txtDate->setText(f.date);
    StartTime->setText(f.start);
    StopTime->setText(f.stop);
    txtMinutes->setText(f.minutes);
    // FillTasks adds the entry's own label when no caption gives it, so that label still shows and
    // can be kept.
    m_fields->FillTasks(m_config.TaskCaptions(), f.task);
    // FillTasks leaves nothing chosen, so the entry's label is chosen here.
    TaskMenu->setCurrentIndex(TaskMenu->findText(f.task));
    // The limit is set before the text, so a comment from the file that is longer than 40
    // characters is not cut.
    txtComment->setMaxLength(EditedEntry::CommentWidth(f.comment));
    txtComment->setText(f.comment);
    txtDate->setFocus();
    txtDate->selectAll();
}

int EntryEditor::Edit(qsizetype row)
{
    Prepare(row);
    return exec();
}

void EntryEditor::cmdOK_Click()
{
    EditedEntry::Fields typed;
    typed.interruption = m_interruption;
    typed.date = txtDate->text();
    typed.start = StartTime->text();
    typed.stop = StopTime->text();
    typed.minutes = txtMinutes->text().trimmed();
    typed.task = TaskMenu->currentText();
    typed.comment = txtComment->text();
    TimeLog &log = m_log;
    // The first row has no entry above it, which EditedEntry treats as the top of the log.
    const auto above = m_row > 0 ? std::optional<QString>(log.line(m_row - 1)) : std::nullopt;
    const EditedEntry::Result made = EditedEntry::Make(m_line, typed, above);

    using EditedEntry::Problem;
    // Each refusal shows its message, focuses the field to correct and returns without closing; a
    // Span problem focuses the start time.
    switch (made.problem) {
    case Problem::Date:
        return EntryFields::Refuse(m_dialogs, EntryFields::DateMessage, txtDate);
    case Problem::StartTime:
        return EntryFields::Refuse(m_dialogs, EntryFields::StartMessage, StartTime);
    case Problem::StopTime:
        return EntryFields::Refuse(m_dialogs, EntryFields::StopMessage, StopTime);
    case Problem::Task:
        return EntryFields::Refuse(m_dialogs, EntryFields::TaskMessage, TaskMenu);
    case Problem::Span:
        return EntryFields::Refuse(m_dialogs, EntryFields::OrderMessage, StartTime);
    case Problem::Minutes:
        return EntryFields::Refuse(m_dialogs, MinutesMessage, txtMinutes);
    case Problem::LongerThanLast:
        return EntryFields::Refuse(
            m_dialogs, Interruption::RefusalMessage(Interruption::Outcome::LongerThanLast),
            txtMinutes);
    case Problem::TooLong:
        return EntryFields::Refuse(
            m_dialogs, Interruption::RefusalMessage(Interruption::Outcome::TooLong), txtMinutes);
    case Problem::None:
        break;
    }
    // An unchanged date and line push nothing, so OK without edits leaves the undo history alone
    // but still closes the dialog.
    if (made.date != log.date(m_row) || made.line != m_line)
        m_history.push(new ReplaceEntryCommand(log, m_row, made.date, made.line,
                                               QStringLiteral("Edit Entry")));
    accept();
}
