/*
 * Publishes one log's events to a CalDAV collection as a chain of single requests, each started
 * from the previous one's answer. publish() checks the address, compares each event with the kept
 * state to queue only new, changed and vanished UIDs in m_work, then sends the PROPFIND check.
 * answered() sends the check's reply to checked() and every other reply to workAnswered(); both
 * either step on through stepDone() and sendNext(), with m_next pointing at the current item, or
 * call finish(). finish() wipes the credentials, clears the queue and emits finished() with
 * m_result, whose state starts as the kept state and is updated per item.
 */
#include "calendar/CalDavPublisher.h"

#include "calendar/CalDavRules.h"

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>

namespace {

// The most of an answer's body that is read (a PROPFIND's answer is small).
constexpr qint64 BodyLimit = 1 << 20;

// An ETag as sent back in If-Match: printable ASCII of a sensible length,
// so a server's header can never add to a request.
QByteArray cleanTag(const QByteArray &etag)
{
    // A tag that fails either test comes back empty and is handled like a missing ETag: a tag with
    // a CR or LF byte (below 0x20) cannot reach a later If-Match header.
    if (etag.size() > 256)
        return {};
    for (const char c : etag)
        if (c < 0x20 || c > 0x7e)
            return {};
    return etag;
}

} // namespace

CalDavPublisher::CalDavPublisher(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
}

CalDavPublisher::~CalDavPublisher()
{
    // Overwrites the encoded credentials before the buffer is released.
    m_authorization.fill('\0');
}

bool CalDavPublisher::publish(const QUrl &calendar, const QString &user, const QString &password,
                              const QMap<QString, QByteArray> &events, const CalendarState &state)
{
    // A second call while running changes nothing, so the run in progress keeps its queue and
    // result.
    if (m_running)
        return false;
    m_running = true;
    m_cancelled = false;
    // The result starts from the kept state, so items left untouched, unchanged or not reached
    // stay in it as they were.
    m_result = PublishResult();
    m_result.state = state;
    m_work.clear();
    m_next = 0;
    m_done = 0;
    m_sslErrors.clear();

    // A bad address still finishes from the event loop, so the caller can set up its own state
    // after publish() returns true and before finished() arrives.
    const QString problem = CalDavRules::AddressProblem(calendar);
    if (!problem.isEmpty()) {
        finishLater(problem);
        return true;
    }
    m_collection = CalDavRules::Collection(calendar);
    // Basic authentication: user "a" and password "b" give "a:b", whose Base64 is "YTpi", so the
    // header is "Basic YTpi".
    m_authorization = "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();

    // An unknown UID is queued with no tag (sent with If-None-Match: *). A UID whose digest
    // matches the kept one is only counted as unchanged. A changed one is queued with its kept tag
    // and existed set, so it counts as changed.
    for (auto it = events.cbegin(); it != events.cend(); ++it) {
        const auto kept = state.items.constFind(it.key());
        if (kept == state.items.cend())
            m_work.append({it.key(), *it, {}, false, false, false});
        else if (kept->digest == CalendarState::Digest(*it))
            ++m_result.unchanged;
        else
            m_work.append({it.key(), *it, kept->etag, false, false, true});
    }
    // Kept UIDs absent from `events` are queued as removals after every PUT.
    for (auto it = state.items.cbegin(); it != state.items.cend(); ++it)
        if (!events.contains(it.key()))
            m_work.append({it.key(), {}, it->etag, true, false, true});
    // Only queued work counts toward progress: 5 events with 3 unchanged and one removal give a
    // total of 3.
    m_total = int(m_work.size());
    // No event request goes out before checked() has accepted the collection.
    sendCheck();
    return true;
}

void CalDavPublisher::cancel()
{
    // Only a flag: the reply in flight is still handled, and the next point that checks
    // m_cancelled ends the run.
    if (m_running)
        m_cancelled = true;
}

void CalDavPublisher::finish(const QString &error)
{
    m_result.error = error;
    // Reported as cancelled only when work was left and no error ended the run; a cancel after the
    // last item reads as a full publish.
    m_result.cancelled = m_cancelled && error.isEmpty() && m_next < m_work.size();
    m_authorization.fill('\0');
    m_authorization.clear();
    m_work.clear();
    m_running = false;
    // The result is moved out and m_running is already false before the signal, so a slot may
    // start the next publish on a clean object.
    const PublishResult result = std::move(m_result);
    m_result = PublishResult();
    Q_EMIT finished(result);
}

