#pragma once

#include "SyncthingDaemon.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Two file-sync daemons on this machine that share one folder, each with its
// own home in a temporary folder and its own local copy of the folder (paths
// the test gives). They know each other's device id and reach each other at
// tcp://127.0.0.1:PORT only; each REST API listens on 127.0.0.1 with a key
// made here. Every wait is bounded; the destructor stops both.
//
// Conflicts. When both sides change a file while they are apart, the version
// with the newer modification time keeps the file's name (equal times: the
// version from the device with the greater id loses). The side whose own
// version lost moves it, as it takes in the winner, to
//     NAME.sync-conflict-YYYYMMDD-HHMMSS-DEVICE.EXT
// where NAME.EXT is the file's name split at its last dot (no dot: no .EXT),
// the date and time are that side's local time at that moment, and DEVICE is
// the short id (the device id's first seven characters, shortId()) of the
// device whose change WON, the one that last modified the file now under
// NAME.EXT, not the one whose bytes the copy holds. The copy is then shared
// like any file, so both folders end up with the same one. A conflict copy
// of a conflict copy is never made; past ten copies of one file the oldest
// go. To provoke one in a test: let the file reach both sides, pause(),
// write different bytes on both sides (different sizes, so a scan sees the
// change whatever the clock's resolution) with the loser's modification
// time set older, rescan() both, resume(), then wait for conflictCopies().
class SyncthingPair
{
public:
    enum Side { A = 0, B = 1 };

    SyncthingPair(const QString &folderPathA, const QString &folderPathB,
                  const QString &folderId = QStringLiteral("brindlewax"));
    ~SyncthingPair();
    SyncthingPair(const SyncthingPair &) = delete;
    SyncthingPair &operator=(const SyncthingPair &) = delete;

    // Why the pair cannot be used (the program missing, a daemon failing);
    // empty while it works.
    const QString &problem() const { return m_problem; }

    // Starts both daemons and waits until each folder is scanned and the two
    // are connected.
    bool start(int timeoutMs = 60000);
    void stop();

    QString folderPath(Side side) const;
    const QString &folderId() const { return m_folderId; }
    QString deviceId(Side side) const { return daemon(side).deviceId(); }
    QString shortId(Side side) const { return daemon(side).shortId(); }

    // Asks that side to scan its folder now; returns when the scan is done.
    bool rescan(Side side, int timeoutMs = 30000);
    // Waits until `relativePath` in that side's folder holds exactly `bytes`.
    bool waitForFile(Side side, const QString &relativePath, const QByteArray &bytes,
                     int timeoutMs = 30000) const;
    // The conflict copies of `relativePath` in that side's folder now, as
    // paths relative to the folder.
    QStringList conflictCopies(Side side, const QString &relativePath) const;

    // Pauses the peer on side A, which drops the connection, and waits until
    // both sides see it gone; resume() joins them again and waits for the
    // connection.
    bool pause(int timeoutMs = 30000);
    bool resume(int timeoutMs = 30000);
    bool connected();

    // A call of that side's REST API, for what the methods here do not cover.
    HttpReply rest(Side side, const QByteArray &verb, const QString &pathAndQuery);
    // Both daemons' logs, for a failing test's message.
    QString logs() const;

private:
    SyncthingDaemon &daemon(Side side) { return *m_daemons[side]; }
    const SyncthingDaemon &daemon(Side side) const { return *m_daemons[side]; }
    bool fail(const QString &why);

    QString m_folderPaths[2];
    QString m_folderId;
    QTemporaryDir m_homes;
    std::unique_ptr<SyncthingDaemon> m_daemons[2];
    QString m_problem;
};
