/*
 * Runs one sync daemon through its command-line program and its REST API. generate() runs the
 * program once to make keys, then reads the device id from the config.xml it writes. configure()
 * overwrites that file with a template filled from a Setup and this object's key. launch() starts
 * the daemon on the same home, and waitUntilReady() polls the folder's state until it is idle.
 * That order is needed: configure() uses the device id, and rest() and the calls built on it take
 * the API port from the stored Setup. Each failure records its reason and returns false.
 */
#include "SyncthingDaemon.h"

#include "BoundedWait.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

namespace {

// Picks 32 characters, each from the 62 letters and digits; bounded() gives an index from 0 to 61.
QString RandomKey()
{
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString key;
    for (int i = 0; i < 32; ++i)
        key += alphabet.at(int(QRandomGenerator::system()->bounded(alphabet.size())));
    return key;
}

// The whole configuration. Everything that would reach beyond this machine
// is off, and the folder is scanned often and watched so a change travels
// at once. A field left out is zero, not the daemon's usual default (no
// conflict copies at all without maxConflicts), so the ones that matter are
// written. The daemon raises a reconnection interval below 5 s to 5 s.
const char *const ConfigTemplate = R"(<configuration version="36">
    <folder id="%1" label="%1" path="%2" type="sendreceive" rescanIntervalS="5"
            fsWatcherEnabled="true" fsWatcherDelayS="1" ignorePerms="false" autoNormalize="true">
        <filesystemType>basic</filesystemType>
        <device id="%3" introducedBy=""></device>
        <device id="%4" introducedBy=""></device>
        <minDiskFree unit="%">0</minDiskFree>
        <maxConflicts>10</maxConflicts>
        <markerName>.stfolder</markerName>
    </folder>
    <device id="%3" name="self" compression="metadata" introducer="false">
        <address>dynamic</address>
    </device>
    <device id="%4" name="peer" compression="metadata" introducer="false">
        <address>tcp://127.0.0.1:%5</address>
    </device>
    <gui enabled="true" tls="false" debugging="false">
        <address>127.0.0.1:%6</address>
        <apikey>%7</apikey>
    </gui>
    <options>
        <listenAddress>tcp://127.0.0.1:%8</listenAddress>
        <globalAnnounceEnabled>false</globalAnnounceEnabled>
        <localAnnounceEnabled>false</localAnnounceEnabled>
        <relaysEnabled>false</relaysEnabled>
        <natEnabled>false</natEnabled>
        <startBrowser>false</startBrowser>
        <urAccepted>-1</urAccepted>
        <urSeen>3</urSeen>
        <autoUpgradeIntervalH>0</autoUpgradeIntervalH>
        <crashReportingEnabled>false</crashReportingEnabled>
        <reconnectionIntervalS>5</reconnectionIntervalS>
        <minHomeDiskFree unit="%">0</minHomeDiskFree>
        <setLowPriority>false</setLowPriority>
    </options>
</configuration>
)";

} // namespace

// The key is made once per object, so a stop followed by a new launch keeps the key that
// configure() wrote into config.xml.
SyncthingDaemon::SyncthingDaemon(const QString &home)
    : m_home(home)
    , m_apiKey(RandomKey())
    , m_process(QDir(home).filePath(QStringLiteral("syncthing.log")))
{
}

bool SyncthingDaemon::fail(const QString &why)
{
    m_problem = why;
    return false;
}

bool SyncthingDaemon::generate()
{
    QProcess tool;
    tool.start(QStringLiteral("syncthing"),
               {QStringLiteral("generate"), QStringLiteral("--home=") + m_home,
                QStringLiteral("--no-default-folder"), QStringLiteral("--skip-port-probing")});
    // A run that times out, crashes or exits nonzero is killed and briefly waited for, so it does
    // not outlive the test; its standard output becomes the reason.
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        tool.kill();
        tool.waitForFinished(5000);
        return fail(QStringLiteral("syncthing generate failed: ") + QString::fromLocal8Bit(tool.readAll()));
    }
    // The generated configuration names this device first.
    QFile config(QDir(m_home).filePath(QStringLiteral("config.xml")));
    if (!config.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("syncthing generate wrote no config.xml"));
    // Matches eight groups of seven characters from A–Z and 2–7 joined by dashes; the first device
    // element that matches is taken.
    const auto match = QRegularExpression(QStringLiteral(R"(<device id="([A-Z2-7]{7}(?:-[A-Z2-7]{7}){7})\")"))
                           .match(QString::fromUtf8(config.readAll()));
    if (!match.hasMatch())
        return fail(QStringLiteral("no device id in the generated config.xml"));
    m_deviceId = match.captured(1);
    return true;
}

