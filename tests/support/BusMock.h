#pragma once

#include "EngineProcess.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// One call a mock received: when (seconds since the epoch), the method and
// its arguments (an "as" comes as a QStringList, an "a{sv}" as a
// QVariantMap).
struct MockCall
{
    quint64 time = 0;
    QString method;
    QVariantList arguments;
};

// One mock D-Bus service on a private bus: a python3-dbusmock process that
// owns `service` and serves an object at `path` with `interface`, from a
// template or bare. The test shapes and drives it through the mock's own
// org.freedesktop.DBus.Mock interface: methods added or answered anew,
// properties changed, signals emitted, and the calls it received read back.
// PrivateSessionBus starts and owns them.
class BusMock
{
public:
    BusMock(const QDBusConnection &connection, const QString &service, const QString &path,
            const QString &interface, const QString &logPath);

    // Starts `python3 -m dbusmock` with `arguments` and waits until the mock
    // answers on the bus (a template is loaded by then).
    bool start(const QStringList &arguments, const QProcessEnvironment &environment, int timeoutMs);
    void stop() { m_process.stop(); }

    const QString &service() const { return m_service; }
    const QString &path() const { return m_path; }
    // The main interface; every method below takes it when given none.
    const QString &interface() const { return m_interface; }

    // A method whose body `code` is Python run in the mock (`args` are the
    // arguments, `ret` the answer, `self` the object); replaces one of the
    // same name.
    bool addMethod(const QString &method, const QString &inSignature, const QString &outSignature,
                   const QString &code, const QString &interface = QString());
    // A method that answers `pythonValue` (such as "True", "1500") from now on.
    bool answer(const QString &method, const QString &inSignature, const QString &outSignature,
                const QString &pythonValue, const QString &interface = QString());
    // Sets properties and emits PropertiesChanged.
    bool updateProperties(const QVariantMap &properties, const QString &interface = QString());
    // Emits a signal from the main object; `signature` types `arguments`.
    bool emitSignal(const QString &name, const QString &signature, const QVariantList &arguments,
                    const QString &interface = QString());

    // Every call received so far, oldest first, and the ones of one method.
    QList<MockCall> calls();
    QList<MockCall> calls(const QString &method);
    bool clearCalls();
    // Waits until `method` has been called at least `count` times.
    bool waitForCalls(const QString &method, int count = 1, int timeoutMs = 10000);

    // The system's Python, where Debian installs dbusmock (a python3 found
    // first on PATH may be another one, without it).
    static QString python();

    // A call of the Mock interface for what the methods here do not cover.
    QDBusMessage mockCall(const QString &method, const QVariantList &arguments);
    QString logTail() const { return m_process.logTail(); }

private:
    QDBusConnection m_connection;
    QString m_service;
    QString m_path;
    QString m_interface;
    EngineProcess m_process;
};
