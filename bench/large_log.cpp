// A large log against what the machine does with the same bytes. For each
// size (1,000, 100,000 and 1,000,000 entries unless given), in a process of
// its own, every figure is measured beside its floor in the same run:
//
//   read      File > Open's read into the shown window, laid out and painted,
//             against reading the file and splitting its lines;
//   memory    resident bytes per entry above the program with an empty log;
//   append    one timed entry added through the history and scrolled to,
//             against the same at the smallest size;
//   write     File > Save against writing the same bytes to a temporary,
//             syncing it and renaming it over the file;
//   totals    Total Times against one loop over the same lines.
//
//   cmake --build build --target bench_large_log
//   build/bench/bench_large_log [--runs R] [ENTRIES...]
//
// Goals at 1,000,000 entries: read within 3x, memory under 80 bytes an
// entry, an append under 2 ms, write within 1.5x, totals within 2x. The
// bench prints its verdicts and exits with 0 whatever they are; a size that
// failed to run exits with 1. Runs on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise.
#include "AnsweringDialogs.h"
#include "Measure.h"
#include "app/LogWindow.h"
#include "app/Program.h"
#include "config/ConfigFile.h"
#include "files/FileCommands.h"
#include "log/EntryLine.h"
#include "log/InsertEntriesCommand.h"
#include "log/LogCommands.h"
#include "log/LogHistory.h"
#include "log/TimeLog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QProcess>
#include <QSaveFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTime>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include <unistd.h>

