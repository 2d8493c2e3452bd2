/*
 * Runs publishing from the window: the menu handler fills the dialog from preferences and the
 * keyring, start() builds the events and the kept state and hands them to one shared
 * CalDavPublisher, and finished() keeps the new state, stores or drops the password and reports.
 * m_run holds the publish in progress and is the only sign of one; it lives from start() until
 * finished(). The dialog, progress window and publisher are made on first use and reused.
 */
#include "calendar/CalendarCommands.h"

#include "calendar/CalDavPublisher.h"
#include "calendar/CalDavRules.h"
#include "calendar/IcsExport.h"
#include "calendar/PublishCommand.h"
#include "calendar/PublishDialog.h"
#include "calendar/PublishProgress.h"
#include "files/LogDocument.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Keyring.h"
#include "platform/Preferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QSet>
#include <QTimeZone>

const QString CalendarCommands::AddressKey = QStringLiteral("calendar/address");
const QString CalendarCommands::UserKey = QStringLiteral("calendar/user");

namespace {

QUrl typedAddress(const PublishDialog &dialog)
{
    // StrictMode turns a typed address with characters not allowed in a URL into an invalid one,
    // which AddressProblem() reports.
    return QUrl(dialog.txtAddress->text().trimmed(), QUrl::StrictMode);
}

// The keyring's account of the password, as the command line reads it.
QString accountOf(const QString &user, const QUrl &calendar)
{
    return PublishCommand::KeyringAccount(user, CalDavRules::Collection(calendar).toString());
}

} // namespace

CalendarCommands::CalendarCommands(const CalendarUses &uses, QWidget &mainWindow)
    : m_uses(uses)
    , m_mainWindow(mainWindow)
{
}

CalendarCommands::~CalendarCommands()
{
    // The password of a publish cut short goes with it.
    if (m_run)
        m_run->password.fill(QChar(0));
}

QString CalendarCommands::logName() const
{
    // The UIDs are made from the log's file name, as the command line
    // makes them, so both exports name the same entries alike.
    const LogDocument &document = m_uses.document;
    // Untitled documents can still be exported; their UIDs then come from the document's name.
    return QFileInfo(document.IsUntitled() ? document.Name() : document.Path()).fileName();
}

ExportType CalendarCommands::IcsType()
{
    // Options are built at each export, so the stamp is the time of that export.
    return {QStringLiteral("iCalendar (*.ics)"), QStringLiteral("ics"), [this](const DateRange &range) {
                IcsOptions options;
                options.logName = logName();
                options.zone = QTimeZone::systemTimeZone();
                options.stamp = m_uses.clock.now();
                options.range = range;
                IcsExport::Calendar calendar = IcsExport::Export(m_uses.log, options);
                return ExportedFile{std::move(calendar.text),
                                    CalendarEvents::LeftOutText(calendar.entries)};
            }};
}

PublishDialog &CalendarCommands::publishDialog()
{
    if (!m_dialog)
        m_dialog = std::make_unique<PublishDialog>(
            [this](const PublishDialog &dialog) {
                using Field = PublishDialog::Field;
                // Checked in the order of the fields; the field returned is the one to fix.
                if (const QString problem = CalDavRules::AddressProblem(typedAddress(dialog));
                    !problem.isEmpty()) {
                    m_uses.dialogs.MsgBox(problem, MsgBoxStyle::Exclamation);
                    return Field::Address;
                }
                if (dialog.txtUser->text().trimmed().isEmpty()) {
                    m_uses.dialogs.MsgBox(QStringLiteral("Give your user name at the calendar."),
                                          MsgBoxStyle::Exclamation);
                    return Field::User;
                }
                // The password is not trimmed, so spaces in it are kept.
                if (dialog.txtPassword->text().isEmpty()) {
                    m_uses.dialogs.MsgBox(QStringLiteral("Give your password at the calendar."),
                                          MsgBoxStyle::Exclamation);
                    return Field::Password;
                }
                return Field::None;
            },
            &m_mainWindow);
    return *m_dialog;
}

PublishProgress &CalendarCommands::progressWindow()
{
    if (!m_progress) {
        m_progress = std::make_unique<PublishProgress>(&m_mainWindow);
        connect(m_progress.get(), &PublishProgress::cancelRequested, this, [this] {
            // The publisher stops after the reply in flight, and finished() then closes the
            // window.
            if (m_publisher)
                m_publisher->cancel();
        });
    }
    return *m_progress;
}

