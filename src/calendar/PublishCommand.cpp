/*
 * Runs a publish from the command line without a window. Run checks the options in a fixed order
 * (publish-only options, address, user, period, exactly one log) and reads the log into the
 * period's events and, separately, the whole log's events, to learn which events belong to entries
 * outside the period. It builds one iCalendar text per UID, gets the password from standard input
 * or the keyring, and hands events and stored state to a CalDavPublisher inside a local event
 * loop. The state is kept in preferences per absolute log path and calendar, and is written back
 * only when it changed. RunHere fills the Services from this computer and calls Run.
 */
#include "calendar/PublishCommand.h"

#include "calendar/CalDavPublisher.h"
#include "calendar/CalDavRules.h"
#include "calendar/CalendarEntries.h"
#include "calendar/IcsExport.h"
#include "platform/Clock.h"
#include "platform/Keyring.h"
#include "platform/Preferences.h"
#include "platform/QtKeyring.h"
#include "platform/QtPreferences.h"
#include "report/ReportCommand.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace PublishCommand {

namespace {

const QString Publish_ = QStringLiteral("publish");
const QString User_ = QStringLiteral("user");
const QString PasswordStdin_ = QStringLiteral("password-stdin");

// The longest first line of standard input read as the password.
constexpr qint64 LongestPassword = 4096;

// Prints the message after the program's name and returns `status` unchanged, so a caller can
// report and exit in one `return complain(...)`. Where the result is dropped (keptPassword, the
// left-out and failure notes), it only prints.
int complain(QTextStream &err, const QString &message, int status)
{
    err << "brindlewax: " << message << Qt::endl;
    return status;
}

// The first line of the input without its end; nothing when the input
// holds no line.
std::optional<QString> firstLine(QIODevice &input)
{
    // The bound cuts an overlong first line instead of reading it to its end. An empty result
    // means no more input or a failed read, and neither yields a password.
    QByteArray line = input.readLine(LongestPassword);
    if (line.isEmpty())
        return std::nullopt;
    // Strips every trailing CR and LF, so "secret\r\n" gives "secret". A line holding only "\n"
    // becomes empty, which Run refuses.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    const QString text = QString::fromUtf8(line);
    // Overwrites the raw bytes once they are converted, so this buffer no longer holds the
    // password.
    line.fill('\0');
    return text;
}

// The password the keyring keeps; nothing, once `err` says why, when it
// keeps none or cannot be asked.
std::optional<QString> keptPassword(Keyring &keyring, const QString &user, const QUrl &calendar,
                                    QTextStream &err)
{
    // The account is named from the collection address derived from the URL, the same text the
    // complaints below show.
    const QString address = CalDavRules::Collection(calendar).toString();
    std::optional<Keyring::Answer> answer;
    QEventLoop loop;
    keyring.read(KeyringService, KeyringAccount(user, address), &loop,
                 [&answer, &loop](const Keyring::Answer &given) {
                     answer = given;
                     loop.quit();
                 });
    // The callback may already have run inside read. A quit() before exec() would not stop a later
    // exec(), so the loop is entered only while no answer has come.
    if (!answer)
        loop.exec();
    // `answer` is set here because only the callback quits the loop. Each status other than Done
    // prints its own reason. The status given to complain is dropped, and Run turns the empty
    // result into Failed.
    switch (answer->status) {
    case Keyring::Status::Done:
        return answer->secret;
    case Keyring::Status::NotFound:
        complain(err,
                 QStringLiteral("No password for %1 at %2 is kept in the keyring; give it with "
                                "--password-stdin.")
                     .arg(user, address),
                 Failed);
        break;
    case Keyring::Status::NoKeyring:
        complain(err,
                 QStringLiteral("There is no keyring on this desktop to keep the password in; "
                                "give it with --password-stdin."),
                 Failed);
        break;
    case Keyring::Status::Failed:
        complain(err,
                 QStringLiteral("The keyring did not give the password for %1 at %2 (%3); give it "
                                "with --password-stdin.")
                     .arg(user, address, answer->message),
                 Failed);
        break;
    }
    return std::nullopt;
}

// The options of other commands that a publish does not take.
std::optional<int> refuseOthers(const QCommandLineParser &parser, QTextStream &err)
{
    // Only options actually given count. The first one found, in this list's order, is named in
    // the BadOption complaint.
    for (const char *other : {"report", "export", "by", "format", "start", "stop", "toggle", "status"})
        if (parser.optionNames().contains(QLatin1String(other)))
            return complain(err, QStringLiteral("--publish goes without --%1").arg(QLatin1String(other)),
                            BadOption);
    return std::nullopt;
}

// The loop is entered only when publish() returns true. Otherwise `result` holds what `finished`
// already delivered, or default values: zero counts and no error.
PublishResult publish(const QUrl &calendar, const QString &user, const QString &password,
                      const QMap<QString, QByteArray> &events, const CalendarState &state)
{
    CalDavPublisher publisher;
    PublishResult result;
    QEventLoop loop;
    QObject::connect(&publisher, &CalDavPublisher::finished, &loop,
                     [&result, &loop](const PublishResult &r) {
                         result = r;
                         loop.quit();
                     });
    if (publisher.publish(calendar, user, password, events, state))
        loop.exec();
    return result;
}

} // namespace

