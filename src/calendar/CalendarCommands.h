#pragma once

#include "calendar/CalendarEntries.h"
#include "calendar/CalendarState.h"
#include "report/ExportCommand.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class CalDavPublisher;
class Clock;
class Dialogs;
class Keyring;
class LogDocument;
class Preferences;
class PublishDialog;
class PublishProgress;
class QWidget;
class TimeLog;
struct PublishResult;

// What the calendar's commands read and reach.
struct CalendarUses
{
    const TimeLog &log;
    const LogDocument &document; // the log's name and path name its events
    Clock &clock;
    Dialogs &dialogs;
    Preferences &preferences; // the address and user, and what was published
    Keyring &keyring;         // the password, when the user has it kept
};

// The calendar in the window: File > Export's iCalendar type and Tools >
// Publish to Calendar..., with its dialog and progress window made on first
// use. The address and user name are kept in the preferences; the password
// only in the keyring, under the key the command line's --publish reads,
// and only once the calendar has taken it.
class CalendarCommands : public QObject
{
    Q_OBJECT

public:
    CalendarCommands(const CalendarUses &uses, QWidget &mainWindow);
    ~CalendarCommands() override;

    // "iCalendar (*.ics)": the entries of a range as one calendar in the
    // local zone; the entries left out are told after the export.
    ExportType IcsType();

    void mnuPublish_Click();

    PublishDialog &publishDialog();
    PublishProgress &progressWindow();
    bool publishing() const;

    // Preference keys.
    static const QString AddressKey;
    static const QString UserKey;

Q_SIGNALS:
    // A publish has ended and its message was shown.
    void publishFinished();

private:
    struct Run
    {
        QUrl calendar;
        QString user;
        QString password;
        bool remember = false;
        QString stateKey;
        CalendarState before; // all that was kept for the log and calendar
        CalendarState aside;  // of that, the events outside the period
        CalendarEntries entries;
    };

    QString logName() const;
    void fillFromKept(PublishDialog &dialog);
    void start(const PublishDialog &dialog);
    void finished(const PublishResult &result);
    void keepPassword(const Run &run);
    void forgetPassword(const QString &user, const QUrl &calendar);

    CalendarUses m_uses;
    QWidget &m_mainWindow;
    std::unique_ptr<PublishDialog> m_dialog;
    std::unique_ptr<PublishProgress> m_progress;
    CalDavPublisher *m_publisher = nullptr;
    std::unique_ptr<Run> m_run;
    bool m_filledFromKeyring = false; // the password box holds the keyring's password
};
