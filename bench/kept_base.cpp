// What keeping the base costs: the entries the log's file held when it was
// last read or saved, kept so that a later save or a change brought in from
// another machine can be merged three ways. The base shares the log's own
// buffer, so it costs nothing until the log changes; the first change then
// gives the log a buffer and spans of its own, and the base keeps the old
// ones. Printed for a log of 1,000,000 entries (or ENTRIES), with and
// without a kept base: the memory after a read, after the first change and
// the time that first change takes.
//
//   cmake --build build --target bench_kept_base
//   build/bench/bench_kept_base [ENTRIES] [kept|none]   (both, one after the other)
#include "Measure.h"
#include "files/LogFile.h"
#include "log/EntryText.h"
#include "log/TimeLog.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

QByteArray logBytes(int entries)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(entries) * 48);
    char line[128];
    for (int i = 0; i < entries; ++i) {
        const int size = std::snprintf(line, sizeof line,
                                       "03-%02d-26 %02d:%02d %02d:%02d   60 CODE       issue %d\r\n",
                                       i / 12 % 28 + 1, 8 + i % 12, i * 7 % 60, 9 + i % 12,
                                       i * 7 % 60, i);
        bytes.append(line, size);
    }
    return bytes;
}

void run(int entries, bool keepBase)
{
    const double empty = Measure::memoryMb();
    TimeLog log;
    log.appendAll(LogFile::ParseText(logBytes(entries)));
    std::optional<EntryText> base;
    if (keepBase)
        base = log.content();
    const double read = Measure::memoryMb();
    const double firstMs =
        Measure::millisecondsOf([&] { log.append(QStringLiteral("03-30-26"), QStringLiteral(
                                                     "17:00 17:30   30 CODE       added")); });
    const double secondMs =
        Measure::millisecondsOf([&] { log.append(QStringLiteral("03-30-26"), QStringLiteral(
                                                     "17:30 17:45   15 TEST       added")); });
    const double changed = Measure::memoryMb();
    std::printf("%9d | %-9s | %8.1f | %8.1f | %8.2f | %8.3f\n", entries,
                keepBase ? "kept" : "none", read - empty, changed - empty, firstMs, secondMs);
}

} // namespace

int main(int argc, char **argv)
{
    const int entries = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000000;
    std::printf("MB resident above the start, ms for the first and second change after a read\n");
    std::printf("%9s | %-9s | %8s | %8s | %8s | %8s\n", "entries", "base", "read", "changed",
                "1st ms", "2nd ms");
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    // Without first: memory freed by a run is not always given back, so a
    // run of its own (naming one) gives the cleaner figure.
    if (only != "kept")
        run(entries, false);
    if (only != "none")
        run(entries, true);
    return 0;
}
