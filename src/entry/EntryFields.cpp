/*
 * Builds the date, start, stop and task controls shared by the entry dialogs, in one row at a
 * given top, and moves focus forward while times are typed. Focus moves on at four digits through
 * the textChanged handlers, or on Enter at three digits through the event filter. The filter
 * swallows Enter on every field it watches, so the dialog's default button never fires from them.
 * FillTasks and Refuse help the dialogs fill the task list and reject a field.
 */
#include "entry/EntryFields.h"

#include "common/Public.h"
#include "common/Twips.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QFont fieldFont()
{
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    // The TypeWriter hint lets Qt fall back to another fixed-pitch face when Courier is absent.
    font.setPointSizeF(9.75);
    return font;
}

bool isEnter(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    // The keypad flag is dropped so the keypad's Enter counts, while any other modifier, such as
    // Shift, stops it from counting.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && mods == Qt::NoModifier;
}

} // namespace

const QString EntryFields::DateMessage = QStringLiteral("Please provide a valid date (MM/DD/YY).");
const QString EntryFields::StartMessage =
    QStringLiteral("Please provide a valid start time (HHMM).");
const QString EntryFields::StopMessage = QStringLiteral("Please provide a valid stop time (HHMM).");
const QString EntryFields::TaskMessage =
    QStringLiteral("Please select a task name from the drop down menu.");
const QString EntryFields::OrderMessage = QStringLiteral("Start time must be less than Stop time");

EntryFields::EntryFields(QWidget *dialog, int top)
    : QObject(dialog)
{
    auto label = [dialog, top](const char *name, const char *caption, int left, int width) {
        auto *l = new QLabel(QString::fromUtf8(caption), dialog);
        l->setObjectName(QString::fromUtf8(name));
        l->setGeometry(Twips::Rect(left, top, width, 255));
        return l;
    };
    Label6 = label("Label6", "Date", 240, 1335);
    Label1 = label("Label1", "Start", 1680, 615);
    Label2 = label("Label2", "Stop", 2400, 615);
    Label5 = label("Label5", "Task", 3120, 1455);

    // Fields sit 240 twips below their labels.
    const int fieldTop = top + 240;
    auto field = [this, dialog, fieldTop](const char *name, int maxLength, const char *tip,
                                          int left, int width) {
        auto *edit = new QLineEdit(dialog);
        edit->setObjectName(QString::fromUtf8(name));
        edit->setMaxLength(maxLength);
        edit->setFont(fieldFont());
        edit->setToolTip(QString::fromUtf8(tip));
        edit->setGeometry(Twips::Rect(left, fieldTop, width, 375));
        // Each field routes its keys through this object's eventFilter.
        edit->installEventFilter(this);
        return edit;
    };
    txtDate = field("txtDate", 10, "Enter the date (MMDDYYYY)", 240, 1335);
    StartTime = field("StartTime", 4, "Enter the Start time in military time (HHMM)", 1680, 615);
    StopTime = field("StopTime", 4, "Enter the Stop time in military time (HHMM)", 2400, 615);

    TaskMenu = new QComboBox(dialog);
    TaskMenu->setObjectName(QStringLiteral("TaskMenu"));
    // The menu is not editable, so only listed labels can be chosen.
    TaskMenu->setEditable(false);
    TaskMenu->setFont(fieldFont());
    TaskMenu->setToolTip(QStringLiteral("Select the task name"));
    TaskMenu->setGeometry(Twips::Rect(3120, fieldTop, 1455, 315));
    TaskMenu->installEventFilter(this);

    // The labels name the fields below them for screen readers.
    Label6->setBuddy(txtDate);
    Label1->setBuddy(StartTime);
    Label2->setBuddy(StopTime);
    Label5->setBuddy(TaskMenu);

    connect(StartTime, &QLineEdit::textChanged, this, &EntryFields::StartTime_Change);
    connect(StopTime, &QLineEdit::textChanged, this, &EntryFields::StopTime_Change);
}

void EntryFields::FillTasks(const QStringList &captions, const QString &own)
{
    TaskMenu->clear();
    // Blank captions, from buttons without a name, add no item.
    for (const QString &caption : captions)
        if (!caption.isEmpty())
            TaskMenu->addItem(Public::TaskLabel(caption));
    // A label that no caption gives is appended, so the entry being edited still finds it in the
    // list.
    if (!own.isEmpty() && TaskMenu->findText(own) < 0)
        TaskMenu->addItem(own);
    // Nothing is chosen, so currentText stays empty until the caller selects an item, and an empty
    // task is refused.
    TaskMenu->setCurrentIndex(-1);
}

void EntryFields::Refuse(Dialogs &dialogs, const QString &message, QWidget *field)
{
    dialogs.MsgBox(message, MsgBoxStyle::OKOnly);
    field->setFocus();
}

// Four characters of start time move on to the stop time at once.
void EntryFields::StartTime_Change()
{
    if (StartTime->text().size() == 4)
        StopTime->setFocus();
}

void EntryFields::StopTime_Change()
{
    if (StopTime->text().size() == 4)
        TaskMenu->setFocus();
}

bool EntryFields::eventFilter(QObject *watched, QEvent *event)
{
    if (!isEnter(event))
        return QObject::eventFilter(watched, event);
    // Three digits plus Enter also moves on, for a time such as 930; a four-digit time has already
    // moved focus.
    if (watched == StartTime && StartTime->text().size() == 3)
        StopTime->setFocus();
    else if (watched == StopTime && StopTime->text().size() == 3)
        TaskMenu->setFocus();
    else if (watched == TaskMenu && afterTask)
        afterTask->setFocus();
    // Enter is consumed even when focus does not move.
    return true;
}
