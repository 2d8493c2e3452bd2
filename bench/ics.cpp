// Times the iCalendar export of a 100,000-entry time log (budget: under
// 1 s), as one calendar and as one text per event for publishing.
//
//   cmake --build build --target bench_ics
//   build/bench/bench_ics [ENTRIES] [RUNS]      (100000 entries, 5 runs)
//
// The log spans about ten years, some 27 entries a day with ten tasks,
// comments and interruptions, in a zone with summer time. Prints the median
// and the slowest run of each and, for 100,000 entries or more, exits with 1
// when the median of the calendar is over budget (a smaller run only prints
// its figures). The processor time is printed beside the time on the wall:
// the calendar is written on up to four threads, and on a busy machine the
// wall also counts the time others had the processor.
#include "Measure.h"

#include "calendar/IcsExport.h"
#include "common/Public.h"
#include "log/TimeLog.h"

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Milliseconds of processor time this process has used.
double processorMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void makeLog(int entries, TimeLog &log)
{
    const char *tasks[] = {"DESIGN   ", "CODE     ", "TEST     ", "REVIEW   ", "MEETING  ",
                           "COMPILE  ", "DEBUG    ", "DOCUMENT ", "PLAN     ", "SUPPORT  "};
    QStringList dates, lines;
    dates.reserve(entries);
    lines.reserve(entries);
    const QDate first(2016, 1, 1);
    for (int i = 0; i < entries; ++i) {
        dates << Public::EntryDate(first.addDays(i / 27));
        const QString label = QString::fromLatin1(tasks[(i * 7) % 10]);
        if (i % 20 == 19) {
            lines << QStringLiteral("00:00 00:00   -5 ") + label + QStringLiteral("  Interrupted");
            continue;
        }
        const int start = (i % 27) * 50; // minutes past midnight, some across it
        const int span = 5 + i % 90;
        const auto clock = [](int m) {
            return QStringLiteral("%1:%2").arg((m / 60) % 24, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
        };
        lines << clock(start) + QLatin1Char(' ') + clock(start + span) + QStringLiteral(" %1 ").arg(span, 4) + label
                + (i % 3 == 0 ? QStringLiteral(" reviewed the plan, then the budget; notes") : QStringLiteral(" "));
    }
    log.appendAll(dates, lines);
}

} // namespace

int main(int argc, char **argv)
{
    const int entries = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    constexpr double budget = 1000; // milliseconds
    TimeLog log;
    makeLog(entries, log);
    IcsOptions options;
    options.logName = QStringLiteral("work.tlg");
    options.zone = QTimeZone("Europe/Berlin");
    options.stamp = QDateTime(QDate(2026, 3, 5), QTime(17, 0), QTimeZone::utc());

    std::vector<double> whole, wholeProcessor, each, eachProcessor;
    qsizetype bytes = 0, events = 0;
    for (int r = 0; r < runs; ++r) {
        double used = processorMs();
        whole.push_back(Measure::millisecondsOf([&] {
            const IcsExport::Calendar calendar = IcsExport::Export(log, options);
            bytes = calendar.text.size();
            events = calendar.entries.events.size();
        }));
        wholeProcessor.push_back(processorMs() - used);
        used = processorMs();
        each.push_back(Measure::millisecondsOf([&] { IcsExport::ExportEvents(log, options); }));
        eachProcessor.push_back(processorMs() - used);
    }
    const double median = Measure::median(whole);
    std::printf("iCalendar export of %d entries (%lld events, %.1f MB; median of %d runs, budget under %.0f ms):\n",
                entries, qlonglong(events), double(bytes) / 1e6, runs, budget);
    std::printf("  one calendar       %.1f ms, slowest %.1f ms; processor %.1f ms\n", median,
                *std::max_element(whole.begin(), whole.end()), Measure::median(wholeProcessor));
    std::printf("  a text per event   %.1f ms, slowest %.1f ms; processor %.1f ms\n", Measure::median(each),
                *std::max_element(each.begin(), each.end()), Measure::median(eachProcessor));
    std::printf("  peak memory        %.0f MB\n", Measure::memoryMb("VmHWM"));
    return median < budget || entries < 100000 ? 0 : 1;
}
