#pragma once

#include "EngineProcess.h"
#include "LoopbackHttp.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

// A CalDAV server on 127.0.0.1 at a free port, with one user (htpasswd,
// plain text) and its storage and configuration in a temporary folder.
// start() waits until it answers; stop() takes it down, also in the middle
// of a test to play a server that goes away, and start() brings it back on
// the same port with the same storage. Every wait is bounded; the destructor
// stops it.
//
// The storage holds a calendar NAME of USER as the folder
// collection-root/USER/NAME/ with one .ics file per item, named as the item
// was PUT, beside the server's own .Radicale.props and .Radicale.cache.
class RadicaleServer
{
public:
    RadicaleServer(const QString &user, const QString &password);
    ~RadicaleServer();
    RadicaleServer(const RadicaleServer &) = delete;
    RadicaleServer &operator=(const RadicaleServer &) = delete;

    // Why the server cannot be used; empty while it works.
    const QString &problem() const { return m_problem; }

    bool start(int timeoutMs = 30000);
    void stop();
    bool running() const { return m_process.running(); }

    // http://127.0.0.1:PORT/
    QUrl baseUrl() const;
    // The user's calendar `name`, made with MKCALENDAR: its URL (ending in
    // "/"), or an empty URL when the server refuses.
    QUrl createCalendar(const QString &name, const QString &displayName = QString());

    // The folder the server keeps its collections in, and that of one
    // calendar, and the .ics items stored in it (file names, sorted).
    QString storagePath() const;
    QString calendarPath(const QString &name) const;
    QStringList storedItems(const QString &calendar) const;

    // A request as the user; `contentType` and `depth` are sent when given.
    HttpReply request(const QByteArray &verb, const QUrl &url, const QByteArray &body = {},
                      const QByteArray &contentType = {}, const QByteArray &depth = {},
                      int timeoutMs = 10000);
    // The Authorization header's value for the user.
    QByteArray authorization() const;

    QString logTail() const { return m_process.logTail(); }

private:
    bool fail(const QString &why);
    bool writeFiles();

    QString m_user;
    QString m_password;
    QTemporaryDir m_folder;
    quint16 m_port = 0;
    EngineProcess m_process;
    LoopbackHttp m_http;
    QString m_problem;
};
