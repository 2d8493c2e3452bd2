#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QVariant>

// What this program last published from one log to one calendar: for each
// event it made there, by UID, the digest of the event's text and the ETag
// the server gave it. Kept in the user's settings between publishes; it is
// how an event is known unchanged (nothing is sent), changed (sent with the
// server's ETag) or gone from the log (removed from the calendar; no other
// event of the calendar is ever touched). It holds no secret.
class CalendarState
{
public:
    struct Item
    {
        QByteArray digest;
        QByteArray etag; // as the server sent it, quotes and all; empty when it sent none
        bool operator==(const Item &) const = default;
    };

    QMap<QString, Item> items;

    bool operator==(const CalendarState &) const = default;

    // A JSON text: {"version": 1, "items": {"<uid>": {"digest": "...", "etag": "..."}}}.
    QString toText() const;
    // The state of such a text; an empty state for any other text, so a
    // damaged setting costs a full publish, never a wrong one.
    static CalendarState FromText(const QString &text);
    QVariant toVariant() const { return toText(); }
    static CalendarState FromVariant(const QVariant &value) { return FromText(value.toString()); }

    // The settings key of the state of a log (its full path) and a calendar.
    static QString PreferenceKey(const QString &logPath, const QUrl &calendar);
    // The digest of an event's text, leaving out its DTSTAMP (the time of
    // the export), so an event exported again unchanged keeps its digest.
    static QByteArray Digest(const QByteArray &eventText);
};
