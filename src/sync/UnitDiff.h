#pragma once

#include <QtGlobal>

#include <functional>
#include <span>
#include <vector>

// The differences between two sequences of units, each given by a hash of
// its bytes: the stretches that changed, in order, each saying that a's
// [aFrom, aTo) became b's [bFrom, bTo). Between two changes, and before the
// first and after the last, the sequences agree one for one.
namespace UnitDiff {

struct Hunk
{
    qsizetype aFrom = 0, aTo = 0, bFrom = 0, bTo = 0;
};

// The most changes a shortest set is searched for: the search keeps about
// two bytes for each of this number squared (2 MB) while it runs.
inline constexpr int MaxDifferences = 1000;

// The common beginning and end are passed over first, so that a few units
// added or removed at one place cost one pass. Between them a shortest set
// of changes is found (Myers' greedy search). A stretch that needs more than
// MaxDifferences changes, or whose search would compare more than some tens
// of millions of units, is given as one change that replaces all of a's
// stretch by all of b's: the search stays short on any input.
//
// Units are equal when their hashes are and `same(i, j)` says that a's unit
// i is b's unit j; it is asked only when the hashes are equal.
using Same = std::function<bool(qsizetype i, qsizetype j)>;
std::vector<Hunk> Diff(std::span<const size_t> a, std::span<const size_t> b, const Same &same);

} // namespace UnitDiff
