/*
 * Builds two daemons, with homes "a" and "b" in one temporary folder, and wires each to the other.
 * start() checks for the program, takes four free loopback ports, generates both key sets and
 * configures each side with the other's id and port. It then launches both and waits, on one
 * shared deadline, for both folders and for the connection. Any failing step goes through fail(),
 * which stops both daemons. The other methods drive one side's REST API or look at its folder on
 * disk.
 */
#include "SyncthingPair.h"

#include "BoundedWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

SyncthingPair::SyncthingPair(const QString &folderPathA, const QString &folderPathB,
                             const QString &folderId)
    : m_folderPaths{folderPathA, folderPathB}
    , m_folderId(folderId)
{
    for (int side : {A, B}) {
        const QString home = m_homes.filePath(side == A ? QStringLiteral("a") : QStringLiteral("b"));
        QDir().mkpath(home);
        m_daemons[side] = std::make_unique<SyncthingDaemon>(home);
    }
}

SyncthingPair::~SyncthingPair()
{
    stop();
}

bool SyncthingPair::fail(const QString &why)
{
    m_problem = why;
    // Stopping here means a start that fails partway leaves neither daemon running.
    stop();
    return false;
}

bool SyncthingPair::start(int timeoutMs)
{
    if (QStandardPaths::findExecutable(QStringLiteral("syncthing")).isEmpty())
        return fail(QStringLiteral("needs syncthing"));
    if (!m_homes.isValid())
        return fail(QStringLiteral("no temporary folder for the homes"));
    // Ports 0 and 1 are the two APIs, and 2 and 3 the two listen ports. Side A serves its API on
    // ports[0], listens on ports[2] and dials ports[3]; side B uses ports[1], ports[3] and
    // ports[2].
    const QList<quint16> ports = LoopbackHttp::freePorts(4);
    if (ports.size() != 4)
        return fail(QStringLiteral("no free ports on 127.0.0.1"));
    // Both key sets come first, since configuring one side needs the other's device id.
    for (int side : {A, B}) {
        if (!m_daemons[side]->generate())
            return fail(m_daemons[side]->problem());
    }
    for (int side : {A, B}) {
        const int peer = 1 - side;
        SyncthingDaemon::Setup setup;
        setup.apiPort = ports[side];
        setup.listenPort = ports[2 + side];
        setup.folderId = m_folderId;
        setup.folderPath = m_folderPaths[side];
        setup.peerId = m_daemons[peer]->deviceId();
        setup.peerPort = ports[2 + peer];
        if (!m_daemons[side]->configure(setup))
            return fail(m_daemons[side]->problem());
    }
    // One deadline covers launch, readiness and connection, so the whole start stays within
    // timeoutMs.
    const QDeadlineTimer deadline(timeoutMs);
    for (int side : {A, B}) {
        if (!m_daemons[side]->launch())
            return fail(m_daemons[side]->problem());
    }
    for (int side : {A, B}) {
        if (!m_daemons[side]->waitUntilReady(int(deadline.remainingTime())))
            return fail(m_daemons[side]->problem());
    }
    if (!WaitUntil([this] { return connected(); }, int(deadline.remainingTime())))
        return fail(QStringLiteral("the two daemons did not connect in time\n") + logs());
    return true;
}

void SyncthingPair::stop()
{
    // Each takes about a second to shut down; together they take one.
    for (auto &daemon : m_daemons)
        daemon->terminate();
    for (auto &daemon : m_daemons)
        daemon->stop();
}

QString SyncthingPair::folderPath(Side side) const
{
    return m_folderPaths[side];
}

bool SyncthingPair::rescan(Side side, int timeoutMs)
{
    const HttpReply reply = daemon(side).rest(
        "POST", QStringLiteral("/rest/db/scan?folder=") + QString::fromLatin1(QUrl::toPercentEncoding(m_folderId)),
        timeoutMs);
    return reply.status == 200;
}

bool SyncthingPair::waitForFile(Side side, const QString &relativePath, const QByteArray &bytes,
                                int timeoutMs) const
{
    const QString path = QDir(m_folderPaths[side]).filePath(relativePath);
    // Polls until the file opens and its whole content equals bytes; a missing or half-written
    // file only keeps the wait going.
    return WaitUntil(
        [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
        },
        timeoutMs);
}

QStringList SyncthingPair::conflictCopies(Side side, const QString &relativePath) const
{
    // For "notes/plan.txt" the stem is "plan", the extension ".txt" and the prefix "notes/".
    // "archive.tar.gz" splits into "archive.tar" and ".gz", and a name with no dot has no
    // extension.
    const QFileInfo file(relativePath);
    const QString name = file.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    const QRegularExpression copy(QLatin1Char('^') + QRegularExpression::escape(stem)
                                  + QStringLiteral(R"(\.sync-conflict-\d{8}-\d{6}-[A-Z2-7]{7})")
                                  + QRegularExpression::escape(extension) + QLatin1Char('$'));
    // A top-level file's path is ".", which gets no prefix.
    const QString folder = file.path() == QLatin1String(".") ? QString() : file.path() + QLatin1Char('/');
    QStringList copies;
    // Only files in that one folder are listed, and the pattern is anchored at both ends, so
    // longer names do not match.
    for (const QString &entry : QDir(QDir(m_folderPaths[side]).filePath(file.path())).entryList(QDir::Files)) {
        if (copy.match(entry).hasMatch())
            copies.append(folder + entry);
    }
    return copies;
}

bool SyncthingPair::connected()
{
    return daemon(A).peerConnected() && daemon(B).peerConnected();
}

bool SyncthingPair::pause(int timeoutMs)
{
    // Only side A acts, pausing B by its device id; the wait still needs both sides to see the
    // connection gone.
    const HttpReply reply = daemon(A).rest("POST", QStringLiteral("/rest/system/pause?device=") + deviceId(B));
    return reply.status == 200
        && WaitUntil([this] { return !daemon(A).peerConnected() && !daemon(B).peerConnected(); }, timeoutMs);
}

bool SyncthingPair::resume(int timeoutMs)
{
    const HttpReply reply = daemon(A).rest("POST", QStringLiteral("/rest/system/resume?device=") + deviceId(B));
    return reply.status == 200 && WaitUntil([this] { return connected(); }, timeoutMs);
}

HttpReply SyncthingPair::rest(Side side, const QByteArray &verb, const QString &pathAndQuery)
{
    return daemon(side).rest(verb, pathAndQuery);
}

QString SyncthingPair::logs() const
{
    return QStringLiteral("--- side A ---\n") + daemon(A).logTail() + QStringLiteral("\n--- side B ---\n")
        + daemon(B).logTail();
}
