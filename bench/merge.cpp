// What the three-way merge of a log costs: base (the file as last read or
// saved), ours (the log in the window) and theirs (the file now), at
// 100,000 and 1,000,000 entries:
// - one entry added on each side, the usual case (budget: under 50 ms at
//   100,000 entries), and the memory the merged log takes;
// - a hundred edits spread through the log on each side, with an addition
//   each;
// - every entry edited on one side, an entry added on the other.
//
//   cmake --build build --target bench_merge
//   build/bench/bench_merge [ENTRIES] [RUNS]     (100,000 then 1,000,000; 9 runs)
//
// Exits with 1 when the usual case merges wrongly, or at 100,000 entries
// when its median is over the budget; other sizes only print the times.
#include "Measure.h"
#include "files/LogFile.h"
#include "sync/LogMerge.h"

#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr double BudgetMs = 50;
constexpr int BudgetEntries = 100000;

// A log file like a long year's, about 45 bytes an entry, with now and then
// an interruption; `marked` entries (every `every`th) carry a word more.
QByteArray logBytes(int entries, int every = 0, const char *word = "")
{
    static const char *const tasks[] = {"DESIGN   ", "CODE     ", "TEST     ", "REVIEW   ",
                                        "MEETING  "};
    QByteArray bytes;
    bytes.reserve(qsizetype(entries) * 48);
    char line[128];
    for (int i = 0; i < entries; ++i) {
        const int day = i / 12;
        const int month = day / 28 % 12 + 1, date = day % 28 + 1, year = 6 + day / 336 % 20;
        const bool marked = every > 0 && i % every == every / 2;
        const char *const space = marked ? " " : "";
        const char *const extra = marked ? word : "";
        int size;
        if (i % 12 == 11)
            size = std::snprintf(line, sizeof line,
                                 "%02d-%02d-%02d 00:00 00:00   -5 %s  Interrupted%s%s\r\n", month,
                                 date, year, tasks[(i - 1) % 5], space, extra);
        else
            size = std::snprintf(line, sizeof line,
                                 "%02d-%02d-%02d %02d:%02d %02d:%02d   60 %s %s%d%s%s\r\n", month,
                                 date, year, 8 + i % 12, i * 7 % 60, 9 + i % 12, i * 7 % 60,
                                 tasks[i % 5], i % 2 ? "issue " : "", i, space, extra);
        bytes.append(line, size);
    }
    return bytes;
}

// The entry each side adds, as a line of a log file.
const QByteArray OursAdded = "12-30-26 17:00 17:30   30 CODE       ours\r\n";
const QByteArray TheirsAdded = "12-30-26 16:00 16:45   45 TEST       theirs\r\n";

struct Case
{
    const char *name;
    EntryText base, ours, theirs;
};

double medianMs(const Case &c, int runs, LogMerge::Result &kept)
{
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        LogMerge::Result result;
        times.push_back(Measure::millisecondsOf(
            [&] { result = LogMerge::Merge(c.base, c.ours, c.theirs); }));
        if (r + 1 == runs)
            kept = std::move(result);
    }
    return Measure::median(times);
}

// Returns false when the usual case merges wrongly or is over its budget.
bool measure(int entries, int runs)
{
    const QByteArray base = logBytes(entries);
    std::printf("log: %d entries, %.1f MB as a file\n", entries, base.size() / 1e6);
    bool ok = true;

    {
        const Case usual{"one entry added on each side", LogFile::ParseText(base),
                         LogFile::ParseText(base + OursAdded),
                         LogFile::ParseText(base + TheirsAdded)};
        const double before = Measure::memoryMb();
        const double peakBefore = Measure::memoryMb("VmHWM");
        LogMerge::Result result;
        const double ms = medianMs(usual, runs, result);
        const double after = Measure::memoryMb();
        const double peakAfter = Measure::memoryMb("VmHWM");
        if (result.merged.count() != entries + 2 || result.fromTheirs != 1
            || result.conflicted()) {
            std::printf("  the merge went wrong: %lld entries\n", qlonglong(result.merged.count()));
            ok = false;
        }
        std::printf("  %s: median of %d %.2f ms%s\n", usual.name, runs, ms,
                    entries == BudgetEntries ? " (budget under 50 ms)" : "");
        const qsizetype bytes = result.merged.text.capacity()
            + result.merged.spans.capacity() * qsizetype(sizeof(EntryText::Span));
        std::printf("  the merged log holds %.1f MB (%.1f MB more resident, the peak %.1f MB "
                    "higher)\n",
                    bytes / 1e6, after - before, peakAfter - peakBefore);
        if (entries == BudgetEntries && ms >= BudgetMs)
            ok = false;
    }
    {
        const int every = std::max(1, entries / 100);
        const Case spread{"a hundred edits spread through the log on each side",
                          LogFile::ParseText(base),
                          LogFile::ParseText(logBytes(entries, every, "ours") + OursAdded),
                          LogFile::ParseText(logBytes(entries, every + 1, "theirs") + TheirsAdded)};
        LogMerge::Result result;
        const double ms = medianMs(spread, runs, result);
        std::printf("  %s: median of %d %.2f ms, %lld conflicts\n", spread.name, runs, ms,
                    qlonglong(result.conflicts.size()));
    }
    {
        const Case bulk{"every entry edited on one side, one added on the other",
                        LogFile::ParseText(base),
                        LogFile::ParseText(logBytes(entries, 1, "checked")),
                        LogFile::ParseText(base + TheirsAdded)};
        LogMerge::Result result;
        const double ms = medianMs(bulk, runs, result);
        std::printf("  %s: median of %d %.2f ms\n", bulk.name, runs, ms);
    }
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    const std::vector<int> sizes = argc > 1 ? std::vector<int>{std::max(1, std::atoi(argv[1]))}
                                            : std::vector<int>{100000, 1000000};
    bool ok = true;
    for (const int entries : sizes)
        ok = measure(entries, runs) && ok;
    return ok ? 0 : 1;
}
