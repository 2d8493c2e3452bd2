/*
 * Holds the CalDAV decisions that need no network: whether an address may be used, the collection
 * and item URLs, the PROPFIND body and reading its answer, and status wording.
 */
#include "calendar/CalDavRules.h"

#include <QStringList>
#include <QXmlStreamReader>

namespace {

const QString DavNamespace = QStringLiteral("DAV:");
const QString CalDavNamespace = QStringLiteral("urn:ietf:params:xml:ns:caldav");

// An IPv4 address of the form 127.a.b.c.
bool isLoopbackIpv4(QStringView host)
{
    const QList<QStringView> parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QStringView part : parts) {
        bool number = false;
        const int value = part.toInt(&number);
        if (!number || value < 0 || value > 255)
            return false;
    }
    return parts.first() == QLatin1String("127");
}

// "localhost", 127.0.0.0/8 or ::1 (also as ::ffff:127.a.b.c). QUrl gives an
// address in its normal form, without brackets.
bool isLoopback(const QString &host)
{
    const QString h = host.toLower();
    if (h == QLatin1String("localhost") || h == QLatin1String("::1") || isLoopbackIpv4(h))
        return true;
    return h.startsWith(QLatin1String("::ffff:")) && isLoopbackIpv4(QStringView(h).sliced(7));
}

} // namespace

namespace CalDavRules {

QString AddressProblem(const QUrl &calendar)
{
    // A relative text such as "calendar" has no host and fails here.
    if (!calendar.isValid() || calendar.host().isEmpty())
        return QStringLiteral("The calendar address is not a web address (https://...).");
    const QString scheme = calendar.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return QStringLiteral("The calendar address must start with https://.");
    // http to any other host is refused before credentials could be sent in the clear.
    if (scheme == QLatin1String("http") && !isLoopback(calendar.host()))
        return QStringLiteral("Plain http:// is only allowed to a calendar on this computer; the password "
                              "would cross the network unprotected. Use https://%1 instead.")
            .arg(calendar.host() + calendar.path());
    if (!calendar.userInfo().isEmpty())
        return QStringLiteral("The calendar address must not hold a user name or password; give them on their own.");
    if (calendar.hasQuery())
        return QStringLiteral("The calendar address must not hold a query (the part after \"?\").");
    return QString();
}

QUrl Collection(const QUrl &calendar)
{
    QUrl collection = calendar.adjusted(QUrl::RemoveFragment);
    // "/dav/work" becomes "/dav/work/", so ItemUrl() appends items inside the collection rather
    // than beside it.
    if (!collection.path().endsWith(QLatin1Char('/')))
        collection.setPath(collection.path() + QLatin1Char('/'));
    return collection;
}

QUrl ItemUrl(const QUrl &collection, const QString &uid)
{
    // Every reserved character is encoded: UID "a/b" gives "a%2Fb.ics", one segment that cannot
    // leave the collection.
    const QByteArray name = QUrl::toPercentEncoding(uid) + ".ics";
    QUrl item = collection;
    // The collection path is taken encoded and set strictly, so the escapes in the name are kept,
    // not decoded.
    item.setPath(collection.path(QUrl::FullyEncoded) + QString::fromLatin1(name), QUrl::StrictMode);
    return item;
}

QByteArray ResourceTypeQuery()
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                             "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:resourcetype/></D:prop></D:propfind>\n");
}

bool IsCalendar(const QByteArray &multistatus)
{
    QXmlStreamReader xml(multistatus);
    // Counts open DAV resourcetype elements; a CalDAV calendar element counts only inside one.
    int inResourceType = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (xml.namespaceUri() == DavNamespace && xml.name() == QLatin1String("resourcetype"))
                ++inResourceType;
            else if (inResourceType > 0 && xml.namespaceUri() == CalDavNamespace
                     && xml.name() == QLatin1String("calendar"))
                return true;
            break;
        case QXmlStreamReader::EndElement:
            if (xml.namespaceUri() == DavNamespace && xml.name() == QLatin1String("resourcetype"))
                --inResourceType;
            break;
        default:
            break;
        }
    }
    return false;
}

QString StatusText(int status, const QByteArray &reason)
{
    const QString text = QString::number(status);
    // Status 403 with reason "Forbidden" gives "403 Forbidden"; with no reason, just "403".
    return reason.isEmpty() ? text : text + QLatin1Char(' ') + QString::fromLatin1(reason);
}

} // namespace CalDavRules
