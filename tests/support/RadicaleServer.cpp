/*
 * Runs a radicale CalDAV server on a loopback port, with its user file, configuration and storage
 * in a temporary folder, and talks to it over HTTP with Basic authentication. start() picks the
 * port and writes the files once, launches the process with HOME pointing at the folder, and waits
 * until any HTTP answer arrives. Tests then create calendars and send requests through request(),
 * and can check what the server stored by listing its files directly. fail() records the reason
 * and stops the process.
 */
#include "RadicaleServer.h"

#include "BoundedWait.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

// Requests are logged, so a failing test's message shows what the server
// saw. A wrong password is answered at once instead of after the usual
// delay.
const char *const ConfigTemplate = R"([server]
hosts = 127.0.0.1:%1
[auth]
type = htpasswd
htpasswd_filename = %2
htpasswd_encryption = plain
delay = 0
[rights]
type = owner_only
[storage]
filesystem_folder = %3
[web]
type = none
[logging]
level = info
)";

// %1 is the display name, escaped by the caller because it lands inside XML.
const char *const MakeCalendar = R"(<?xml version="1.0" encoding="utf-8"?>
<C:mkcalendar xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">
  <D:set><D:prop>
    <D:displayname>%1</D:displayname>
    <C:supported-calendar-component-set><C:comp name="VEVENT"/></C:supported-calendar-component-set>
  </D:prop></D:set>
</C:mkcalendar>
)";

} // namespace

RadicaleServer::RadicaleServer(const QString &user, const QString &password)
    : m_user(user)
    , m_password(password)
    , m_process(m_folder.filePath(QStringLiteral("radicale.log")))
{
}

RadicaleServer::~RadicaleServer()
{
    stop();
}

// Returns false so start() can end with return fail(...).
bool RadicaleServer::fail(const QString &why)
{
    m_problem = why;
    stop();
    return false;
}

bool RadicaleServer::writeFiles()
{
    QFile users(m_folder.filePath(QStringLiteral("users")));
    if (!users.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || users.write((m_user + QLatin1Char(':') + m_password + QLatin1Char('\n')).toUtf8()) < 0)
        return false;
    QFile config(m_folder.filePath(QStringLiteral("config")));
    const QString text = QString::fromLatin1(ConfigTemplate)
                             .arg(QString::number(m_port), users.fileName(), storagePath());
    return config.open(QIODevice::WriteOnly | QIODevice::Truncate) && config.write(text.toUtf8()) >= 0;
}

bool RadicaleServer::start(int timeoutMs)
{
    if (QStandardPaths::findExecutable(QStringLiteral("radicale")).isEmpty())
        return fail(QStringLiteral("needs radicale"));
    if (!m_folder.isValid())
        return fail(QStringLiteral("no temporary folder for the server"));
    // The port and files are made only on the first start; a later start reuses the same port, URL
    // and configuration.
    if (m_port == 0) {
        const QList<quint16> ports = LoopbackHttp::freePorts(1);
        if (ports.isEmpty())
            return fail(QStringLiteral("no free port on 127.0.0.1"));
        m_port = ports.first();
        if (!writeFiles())
            return fail(QStringLiteral("cannot write the server's configuration"));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Nothing of the user's own configuration is read.
    environment.insert(QStringLiteral("HOME"), m_folder.path());
    environment.remove(QStringLiteral("RADICALE_CONFIG"));
    if (!m_process.start(QStringLiteral("radicale"),
                         {QStringLiteral("--config"), m_folder.filePath(QStringLiteral("config"))},
                         environment))
        return fail(QStringLiteral("radicale does not start"));
    // Any answer will do: the server is listening.
    const bool answers = WaitUntil(
        [this] { return !running() || m_http.send("OPTIONS", baseUrl(), {}, {}, 2000).answered(); },
        timeoutMs);
    // Checked before answers, so a server that exited reports its log rather than a timeout.
    if (!running())
        return fail(QStringLiteral("radicale ended at start:\n") + logTail());
    if (!answers)
        return fail(QStringLiteral("radicale did not answer in time:\n") + logTail());
    return true;
}

void RadicaleServer::stop()
{
    m_process.stop();
}

QUrl RadicaleServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_port));
}

QUrl RadicaleServer::createCalendar(const QString &name, const QString &displayName)
{
    const QUrl url = baseUrl().resolved(QUrl(m_user + QLatin1Char('/') + name + QLatin1Char('/')));
    const QByteArray body = QString::fromLatin1(MakeCalendar)
                                .arg((displayName.isEmpty() ? name : displayName).toHtmlEscaped())
                                .toUtf8();
    const HttpReply reply = request("MKCALENDAR", url, body, "application/xml; charset=utf-8");
    // Only 201 Created counts; any other status, including a calendar that already exists, gives
    // an empty QUrl.
    return reply.status == 201 ? url : QUrl();
}

QString RadicaleServer::storagePath() const
{
    return m_folder.filePath(QStringLiteral("storage"));
}

QString RadicaleServer::calendarPath(const QString &name) const
{
    // Follows radicale's storage layout: collection-root, then the user, then the calendar name.
    return storagePath() + QStringLiteral("/collection-root/") + m_user + QLatin1Char('/') + name;
}

QStringList RadicaleServer::storedItems(const QString &calendar) const
{
    // Only .ics file names, sorted by name; a calendar folder that does not exist gives an empty
    // list.
    return QDir(calendarPath(calendar)).entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name);
}

HttpReply RadicaleServer::request(const QByteArray &verb, const QUrl &url, const QByteArray &body,
                                  const QByteArray &contentType, const QByteArray &depth, int timeoutMs)
{
    // Every request carries credentials; Content-Type and Depth are added only when given.
    LoopbackHttp::Headers headers{{"Authorization", authorization()}};
    if (!contentType.isEmpty())
        headers.append({"Content-Type", contentType});
    if (!depth.isEmpty())
        headers.append({"Depth", depth});
    return m_http.send(verb, url, body, headers, timeoutMs);
}

QByteArray RadicaleServer::authorization() const
{
    // For user "a" and password "b", "a:b" encodes to "YTpi", giving "Basic YTpi".
    return "Basic " + (m_user + QLatin1Char(':') + m_password).toUtf8().toBase64();
}
