#include "sync/LogMerge.h"

#include "sync/MergeUnits.h"
#include "sync/UnitDiff.h"

#include <QByteArray>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace LogMerge {

namespace {

using MergeUnits::IsInterruption;
using MergeUnits::SameEntry;
using MergeUnits::Stretch;

// What one side did with a unit of base.
struct Fate
{
    enum What { Kept, Removed, Edited };
    What what = Kept;
    qsizetype unit = -1; // the side's unit: the one kept, or the edit
};

// A unit one side added before base unit `at` (at the end when `at` is the
// count of base's units).
struct Added
{
    qsizetype at;
    qsizetype unit;
};

struct SideChanges
{
    std::vector<Fate> fates;  // one for each unit of base
    std::vector<Added> added; // in the order of `at`, then the side's order
};

SideChanges changesOf(const Stretch &base, const Stretch &side)
{
    SideChanges changes;
    changes.fates.resize(size_t(base.size()));
    qsizetype b = 0, s = 0;
    const auto keep = [&](qsizetype until) {
        for (; b < until; ++b, ++s)
            changes.fates[size_t(b)] = {Fate::Kept, s};
    };
    const auto same = [&](qsizetype i, qsizetype j) { return MergeUnits::Same(base, i, side, j); };
    for (const UnitDiff::Hunk &h : UnitDiff::Diff(base.hashes, side.hashes, same)) {
        keep(h.aFrom);
        const qsizetype removed = h.aTo - h.aFrom, added = h.bTo - h.bFrom;
        const qsizetype paired = std::min(removed, added);
        for (qsizetype k = 0; k < paired; ++k) {
            const qsizetype was = h.aFrom + k, now = h.bFrom + k;
            changes.fates[size_t(was)] = {MergeUnits::Same(base, was, side, now) ? Fate::Kept
                                                                                : Fate::Edited,
                                          now};
        }
        for (qsizetype k = paired; k < removed; ++k)
            changes.fates[size_t(h.aFrom + k)] = {Fate::Removed, -1};
        for (qsizetype k = paired; k < added; ++k)
            changes.added.push_back({h.aTo, h.bFrom + k});
        b = h.aTo;
        s = h.bTo;
    }
    keep(base.size());
    return changes;
}

// True when entry i of the log is an interruption, so that no unit starts
// there.
bool continuesUnit(const EntryText &log, qsizetype i)
{
    return i > 0 && i < log.count() && IsInterruption(log.line(i));
}

QStringList texts(const Stretch &stretch, qsizetype unit)
{
    QStringList entries;
    for (qsizetype i = stretch.first(unit); i < stretch.end(unit); ++i)
        entries << EntryText::Text(stretch.log->date(i)) + QLatin1Char(' ')
                       + EntryText::Text(stretch.log->line(i));
    return entries;
}

// The merged log as it is laid out: stretches of ours' and theirs' entries
// in order. Once the layout is complete it is built in one go: ours'
// entries become spans over ours' buffer, shared, and theirs' bytes are
// copied in after it with one allocation.
class Layout
{
public:
    qsizetype row() const { return m_rows; }

    void keepOurs(qsizetype from, qsizetype to) { put(false, from, to); }
    void keepOurs(const Stretch &ours, qsizetype unit)
    {
        put(false, ours.first(unit), ours.end(unit));
    }
    void takeTheirs(const Stretch &theirs, qsizetype unit)
    {
        put(true, theirs.first(unit), theirs.end(unit));
    }

