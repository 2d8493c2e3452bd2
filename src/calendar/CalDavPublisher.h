#pragma once

#include "calendar/CalendarState.h"
#include "calendar/PublishResult.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// Publishes events to a CalDAV calendar collection, one request at a time.
//
// It first asks the collection for its resource type (PROPFIND, depth 0)
// and sends nothing to a folder that is not a calendar. Then each event goes
// to "<collection>/<uid>.ics" with PUT: a new one with If-None-Match: *, a
// changed one with If-Match and the ETag the server gave it; nothing is sent
// for an event unchanged since the last publish. Events this program
// published before and no longer has are removed with DELETE; the kept state
// names them, so no other event of the calendar is ever touched. When the
// server answers 412 (the event changed there, or exists already), the
// event is fetched for its current ETag and sent once more; a second refusal
// is reported.
//
// Requests go only to the collection's own address and are never
// redirected; the server's certificate is checked and cannot be waived;
// each request has a time limit. The password goes into the Authorization
// header of each request and nowhere else: it is never logged, shown or
// written, and is dropped when the publish ends.
class CalDavPublisher : public QObject
{
    Q_OBJECT

public:
    explicit CalDavPublisher(QObject *parent = nullptr);
    ~CalDavPublisher() override;

    // The longest a request may take, in milliseconds (30 s unless set).
    void setRequestTimeout(int ms) { m_timeoutMs = ms; }
    bool running() const { return m_running; }

    // Starts publishing `events` (UID -> the VCALENDAR text of that event)
    // from `state`, the state kept of the last publish to this calendar, and
    // returns at once; finished() follows, always from the event loop. False,
    // and nothing more, while a publish is running.
    bool publish(const QUrl &calendar, const QString &user, const QString &password,
                 const QMap<QString, QByteArray> &events, const CalendarState &state);
    // Sends nothing more once the request in flight has been answered.
    void cancel();

Q_SIGNALS:
    // `done` of `total` events sent or removed (unchanged ones are not counted).
    void progress(int done, int total);
    void finished(const PublishResult &result);

private:
    enum class Kind { Check, Put, Remove, FetchTag };
    struct Work
    {
        QString uid;
        QByteArray text;   // PUT only
        QByteArray etag;   // for If-Match; empty: If-None-Match: *
        bool remove = false;
        bool retried = false;
        bool existed = false; // in the calendar before: counted as changed
    };

    void finish(const QString &error = QString());
    void finishLater(const QString &error);
    QNetworkRequest request(const QUrl &url) const;
    void send(Kind kind, const QByteArray &verb, const QNetworkRequest &request, const QByteArray &body = {});
    void sendCheck();
    void sendNext();
    void sendWork();
    void answered(QNetworkReply *reply, Kind kind);
    void checked(QNetworkReply *reply, int status);
    void workAnswered(QNetworkReply *reply, Kind kind, int status);
    void fail(const QString &message);
    void stepDone();
    // Why the request failed without an HTTP answer; empty when it has one.
    QString transportProblem(QNetworkReply *reply) const;

    QNetworkAccessManager *m_network = nullptr;
    int m_timeoutMs = 30000;
    bool m_running = false;
    bool m_cancelled = false;
    QUrl m_collection;
    QByteArray m_authorization;
    QList<Work> m_work;
    qsizetype m_next = 0;
    int m_total = 0;
    int m_done = 0;
    PublishResult m_result;
    QStringList m_sslErrors;
};
