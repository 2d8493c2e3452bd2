#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The rules of speaking to a CalDAV calendar collection (RFC 4791) that need
// no network: which addresses may be used, where each event goes, and what
// the server's answers mean.
namespace CalDavRules {

// Why the address cannot be published to, in words for the person; empty
// when it can. HTTPS anywhere; plain HTTP only to this computer (a loopback
// address or "localhost"), since the password would cross the network in
// the clear. No user name or password in the address (they are given on
// their own and never kept in it), and no query.
QString AddressProblem(const QUrl &calendar);

// The calendar's address with its path ending in "/" and no fragment.
QUrl Collection(const QUrl &calendar);

// The event's resource in the collection: "<collection>/<uid>.ics", the UID
// percent-encoded as one path segment, so no UID can name a place outside
// the collection.
QUrl ItemUrl(const QUrl &collection, const QString &uid);

// The body of a PROPFIND for the collection's resource type.
QByteArray ResourceTypeQuery();

// Whether a PROPFIND's multistatus answer says the resource is a calendar
// (its resourcetype holds CalDAV's calendar element).
bool IsCalendar(const QByteArray &multistatus);

// An HTTP status as a person reads it: "403 Forbidden".
QString StatusText(int status, const QByteArray &reason);

} // namespace CalDavRules
