// Reading and writing a large log through the program's own code: the log
// named on the command line at start (which has no size limit), a read of
// it (ReadFile) and File > Save (WriteFile), with the memory the process
// holds at its peak.
//
//   cmake --build build --target bench_logfile
//   build/bench/bench_logfile [ENTRIES] [RUNS]      (100000 entries, 5 runs)
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise; set
// QT_QPA_PLATFORM=xcb under a display to include real painting. Budgets:
// reading or writing 100,000 entries (about 4.5 MB) under 0.3 s each, the
// process under 80 MB with that log. The program runs in a folder of its own
// with the default configuration written beforehand, and its message boxes
// answer themselves, so the bench never waits for a person; it fails if one
// was shown.
#include "AnsweringDialogs.h"
#include "Measure.h"
#include "app/LogWindow.h"
#include "app/Program.h"
#include "config/ConfigFile.h"
#include "files/FileCommands.h"
#include "log/TimeLog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A log like a long year's: timed entries, some with comments, and
// interruptions; about 45 bytes an entry.
QByteArray makeLog(int entries)
{
    static const char *const tasks[] = {"DESIGN   ", "CODE     ", "TEST     ", "REVIEW   ",
                                        "MEETING  "};
    QByteArray out;
    out.reserve(qsizetype(entries) * 48);
    for (int i = 0; i < entries; ++i) {
        const int minutes = (i * 7) % 180 + 1;
        const int start = (8 * 60 + i % 540) % 1440;
        const int stop = (start + minutes) % 1440;
        QByteArray line = QStringLiteral("%1-%2-%3 %4:%5 %6:%7 %8 %9 ")
                              .arg(i / 3000 % 12 + 1, 2, 10, QLatin1Char('0'))
                              .arg(i / 100 % 28 + 1, 2, 10, QLatin1Char('0'))
                              .arg(26)
                              .arg(start / 60, 2, 10, QLatin1Char('0'))
                              .arg(start % 60, 2, 10, QLatin1Char('0'))
                              .arg(stop / 60, 2, 10, QLatin1Char('0'))
                              .arg(stop % 60, 2, 10, QLatin1Char('0'))
                              .arg(i % 10 == 9 ? -minutes : minutes, 4)
                              .arg(QLatin1String(tasks[i % 5]))
                              .toLatin1();
        if (i % 10 == 9)
            line += "Interrupted";
        else if (i % 2 == 0)
            line += "issue " + QByteArray::number(i);
        out += line + "\r\n";
    }
    return out;
}

// The real platform, but with message boxes that answer themselves.
Platform benchPlatform(int *&shown)
{
    Platform platform = MakeQtPlatform();
    auto dialogs = std::make_unique<AnsweringDialogs>();
    shown = &dialogs->shown;
    platform.dialogs = std::move(dialogs);
    return platform;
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
    // The program keeps its recovery records in the bench's folder, not the
    // user's.
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder.filePath(QStringLiteral("data"))));
    const QString in = folder.filePath(QStringLiteral("year.tlg"));
    const QString out = folder.filePath(QStringLiteral("saved.tlg"));
    const QByteArray bytes = makeLog(entries);
    {
        QFile file(in);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
    }
    std::printf("log: %d entries, %.2f MB\n", entries, bytes.size() / 1e6);
    // The configuration a first start would write, so no start asks about it.
    if (ConfigFile::Write(folder.filePath(ConfigFile::FileName), ConfigFile::Defaults()).status
        != ConfigFile::WriteStatus::Saved)
        return 1;
    int *emptyShown = nullptr, *shown = nullptr;

    {
        // The same program with an empty log, for the log's share of memory.
        Program empty(benchPlatform(emptyShown), folder.path());
        empty.start(QString());
        QApplication::processEvents();
        std::printf("memory with an empty log: %.1f MB resident\n", Measure::memoryMb("VmRSS"));
        if (*emptyShown > 0)
            return 1;
    }

    Program program(benchPlatform(shown), folder.path());
    QElapsedTimer clock;
    clock.start();
    program.start(in);
    // The window paints first; the log is read on a later turn of the event
    // loop.
    while (program.log().count() != entries && clock.elapsed() < 60000)
        QApplication::processEvents();
    QApplication::processEvents(); // the list laid out and painted
    const double startMs = double(clock.nsecsElapsed()) / 1e6;
    if (program.log().count() != entries) {
        std::printf("the log did not read: %lld entries\n", qlonglong(program.log().count()));
        return 1;
    }
    std::printf("start with the log on the command line, window shown: %.0f ms\n", startMs);
    std::printf("memory after it: %.1f MB resident, %.1f MB at the peak\n",
                Measure::memoryMb("VmRSS"), Measure::memoryMb("VmHWM"));

    std::vector<double> reads, writes;
    for (int r = 0; r < runs; ++r) {
        clock.restart();
        const bool read = program.files().ReadFile(in);
        QApplication::processEvents();
        reads.push_back(double(clock.nsecsElapsed()) / 1e6);

        clock.restart();
        const bool written = program.files().WriteFile(out);
        writes.push_back(double(clock.nsecsElapsed()) / 1e6);
        QApplication::processEvents();
        if (!read || !written)
            return 1;
    }
    if (*shown > 0) {
        std::printf("the program showed %d message boxes; its figures do not count\n", *shown);
        return 1;
    }
    QFile saved(out);
    if (!saved.open(QIODevice::ReadOnly) || saved.readAll() != bytes) {
        std::printf("the saved file differs from the one read\n");
        return 1;
    }

    std::printf("ReadFile (read, listed, shown), median of %d: %.0f ms (min %.0f)\n", runs,
                Measure::median(reads), *std::min_element(reads.begin(), reads.end()));
    std::printf("WriteFile (written, synced, in place), median of %d: %.0f ms (min %.0f)\n", runs,
                Measure::median(writes), *std::min_element(writes.begin(), writes.end()));
    std::printf("memory: %.1f MB resident now, %.1f MB at the peak (budget under 80 MB)\n",
                Measure::memoryMb("VmRSS"), Measure::memoryMb("VmHWM"));
    std::printf("budget: under 300 ms each\n");
    return 0;
}