void CalDavPublisher::finishLater(const QString &error)
{
    // Queued, so finished() is never emitted inside publish() itself.
    QMetaObject::invokeMethod(this, [this, error] { finish(error); }, Qt::QueuedConnection);
}

QNetworkRequest CalDavPublisher::request(const QUrl &url) const
{
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", m_authorization);
    request.setTransferTimeout(m_timeoutMs);
    // A 3xx answer comes back as a status instead of being followed, so credentials go only to the
    // collection's address; checked() reports it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Answers are neither taken from nor written to the HTTP cache, so the ETags and the check
    // reflect the server.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    return request;
}

void CalDavPublisher::send(Kind kind, const QByteArray &verb, const QNetworkRequest &request,
                           const QByteArray &body)
{
    QNetworkReply *reply = m_network->sendCustomRequest(request, verb, body);
    // Nothing here ignores these errors, so the handshake fails; the collected texts explain that
    // failure in transportProblem().
    connect(reply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError> &errors) {
        for (const QSslError &e : errors)
            m_sslErrors << e.errorString();
    });
    // The kind travels with the reply, so answered() knows which step it finishes.
    connect(reply, &QNetworkReply::finished, this, [this, reply, kind] { answered(reply, kind); });
}

void CalDavPublisher::sendCheck()
{
    QNetworkRequest check = request(m_collection);
    // Depth 0 asks about the collection itself, not its members.
    check.setRawHeader("Depth", "0");
    check.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/xml; charset=utf-8"));
    send(Kind::Check, "PROPFIND", check, CalDavRules::ResourceTypeQuery());
}

void CalDavPublisher::sendNext()
{
    // Reached after the last item, or at once when nothing was queued.
    if (m_next >= m_work.size()) {
        finish();
        return;
    }
    sendWork();
}

void CalDavPublisher::sendWork()
{
    // A retry after the request in flight is something more: not sent once
    // the publish is cancelled.
    if (m_cancelled) {
        finish();
        return;
    }
    // A reference, so the retry flag and the fetched tag stay on the item for its next request.
    Work &work = m_work[m_next];
    const QUrl url = CalDavRules::ItemUrl(m_collection, work.uid);
    QNetworkRequest item = request(url);
    if (work.remove) {
        // Without a kept tag the DELETE is unconditional.
        if (!work.etag.isEmpty())
            item.setRawHeader("If-Match", work.etag);
        send(Kind::Remove, "DELETE", item);
        return;
    }
    // A changed event whose last PUT answer had no usable ETag: sending it with If-None-Match: *
    // would be refused, so its tag is fetched first. Setting retried also means a later 412 is not
    // retried again.
    if (work.existed && work.etag.isEmpty() && !work.retried) {
        // The server gave no ETag when it took the event: ask for it first.
        work.retried = true;
        send(Kind::FetchTag, "GET", item);
        return;
    }
    item.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/calendar; charset=utf-8"));
    // A new event is refused with 412 if the resource exists already; a changed one is refused if
    // the server's copy no longer has the kept tag.
    if (work.etag.isEmpty())
        item.setRawHeader("If-None-Match", "*");
    else
        item.setRawHeader("If-Match", work.etag);
    send(Kind::Put, "PUT", item, work.text);
}

QString CalDavPublisher::transportProblem(QNetworkReply *reply) const
{
    const QString host = m_collection.host();
    // The transfer timeout aborts the reply, which Qt reports as OperationCanceledError; 30000 ms
    // reads as "30 seconds".
    switch (reply->error()) {
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        return QStringLiteral("The server at %1 did not answer within %2 seconds.")
            .arg(host)
            .arg(m_timeoutMs / 1000.0);
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("The certificate of the server at %1 was not accepted: %2")
            .arg(host, m_sslErrors.isEmpty() ? reply->errorString() : m_sslErrors.join(QStringLiteral("; ")));
    default:
        return QStringLiteral("The server at %1 could not be reached: %2").arg(host, reply->errorString());
    }
}

void CalDavPublisher::answered(QNetworkReply *reply, Kind kind)
{
    // Deleted later, so the reply can still be read throughout this call.
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // No status means no HTTP answer at all. This ends the whole publish, unlike a refused item,
    // which fail() records before going on.
    if (status <= 0) {
        const QString problem = transportProblem(reply);
        if (kind != Kind::Check)
            m_result.failures.append({m_work.at(m_next).uid, problem});
        finish(problem);
        return;
    }
    // Wrong credentials stop the run instead of failing every item alike.
    if (status == 401) {
        finish(QStringLiteral("The server at %1 did not accept the user name or password.").arg(m_collection.host()));
        return;
    }
    if (kind == Kind::Check)
        checked(reply, status);
    else
        workAnswered(reply, kind, status);
}