bool CalendarCommands::publishing() const
{
    return m_run != nullptr;
}

void CalendarCommands::fillFromKept(PublishDialog &dialog)
{
    dialog.txtAddress->setText(m_uses.preferences.value(AddressKey, QString()).toString());
    dialog.txtUser->setText(m_uses.preferences.value(UserKey, QString()).toString());
    dialog.txtPassword->clear();
    dialog.chkRemember->setChecked(false);
    // Set only by the keyring's answer, so start() knows the password came from there.
    m_filledFromKeyring = false;
    const QUrl calendar = typedAddress(dialog);
    const QString user = dialog.txtUser->text();
    // No keyring lookup without a user and a usable address, since the account is made from both.
    if (user.isEmpty() || !CalDavRules::AddressProblem(calendar).isEmpty())
        return;
    // The keyring answers later, perhaps after asking to be unlocked; a
    // password typed meanwhile is left as it is.
    m_uses.keyring.read(PublishCommand::KeyringService, accountOf(user, calendar), &dialog,
                        [this, &dialog, user](const Keyring::Answer &answer) {
                            // The answer is dropped if the dialog has closed, a password was
                            // typed, or the user name changed while the keyring answered.
                            if (answer.status != Keyring::Status::Done || !dialog.isVisible()
                                || !dialog.txtPassword->text().isEmpty()
                                || dialog.txtUser->text() != user)
                                return;
                            dialog.txtPassword->setText(answer.secret);
                            dialog.chkRemember->setChecked(true);
                            m_filledFromKeyring = true;
                        });
}

void CalendarCommands::mnuPublish_Click()
{
    // One publish at a time: a second click brings the running one's window forward.
    if (m_run) {
        progressWindow().raise();
        return;
    }
    // Refused for an untitled log, since the kept state is keyed by the log's path.
    if (m_uses.document.IsUntitled()) {
        m_uses.dialogs.MsgBox(QStringLiteral("Save the log before publishing it: the calendar "
                                             "knows its entries by the log's file."),
                              MsgBoxStyle::Exclamation);
        return;
    }
    PublishDialog &dialog = publishDialog();
    fillFromKept(dialog);
    dialog.txtAddress->setFocus();
    const int answer = dialog.exec();
    if (answer == QDialog::Accepted)
        start(dialog);
    // The password stays in the box no longer than the dialog is up.
    dialog.txtPassword->clear();
}

void CalendarCommands::start(const PublishDialog &dialog)
{
    auto run = std::make_unique<Run>();
    run->calendar = typedAddress(dialog);
    run->user = dialog.txtUser->text().trimmed();
    // Held in the Run until finished() zeroes it.
    run->password = dialog.txtPassword->text();
    run->remember = dialog.chkRemember->isChecked();
    m_uses.preferences.setValue(AddressKey, dialog.txtAddress->text().trimmed());
    m_uses.preferences.setValue(UserKey, run->user);
    // Unchecking Remember on a password filled from the keyring removes it there at once, whatever
    // the publish then does.
    if (!run->remember && m_filledFromKeyring)
        forgetPassword(run->user, run->calendar);

    const QDate today = m_uses.clock.now().date();
    const DateRange range =
        Period::Range(dialog.period(), today, QLocale().firstDayOfWeek());
    IcsOptions options;
    options.logName = logName();
    options.zone = QTimeZone::systemTimeZone();
    options.stamp = m_uses.clock.now();
    options.range = range;
    IcsExport::Events events = IcsExport::ExportEvents(m_uses.log, options);
    run->entries = std::move(events.entries);

    // The events this program published before for entries outside the
    // period stay in the calendar as they are: the publisher, which removes
    // what it is not given again, does not see them.
    run->stateKey = CalendarState::PreferenceKey(m_uses.document.Path(), run->calendar);
    // The kept state is per log path and calendar address.
    run->before = CalendarState::FromVariant(m_uses.preferences.value(run->stateKey, QVariant()));
    CalendarState inPeriod = run->before;
    if (!range.isAll()) {
        QSet<QString> outside;
        // Every dated entry of the log is read to find UIDs outside the period. With A kept and
        // inside the period and B kept from last month, B moves to aside and the publisher sees
        // only A, so it does not delete B.
        for (const CalendarEvent &event : ReadCalendarEntries(m_uses.log, options.logName).events)
            if (!events.texts.contains(event.uid))
                outside.insert(event.uid);
        for (const QString &uid : outside)
            if (const auto kept = inPeriod.items.constFind(uid); kept != inPeriod.items.cend()) {
                run->aside.items.insert(uid, *kept);
                inPeriod.items.erase(kept);
            }
    }

    if (!m_publisher) {
        // Made and connected once, so its signals reach this object once per publish.
        m_publisher = new CalDavPublisher(this);
        connect(m_publisher, &CalDavPublisher::progress, this,
                [this](int done, int total) { progressWindow().SetProgress(done, total); });
        connect(m_publisher, &CalDavPublisher::finished, this, &CalendarCommands::finished);
    }
    // The reference stays valid after the move, since the Run itself does not move.
    const Run &started = *run;
    m_run = std::move(run);
    progressWindow().Start(started.calendar.host());
    // False only while the publisher is running; then no finished() will come for this Run, so it
    // is dropped here.
    if (!m_publisher->publish(started.calendar, started.user, started.password, events.texts,
                              inPeriod)) {
        progressWindow().Finish();
        m_run.reset();
    }
}

