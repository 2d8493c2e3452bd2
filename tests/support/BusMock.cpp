/*
 * Every shaping and reading method here goes through mockCall, which makes one blocking call on
 * the mock's org.freedesktop.DBus.Mock interface with a five-second bound. Each of them reports
 * success only as whether a normal reply came back. When a method is given an empty interface, it
 * uses the main one. start runs the module under python() through EngineProcess, then keeps
 * probing with GetCalls until the mock answers or its process has ended. calls() unpacks the
 * GetCalls reply, and the filtered calls() and waitForCalls build on it, so each of them reads the
 * whole list again from the bus.
 */
#include "BusMock.h"

#include "BoundedWait.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QFileInfo>

namespace {

// This bounds each blocking Mock call, so a mock that hangs makes that one step fail instead of
// holding the test until its own time limit.
const int CallTimeoutMs = 5000;

// A variant of a container arrives still marshalled; the ones notifications
// and logind use are turned into plain Qt values.
QVariant Unwrapped(const QVariant &value)
{
    // Values that D-Bus has already turned into Qt types pass through unchanged; only a
    // QDBusArgument still needs work.
    if (value.userType() != qMetaTypeId<QDBusArgument>())
        return value;
    const auto argument = value.value<QDBusArgument>();
    // Any other signature, such as an array of structures, is handed on as the raw QDBusArgument.
    if (argument.currentSignature() == QLatin1String("a{sv}"))
        return qdbus_cast<QVariantMap>(argument);
    if (argument.currentSignature() == QLatin1String("as"))
        return qdbus_cast<QStringList>(argument);
    return value;
}

} // namespace

BusMock::BusMock(const QDBusConnection &connection, const QString &service, const QString &path,
                 const QString &interface, const QString &logPath)
    : m_connection(connection)
    , m_service(service)
    , m_path(path)
    , m_interface(interface)
    , m_process(logPath)
{
}

bool BusMock::start(const QStringList &arguments, const QProcessEnvironment &environment, int timeoutMs)
{
    // When the process does not start, no wait is made and the mock's log is the only trace.
    if (!m_process.start(python(), QStringList{QStringLiteral("-m"), QStringLiteral("dbusmock")} + arguments,
                         environment))
        return false;
    // The mock owns its name before its template is loaded, but answers no
    // call until it is.
    return WaitUntil(
               [this] {
                   // A process that has ended stops the wait at once, and the running() check
                   // after WaitUntil turns that into false, so a mock that dies does not cost the
                   // whole timeout.
                   if (!m_process.running())
                       return true;
                   QDBusMessage call = QDBusMessage::createMethodCall(
                       m_service, m_path, QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("GetCalls"));
                   // Any normal reply shows the template is loaded. An error reply keeps the loop
                   // polling. Each probe may block up to 1000 ms on top of WaitUntil's interval.
                   return m_connection.call(call, QDBus::Block, 1000).type() == QDBusMessage::ReplyMessage;
               },
               timeoutMs)
        && m_process.running();
}

QString BusMock::python()
{
    const QString system = QStringLiteral("/usr/bin/python3");
    // Bare "python3" is looked up on PATH by QProcess.
    return QFileInfo(system).isExecutable() ? system : QStringLiteral("python3");
}

QDBusMessage BusMock::mockCall(const QString &method, const QVariantList &arguments)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(m_service, m_path, QStringLiteral("org.freedesktop.DBus.Mock"), method);
    call.setArguments(arguments);
    // An error or a timeout also comes back as a message, of error type, which callers tell apart
    // by type alone.
    return m_connection.call(call, QDBus::Block, CallTimeoutMs);
}

bool BusMock::addMethod(const QString &method, const QString &inSignature, const QString &outSignature,
                        const QString &code, const QString &interface)
{
    // The arguments follow AddMethod's order: interface, name, in signature, out signature, code.
    return mockCall(QStringLiteral("AddMethod"),
                    {interface.isEmpty() ? m_interface : interface, method, inSignature, outSignature, code})
               .type()
        == QDBusMessage::ReplyMessage;
}

bool BusMock::answer(const QString &method, const QString &inSignature, const QString &outSignature,
                     const QString &pythonValue, const QString &interface)
{
    // For example, a pythonValue of "True" gives the body "ret = True".
    return addMethod(method, inSignature, outSignature, QStringLiteral("ret = ") + pythonValue, interface);
}

bool BusMock::updateProperties(const QVariantMap &properties, const QString &interface)
{
    return mockCall(QStringLiteral("UpdateProperties"), {interface.isEmpty() ? m_interface : interface, properties})
               .type()
        == QDBusMessage::ReplyMessage;
}

bool BusMock::emitSignal(const QString &name, const QString &signature, const QVariantList &arguments,
                         const QString &interface)
{
    // The arguments travel as one variant holding the whole list; `signature` is what types them
    // in the mock.
    return mockCall(QStringLiteral("EmitSignal"),
                    {interface.isEmpty() ? m_interface : interface, name, signature, QVariant(arguments)})
               .type()
        == QDBusMessage::ReplyMessage;
}

QList<MockCall> BusMock::calls()
{
    const QDBusMessage reply = mockCall(QStringLiteral("GetCalls"), {});
    QList<MockCall> calls;
    // A failed call or an empty reply gives an empty list, the same as a mock that received
    // nothing.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return calls;
    // a(tsav)
    const auto list = reply.arguments().first().value<QDBusArgument>();
    // The reply is an array of structures, each a time (t), a method (s) and an array of variants
    // (av), read in that order.
    list.beginArray();
    while (!list.atEnd()) {
        MockCall call;
        list.beginStructure();
        list >> call.time >> call.method;
        list.beginArray();
        while (!list.atEnd()) {
            QDBusVariant argument;
            list >> argument;
            // Unwrapping here lets tests compare "as" and "a{sv}" arguments as QStringList and
            // QVariantMap.
            call.arguments.append(Unwrapped(argument.variant()));
        }
        // Each end call must match its begin, inner array first, or the next structure is read
        // from the wrong place.
        list.endArray();
        list.endStructure();
        calls.append(call);
    }
    list.endArray();
    return calls;
}

QList<MockCall> BusMock::calls(const QString &method)
{
    QList<MockCall> found;
    // The whole list is fetched again on each call and filtered here, not in the mock.
    for (const MockCall &call : calls()) {
        if (call.method == method)
            found.append(call);
    }
    return found;
}

bool BusMock::clearCalls()
{
    return mockCall(QStringLiteral("ClearCalls"), {}).type() == QDBusMessage::ReplyMessage;
}

bool BusMock::waitForCalls(const QString &method, int count, int timeoutMs)
{
    // Calls counted since the last clearCalls include those made before the wait. With count 2 and
    // one earlier call, one more call ends the wait.
    return WaitUntil([&] { return calls(method).size() >= count; }, timeoutMs);
}