    void build(const EntryText &ours, const EntryText &theirs, Result &result) const
    {
        EntryText &merged = result.merged;
        merged.text = ours.text;
        if (m_pieces.size() == 1 && !m_pieces[0].theirs && m_rows == ours.count()) {
            merged.spans = ours.spans; // the merge is ours as it stands
            result.oursKept = m_rows;
            return;
        }
        qsizetype theirsBytes = 0;
        for (const Piece &p : m_pieces)
            for (qsizetype i = p.from; p.theirs && i < p.to; ++i)
                theirsBytes += theirs.date(i).size() + 1 + theirs.line(i).size();
        if (theirsBytes > 0)
            merged.text.reserve(merged.text.size() + theirsBytes);
        merged.spans.reserve(m_rows);
        for (const Piece &p : m_pieces) {
            if (p.theirs) {
                for (qsizetype i = p.from; i < p.to; ++i)
                    merged.spans.append(merged.add(theirs.date(i), theirs.line(i)));
                result.fromTheirs += p.to - p.from;
            } else {
                const qsizetype at = merged.spans.size();
                merged.spans.resize(at + p.to - p.from);
                std::copy(ours.spans.cbegin() + p.from, ours.spans.cbegin() + p.to,
                          merged.spans.begin() + at);
                result.oursKept += p.to - p.from;
            }
        }
    }

private:
    struct Piece
    {
        bool theirs;
        qsizetype from, to;
    };
    void put(bool theirs, qsizetype from, qsizetype to)
    {
        if (from == to)
            return;
        if (!m_pieces.empty() && m_pieces.back().theirs == theirs && m_pieces.back().to == from)
            m_pieces.back().to = to;
        else
            m_pieces.push_back({theirs, from, to});
        m_rows += to - from;
    }

    std::vector<Piece> m_pieces;
    qsizetype m_rows = 0;
};

// Puts the units of base's stretch in place, each as the two sides' fates
// decide, with what the sides added before each.
class Weaver
{
public:
    Weaver(const Stretch &base, const Stretch &ours, const Stretch &theirs, Layout &layout,
           Result &result)
        : m_base(base), m_ours(ours), m_theirs(theirs), m_out(layout), m_result(result),
          m_oursChanges(changesOf(base, ours)), m_theirsChanges(changesOf(base, theirs))
    {
        dropTheirsAddedByOurs();
    }

    void run()
    {
        size_t o = 0, t = 0;
        const std::vector<Added> &oursAdded = m_oursChanges.added;
        const std::vector<Added> &theirsAdded = m_theirsChanges.added;
        for (qsizetype at = 0; at <= m_base.size(); ++at) {
            size_t oEnd = o, tEnd = t;
            while (oEnd < oursAdded.size() && oursAdded[oEnd].at == at)
                ++oEnd;
            while (tEnd < theirsAdded.size() && theirsAdded[tEnd].at == at)
                ++tEnd;
            interleave(o, oEnd, t, tEnd);
            o = oEnd;
            t = tEnd;
            if (at < m_base.size())
                settle(at);
        }
    }

private:
    // Theirs' additions that ours made as well are kept once, as ours: each
    // of ours' additions stands for one of theirs at most.
    void dropTheirsAddedByOurs()
    {
        m_dropped.assign(m_theirsChanges.added.size(), false);
        if (m_oursChanges.added.empty())
            return;
        std::unordered_multimap<size_t, qsizetype> oursAdded; // by hash, ours' units unmatched
        for (const Added &a : m_oursChanges.added)
            oursAdded.emplace(m_ours.hashes[size_t(a.unit)], a.unit);
        for (size_t i = 0; i < m_theirsChanges.added.size(); ++i) {
            const qsizetype unit = m_theirsChanges.added[i].unit;
            auto [candidate, end] = oursAdded.equal_range(m_theirs.hashes[size_t(unit)]);
            for (; candidate != end; ++candidate) {
                if (MergeUnits::Same(m_ours, candidate->second, m_theirs, unit)) {
                    oursAdded.erase(candidate);
                    m_dropped[i] = true;
                    break;
                }
            }
        }
    }

    // The additions of both sides at one place, by date and start time, each
    // side's in its own order.
    void interleave(size_t o, size_t oEnd, size_t t, size_t tEnd)
    {
        while (o < oEnd || t < tEnd) {
            if (t < tEnd && m_dropped[t]) {
                ++t;
                continue;
            }
            const qsizetype ours = o < oEnd ? m_oursChanges.added[o].unit : -1;
            const qsizetype theirs = t < tEnd ? m_theirsChanges.added[t].unit : -1;
            if (theirs < 0 || (ours >= 0 && m_ours.orderKey(ours) <= m_theirs.orderKey(theirs))) {
                m_out.keepOurs(m_ours, ours);
                ++o;
            } else {
                m_out.takeTheirs(m_theirs, theirs);
                ++t;
            }
        }
    }