QString KeyringAccount(const QString &user, const QString &calendar)
{
    return user + QStringLiteral(" at ") + calendar;
}

void AddOptions(QCommandLineParser &parser)
{
    // --publish and --user each take a value; --password-stdin is a flag.
    parser.addOption({Publish_,
                      QStringLiteral("Publish the dated entries of the log LOG (of the --period) "
                                     "to the calendar collection at the address url, and exit."),
                      QStringLiteral("url")});
    parser.addOption({User_, QStringLiteral("The user name at the calendar of --publish."),
                      QStringLiteral("name")});
    parser.addOption({PasswordStdin_,
                      QStringLiteral("Read the calendar's password from the first line of "
                                     "standard input; without it, the keyring's is used.")});
}

std::optional<int> Run(const QCommandLineParser &parser, QTextStream &out, QTextStream &err,
                       const Services &services)
{
    // Without --publish, a lone --user or --password-stdin is a BadOption. With none of them,
    // nothing is returned, so the caller goes on to other commands.
    if (!parser.isSet(Publish_)) {
        for (const QString &name : {User_, PasswordStdin_})
            if (parser.isSet(name))
                return complain(err, QStringLiteral("--%1 goes with --publish").arg(name), BadOption);
        return std::nullopt;
    }
    if (const std::optional<int> refused = refuseOthers(parser, err))
        return refused;
    // Parsed strictly; CalDavRules judges the result, and its problem text is shown as it is.
    const QUrl calendar(parser.value(Publish_), QUrl::StrictMode);
    if (const QString problem = CalDavRules::AddressProblem(calendar); !problem.isEmpty())
        return complain(err, problem, BadOption);
    const QString user = parser.value(User_);
    if (user.isEmpty())
        return complain(err, QStringLiteral("name the calendar's user with --user"), BadOption);
    const std::optional<DateRange> range =
        ReportCommand::PeriodOf(parser, err, services.today, services.firstDay);
    // PeriodOf has already written its own complaint to `err`.
    if (!range)
        return BadOption;
    const QStringList logs = parser.positionalArguments();
    if (logs.isEmpty())
        return complain(err, QStringLiteral("name the log file to read"), BadOption);
    if (logs.size() > 1)
        return complain(err, QStringLiteral("--publish takes one log"), BadOption);

    // Read before the password is asked for, so a log that cannot be read
    // costs no keyring prompt; the whole log too, for the events of the
    // entries outside the period, which stay in the calendar as they are.
    const QString log = logs.constFirst();
    const QString logName = QFileInfo(log).fileName();
    CalendarReader reader(logName, *range);
    CalendarReader whole(logName, DateRange());
    // Each line goes to both readers. When the period is everything, `whole` stays empty, so
    // `outside` stays empty too: no entry lies outside an unbounded period.
    const auto add = [&](QStringView d, QStringView l) {
        reader.add(d, l);
        if (!range->isAll())
            whole.add(d, l);
    };
    if (!ReportCommand::ReadLog(log, add, err))
        return Failed;
    const CalendarEntries entries = reader.take();
    // `outside` is the whole log's UIDs minus the period's. Example: with period This Week, event
    // A from this week and B from last month give outside = {B}.
    QSet<QString> outside;
    for (const CalendarEvent &event : whole.take().events)
        outside.insert(event.uid);
    for (const CalendarEvent &event : entries.events)
        outside.remove(event.uid);
    const QMap<QString, QByteArray> events =
        IcsExport::EventTexts(entries.events, services.zone, services.stamp);

    // An application object, for the network and the keyring, when the
    // program has none yet.
    static int argc = 1;
    // Static, because QCoreApplication keeps references to argc and argv for as long as it lives.
    // The object made here is destroyed when Run returns.
    static char name[] = "brindlewax";
    static char *argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> application;
    if (!QCoreApplication::instance())
        application = std::make_unique<QCoreApplication>(argc, argv);

    std::optional<QString> password;
    // An empty first line counts as no password and is a BadOption. A keyring failure is Failed,
    // with its reason already printed.
    if (parser.isSet(PasswordStdin_)) {
        password = firstLine(services.input);
        if (!password || password->isEmpty())
            return complain(err, QStringLiteral("--password-stdin found no password on the first "
                                                "line of standard input"),
                            BadOption);
    } else {
        password = keptPassword(services.keyring, user, calendar, err);
        if (!password)
            return Failed;
    }

    // Keyed by the absolute path, so the same log reached by different relative paths shares one
    // state per calendar.
    const QString stateKey =
        CalendarState::PreferenceKey(QFileInfo(log).absoluteFilePath(), calendar);
    const CalendarState state =
        CalendarState::FromVariant(services.preferences.value(stateKey, QVariant()));
    // The publisher removes the events it published before and is not
    // given again; those of entries outside the period are set aside.
    CalendarState inPeriod = state;
    CalendarState aside;
    for (const QString &uid : outside)
        if (const auto kept = inPeriod.items.constFind(uid); kept != inPeriod.items.cend()) {
            aside.items.insert(uid, *kept);
            inPeriod.items.erase(kept);
        }
    const PublishResult result = publish(calendar, user, *password, events, inPeriod);
    // Clears the password's characters once the publish is over.
    password->fill(QChar(0));
    // What the server took is kept even when the publish stopped midway, so
    // the next one goes on from there.
    CalendarState kept = result.state;
    // Puts the set-aside items back; an aside item replaces any item with the same UID in the
    // result.
    kept.items.insert(aside.items);
    // An unchanged outcome leaves the settings untouched.
    if (kept != state)
        services.preferences.setValue(stateKey, kept.toVariant());

    // The summary is printed with no error, or after an error once something was sent. For
    // example, 2 added and then the server stopped prints the summary, then the error.
    const bool sent = result.added + result.changed + result.removed > 0;
    if (result.error.isEmpty() || sent)
        out << result.summary() << '\n';
    out.flush();
    // The left-out note is printed only; it does not change the exit status.
    if (const QString leftOut = CalendarEvents::LeftOutText(entries); !leftOut.isEmpty())
        complain(err, leftOut, Published);
    // A failure whose message equals the overall error is skipped, because that error is printed
    // once, last.
    for (const PublishResult::Failure &failure : result.failures)
        if (failure.message != result.error)
            complain(err, QStringLiteral("%1: %2").arg(failure.uid, failure.message), Failed);
    // Exit status: an error gives Failed, then a cancel or any per-event failure gives Failed, and
    // otherwise Published.
    if (!result.error.isEmpty())
        return complain(err, result.error, Failed);
    if (result.cancelled || !result.failures.isEmpty())
        return Failed;
    return Published;
}

// RunHere builds this computer's Services and calls Run.
std::optional<int> RunHere(const QCommandLineParser &parser, QTextStream &out, QTextStream &err)
{
    // Nothing of this computer is reached for a command line without them.
    if (!parser.isSet(Publish_) && !parser.isSet(User_) && !parser.isSet(PasswordStdin_))
        return std::nullopt;
    QtKeyring keyring;
    QtPreferences preferences;
    // Wraps the process's standard input so firstLine can read the password from it.
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return complain(err, QStringLiteral("cannot read standard input"), Failed);
    // One clock reading gives both today's date and the stamp, so the period and the events'
    // DTSTAMP agree.
    const SystemClock clock;
    const QDateTime now = clock.now();
    return Run(parser, out, err,
               {keyring, preferences, input, now.date(), QLocale().firstDayOfWeek(),
                QTimeZone::systemTimeZone(), now});
}

} // namespace PublishCommand