void CalDavPublisher::checked(QNetworkReply *reply, int status)
{
    const QString address = m_collection.toDisplayString();
    if (status == 404) {
        finish(QStringLiteral("There is no calendar at %1; nothing was published.").arg(address));
        return;
    }
    // Redirects arrive here because request() forbids following them.
    if (status >= 300 && status < 400) {
        const QString to = QString::fromUtf8(reply->rawHeader("Location"));
        finish(QStringLiteral("The server sends %1 elsewhere%2; give the calendar's own address. Nothing was published.")
                   .arg(address, to.isEmpty() ? QString() : QStringLiteral(" (to %1)").arg(to)));
        return;
    }
    // A collection answers PROPFIND with 207 Multi-Status; anything else is not treated as a
    // calendar.
    if (status != 207) {
        finish(QStringLiteral("The server did not answer %1 as a calendar does (%2); nothing was published.")
                   .arg(address, CalDavRules::StatusText(
                                     status, reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray())));
        return;
    }
    // Reads at most BodyLimit bytes; a longer answer is judged by its first part only.
    if (!CalDavRules::IsCalendar(reply->read(BodyLimit))) {
        finish(QStringLiteral("%1 is not a calendar (it is a folder of another kind); nothing was published.")
                   .arg(address));
        return;
    }
    if (m_cancelled) {
        finish();
        return;
    }
    // Shows 0 of the total before the first event request.
    Q_EMIT progress(0, m_total);
    sendNext();
}

void CalDavPublisher::workAnswered(QNetworkReply *reply, Kind kind, int status)
{
    Work &work = m_work[m_next];
    const bool ok = status >= 200 && status < 300;
    const QString statusText =
        CalDavRules::StatusText(status, reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());

    // A usable tag retries the same PUT or DELETE with If-Match. A 404 means the resource is gone:
    // a removal counts as done, a PUT goes again as new. Since retried is already set, a second
    // 412 is then reported.
    if (kind == Kind::FetchTag) {
        if (ok && !cleanTag(reply->rawHeader("ETag")).isEmpty()) {
            work.etag = cleanTag(reply->rawHeader("ETag"));
            work.existed = true;
            sendWork();
        } else if (status == 404 && work.remove) {
            m_result.state.items.remove(work.uid);
            ++m_result.removed;
            stepDone();
        } else if (status == 404) {
            work.etag.clear(); // gone from the calendar: sent as new
            sendWork();
        } else {
            fail(QStringLiteral("The server did not give the event's current version (%1).").arg(statusText));
        }
        return;
    }

    // The first 412 of an item fetches the current tag with GET; a second one falls through to the
    // failure branches below.
    if (status == 412 && !work.retried) {
        if (m_cancelled) {
            finish();
            return;
        }
        work.retried = true;
        send(Kind::FetchTag, "GET", request(CalDavRules::ItemUrl(m_collection, work.uid)));
        return;
    }
    if (kind == Kind::Remove) {
        // 404 and 410 mean the event is already gone, which is what the removal wanted.
        if (ok || status == 404 || status == 410) {
            m_result.state.items.remove(work.uid);
            ++m_result.removed;
            stepDone();
        } else {
            fail(QStringLiteral("The server did not remove the event (%1).").arg(statusText));
        }
        return;
    }
    if (!ok) {
        fail(status == 412 ? QStringLiteral("The event was changed on the server meanwhile and was not replaced (%1).")
                                 .arg(statusText)
                           : QStringLiteral("The server did not take the event (%1).").arg(statusText));
        return;
    }
    // The tag may be empty (none sent, or rejected by cleanTag); the next change of this event
    // then fetches it first.
    m_result.state.items.insert(work.uid, {CalendarState::Digest(work.text), cleanTag(reply->rawHeader("ETag"))});
    ++(work.existed ? m_result.changed : m_result.added);
    stepDone();
}

void CalDavPublisher::fail(const QString &message)
{
    // A refused item is recorded under its UID and the queue goes on.
    m_result.failures.append({m_work.at(m_next).uid, message});
    stepDone();
}

void CalDavPublisher::stepDone()
{
    // m_done counts every finished item, failed ones included, so progress reaches the total.
    ++m_next;
    Q_EMIT progress(++m_done, m_total);
    if (m_cancelled) {
        finish();
        return;
    }
    sendNext();
}
