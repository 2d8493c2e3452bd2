/*
 * Sends one request at a time to servers on this machine and blocks in a nested event loop until
 * the reply finishes or the time limit passes, folding the outcome into an HttpReply; freePorts
 * finds local ports by briefly listening on them.
 */
#include "LoopbackHttp.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QTimer>

#include <memory>
#include <vector>

LoopbackHttp::LoopbackHttp()
{
    m_manager.setProxy(QNetworkProxy::NoProxy);
}

HttpReply LoopbackHttp::send(const QByteArray &verb, const QUrl &url, const QByteArray &body,
                             const Headers &headers, int timeoutMs)
{
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    request.setTransferTimeout(timeoutMs);
    // The reply is owned here and deleted on return, whether it finished or was aborted.
    std::unique_ptr<QNetworkReply> reply(m_manager.sendCustomRequest(request, verb, body));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // This timer bounds the nested loop even if the transfer timeout never fires; the loop is
    // skipped when the reply is already finished, because finished would not be emitted again.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    HttpReply answer;
    if (!reply->isFinished()) {
        reply->abort();
        answer.error = QStringLiteral("no answer within %1 ms").arg(timeoutMs);
        return answer;
    }
    // A reply such as 404 keeps its status and also fills error; a connection failure has no
    // status attribute, so status stays 0.
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError)
        answer.error = reply->errorString();
    return answer;
}

QList<quint16> LoopbackHttp::freePorts(int count)
{
    // All held open together, so the ports differ.
    std::vector<std::unique_ptr<QTcpServer>> servers;
    QList<quint16> ports;
    for (int i = 0; i < count; ++i) {
        auto server = std::make_unique<QTcpServer>();
        if (!server->listen(QHostAddress::LocalHost, 0))
            return {};
        // The ports are released when the servers are destroyed on return.
        ports.append(server->serverPort());
        servers.push_back(std::move(server));
    }
    return ports;
}