namespace {

// A working log: ten tasks, comments now and then, an interruption in ten;
// about 45 bytes an entry.
QByteArray makeLog(int entries)
{
    static const char *const tasks[] = {"DESIGN   ", "CODE     ", "TEST     ", "REVIEW   ",
                                        "MEETING  ", "COMPILE  ", "DEBUG    ", "DOCUMENT ",
                                        "PLAN     ", "SUPPORT  "};
    QByteArray out;
    out.reserve(qsizetype(entries) * 48);
    char head[64];
    for (int i = 0; i < entries; ++i) {
        const int minutes = (i * 7) % 180 + 1;
        const int start = (8 * 60 + i % 540) % 1440;
        const int stop = (start + minutes) % 1440;
        std::snprintf(head, sizeof head, "%02d-%02d-26 %02d:%02d %02d:%02d %4d %s ",
                      i / 3000 % 12 + 1, i / 100 % 28 + 1, start / 60, start % 60, stop / 60,
                      stop % 60, i % 10 == 9 ? -minutes : minutes, tasks[(i * 7) % 10]);
        out += head;
        if (i % 10 == 9)
            out += "Interrupted";
        else if (i % 2 == 0)
            out += "issue " + QByteArray::number(i);
        out += "\r\n";
    }
    return out;
}

// The floor of a read: the file's bytes and a view of each line.
qsizetype readAndSplit(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    std::vector<QByteArrayView> lines;
    lines.reserve(size_t(bytes.size() / 40 + 1));
    const char *at = bytes.constData();
    const char *const end = at + bytes.size();
    while (at < end) {
        const char *stop = static_cast<const char *>(std::memchr(at, '\n', size_t(end - at)));
        if (!stop)
            stop = end;
        const char *lineEnd = stop > at && stop[-1] == '\r' ? stop - 1 : stop;
        lines.emplace_back(at, lineEnd - at);
        at = stop + 1;
    }
    return qsizetype(lines.size());
}

// The floor of a save: the same bytes through a temporary, synced and
// renamed over the file.
bool writeSyncRename(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (file.write(bytes) != bytes.size())
        return false;
    if (::fsync(file.handle()) != 0)
        return false;
    return file.commit();
}

// The floor of totals: one pass over the lines reading each one's minutes
// and label columns.
qint64 loopOverLines(const QStringList &lines)
{
    qint64 sum = 0;
    for (const QString &line : lines) {
        if (line.size() < 26)
            continue;
        const QChar *c = line.constData();
        int minutes = 0;
        bool negative = false;
        for (int k = 12; k < 16; ++k) {
            const char16_t u = c[k].unicode();
            if (u == u'-')
                negative = true;
            else if (u >= u'0' && u <= u'9')
                minutes = minutes * 10 + (u - u'0');
        }
        sum += negative ? -minutes : minutes;
        for (int k = 17; k < 26; ++k)
            sum ^= c[k].unicode();
    }
    return sum;
}

// The figures of one size, printed as one line for the parent.
int runOne(int entries, int runs)
{
    QTemporaryDir folder;
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder.filePath(QStringLiteral("data"))));
    const QString in = folder.filePath(QStringLiteral("year.tlg"));
    const QString out = folder.filePath(QStringLiteral("saved.tlg"));
    const QString floorOut = folder.filePath(QStringLiteral("floor.tlg"));
    const QByteArray bytes = makeLog(entries);
    {
        QFile file(in);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
    }
    if (ConfigFile::Write(folder.filePath(ConfigFile::FileName), ConfigFile::Defaults()).status
        != ConfigFile::WriteStatus::Saved)
        return 1;

    Platform platform = MakeQtPlatform();
    auto dialogs = std::make_unique<AnsweringDialogs>();
    const int *shown = &dialogs->shown;
    platform.dialogs = std::move(dialogs);
    Program program(std::move(platform), folder.path());
    program.start(QString());
    for (int k = 0; k < 5; ++k)
        QApplication::processEvents();
    const double emptyResident = Measure::memoryMb() * 1024 * 1024;
    LogWindow &window = program.logWindow();
    TimeLog &log = program.log();

    std::vector<double> reads, readFloors;
    double resident = 0;
    for (int r = 0; r < runs; ++r) {
        qsizetype split = 0;
        readFloors.push_back(Measure::millisecondsOf([&] { split = readAndSplit(in); }));
        bool read = false;
        reads.push_back(Measure::millisecondsOf([&] {
            read = program.files().ReadFile(in);
            QApplication::processEvents(); // laid out and painted
        }));
        if (!read || log.count() != entries || split != entries) {
            std::fprintf(stderr, "the log did not read: %lld entries\n", qlonglong(log.count()));
            return 1;
        }
        if (r == 0)
            resident = Measure::memoryMb() * 1024 * 1024;
    }

    // Appends at the end of the log as a timed entry makes them, each
    // brought on screen.
    std::vector<double> appends;
    const QString line =
        EntryLine::Timed(QTime(9, 0), QTime(9, 30), 30, QStringLiteral("DESIGN   "));
    for (int r = 0; r < std::max(runs, 21); ++r) {
        appends.push_back(Measure::millisecondsOf([&] {
            program.history().push(new InsertEntriesCommand(
                log, {{log.count()}, {QStringLiteral("12-13-26")}, {line}},
                QStringLiteral("Stop")));
            window.ScrollToLastEntry();
            QApplication::processEvents();
        }));
    }
    const QModelIndex last = log.index(int(log.count() - 1));
    if (!window.List1->viewport()->rect().intersects(window.List1->visualRect(last))) {
        std::fprintf(stderr, "the appended entry is not in view\n");
        return 1;
    }

    std::vector<double> writes, writeFloors;
    QByteArray saved;
    for (int r = 0; r < runs; ++r) {
        bool written = false;
        writes.push_back(
            Measure::millisecondsOf([&] { written = program.files().WriteFile(out); }));
        QApplication::processEvents();
        if (r == 0) {
            QFile file(out);
            if (!file.open(QIODevice::ReadOnly))
                return 1;
            saved = file.readAll();
        }
        bool floorWritten = false;
        writeFloors.push_back(
            Measure::millisecondsOf([&] { floorWritten = writeSyncRename(floorOut, saved); }));
        if (!written || !floorWritten)
            return 1;
    }
    if (!saved.startsWith(bytes)) {
        std::fprintf(stderr, "the saved file differs from the one read\n");
        return 1;
    }

    QStringList lines;
    lines.reserve(log.count());
    for (qsizetype i = 0; i < log.count(); ++i)
        lines.append(QString(log.line(i)));
    std::vector<double> totals, totalFloors;
    qint64 sink = 0;
    QString text;
    for (int r = 0; r < runs; ++r) {
        totalFloors.push_back(Measure::millisecondsOf([&] { sink += loopOverLines(lines); }));
        totals.push_back(Measure::millisecondsOf([&] { text = program.logCommands().Find_Total_Times(); }));
    }
    if (*shown > 0 || text.isEmpty() || sink == 42)
        return 1;

    using Measure::median;
    std::printf("%d %.3f %.3f %.1f %.3f %.3f %.3f %.3f %.3f\n", entries, median(reads),
                median(readFloors), (resident - emptyResident) / entries, median(appends),
                median(writes), median(writeFloors), median(totals), median(totalFloors));
    return 0;
}

