// Undo of large changes to the log through the program's own history, with
// the main window shown: Clear Log of a 100,000-entry log, its undo and
// redo, and Delete Entry of every entry and of scattered ones, with their
// undo.
//
//   cmake --build build --target bench_undo
//   build/bench/bench_undo [ENTRIES] [RUNS]      (100000 entries, 5 runs)
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
// Clear Log and its undo hand the lists over, so both take about the same
// time whatever the length of the log; budget: under 50 ms each.
#include "Measure.h"
#include "app/LogWindow.h"
#include "app/Program.h"
#include "files/ClearLogCommand.h"
#include "files/LogDocument.h"
#include "log/LogHistory.h"
#include "log/RemoveEntriesCommand.h"
#include "log/TimeLog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Milliseconds the step takes, the window brought up to date after it.
double timed(const std::function<void()> &step)
{
    return Measure::millisecondsOf([&] {
        step();
        QApplication::processEvents();
    });
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int entries = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 5;

    QTemporaryDir folder;
    Program program(MakeQtPlatform(), folder.path());
    LogWindow &window = program.logWindow();
    window.SetShowDates(true);
    window.show();
    TimeLog &log = program.log();
    LogHistory &history = program.history();
    {
        QStringList dates, lines;
        for (int i = 0; i < entries; ++i) {
            dates << QStringLiteral("%1-%2-26")
                         .arg(i / 3000 % 12 + 1, 2, 10, QLatin1Char('0'))
                         .arg(i / 100 % 28 + 1, 2, 10, QLatin1Char('0'));
            lines << QStringLiteral("09:05 09:50   45 DESIGN    issue %1").arg(i);
        }
        log.appendAll(dates, lines);
    }
    window.ScrollToLastEntry();
    QApplication::processEvents();
    const QStringList lines = log.lines();
    std::printf("log: %d entries, window shown with dates, %.1f MB resident\n", entries,
                Measure::memoryMb());

    std::vector<double> clears, undos, redos;
    double held = 0;
    for (int r = 0; r < runs; ++r) {
        clears.push_back(timed([&] { history.push(new ClearLogCommand(program.document(), program.log())); }));
        held = std::max(held, Measure::memoryMb());
        undos.push_back(timed([&] { history.undo(); }));
        redos.push_back(timed([&] { history.redo(); }));
        history.undo();
        if (log.lines() != lines || program.document().IsModified()) {
            std::printf("the log did not come back as it was\n");
            return 1;
        }
    }
    std::printf("Clear Log, median of %d: %.1f ms (min %.1f)\n", runs, Measure::median(clears),
                *std::min_element(clears.begin(), clears.end()));
    std::printf("its undo, median of %d: %.1f ms (min %.1f)\n", runs, Measure::median(undos),
                *std::min_element(undos.begin(), undos.end()));
    std::printf("its redo, median of %d: %.1f ms (min %.1f)\n", runs, Measure::median(redos),
                *std::min_element(redos.begin(), redos.end()));
    std::printf("memory while a cleared log is kept for undo: %.1f MB resident at most\n", held);

    QList<qsizetype> every(entries), scattered;
    for (int i = 0; i < entries; ++i)
        every[i] = i;
    for (int i = 0; i < entries; i += std::max(1, entries / 1000))
        scattered << i;
    const QString apart = QStringLiteral("%1 entries, one in %2")
                              .arg(scattered.size())
                              .arg(std::max(1, entries / 1000));
    for (const auto &[what, rows] :
         {std::pair{QStringLiteral("every entry"), every}, {apart, scattered}}) {
        const double deleted = timed([&, rows = rows] {
            history.push(new RemoveEntriesCommand(log, rows, QStringLiteral("Delete Entries")));
        });
        const double undone = timed([&] { history.undo(); });
        if (log.lines() != lines) {
            std::printf("the deleted entries did not come back in order\n");
            return 1;
        }
        std::printf("Delete Entry of %s: %.1f ms, its undo: %.1f ms\n", qPrintable(what), deleted,
                    undone);
    }
    std::printf("budget: Clear Log and its undo under 50 ms each\n");
    return 0;
}
