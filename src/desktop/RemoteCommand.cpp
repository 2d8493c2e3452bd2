/*
 * Turns the command-line verbs into method calls on the running program's control interface over
 * the session bus. Run() checks that exactly one verb is given and that no report option or stray
 * log goes with it, and only then asks for the bus. call() makes one blocking call and maps each
 * D-Bus error to an exit status and text, marking when no copy holds the name. A --start that
 * finds no copy hands its task back so this process starts the program.
 */
#include "desktop/RemoteCommand.h"

#include "desktop/ControlNames.h"
#include "desktop/StatusText.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QDBusMessage>

namespace RemoteCommand {

namespace {

const QString Start_ = QStringLiteral("start");
const QString Stop_ = QStringLiteral("stop");
const QString Toggle_ = QStringLiteral("toggle");
const QString Status_ = QStringLiteral("status");
const QString ShowReport_ = QStringLiteral("show-report");
const QString Format_ = QStringLiteral("format");

// The running program answers at once; one that does not within this is
// taken as hung (ms).
constexpr int CallTimeoutMs = 10000;

Outcome complaint(int status, const QString &text)
{
    return Outcome{status, QString(), text + QLatin1Char('\n'), std::nullopt};
}

// The reply, or the outcome that ends the command when the call fails.
struct Answer
{
    QDBusMessage reply;
    std::optional<Outcome> failure;
    bool absent = false; // no copy of the program is there to answer
};

Answer call(const QDBusConnection &bus, const QString &method, const QVariantList &arguments = {})
{
    // A bus that is not connected is treated as no copy running, and is marked absent so --start
    // may start one.
    if (!bus.isConnected())
        return {QDBusMessage(), complaint(NotRunning, NotRunningText), true};
    QDBusMessage message = QDBusMessage::createMethodCall(ControlNames::Service, ControlNames::Path,
                                                          QString::fromLatin1(ControlNames::Interface), method);
    message.setArguments(arguments);
    // Nothing on the desktop is to start a copy for the call.
    message.setAutoStartService(false);
    // The call blocks for at most CallTimeoutMs; a timeout comes back as an error reply and ends
    // in the last branch.
    const QDBusMessage reply = bus.call(message, QDBus::Block, CallTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return {reply, std::nullopt};
    const QString error = reply.errorName();
    // The service's own refusals keep the message it wrote: an unknown task is a bad option, while
    // a refusal or nothing to stop is NotTiming.
    if (error == ControlNames::UnknownTask)
        return {reply, complaint(BadOption, reply.errorMessage()), false};
    if (error == ControlNames::NotTiming || error == ControlNames::Refused)
        return {reply, complaint(NotTiming, reply.errorMessage()), false};
    // Only these two errors mean no copy holds the name; absent is set just for them and for a
    // disconnected bus.
    if (error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
        || error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return {reply, complaint(NotRunning, NotRunningText), true};
    // A copy holds the name but does not answer: another is not started.
    return {reply, complaint(NotRunning, QStringLiteral("Brindlewax does not answer: ") + reply.errorMessage()),
            false};
}

Outcome status(const QDBusConnection &bus, bool json)
{
    const Answer answer = call(bus, QStringLiteral("GetState"));
    if (answer.failure)
        return *answer.failure;
    const QVariantList values = answer.reply.arguments();
    StatusText::Timing timing;
    // GetState's outputs arrive as the reply's arguments in order (timing, task, start, seconds);
    // value() gives an empty variant for any missing.
    timing.timing = values.value(0).toBool();
    timing.task = values.value(1).toString();
    timing.start = values.value(2).toString();
    timing.elapsedSeconds = values.value(3).toLongLong();
    const QString text = json ? StatusText::Json(timing) : StatusText::Text(timing);
    // The exit status tells panel scripts whether a task runs, even though the state was printed.
    return Outcome{timing.timing ? Done : NotTiming, text + QLatin1Char('\n'), QString(), std::nullopt};
}

} // namespace

void AddOptions(QCommandLineParser &parser)
{
    parser.addOption({Start_,
                      QStringLiteral("Start timing the task (its name or its number 1-10) in the "
                                     "running program, or start the program and then the task."),
                      QStringLiteral("task")});
    parser.addOption({Stop_, QStringLiteral("Stop the timing in the running program.")});
    parser.addOption({Toggle_,
                      QStringLiteral("Stop the task when it is being timed, else start it, in the "
                                     "running program."),
                      QStringLiteral("task")});
    parser.addOption({Status_,
                      QStringLiteral("Print the task being timed and its time so far (with --format "
                                     "json, as JSON); exit with 0 while timing, 1 when not.")});
    parser.addOption({ShowReport_, QStringLiteral("Show the report window of the running program.")});
}

std::optional<Outcome> Run(const QCommandLineParser &parser, const SessionBus::Connector &connect)
{
    const QStringList given = parser.optionNames();
    QStringList verbs;
    // Every verb given is gathered so that giving two can be refused.
    for (const QString &verb : {Start_, Stop_, Toggle_, Status_, ShowReport_})
        if (parser.isSet(verb))
            verbs << verb;
    if (verbs.isEmpty())
        return std::nullopt;
    if (verbs.size() > 1)
        return complaint(BadOption, QStringLiteral("brindlewax: give one of --start, --stop, --toggle and --status"));
    const QString &verb = verbs.constFirst();
    // The report options belong to the other mode of the command line, so "--stop --report" gives
    // "--stop goes without --report".
    for (const QString &other : {QStringLiteral("report"), QStringLiteral("export"), QStringLiteral("period"),
                                 QStringLiteral("by")})
        if (given.contains(other))
            return complaint(BadOption, QStringLiteral("brindlewax: --%1 goes without --%2").arg(verb, other));
    bool json = false;
    // --format is shared with the report options; with a verb it is accepted only beside --status,
    // and only as text or json.
    if (given.contains(Format_)) {
        const QString format = parser.value(Format_);
        if (verb != Status_)
            return complaint(BadOption, QStringLiteral("brindlewax: --format goes with --status or --report"));
        if (format != QLatin1String("text") && format != QLatin1String("json"))
            return complaint(BadOption,
                             QStringLiteral("brindlewax: unknown format \"%1\": use text or json").arg(format));
        json = format == QLatin1String("json");
    }
    // A log named with --start is the one the program opens should it start.
    if (verb != Start_ && !parser.positionalArguments().isEmpty())
        return complaint(BadOption, QStringLiteral("brindlewax: --%1 takes no log").arg(verb));

    // The bus is reached only after every option check passes, so a bad command line never
    // connects.
    const QDBusConnection bus = connect();
    if (verb == Status_)
        return status(bus, json);
    if (verb == Stop_ || verb == ShowReport_) {
        const Answer answer = call(bus, verb == Stop_ ? QStringLiteral("Stop") : QStringLiteral("ShowReport"));
        return answer.failure ? *answer.failure : Outcome{};
    }
    // --start and --toggle both carry the task word, passed on unchanged for the program to
    // resolve.
    const QString task = parser.value(verb);
    const Answer answer = call(bus, verb == Start_ ? QStringLiteral("Start") : QStringLiteral("Toggle"), {task});
    if (!answer.failure)
        return Outcome{};
    // Only --start with no copy running turns into a start here, with status Done and the task to
    // time once the window shows; --toggle against no copy stays a NotRunning complaint.
    if (verb == Start_ && answer.absent)
        return Outcome{Done, QString(), QString(), task};
    return *answer.failure;
}

} // namespace RemoteCommand
