#pragma once

#include "report/Period.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>
#include <QTime>

#include <unordered_map>

class TimeLog;

// One entry of the log as a calendar shows it: a timed or manual entry with
// a date, its times as the log's clock read them (local wall-clock time).
struct CalendarEvent
{
    QString uid;         // stable across exports of the same log
    QDate startDay;
    QTime start;
    QDate endDay;        // the next day when the entry runs across midnight
    QTime end;
    QString summary;     // the task label without its padding
    QString description; // the comment on a line of its own, then the minutes
};

// The events of a log and what was left out of them.
struct CalendarEntries
{
    QList<CalendarEvent> events;
    qsizetype withoutDate = 0;  // entries whose date cannot be read
    qsizetype withoutTimes = 0; // entries whose start or stop cannot be read
};

namespace CalendarEvents {

// The domain that makes the program's UIDs its own: "<digest>@ostrovane.example".
inline const QString UidDomain = QStringLiteral("ostrovane.example");

// "3 entries without a date were left out" (empty for none).
QString LeftOutText(const CalendarEntries &entries);

} // namespace CalendarEvents

// Reads entries handed over one by one in log order into events.
//
// An interruption line (negative minutes) is no event: its minutes are taken
// off the entry it follows, whose description then reads "52 minutes, 8
// interrupted". The UID of an event is a digest of the log's name, the
// entry's date and its line, so it stays the same from one export to the
// next; an entry that occurs again identically has its occurrence number in
// the digest too, counted over the whole log, so the UIDs of a period are
// those of the same entries in a full export.
//
// Entries outside the range are read for their occurrences and left out;
// those without a date or readable times are counted when the range holds
// them (all entries holds every entry; another range no entry without a
// date).
class CalendarReader
{
public:
    CalendarReader(const QString &logName, const DateRange &range);

    void add(QStringView date, QStringView line);
    CalendarEntries take();

private:
    // 128 bits of an entry's digest.
    struct DigestKey
    {
        explicit DigestKey(const QByteArray &digest);
        bool operator==(const DigestKey &) const = default;
        quint64 high = 0, low = 0;
    };
    struct DigestKeyHash
    {
        size_t operator()(const DigestKey &key) const { return size_t(key.low); }
    };

    QByteArray entryDigest(QStringView date, QStringView line, int occurrence);
    void finishPending();

    QByteArray m_logName;
    DateRange m_range;
    QCryptographicHash m_hash;
    CalendarEntries m_entries;
    std::unordered_map<DigestKey, int, DigestKeyHash> m_seen; // occurrences of each entry so far
    // The event waiting for the interruptions that may follow it.
    bool m_pending = false;
    CalendarEvent m_event;
    QString m_comment;
    qint64 m_minutes = 0;
    qint64 m_interrupted = 0;
};

// Every event of the log whose day lies in the range.
CalendarEntries ReadCalendarEntries(const TimeLog &log, const QString &logName,
                                    const DateRange &range = DateRange());
