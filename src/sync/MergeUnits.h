#pragma once

#include "log/EntryText.h"

#include <QByteArrayView>

#include <cstring>
#include <vector>

// What a merge of logs compares and moves: a unit, an entry together with
// the interruptions that follow it, so that an interruption never leaves
// the entry it was recorded after. Entries before a log's first ordinary
// entry make a unit of their own. Everything here reads the entries' UTF-8
// in place.
namespace MergeUnits {

// True when the line's minutes (columns 13-16) are below 0, as the program
// reads them.
bool IsInterruption(QByteArrayView line);

// Where an entry stands among the others: its day (the date "mm-dd-yy" read
// as a report reads it), then its start "hh:mm" in columns 1-5 (the hour's
// tens may be a blank). A start that cannot be read comes after the day's
// readable ones, a date that cannot be read after every readable one.
qint64 OrderKey(QByteArrayView date, QByteArrayView line);

// True when the two hold the same bytes; bytes in the same place are not
// read (a log and the file it was read from may share their buffer).
inline bool SameBytes(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size()
        && (a.isEmpty() || a.data() == b.data()
            || std::memcmp(a.data(), b.data(), size_t(a.size())) == 0);
}

// True when entry i of `a` and entry j of `b` have the same bytes.
inline bool SameEntry(const EntryText &a, qsizetype i, const EntryText &b, qsizetype j)
{
    return SameBytes(a.line(i), b.line(j)) && SameBytes(a.date(i), b.date(j));
}

// The units of one stretch of a log, each with a hash of its bytes so that
// most units that differ are told apart without reading them.
struct Stretch
{
    const EntryText *log = nullptr;
    std::vector<qsizetype> starts; // each unit's first entry, then the stretch's end
    std::vector<size_t> hashes;

    qsizetype size() const { return qsizetype(hashes.size()); }
    qsizetype first(qsizetype unit) const { return starts[size_t(unit)]; }
    qsizetype end(qsizetype unit) const { return starts[size_t(unit) + 1]; }
    qsizetype entries(qsizetype unit) const { return end(unit) - first(unit); }
    qint64 orderKey(qsizetype unit) const
    {
        return OrderKey(log->date(first(unit)), log->line(first(unit)));
    }
};

// The units of entries [from, to) of `log`, `from` being the first entry of
// a unit. The stretch reads the log, which must outlive it.
Stretch Split(const EntryText &log, qsizetype from, qsizetype to);

// True when unit u of `a` and unit v of `b` have the same entries, byte for
// byte.
bool Same(const Stretch &a, qsizetype u, const Stretch &b, qsizetype v);

} // namespace MergeUnits
