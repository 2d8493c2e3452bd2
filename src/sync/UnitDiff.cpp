#include "sync/UnitDiff.h"

#include <algorithm>

namespace UnitDiff {

namespace {

// Units compared along the diagonals before the search gives up, which
// bounds its time on any input (well under a second).
constexpr qint64 MaxComparisons = 40'000'000;

struct Edit
{
    bool insertion; // b's unit at `b` added; otherwise a's unit at `a` removed
    qsizetype a, b; // where the edit stands in a and in b
};

// The edits of a shortest path, in order, or false when the search gives
// up. `trace` keeps the furthest point of each diagonal step d reached,
// diagonals -d, -d + 2, ..., d from d * (d + 1) / 2 on, to walk the path back.
bool shortestEdits(std::span<const size_t> a, std::span<const size_t> b, const Same &same,
                   std::vector<Edit> &edits)
{
    const qsizetype n = qsizetype(a.size()), m = qsizetype(b.size());
    const qsizetype maxD = std::min<qsizetype>(n + m, MaxDifferences);
    std::vector<qsizetype> furthest(size_t(2 * maxD + 3), 0);
    const auto at = [&](qsizetype k) -> qsizetype & { return furthest[size_t(k + maxD + 1)]; };
    // Reserved whole so it never moves; the system lends pages as they are
    // written. A position fits 32 bits: a log read holds fewer than 2^31
    // entries.
    std::vector<qint32> trace;
    trace.reserve(size_t((maxD + 1) * (maxD + 2) / 2));
    qint64 comparisons = 0;
    qsizetype steps = -1;
    for (qsizetype d = 0; d <= maxD && steps < 0; ++d) {
        for (qsizetype k = -d; k <= d; k += 2) {
            qsizetype x = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? at(k + 1)
                                                                         : at(k - 1) + 1;
            qsizetype y = x - k;
            const qsizetype start = x;
            while (x < n && y < m && a[size_t(x)] == b[size_t(y)] && same(x, y)) {
                ++x;
                ++y;
            }
            comparisons += x - start + 1;
            at(k) = x;
            if (x >= n && y >= m) {
                steps = d;
                break;
            }
        }
        if (steps < 0) {
            if (comparisons > MaxComparisons)
                return false;
            for (qsizetype k = -d; k <= d; k += 2)
                trace.push_back(qint32(at(k)));
        }
    }
    if (steps < 0)
        return false;

    // Back from the end: each step came down (an insertion) or right (a
    // removal) from the diagonal the forward search chose.
    qsizetype x = n, y = m;
    for (qsizetype d = steps; d > 0; --d) {
        const qint32 *previous = trace.data() + (d - 1) * d / 2;
        const auto before = [&](qsizetype k) { return qsizetype(previous[(k + d - 1) / 2]); };
        const qsizetype k = x - y;
        const bool down = k == -d || (k != d && before(k - 1) < before(k + 1));
        const qsizetype fromK = down ? k + 1 : k - 1;
        const qsizetype fromX = before(fromK), fromY = fromX - fromK;
        edits.push_back({down, fromX, fromY});
        x = fromX;
        y = fromY;
    }
    std::reverse(edits.begin(), edits.end());
    return true;
}

} // namespace

std::vector<Hunk> Diff(std::span<const size_t> a, std::span<const size_t> b, const Same &same)
{
    const auto equal = [&](qsizetype i, qsizetype j) {
        return a[size_t(i)] == b[size_t(j)] && same(i, j);
    };
    qsizetype head = 0;
    const qsizetype shorter = qsizetype(std::min(a.size(), b.size()));
    while (head < shorter && equal(head, head))
        ++head;
    const qsizetype aSize = qsizetype(a.size()), bSize = qsizetype(b.size());
    qsizetype tail = 0;
    while (tail < shorter - head && equal(aSize - 1 - tail, bSize - 1 - tail))
        ++tail;
    const qsizetype aTo = aSize - tail, bTo = bSize - tail;

    std::vector<Hunk> hunks;
    if (head == aTo && head == bTo)
        return hunks;
    const Hunk whole{head, aTo, head, bTo};
    std::vector<Edit> edits;
    if (head == aTo || head == bTo
        || !shortestEdits(a.subspan(size_t(head), size_t(aTo - head)),
                          b.subspan(size_t(head), size_t(bTo - head)),
                          [&](qsizetype i, qsizetype j) { return same(i + head, j + head); },
                          edits)) {
        hunks.push_back(whole);
        return hunks;
    }
    // Edits that follow one another with no agreeing unit between them make
    // one change.
    for (const Edit &e : edits) {
        const qsizetype ea = e.a + head, eb = e.b + head;
        if (hunks.empty() || hunks.back().aTo != ea || hunks.back().bTo != eb)
            hunks.push_back({ea, ea, eb, eb});
        Hunk &h = hunks.back();
        if (e.insertion)
            h.bTo = eb + 1;
        else
            h.aTo = ea + 1;
    }
    return hunks;
}

} // namespace UnitDiff
