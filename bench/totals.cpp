// Times the task totals over a 100,000-entry log (budget: under 0.05 s).
//
//   build/bench/bench_totals [ENTRIES] [RUNS]
//
// Prints the median and the slowest of the runs. The budget is for 100,000
// entries: a run of that size or more exits with 1 when the median is over
// it; a smaller run (a quick check that the bench still works) only prints.
#include "log/Totals.h"

#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    const int entries = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    constexpr double budget = 0.05; // seconds

    // A working log: ten tasks, timed and typed entries, now and then an
    // interruption or a comment.
    const char *tasks[] = {"DESIGN   ", "CODE     ", "TEST     ", "REVIEW   ", "MEETING  ",
                           "COMPILE  ", "DEBUG    ", "DOCUMENT ", "PLAN     ", "SUPPORT  "};
    QStringList lines;
    lines.reserve(entries);
    for (int i = 0; i < entries; ++i) {
        const QString label = QString::fromLatin1(tasks[(i * 7) % 10]);
        if (i % 20 == 19)
            lines << QStringLiteral("00:00 00:00   -5 ") + label + QStringLiteral("  Interrupted");
        else
            lines << QStringLiteral("09:05 09:50 %1 ").arg(1 + i % 240, 4) + label
                    + (i % 3 == 0 ? QStringLiteral(" reviewed the plan") : QStringLiteral(" "));
    }

    std::vector<double> seconds;
    QString text;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        text = TotalTimesText(lines);
        seconds.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    std::sort(seconds.begin(), seconds.end());
    const double median = seconds[seconds.size() / 2];
    std::printf("totals over %d entries (median of %d runs): %.4f s, slowest %.4f s "
                "(budget under %.2f s)\n",
                entries, runs, median, seconds.back(), budget);
    std::printf("%s\n", qPrintable(text.section(QLatin1Char('\r'), -1))); // the grand total row
    return entries < 100000 || median < budget ? 0 : 1;
}
