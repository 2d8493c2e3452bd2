#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class Dialogs;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

// The fields of an entry that the Add Entry and Edit Entry dialogs share:
// the date, the start and stop times as HHMM digits and the task, each under
// its label, with the way the focus moves through them and the messages that
// refuse what was typed.
class EntryFields : public QObject
{
    Q_OBJECT

public:
    // Puts the labels and fields on `dialog`, the labels `top` twips below
    // its top edge and the fields 240 twips under them.
    EntryFields(QWidget *dialog, int top);

    QLabel *Label6 = nullptr, *Label1 = nullptr, *Label2 = nullptr, *Label5 = nullptr;
    QLineEdit *txtDate = nullptr;
    QLineEdit *StartTime = nullptr;
    QLineEdit *StopTime = nullptr;
    QComboBox *TaskMenu = nullptr;
    // Where Enter in the task list moves the focus.
    QWidget *afterTask = nullptr;

    // The task labels of the named task buttons (`captions`, "" where there
    // is no button), in button order, and `own` after them when it is not
    // among them; none chosen.
    void FillTasks(const QStringList &captions, const QString &own = QString());

    // Shows the message (style 0, the application's title) and puts the
    // focus into `field`.
    static void Refuse(Dialogs &dialogs, const QString &message, QWidget *field);

    static const QString DateMessage;
    static const QString StartMessage;
    static const QString StopMessage;
    static const QString TaskMessage;
    static const QString OrderMessage;

protected:
    // Enter moves on from a three-digit time and from the task; elsewhere in
    // the fields it does nothing (it never adds an entry by surprise).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void StartTime_Change();
    void StopTime_Change();
};
