// The three-way merge of a log: the input cut at its first two form feeds
// into base, ours and theirs, each read as a log file, then merged.
#include "FuzzInput.h"
#include "files/LogFile.h"
#include "sync/LogMerge.h"

#include <QSet>

#include <algorithm>
#include <cstdlib>

namespace {

QByteArray entryOf(const EntryText &log, qsizetype i)
{
    return log.date(i).toByteArray() + '\n' + log.line(i).toByteArray();
}

QSet<QByteArray> entriesOf(const EntryText &log)
{
    QSet<QByteArray> entries;
    for (qsizetype i = 0; i < log.count(); ++i)
        entries.insert(entryOf(log, i));
    return entries;
}

bool same(const EntryText &a, const EntryText &b)
{
    if (a.count() != b.count())
        return false;
    for (qsizetype i = 0; i < a.count(); ++i)
        if (a.date(i) != b.date(i) || a.line(i) != b.line(i))
            return false;
    return true;
}

void check(bool holds)
{
    if (!holds)
        std::abort();
}

QString textOf(const EntryText &log, qsizetype row)
{
    return EntryText::Text(log.date(row)) + QLatin1Char(' ') + EntryText::Text(log.line(row));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QList<QByteArray> parts = FuzzInput::Bytes(data, size).split('\f');
    const auto part = [&](qsizetype i) {
        return LogFile::ParseText(i < parts.size() ? parts.at(i) : QByteArray());
    };
    const EntryText base = part(0), ours = part(1), theirs = part(2);
    const LogMerge::Result result = LogMerge::Merge(base, ours, theirs);
    const EntryText &merged = result.merged;

    // A valid log: every entry within the buffer (an empty line needs no
    // space after its date), none holding a line break.
    for (const EntryText::Span &s : merged.spans)
        check(s.start >= 0 && s.dateSize >= 0 && s.lineSize >= 0
              && s.start + s.dateSize + (s.lineSize > 0 ? 1 + s.lineSize : 0)
                  <= merged.text.size());
    for (qsizetype i = 0; i < merged.count(); ++i)
        check(!merged.date(i).contains('\n') && !merged.line(i).contains('\n')
              && !merged.date(i).contains('\r') && !merged.line(i).contains('\r'));
    check(result.oursKept + result.fromTheirs == merged.count());

    // Every entry comes from a side, and whatever a side added or changed
    // stays.
    const QSet<QByteArray> inBase = entriesOf(base), inOurs = entriesOf(ours),
                           inTheirs = entriesOf(theirs), inMerged = entriesOf(merged);
    for (const QByteArray &e : inMerged)
        check(inOurs.contains(e) || inTheirs.contains(e));
    for (const QByteArray &e : inOurs)
        check(inBase.contains(e) || inMerged.contains(e));
    for (const QByteArray &e : inTheirs)
        check(inBase.contains(e) || inMerged.contains(e));

    // A conflict's rows show its versions.
    for (const LogMerge::Conflict &c : result.conflicts) {
        check(c.oursRow < 0
              || (c.oursRow < merged.count() && textOf(merged, c.oursRow) == c.ours.first()));
        check(c.theirsRow < 0
              || (c.theirsRow < merged.count()
                  && textOf(merged, c.theirsRow) == c.theirs.first()));
    }

    // Which side is ours changes the order of what both added, nothing more.
    const LogMerge::Result swapped = LogMerge::Merge(base, theirs, ours);
    check(swapped.conflicts.size() == result.conflicts.size());
    QList<QByteArray> entries, swappedEntries;
    for (qsizetype i = 0; i < merged.count(); ++i)
        entries << entryOf(merged, i);
    for (qsizetype i = 0; i < swapped.merged.count(); ++i)
        swappedEntries << entryOf(swapped.merged, i);
    std::sort(entries.begin(), entries.end());
    std::sort(swappedEntries.begin(), swappedEntries.end());
    check(entries == swappedEntries);

    // A side that changed nothing, or both sides making the same changes,
    // give the changed log as it is.
    check(same(LogMerge::Merge(base, ours, base).merged, ours));
    check(same(LogMerge::Merge(base, base, theirs).merged, theirs));
    const LogMerge::Result alike = LogMerge::Merge(base, theirs, theirs);
    check(same(alike.merged, theirs) && !alike.conflicted());
    return 0;
}
