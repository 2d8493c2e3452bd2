// What keeping the recovery records costs on a large log: the pause of one
// change to the log with the journal on (the change itself, its record
// appended and the journal brought up to date just after, as the event
// loop would), against a full rewrite of the log at each change; the
// snapshot a file read or a fold pays; the timing record's heartbeat; the
// sync that puts the appended changes on the disk; and reading the journal
// back at the next start.
//
//   cmake --build build --target bench_recovery
//   build/bench/bench_recovery [ENTRIES] [RUNS]      (100000 entries, 5 runs)
//
// Budget: a change pauses the program for less than one frame (16 ms).
#include "files/LogFile.h"
#include "log/TimeLog.h"
#include "platform/QtStateFiles.h"
#include "recovery/Journal.h"
#include "recovery/LogJournal.h"
#include "recovery/TimingRecord.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// A log like a long year's, about 45 bytes an entry.
void fill(TimeLog &log, int entries)
{
    static const char *const tasks[] = {"DESIGN   ", "CODE     ", "TEST     ", "REVIEW   ",
                                        "MEETING  "};
    QStringList dates, lines;
    dates.reserve(entries);
    lines.reserve(entries);
    for (int i = 0; i < entries; ++i) {
        const int minutes = (i * 7) % 180 + 1;
        dates << QStringLiteral("%1-%2-26")
                     .arg(i / 3000 % 12 + 1, 2, 10, QLatin1Char('0'))
                     .arg(i / 100 % 28 + 1, 2, 10, QLatin1Char('0'));
        QString line = QStringLiteral("09:00 10:00 %1 %2 ")
                           .arg(minutes, 4)
                           .arg(QLatin1String(tasks[i % 5]));
        if (i % 2 == 0)
            line += QStringLiteral("issue ") + QString::number(i);
        lines << line;
    }
    log.appendAll(dates, lines);
}

double ms(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

struct Spread
{
    double median, p99, max;
};

Spread spread(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 99 / 100)], v.back()};
}

// Times `change` `count` times, each followed by a turn of the event loop.
Spread timeChanges(int count, const std::function<void(int)> &change)
{
    std::vector<double> pauses;
    pauses.reserve(count);
    for (int i = 0; i < count; ++i) {
        QElapsedTimer clock;
        clock.start();
        change(i);
        QCoreApplication::processEvents();
        pauses.push_back(ms(clock));
    }
    return spread(pauses);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int entries = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
    const int changes = qMax(100, qMin(2000, entries / 50));

    QTemporaryDir folder;
    TimeLog log;
    fill(log, entries);
    const QString logPath = folder.filePath(QStringLiteral("year.tlg"));
    std::printf("log: %d entries, %.2f MB as a file\n", entries,
                LogFile::Format(log.dates(), log.lines()).size() / 1e6);

    // The choice not taken: the whole log written and synced at each change.
    std::vector<double> rewrites, snapshots;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer clock;
        clock.start();
        if (!LogFile::Write(logPath, log.dates(), log.lines()).ok())
            return 1;
        rewrites.push_back(ms(clock));
    }

    LogJournal::State state;
    state.naming = {QStringLiteral("year.tlg"), logPath, FileStamp()};
    QtStateFiles files;
    LogJournal journal(log, files, folder.filePath(QStringLiteral("copy.journal")),
                       [&] { return state; });
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer clock;
        clock.start();
        if (!journal.Rewrite(0))
            return 1;
        snapshots.push_back(ms(clock));
    }
    const qint64 snapshotBytes = QFile(journal.path()).size();

    // A change pauses for the change, its record and the settle after it.
    state.modified = true;
    const Spread append = timeChanges(changes, [&](int i) {
        log.append(QStringLiteral("12-14-26"),
                   QStringLiteral("09:05 09:15   11 DESIGN    run %1").arg(i));
    });
    const Spread comment = timeChanges(changes, [&](int i) {
        log.replaceLine(i, log.line(i) + QStringLiteral(" checked"));
    });
    const Spread remove = timeChanges(changes, [&](int) { log.removeLast(); });
    // Without a journal, for the share of the change itself.
    journal.Remove();
    TimeLog bare;
    fill(bare, entries);
    const Spread alone = timeChanges(changes, [&](int i) {
        bare.append(QStringLiteral("12-14-26"), QStringLiteral("09:05 09:15   11 DESIGN    %1").arg(i));
    });

    // The timing record, written at a start and about once a minute.
    TimingRecord timing{QStringLiteral("DESIGN   "), QDateTime::currentDateTime(),
                        QDateTime::currentDateTime(), QStringLiteral("year.tlg"), logPath};
    const QString timingPath = folder.filePath(QStringLiteral("copy.timing"));
    const Spread heartbeat = timeChanges(100, [&](int i) {
        timing.seen = timing.started.addSecs(60 * i);
        const QByteArray bytes = TimingRecords::Format(timing);
        files.WriteWhole(timingPath, [&bytes](const StateFiles::Put &put) { return put(bytes); });
    });

    // What a sync of the journal's appends costs, on a thread of its own at
    // most once a second while changes come.
    journal.Rewrite(0);
    std::vector<double> syncs;
    for (int r = 0; r < 20; ++r) {
        log.append(QStringLiteral("12-14-26"), QStringLiteral("09:05 09:15   11 DESIGN    sync"));
        journal.WaitForDisk();
        QElapsedTimer clock;
        clock.start();
        files.Sync(journal.path());
        syncs.push_back(ms(clock));
    }

    // The next start reads the journal back.
    journal.Rewrite(1);
    QFile file(journal.path());
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = file.readAll();
    std::vector<double> reads;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer clock;
        clock.start();
        const std::optional<Journal::Log> back = Journal::Read(bytes);
        reads.push_back(ms(clock));
        if (!back || back->lines != log.lines())
            return 1;
    }

    const auto print = [](const char *what, const Spread &s) {
        std::printf("%s: median %.3f ms, 99th percentile %.3f ms, longest %.3f ms\n", what,
                    s.median, s.p99, s.max);
    };
    std::printf("a full rewrite of the log, synced (the choice not taken), median of %d: %.1f ms\n",
                runs, spread(rewrites).median);
    std::printf("journal snapshot (at a file read, and when the changes are folded in), median "
                "of %d: %.1f ms, %.2f MB\n",
                runs, spread(snapshots).median, snapshotBytes / 1e6);
    std::printf("changes of %d each:\n", changes);
    print("  an entry appended, journal on", append);
    print("  a comment, journal on", comment);
    print("  the last entry removed, journal on", remove);
    print("  an entry appended, no journal", alone);
    const qlonglong foldAfter = qMax<qint64>(64 * 1024, snapshotBytes) / 60;
    if (snapshotBytes > 1024 * 1024)
        std::printf("  the changes are folded into a snapshot at the first save after about %lld "
                    "changes of 60 bytes, or on a change after 8 times as many\n",
                    foldAfter);
    else
        std::printf("  the changes are folded into a snapshot on the change after about %lld "
                    "changes of 60 bytes\n",
                    foldAfter);
    print("timing record written and synced (at a start, then about once a minute)", heartbeat);
    print("journal appends synced (on a thread, at most once a second)", spread(syncs));
    std::printf("journal read back at the next start, median of %d: %.1f ms\n", runs,
                spread(reads).median);
    std::printf("budget: a change under 16 ms\n");
    return 0;
}
