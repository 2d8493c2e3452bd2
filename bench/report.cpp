// Times the report over a 1,000,000-entry time log, for every grouping
// (budget: under 0.3 s each).
//
//   cmake --build build --target bench_report
//   build/bench/bench_report [ENTRIES] [RUNS]      (1000000 entries, 7 runs)
//
// The log spans every day that two-digit years name, 1930 to 2029, about 27
// entries a day with ten tasks, comments and interruptions, so every
// grouping has many groups (36,500 days, 365,000 days and tasks). Each run
// reports all entries, the heaviest period. Prints the median and the
// slowest run of each grouping and, for 1,000,000 entries or more, exits with
// 1 when a median is over budget (a smaller run only prints its figures).
//
//   build/bench/bench_report --log FILE [ENTRIES]  (100000 entries)
//
// writes such a log to FILE instead, for bench/report_command.sh.
#include "common/Public.h"
#include "files/LogFile.h"
#include "log/TimeLog.h"
#include "report/Period.h"
#include "report/Report.h"

#include <QDate>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Seconds of processor time this process has used: on a busy machine the
// clock on the wall also counts the time others had the processor.
double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void makeLog(int entries, QStringList &dates, QStringList &lines)
{
    const char *tasks[] = {"DESIGN   ", "CODE     ", "TEST     ", "REVIEW   ", "MEETING  ",
                           "COMPILE  ", "DEBUG    ", "DOCUMENT ", "PLAN     ", "SUPPORT  "};
    const QDate first(1930, 1, 1);
    const qint64 days = first.daysTo(QDate(2029, 12, 31)) + 1;
    dates.reserve(entries);
    lines.reserve(entries);
    for (int i = 0; i < entries; ++i) {
        const QDate day = first.addDays(qint64(i) * days / entries);
        dates << Public::EntryDate(day);
        const QString label = QString::fromLatin1(tasks[(i * 7) % 10]);
        if (i % 20 == 19)
            lines << QStringLiteral("00:00 00:00   -5 ") + label + QStringLiteral("  Interrupted");
        else
            lines << QStringLiteral("09:05 09:50 %1 ").arg(1 + i % 240, 4) + label
                    + (i % 3 == 0 ? QStringLiteral(" reviewed the plan") : QStringLiteral(" "));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QStringList dates, lines;
    if (argc > 2 && qstrcmp(argv[1], "--log") == 0) {
        makeLog(argc > 3 ? std::max(1, std::atoi(argv[3])) : 100000, dates, lines);
        const auto written = LogFile::Write(QString::fromLocal8Bit(argv[2]), dates, lines);
        if (!written.ok())
            std::fprintf(stderr, "%s\n", qPrintable(written.error));
        return written.ok() ? 0 : 1;
    }

    const int entries = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    constexpr double budget = 0.3; // seconds
    makeLog(entries, dates, lines);
    TimeLog log;
    log.appendAll(dates, lines);
    dates.clear();
    lines.clear();

    const struct
    {
        Grouping grouping;
        const char *name;
    } groupings[] = {{Grouping::Day, "by day"},
                     {Grouping::Week, "by week"},
                     {Grouping::Task, "by task"},
                     {Grouping::DayTask, "by day and task"},
                     {Grouping::WeekTask, "by week and task"}};
    bool within = true;
    std::printf("report over %d entries, all of them (median of %d runs; budget under %.2f s):\n",
                entries, runs, budget);
    for (const auto &g : groupings) {
        std::vector<double> seconds, processor;
        qsizetype rows = 0;
        qint64 total = 0;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer timer;
            const double used = processorSeconds();
            timer.start();
            const Report report = MakeReport(log, g.grouping, DateRange(), Qt::Monday);
            seconds.push_back(double(timer.nsecsElapsed()) / 1e9);
            processor.push_back(processorSeconds() - used);
            rows = report.rows.size();
            total = report.total;
        }
        std::sort(seconds.begin(), seconds.end());
        std::sort(processor.begin(), processor.end());
        const double median = seconds[seconds.size() / 2];
        within = within && median < budget;
        std::printf("  %-17s %.4f s, slowest %.4f s, processor %.4f s  (%lld groups, %lld minutes)\n",
                    g.name, median, seconds.back(), processor[processor.size() / 2],
                    qlonglong(rows), qlonglong(total));
    }
    return within || entries < 1000000 ? 0 : 1;
}