    void settle(qsizetype unit)
    {
        const Fate ours = m_oursChanges.fates[size_t(unit)];
        const Fate theirs = m_theirsChanges.fates[size_t(unit)];
        switch (ours.what) {
        case Fate::Kept:
            if (theirs.what == Fate::Kept)
                m_out.keepOurs(m_ours, ours.unit);
            else if (theirs.what == Fate::Edited)
                m_out.takeTheirs(m_theirs, theirs.unit);
            break;
        case Fate::Removed:
            if (theirs.what == Fate::Edited)
                conflict(Conflict::Kind::RemovedInOurs, unit, -1, theirs.unit);
            break;
        case Fate::Edited:
            if (theirs.what == Fate::Kept
                || (theirs.what == Fate::Edited
                    && MergeUnits::Same(m_ours, ours.unit, m_theirs, theirs.unit)))
                m_out.keepOurs(m_ours, ours.unit);
            else if (theirs.what == Fate::Edited)
                conflict(Conflict::Kind::EditedOnBoth, unit, ours.unit, theirs.unit);
            else
                conflict(Conflict::Kind::RemovedInTheirs, unit, ours.unit, -1);
            break;
        }
    }

    // Keeps what each side left of the base unit, ours first, and names it.
    void conflict(Conflict::Kind kind, qsizetype unit, qsizetype ours, qsizetype theirs)
    {
        Conflict c;
        c.kind = kind;
        c.base = texts(m_base, unit);
        if (ours >= 0) {
            c.ours = texts(m_ours, ours);
            c.oursRow = m_out.row();
            m_out.keepOurs(m_ours, ours);
        }
        if (theirs >= 0) {
            c.theirs = texts(m_theirs, theirs);
            c.theirsRow = m_out.row();
            m_out.takeTheirs(m_theirs, theirs);
        }
        m_result.conflicts.append(std::move(c));
    }

    const Stretch &m_base, &m_ours, &m_theirs;
    Layout &m_out;
    Result &m_result;
    const SideChanges m_oursChanges, m_theirsChanges;
    std::vector<bool> m_dropped; // for each of theirs' additions
};

} // namespace

Result Merge(const EntryText &base, const EntryText &ours, const EntryText &theirs)
{
    const qsizetype nb = base.count(), no = ours.count(), nt = theirs.count();
    const qsizetype shortest = std::min({nb, no, nt});

    // What all three share at the beginning, ending before a unit starts in
    // each of them.
    qsizetype head = 0;
    while (head < shortest && SameEntry(base, head, ours, head)
           && SameEntry(base, head, theirs, head))
        ++head;
    if (continuesUnit(base, head) || continuesUnit(ours, head) || continuesUnit(theirs, head)) {
        do
            --head;
        while (head > 0 && IsInterruption(base.line(head)));
    }
    // And at the end, beginning with a unit in each of them.
    qsizetype tail = 0;
    while (tail < shortest - head && SameEntry(base, nb - 1 - tail, ours, no - 1 - tail)
           && SameEntry(base, nb - 1 - tail, theirs, nt - 1 - tail))
        ++tail;
    while (tail > 0
           && (continuesUnit(base, nb - tail) || continuesUnit(ours, no - tail)
               || continuesUnit(theirs, nt - tail)))
        --tail;

    const Stretch baseUnits = MergeUnits::Split(base, head, nb - tail);
    const Stretch oursUnits = MergeUnits::Split(ours, head, no - tail);
    const Stretch theirsUnits = MergeUnits::Split(theirs, head, nt - tail);

    Result result;
    Layout layout;
    layout.keepOurs(0, head);
    Weaver(baseUnits, oursUnits, theirsUnits, layout, result).run();
    layout.keepOurs(no - tail, no);
    layout.build(ours, theirs, result);
    return result;
}

} // namespace LogMerge
