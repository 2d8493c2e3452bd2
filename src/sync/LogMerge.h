#pragma once

#include "log/EntryText.h"

#include <QList>
#include <QStringList>

// The three-way merge of a log whose file changed since the log was last
// read from it or saved to it:
//   base    what the file held then,
//   ours    the log in the window,
//   theirs  the file as it is now.
//
// The merge compares units: an entry (its date and its line) together with
// the interruptions that follow it, so that an interruption stays after the
// entry it was recorded after. Units are equal when their bytes are.
//
// Contracts:
// - The entries that base, ours and theirs share at the beginning and at
//   the end are kept as they stand. Between them, base is compared with
//   each side (a shortest set of changes; see UnitDiff for its bounds).
// - Within a change of one side, removed and added units are paired in
//   order: the first unit removed became the first added, and so on; the
//   rest of the removed ones were removed, the rest of the added ones were
//   added after the changed stretch. So each unit of base is, on each side,
//   kept, removed or edited into another unit.
// - A base unit kept on both sides stays. Changed on one side only, it
//   takes that side's change (its removal or its edit). Removed on both
//   sides, it goes. Edited on both sides into the same unit, that unit
//   stays once.
// - Edited on both sides differently: both versions stay where the unit
//   stood, ours first, and a conflict names them. Removed on one side and
//   edited on the other: the edited version stays, and a conflict names
//   it. Nothing is chosen silently.
// - Units added on either side are all kept. An added unit of theirs that
//   equals one added by ours (the same entry on both machines), wherever
//   each stands, is kept once, as ours; each of ours' additions stands for
//   one of theirs at most, so a line added twice stays twice.
// - Units added by one side alone at a place keep that side's order there.
//   Where both sides added at the same place, the two are interleaved in
//   the order of their dates and start times (see MergeUnits::OrderKey),
//   each side keeping its own order, ours first among equals. Units that
//   were already in base never move, even when out of date order.
// - Every unit in the result is a unit of ours or of theirs, byte for byte.
//
// The entries the three share at the beginning and at the end cost one
// comparison each; only the stretch between them is cut into units, hashed
// and searched, so the usual case (a few entries added at the end) is one
// pass. No text is decoded but a conflict's.
namespace LogMerge {

// An entry that the two sides changed in ways that cannot both hold.
struct Conflict
{
    enum class Kind {
        EditedOnBoth,    // both versions kept, ours first
        RemovedInOurs,   // theirs' edited version kept
        RemovedInTheirs, // ours' edited version kept
    };
    Kind kind = Kind::EditedOnBoth;
    // The entries as a log file holds them ("mm-dd-yy line"): as base had
    // them, and as each side left them (empty where that side removed them).
    // An entry with its interruptions is one, so each may hold several.
    QStringList base, ours, theirs;
    // The rows of the merged log where ours' and theirs' versions begin; -1
    // where that side removed the entry.
    qsizetype oursRow = -1, theirsRow = -1;
};

struct Result
{
    // The merged entries, as the log keeps them (TimeLog::putAll takes it).
    EntryText merged;
    // In the order of their rows.
    QList<Conflict> conflicts;
    // Entries of the merged log that come from theirs (its additions and
    // its changes taken), and entries of ours that the merged log keeps;
    // the two add up to the merged log's count.
    qsizetype fromTheirs = 0;
    qsizetype oursKept = 0;

    bool conflicted() const { return !conflicts.isEmpty(); }
};

// The merge of the three as the contracts above say. The inputs are only
// read. The merged log's buffer is ours' buffer, shared while nothing comes
// from theirs, else copied once with theirs' entries added after it; like
// any log's buffer it may hold bytes no entry uses.
Result Merge(const EntryText &base, const EntryText &ours, const EntryText &theirs);

} // namespace LogMerge