struct Row
{
    int entries = 0;
    double read = 0, readFloor = 0, perEntry = 0, append = 0, write = 0, writeFloor = 0,
           totals = 0, totalsFloor = 0;
};

const char *verdict(bool holds)
{
    return holds ? "holds" : "MISSED";
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments().mid(1);
    int runs = 7;
    if (args.size() >= 2 && args.first() == QLatin1String("--runs")) {
        runs = std::max(1, args.at(1).toInt());
        args = args.mid(2);
    }
    if (args.size() == 2 && args.first() == QLatin1String("--one"))
        return runOne(args.at(1).toInt(), runs);
    if (args.isEmpty())
        args = {QStringLiteral("1000"), QStringLiteral("100000"), QStringLiteral("1000000")};

    // Each size in a process of its own, so memory is counted from the same
    // empty program.
    std::vector<Row> rows;
    for (const QString &size : std::as_const(args)) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QApplication::applicationFilePath(),
                    {QStringLiteral("--runs"), QString::number(runs), QStringLiteral("--one"),
                     size});
        if (!child.waitForFinished(600000) || child.exitCode() != 0) {
            std::printf("%s entries: the run failed\n", qPrintable(size));
            return 1;
        }
        const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
        if (f.size() != 9)
            return 1;
        rows.push_back({f[0].toInt(), f[1].toDouble(), f[2].toDouble(), f[3].toDouble(),
                        f[4].toDouble(), f[5].toDouble(), f[6].toDouble(), f[7].toDouble(),
                        f[8].toDouble()});
    }

    std::printf("median of %d runs; ms unless named; ratio = figure / its floor\n", runs);
    std::printf("%9s | %8s %8s %5s | %8s | %7s %5s | %8s %8s %5s | %8s %8s %5s\n", "entries",
                "read", "floor", "ratio", "B/entry", "append", "x1st", "write", "floor",
                "ratio", "totals", "floor", "ratio");
    const double firstAppend = rows.front().append;
    for (const Row &r : rows)
        std::printf("%9d | %8.2f %8.2f %5.2f | %8.1f | %7.3f %5.2f | %8.2f %8.2f %5.2f | "
                    "%8.2f %8.2f %5.2f\n",
                    r.entries, r.read, r.readFloor, r.read / r.readFloor, r.perEntry, r.append,
                    r.append / firstAppend, r.write, r.writeFloor, r.write / r.writeFloor,
                    r.totals, r.totalsFloor, r.totals / r.totalsFloor);
    const Row &big = rows.back();
    std::printf("at %d entries: read within 3x %s; under 80 B an entry %s; append under 2 ms "
                "%s; write within 1.5x %s; totals within 2x %s\n",
                big.entries, verdict(big.read <= 3 * big.readFloor), verdict(big.perEntry < 80),
                verdict(big.append < 2), verdict(big.write <= 1.5 * big.writeFloor),
                verdict(big.totals <= 2 * big.totalsFloor));
    return 0;
}