void CalendarCommands::finished(const PublishResult &result)
{
    if (!m_run)
        return;
    // m_run is cleared before the message box, so publishing() is already false while it is up.
    const std::unique_ptr<Run> run = std::move(m_run);
    progressWindow().Finish();
    // What the server took is kept even when the publish stopped midway, so
    // the next one goes on from there.
    CalendarState kept = result.state;
    // Puts back the entries set aside in start(); their UIDs were taken out of the state given to
    // the publisher, so the two sets do not overlap.
    kept.items.insert(run->aside.items);
    if (kept != run->before)
        m_uses.preferences.setValue(run->stateKey, kept.toVariant());
    const bool taken = result.error.isEmpty() && !result.cancelled;
    // The password is kept only after a publish that ended without error or cancel.
    if (taken && run->remember)
        keepPassword(*run);
    run->password.fill(QChar(0));

    QStringList lines;
    const bool sent = result.added + result.changed + result.removed > 0;
    if (result.cancelled)
        lines << QStringLiteral("The publish was cancelled.");
    // The summary is shown when nothing failed outright, or when something reached the server
    // before it did.
    if (result.error.isEmpty() || sent)
        lines << result.summary();
    if (!result.error.isEmpty())
        lines << result.error;
    qsizetype failed = 0;
    // A transport failure is recorded both as the item's failure and as the error, so messages
    // equal to the error are skipped; only the first other one is shown, then the count.
    for (const PublishResult::Failure &failure : result.failures)
        if (failure.message != result.error) {
            if (failed == 0)
                lines << failure.message;
            ++failed;
        }
    if (failed > 0)
        lines << (failed == 1 ? QStringLiteral("1 entry could not be published.")
                              : QStringLiteral("%1 entries could not be published.").arg(failed));
    if (const QString leftOut = CalendarEvents::LeftOutText(run->entries); !leftOut.isEmpty())
        lines << leftOut;
    const bool fine = taken && failed == 0;
    m_uses.dialogs.MsgBox(lines.join(QLatin1Char('\r')),
                          fine ? MsgBoxStyle::Information : MsgBoxStyle::Exclamation);
    Q_EMIT publishFinished();
}

void CalendarCommands::keepPassword(const Run &run)
{
    m_uses.keyring.store(PublishCommand::KeyringService, accountOf(run.user, run.calendar),
                         run.password, this, [this](const Keyring::Answer &answer) {
                             // A kept password needs no word; only a failure is shown.
                             if (answer.status == Keyring::Status::Done)
                                 return;
                             m_uses.dialogs.MsgBox(
                                 answer.status == Keyring::Status::NoKeyring
                                     ? Keyring::NoKeyringText()
                                     : QStringLiteral("The keyring did not keep the password: ")
                                         + answer.message,
                                 MsgBoxStyle::Exclamation);
                         });
}

void CalendarCommands::forgetPassword(const QString &user, const QUrl &calendar)
{
    // Nothing to tell: a password that cannot be removed was not kept.
    m_uses.keyring.remove(PublishCommand::KeyringService, accountOf(user, calendar), this,
                          [](const Keyring::Answer &) {});
}
