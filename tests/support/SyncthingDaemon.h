#pragma once

#include "EngineProcess.h"
#include "LoopbackHttp.h"

#include <QString>

// One file-sync daemon with a home folder of its own (keys, configuration,
// database), its REST API on 127.0.0.1, and one folder it shares with one
// peer at a fixed loopback address. Discovery, relays, NAT traversal, usage
// reports, crash reports, upgrades and the browser are all off, so it talks
// to nothing but its peer. SyncthingPair puts two of them together.
class SyncthingDaemon
{
public:
    struct Setup
    {
        quint16 apiPort = 0;
        quint16 listenPort = 0;
        QString folderId;
        QString folderPath;
        QString peerId;
        quint16 peerPort = 0;
    };

    // `home` must exist and stay while the daemon lives.
    explicit SyncthingDaemon(const QString &home);

    // Makes the keys; the device id comes from them. False when the program
    // fails (see problem()).
    bool generate();
    const QString &deviceId() const { return m_deviceId; }
    // The short form in the names of conflict copies: the id's first seven
    // characters.
    QString shortId() const { return m_deviceId.left(7); }

    // Writes the whole configuration, the folder's marker and the folder.
    bool configure(const Setup &setup);
    // Starts the daemon and waits until its API answers and its folder is
    // idle (scanned once). Each takes a second or two, so two daemons are
    // best launched first and then waited for.
    bool start(int timeoutMs) { return launch() && waitUntilReady(timeoutMs); }
    bool launch();
    bool waitUntilReady(int timeoutMs);
    void stop();
    // Asks the daemon to end without waiting for it (stop() waits).
    void terminate() { m_process.terminate(); }
    bool running() const { return m_process.running(); }

    // A call of the REST API with this daemon's key; `pathAndQuery` starts
    // with "/rest/".
    HttpReply rest(const QByteArray &verb, const QString &pathAndQuery, int timeoutMs = 30000);
    // Whether the peer is connected now.
    bool peerConnected();
    // The folder's state ("idle", "scanning", "syncing", ...), empty when the
    // API does not say.
    QString folderState();

    const QString &problem() const { return m_problem; }
    QString logTail() const { return m_process.logTail(); }
    const Setup &setup() const { return m_setup; }

private:
    bool fail(const QString &why);

    QString m_home;
    QString m_deviceId;
    QString m_apiKey;
    Setup m_setup;
    EngineProcess m_process;
    LoopbackHttp m_http;
    QString m_problem;
};