bool SyncthingDaemon::configure(const Setup &setup)
{
    m_setup = setup;
    // The daemon refuses a folder without its marker.
    if (!QDir().mkpath(QDir(setup.folderPath).filePath(QStringLiteral(".stfolder"))))
        return fail(QStringLiteral("cannot make the folder ") + setup.folderPath);
    // The multi-argument arg() fills %1 to %8 in one pass, in this order: folder id, folder path,
    // own id, peer id, peer port, API port, key, listen port. A % followed by no digit, as in the
    // unit attributes, stays as it is, and a %1 inside a path is not replaced again.
    const QString text = QString::fromLatin1(ConfigTemplate)
                             .arg(setup.folderId.toHtmlEscaped(), setup.folderPath.toHtmlEscaped(),
                                  m_deviceId, setup.peerId, QString::number(setup.peerPort),
                                  QString::number(setup.apiPort), m_apiKey,
                                  QString::number(setup.listenPort));
    QFile config(QDir(m_home).filePath(QStringLiteral("config.xml")));
    // Truncate drops the generated configuration, including its own folder and device entries.
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate) || config.write(text.toUtf8()) < 0)
        return fail(QStringLiteral("cannot write config.xml"));
    return true;
}

bool SyncthingDaemon::launch()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_home);
    environment.insert(QStringLiteral("STNODEFAULTFOLDER"), QStringLiteral("1"));
    environment.insert(QStringLiteral("STNOUPGRADE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("STNORESTART"), QStringLiteral("1"));
    // The peer is on loopback; no proxy stands between.
    for (const char *name : {"all_proxy", "ALL_PROXY", "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"})
        environment.remove(QString::fromLatin1(name));
    if (!m_process.start(QStringLiteral("syncthing"),
                         {QStringLiteral("serve"), QStringLiteral("--home=") + m_home,
                          QStringLiteral("--no-browser"), QStringLiteral("--no-restart"),
                          QStringLiteral("--no-upgrade"), QStringLiteral("--logflags=3")},
                         environment))
        return fail(QStringLiteral("syncthing does not start"));
    return true;
}

bool SyncthingDaemon::waitUntilReady(int timeoutMs)
{
    // The condition is also met once the process has ended, so a daemon that dies at start ends
    // the wait at once; folderState() stays empty until the API answers, which keeps the wait
    // going.
    const bool ready = WaitUntil(
        [this] {
            return !m_process.running() || folderState() == QLatin1String("idle");
        },
        timeoutMs);
    // The ended process is checked first, so a crash near the deadline is reported as a crash and
    // not as a timeout.
    if (!m_process.running())
        return fail(QStringLiteral("syncthing ended at start:\n") + logTail());
    if (!ready)
        return fail(QStringLiteral("syncthing's folder was not ready in time:\n") + logTail());
    return true;
}

void SyncthingDaemon::stop()
{
    m_process.stop();
}

HttpReply SyncthingDaemon::rest(const QByteArray &verb, const QString &pathAndQuery, int timeoutMs)
{
    // The chained arg() calls put the port into %1, then pathAndQuery into %2 after it.
    const QUrl url(QStringLiteral("http://127.0.0.1:%1%2").arg(m_setup.apiPort).arg(pathAndQuery));
    // Sends no body and puts the key in the X-API-Key header.
    return m_http.send(verb, url, {}, {{"X-API-Key", m_apiKey.toLatin1()}}, timeoutMs);
}

bool SyncthingDaemon::peerConnected()
{
    const HttpReply reply = rest("GET", QStringLiteral("/rest/system/connections"), 5000);
    if (reply.status != 200)
        return false;
    // A body that is not JSON, or a missing entry, gives an empty object, so the peer reads as not
    // connected.
    const QJsonObject connections =
        QJsonDocument::fromJson(reply.body).object().value(QStringLiteral("connections")).toObject();
    return connections.value(m_setup.peerId).toObject().value(QStringLiteral("connected")).toBool();
}

QString SyncthingDaemon::folderState()
{
    // The folder id is percent-encoded because it goes into a query string.
    const QString folder = QString::fromLatin1(QUrl::toPercentEncoding(m_setup.folderId));
    const HttpReply reply = rest("GET", QStringLiteral("/rest/db/status?folder=") + folder, 5000);
    if (reply.status != 200)
        return QString();
    return QJsonDocument::fromJson(reply.body).object().value(QStringLiteral("state")).toString();
}
