/*
 * Cuts a stretch of log entries into units, each an ordinary entry with the interruptions after
 * it, and hashes each unit's dates and lines as it goes. It also tells where a unit sorts and
 * whether two units match. Split uses IsInterruption to find where each unit ends. Same checks the
 * cheap hash and entry count before it compares any bytes. OrderKey, reached through
 * Stretch::orderKey, ranks a unit by its first entry.
 */
#include "sync/MergeUnits.h"

#include "log/EntryLine.h"
#include "report/ReportDate.h"

#include <QHashFunctions>
#include <QStringView>

#include <algorithm>
#include <limits>

namespace MergeUnits {

namespace {

constexpr qsizetype MinutesEnd = 16;      // columns 1-16 hold the minutes' place
constexpr qint64 MinutesADay = 24 * 60;   // an unreadable start: after the day's others
// There is one slot per minute plus one for an unreadable start, so a day's keys never reach the
// next day's: day 2 at 23:59 is 2*1441+1439 = 4321, below day 3's first key, 4323.
constexpr qint64 DaySlots = MinutesADay + 1;
constexpr qint64 Unreadable = std::numeric_limits<qint64>::max();

int digit(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

// Minutes past midnight of "hh:mm" at the line's start, or MinutesADay.
qint64 startMinutes(QByteArrayView line)
{
    if (line.size() < 5 || line.at(2) != ':')
        return MinutesADay;
    // A blank in the hour's tens reads as 0, so " 9:05" gives 9*60+5 = 545.
    const int tens = line.at(0) == ' ' ? 0 : digit(line.at(0));
    const int hour = digit(line.at(1)), tenMinutes = digit(line.at(3)), minute = digit(line.at(4));
    if (tens < 0 || hour < 0 || tenMinutes < 0 || minute < 0)
        return MinutesADay;
    const qint64 minutes = (tens * 10 + hour) * 60 + tenMinutes * 10 + minute;
    // Digits past a real clock, such as "99:99" (6039), are held to MinutesADay, so they sort
    // after the day's readable starts.
    return std::min(minutes, MinutesADay);
}

} // namespace

bool IsInterruption(QByteArrayView line)
{
    // Columns are characters; while the head is ASCII they are its bytes,
    // read as UTF-16 in place. A head with other characters is decoded.
    char16_t head[MinutesEnd];
    const qsizetype size = std::min(line.size(), MinutesEnd);
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(line.at(i));
        // A byte from 0x80 up is not ASCII, so the whole line is decoded instead.
        if (c >= 0x80)
            return EntryLine::Minutes(EntryText::Text(line)) < 0;
        head[i] = c;
    }
    return EntryLine::Minutes(QStringView(head, size)) < 0;
}

qint64 OrderKey(QByteArrayView date, QByteArrayView line)
{
    // A readable date is eight ASCII characters.
    constexpr qsizetype DateSize = 8;
    if (date.size() != DateSize)
        return Unreadable;
    char16_t text[DateSize];
    for (qsizetype i = 0; i < DateSize; ++i) {
        const auto c = static_cast<unsigned char>(date.at(i));
        if (c >= 0x80)
            return Unreadable;
        text[i] = c;
    }
    const qint64 day = ReportDate::Day(QStringView(text, DateSize));
    if (day == ReportDate::NoDay)
        return Unreadable;
    return day * DaySlots + startMinutes(line);
}

Stretch Split(const EntryText &log, qsizetype from, qsizetype to)
{
    Stretch stretch;
    stretch.log = &log;
    size_t hash = 0;
    for (qsizetype i = from; i < to; ++i) {
        // A new unit starts at each later ordinary entry; an interruption joins the unit before
        // it, and the entry at `from` always starts one. Entries 0-2 with entry 1 an interruption
        // give starts {0, 2, 3} and two hashes.
        if (i > from && !IsInterruption(log.line(i))) {
            stretch.starts.push_back(i);
            stretch.hashes.push_back(hash);
            hash = 0;
        } else if (i == from) {
            stretch.starts.push_back(i);
        }
        hash = qHash(log.line(i), qHash(log.date(i), hash));
    }
    if (from < to)
        stretch.hashes.push_back(hash);
    stretch.starts.push_back(to);
    return stretch;
}

bool Same(const Stretch &a, qsizetype u, const Stretch &b, qsizetype v)
{
    // Differing hashes or entry counts settle most mismatches without reading any bytes.
    if (a.hashes[size_t(u)] != b.hashes[size_t(v)] || a.entries(u) != b.entries(v))
        return false;
    for (qsizetype k = 0; k < a.entries(u); ++k)
        if (!SameEntry(*a.log, a.first(u) + k, *b.log, b.first(v) + k))
            return false;
    return true;
}

} // namespace MergeUnits
