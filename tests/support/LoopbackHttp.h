#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QUrl>

// What a server answered; status 0 when it did not answer in time or the
// connection failed (then `error` says why).
struct HttpReply
{
    int status = 0;
    QByteArray body;
    QString error;
    bool answered() const { return status > 0; }
};

// Requests to servers on this machine for the engine harnesses, each one
// waited for within a bound. Never through a proxy.
class LoopbackHttp
{
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    LoopbackHttp();
    HttpReply send(const QByteArray &verb, const QUrl &url, const QByteArray &body = {},
                   const Headers &headers = {}, int timeoutMs = 10000);

    // `count` distinct TCP ports on 127.0.0.1 that were free a moment ago;
    // empty when the system gives none.
    static QList<quint16> freePorts(int count);

private:
    QNetworkAccessManager m_manager;
};
