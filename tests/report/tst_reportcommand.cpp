/*
 * Runs the built brindlewax program with --report and --export through runCommand and checks its
 * standard output, standard error and exit status exactly. initTestCase writes every log the data
 * rows name into one temporary directory, and run hands that directory to runCommand, so the rows
 * name their logs relative to it. outputs covers the formats, groupings, encodings, overflowing
 * sums, unreadable dates and argument errors in one table. weekFollowsLocale builds a log around
 * today's date and runs the program under two locales. longCommentGoesOutAsItIsRead checks both
 * the output and the peak memory of one 64 MiB entry.
 */
#include "ReportCommandRun.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>

// brindlewax --report and --export, run as a user runs them: the real
// program, with no display, its output and exit status.
class TestReportCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Writes the shared logs once for every test function; a failed check here stops the whole
    // run, so no row reads a half-built directory.
    void initTestCase();
    void outputs_data();
    void outputs();
    void weekFollowsLocale_data();
    void weekFollowsLocale();
    void longCommentGoesOutAsItIsRead();

private:
    using Result = CommandResult;
    // Runs the program in the temporary directory; the C.UTF-8 default gives the rows one fixed
    // locale, and outputFile is passed on to runCommand as given.
    Result run(const QStringList &arguments, const QString &locale = QStringLiteral("C.UTF-8"),
               const QString &outputFile = QString())
    {
        return runCommand(m_dir.path(), arguments, locale, outputFile);
    }
    void write(const QString &name, const QByteArray &bytes);

    // Holds every log the rows read; it lives as long as the test object, so files written in
    // initTestCase are still there for each data row.
    QTemporaryDir m_dir;
};

namespace {

// Four entries in the log's MM-DD-YY form, each ending in CRLF. The -10 DESIGN line lowers that
// day's sum: 90 - 10 = 80 minutes, or 1:20, so the whole log totals 30 + 80 + 20 = 130 minutes,
// which is 2:10 or 2.17 hours. The last comment holds a comma and quotes, to test CSV and JSON
// escaping.
const QByteArray Fixed = "02-28-26 09:00 09:30   30 CODE      \r\n"
                         "03-01-26 09:00 10:30   90 DESIGN    \r\n"
                         "03-01-26 00:00 00:00  -10 DESIGN     Interrupted\r\n"
                         "03-02-26 10:00 10:20   20 CODE      parser, \"fast\" path\r\n";

} // namespace

void TestReportCommand::initTestCase()
{
    QVERIFY(m_dir.isValid());
    write(QStringLiteral("fixed.tlg"), Fixed);
    write(QStringLiteral("empty.tlg"), QByteArray());
    // Windows-1252: "Café" in the comment.
    write(QStringLiteral("latin1.tlg"), "03-02-26 09:00 09:10   10 CODE      Caf\xe9\r\n");
    // UTF-16 with its mark, little-endian.
    QByteArray wide("\xff\xfe");
    // The text is built as a QString so its UTF-16 units can be copied out after the byte-order
    // mark; size() * 2 is their byte count.
    const QString text = QStringLiteral("03-02-26 09:00 09:10   10 CODE      Caf\u00e9\r\n");
    wide.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    write(QStringLiteral("utf16.tlg"), wide);
    // The second line's 630 minutes (10:30, 10.50 hours) needs wider time and hours columns than
    // the first line does.
    write(QStringLiteral("widths.tlg"), "03-01-26 09:00 09:30   30 CODE      \r\n"
                                        "03-02-26 08:00 18:30  630 DESIGN    \r\n");
    // Counts no sum can hold, as a hand-edited log may have them.
    write(QStringLiteral("huge-counts.tlg"), "03-02-26 09:00 10:00   60 CODE      \r\n"
                                             "03-02-26 09:00 10:00 9E99 CODE      \r\n"
                                             "03-02-26 09:00 10:00 9E99 CODE      \r\n");
    // Two lines whose dates cannot be read, around one that can: the period rows expect them
    // counted as skipped, and the all-entries row expects them exported with blank fields.
    write(QStringLiteral("undated.tlg"), "junk\r\n"
                                         "03-01-26 09:00 09:30   30 CODE      \r\n"
                                         "xx-xx-xx 09:00 09:10   10 CODE      \r\n");
    // One line of NULs longer than any log the program opens, on no disk:
    // the file is sparse.
    QFile tooLong(QDir(m_dir.path()).filePath(QStringLiteral("too-long.tlg")));
    QVERIFY(tooLong.open(QIODevice::WriteOnly));
    // One GiB plus 16 bytes, just past the 1 GiB the program names in its error; resize leaves the
    // file all NULs with no line break.
    QVERIFY(tooLong.resize((qint64(1) << 30) + 16));
    tooLong.close();
    QDir(m_dir.path()).mkdir(QStringLiteral("folder"));
    // A named pipe with mode 0600 and no writer; the pipe row expects the program to refuse it
    // instead of blocking while it opens it.
    QCOMPARE(::mkfifo(QFile::encodeName(QDir(m_dir.path()).filePath(QStringLiteral("pipe")))
                          .constData(),
                      0600),
             0);
}

void TestReportCommand::write(const QString &name, const QByteArray &bytes)
{
    QFile file(QDir(m_dir.path()).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Checks that every byte was written; QFile closes the file when it leaves scope, before any
    // child reads it.
    QCOMPARE(file.write(bytes), bytes.size());
}

void TestReportCommand::outputs_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    // Each row gives the arguments, the exit status and the exact stdout and stderr; CSV rows pass
    // \r\n to lines() because CSV output ends its lines with CRLF. On 03-01 the 90 and -10 entries
    // show as 1:20.
    QTest::newRow("text by day, every entry")
        << QStringList{"--report", "fixed.tlg"} << 0
        << lines({"Brindlewax report: all entries, by day", "", "Date        Time  Hours",
                  "2026-02-28  0:30   0.50", "2026-03-01  1:20   1.33", "2026-03-02  0:20   0.33",
                  "Total       2:10   2.17"})
        << "";
    // The period mixes the log's 03-01-26 form with ISO 2026-03-02; leaving out 02-28 leaves 80 +
    // 20 = 100 minutes.
    QTest::newRow("CSV by task over a range")
        << QStringList{"--report", "--period", "03-01-26..2026-03-02", "--by", "task", "--format",
                       "csv", "fixed.tlg"}
        << 0
        << lines({"task,minutes,time,hours", "DESIGN,80,1:20,1.33", "CODE,20,0:20,0.33",
                  "Total,100,1:40,1.67"},
                 "\r\n")
        << "";
    // Here the weeks start on Monday: 02-28 is a Saturday and 03-01 a Sunday, so both fall in the
    // week of 2026-02-23, and 03-02 starts the next week; the total still counts the -10 entry,
    // 130 minutes.
    QTest::newRow("JSON by week and task, options with =")
        << QStringList{"--report", "--period=all", "--by=week,task", "--format=json", "fixed.tlg"}
        << 0
        << lines({"{", "  \"from\": null,", "  \"to\": null,", "  \"by\": \"week,task\",",
                  "  \"rows\": [",
                  "    {\"week\": \"2026-02-23\", \"task\": \"CODE\", \"minutes\": 30, "
                  "\"time\": \"0:30\", \"hours\": 0.50},",
                  "    {\"week\": \"2026-02-23\", \"task\": \"DESIGN\", \"minutes\": 80, "
                  "\"time\": \"1:20\", \"hours\": 1.33},",
                  "    {\"week\": \"2026-03-02\", \"task\": \"CODE\", \"minutes\": 20, "
                  "\"time\": \"0:20\", \"hours\": 0.33}",
                  "  ],",
                  "  \"total\": {\"minutes\": 130, \"time\": \"2:10\", \"hours\": 2.17}", "}"})
        << "";
    // The export keeps each entry as written, the -10 line included, and doubles the quotes inside
    // the quoted comment.
    QTest::newRow("export CSV")
        << QStringList{"--export", "csv", "fixed.tlg"} << 0
        << lines({"date,start,stop,minutes,task,comment", "2026-02-28,09:00,09:30,30,CODE,",
                  "2026-03-01,09:00,10:30,90,DESIGN,",
                  "2026-03-01,00:00,00:00,-10,DESIGN,Interrupted",
                  "2026-03-02,10:00,10:20,20,CODE,\"parser, \"\"fast\"\" path\""},
                 "\r\n")
        << "";
    QTest::newRow("export JSON of one day")
        << QStringList{"--export", "json", "--period", "2026-02-28..2026-02-28", "fixed.tlg"} << 0
        << lines({"[",
                  "  {\"date\": \"2026-02-28\", \"start\": \"09:00\", \"stop\": \"09:30\", "
                  "\"minutes\": 30, \"task\": \"CODE\", \"comment\": \"\"}",
                  "]"})
        << "";
    // The Windows-1252 é byte and, in the next row, the UTF-16 log both come out as the same UTF-8
    // line.
    QTest::newRow("8-bit log exports UTF-8")
        << QStringList{"--export", "csv", "latin1.tlg"} << 0
        << lines({"date,start,stop,minutes,task,comment", "2026-03-02,09:00,09:10,10,CODE,Café"},
                 "\r\n")
        << "";
    QTest::newRow("UTF-16 log exports UTF-8")
        << QStringList{"--export", "csv", "utf16.tlg"} << 0
        << lines({"date,start,stop,minutes,task,comment", "2026-03-02,09:00,09:10,10,CODE,Café"},
                 "\r\n")
        << "";
    // An empty log still prints the header and a zero total; its JSON export is an empty array.
    QTest::newRow("empty log")
        << QStringList{"--report", "--by", "task", "empty.tlg"} << 0
        << lines({"Brindlewax report: all entries, by task", "", "Task   Time  Hours",
                  "Total  0:00   0.00"})
        << "";
    QTest::newRow("export of an empty log")
        << QStringList{"--export", "json", "empty.tlg"} << 0 << "[]\n" << "";
    QTest::newRow("times of different widths")
        << QStringList{"--report", "widths.tlg"} << 0
        << lines({"Brindlewax report: all entries, by day", "", "Date         Time  Hours",
                  "2026-03-01   0:30   0.50", "2026-03-02  10:30  10.50",
                  "Total       11:00  11.00"})
        << "";
    // The two 9E99 counts push the sum past what it can hold, so it stops at 9223372036854775807
    // minutes. Divided by 60, that is 153722867280912930 hours with 7 minutes over, the time
    // shown. In text, the note ends stdout and the status stays 0.
    const QString tooLarge = "A count was too large: the sums stop at the largest number of minutes.";
    QTest::newRow("sums too large stop and say so")
        << QStringList{"--report", "huge-counts.tlg"} << 0
        << lines({"Brindlewax report: all entries, by day", "",
                  "Date                         Time                  Hours",
                  "2026-03-02  153722867280912930:07  153722867280912930.12",
                  "Total       153722867280912930:07  153722867280912930.12", "",
                  qPrintable(tooLarge)})
        << "";
    // In CSV the same note goes to stderr, so stdout holds only rows.
    QTest::newRow("sums too large in CSV, said on the side")
        << QStringList{"--report", "--format", "csv", "huge-counts.tlg"} << 0
        << lines({"date,minutes,time,hours",
                  "2026-03-02,9223372036854775807,153722867280912930:07,153722867280912930.12",
                  "Total,9223372036854775807,153722867280912930:07,153722867280912930.12"},
                 "\r\n")
        << "brindlewax: " + tooLarge + "\n";
    // With a period each date must be read, so the two unreadable lines are counted as skipped.
    // Over all entries none is skipped: the junk line exports with nothing but a 0 count, and the
    // xx-xx-xx line keeps everything but its date.
    const QString skipped = "brindlewax: 2 lines were skipped: their dates cannot be read\n";
    QTest::newRow("report of a period counts the lines without a date")
        << QStringList{"--report", "--period", "2026-03-01..2026-03-01", "undated.tlg"} << 0
        << lines({"Brindlewax report: 2026-03-01, by day", "", "Date        Time  Hours",
                  "2026-03-01  0:30   0.50", "Total       0:30   0.50"})
        << skipped;
    QTest::newRow("export of a period counts the lines without a date")
        << QStringList{"--export", "csv", "--period", "2026-03-01..2026-03-01", "undated.tlg"}
        << 0
        << lines({"date,start,stop,minutes,task,comment", "2026-03-01,09:00,09:30,30,CODE,"},
                 "\r\n")
        << skipped;
    QTest::newRow("all entries skip no line")
        << QStringList{"--export", "csv", "undated.tlg"} << 0
        << lines({"date,start,stop,minutes,task,comment", ",,,0,,",
                  "2026-03-01,09:00,09:30,30,CODE,", ",09:00,09:10,10,CODE,"},
                 "\r\n")
        << "";

    // Errors in the arguments exit with 2 and print nothing on stdout; files that cannot be read
    // exit with 1.
    const QString periods = "brindlewax: unknown period \"%1\": use today, yesterday, week, "
                            "last-week, month, last-month, all, or FROM..TO with dates such as "
                            "2026-03-02\n";
    QTest::newRow("unknown period") << QStringList{"--report", "--period", "fortnight", "fixed.tlg"}
                                    << 2 << "" << periods.arg("fortnight");
    QTest::newRow("reversed period")
        << QStringList{"--report", "--period", "2026-03-02..2026-03-01", "fixed.tlg"} << 2 << ""
        << "brindlewax: the period \"2026-03-02..2026-03-01\" ends before it begins: give its "
           "first day first\n";
    // February 30 does not exist, so the range fails as an unknown period rather than as a
    // reversed one.
    QTest::newRow("impossible day")
        << QStringList{"--report", "--period", "2026-02-30..2026-03-01", "fixed.tlg"} << 2 << ""
        << periods.arg("2026-02-30..2026-03-01");
    QTest::newRow("unknown grouping")
        << QStringList{"--report", "--by", "month", "fixed.tlg"} << 2 << ""
        << "brindlewax: unknown grouping \"month\": use day, week, log or task, or day or week, "
           "log and task joined in that order, such as day,task, log,task or week,log,task\n";
    // Groupings must keep the order day or week, then log, then task; task,log is rejected with
    // the same message as an unknown word.
    QTest::newRow("grouping in another order")
        << QStringList{"--report", "--by", "task,log", "fixed.tlg"} << 2 << ""
        << "brindlewax: unknown grouping \"task,log\": use day, week, log or task, or day or "
           "week, log and task joined in that order, such as day,task, log,task or "
           "week,log,task\n";
    QTest::newRow("unknown report format")
        << QStringList{"--report", "--format", "xml", "fixed.tlg"} << 2 << ""
        << "brindlewax: unknown format \"xml\": use text, csv or json\n";
    QTest::newRow("unknown export format")
        << QStringList{"--export", "text", "fixed.tlg"} << 2 << ""
        << "brindlewax: unknown format \"text\": use csv, json or ics\n";
    QTest::newRow("no log") << QStringList{"--report"} << 2 << ""
                            << "brindlewax: name the log file to read\n";
    QTest::newRow("report and export")
        << QStringList{"--report", "--export", "csv", "fixed.tlg"} << 2 << ""
        << "brindlewax: give --report or --export, not both\n";
    QTest::newRow("grouping of an export")
        << QStringList{"--export", "csv", "--by", "task", "fixed.tlg"} << 2 << ""
        << "brindlewax: --by and --format go with --report; --export takes its format itself "
           "(--export csv)\n";
    QTest::newRow("format of an export")
        << QStringList{"--export", "csv", "--format", "json", "fixed.tlg"} << 2 << ""
        << "brindlewax: --by and --format go with --report; --export takes its format itself "
           "(--export csv)\n";
    QTest::newRow("period alone") << QStringList{"--period", "week", "fixed.tlg"} << 2 << ""
                                  << "brindlewax: --period goes with --report\n";
    // Option-parsing errors add a second line pointing to --help.
    QTest::newRow("unknown option") << QStringList{"--report", "--bogus", "fixed.tlg"} << 2 << ""
                                    << "brindlewax: Unknown option 'bogus'.\n"
                                       "Try 'brindlewax --help' for more information.\n";
    QTest::newRow("missing value") << QStringList{"--report", "fixed.tlg", "--by"} << 2 << ""
                                   << "brindlewax: Missing value after '--by'.\n"
                                      "Try 'brindlewax --help' for more information.\n";
    // Read failures put the system's error text after the file name.
    QTest::newRow("missing log")
        << QStringList{"--report", "missing.tlg"} << 1 << ""
        << "brindlewax: cannot read missing.tlg: No such file or directory\n";
    QTest::newRow("folder") << QStringList{"--export", "csv", "folder"} << 1 << ""
                            << "brindlewax: cannot read folder: Is a directory\n";
    // Refused at once: a pipe with no writer is never waited on.
    QTest::newRow("pipe") << QStringList{"--report", "pipe"} << 1 << ""
                          << "brindlewax: cannot read pipe: Not a regular file\n";
    const QString tooLongLine =
        "brindlewax: cannot read too-long.tlg: a line is longer than a log can hold (1 GiB)\n";
    QTest::newRow("report of a line too long") << QStringList{"--report", "too-long.tlg"} << 1
                                               << "" << tooLongLine;
}

// err is compared first so that a failing row shows the program's own message before any mismatch
// in output or status.
void TestReportCommand::outputs()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Result result = run(arguments);
    QCOMPARE(result.err, err);
    QCOMPARE(result.out, out);
    QCOMPARE(result.status, status);
}

void TestReportCommand::weekFollowsLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("firstDay");
    QTest::newRow("weeks from Monday") << "en_GB.UTF-8" << int(Qt::Monday);
    QTest::newRow("weeks from Sunday") << "en_US.UTF-8" << int(Qt::Sunday);
}

// "This week" is the week of the day the program runs, in the locale's
// weeks: the Sunday before this Monday-based week belongs to it only when
// weeks start on Sunday.
void TestReportCommand::weekFollowsLocale()
{
    QFETCH(QString, locale);
    QFETCH(int, firstDay);
    // Two tries: if the date changes while the program runs, the expected dates are rebuilt once,
    // and a second change fails the test.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QDate today = QDate::currentDate();
        // Qt counts Monday as 1 and Sunday as 7, so this lands on the Sunday just before the
        // current Monday-based week; on a Sunday it is the Sunday a week back.
        const QDate sunday = today.addDays(-today.dayOfWeek()); // before this Monday's week
        // Steps back to the locale's first day. On a Wednesday (3) with Sunday (7) first, (3 - 7 +
        // 7) % 7 = 3 days back, which is that same Sunday; with Monday first it lands on the day
        // after it.
        const QDate weekStart = today.addDays(-((today.dayOfWeek() - firstDay + 7) % 7));
        auto entry = [](const QDate &day, const char *line) {
            return day.toString(QStringLiteral("MM-dd-yy")).toLatin1() + ' ' + line + "\r\n";
        };
        // The entry two weeks back is outside either week and today's 60 DESIGN minutes always
        // count, so only the Sunday entry depends on the locale.
        write(QStringLiteral("week.tlg"), entry(today.addDays(-14), "09:00 09:15   15 TEST      ")
                                               + entry(sunday, "09:00 09:30   30 CODE      ")
                                               + entry(today, "09:00 10:00   60 DESIGN    "));
        const Result result = run({QStringLiteral("--report"), QStringLiteral("--period"),
                                   QStringLiteral("week"), QStringLiteral("--by"),
                                   QStringLiteral("task"), QStringLiteral("--format"),
                                   QStringLiteral("csv"), QStringLiteral("week.tlg")},
                                  locale);
        if (QDate::currentDate() != today)
            continue; // midnight passed while the program ran
        // On a Sunday with Sunday weeks, weekStart is today and the earlier Sunday falls outside,
        // so CODE is left out under both locales.
        const bool sundayCounts = sunday >= weekStart;
        const QString expected = QStringLiteral("task,minutes,time,hours\r\n")
            + (sundayCounts ? QStringLiteral("CODE,30,0:30,0.50\r\n") : QString())
            + QStringLiteral("DESIGN,60,1:00,1.00\r\n")
            + (sundayCounts ? QStringLiteral("Total,90,1:30,1.50\r\n")
                            : QStringLiteral("Total,60,1:00,1.00\r\n"));
        QCOMPARE(result.err, QString());
        QCOMPARE(result.out, expected);
        QCOMPARE(result.status, 0);
        return;
    }
    QFAIL("the day changed twice");
}

// An entry of one long line (a comment of 64 MiB) is written out while it
// is read: the program holds it a few times over, never once more for each
// step of its way out, so a longer one still fits in memory.
void TestReportCommand::longCommentGoesOutAsItIsRead()
{
    // 64 MiB of 'x' follows the entry's head with no line break until the end, so the whole
    // comment is one line.
    constexpr qsizetype Comment = qsizetype(64) << 20;
    const QByteArray head = "03-02-26 09:00 09:30   30 CODE      ";
    write(QStringLiteral("long-comment.tlg"), head + QByteArray(Comment, 'x') + "\r\n");
    // The JSON is read back below from long-comment.json in the temporary directory.
    const Result result = run({QStringLiteral("--export"), QStringLiteral("json"),
                               QStringLiteral("long-comment.tlg")},
                              QStringLiteral("C.UTF-8"), QStringLiteral("long-comment.json"));
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);

    // The largest of the children this test has run, the program above. The
    // address checker keeps shadow copies of every allocation, so its build
    // says nothing about the program's own memory.
#ifndef __SANITIZE_ADDRESS__
    rusage children{};
    // RUSAGE_CHILDREN gives the largest resident size among the waited-for children of this test,
    // in kilobytes on Linux, hence the 1024.
    QCOMPARE(getrusage(RUSAGE_CHILDREN, &children), 0);
    const qint64 peak = qint64(children.ru_maxrss) * 1024;
    // The limit is six times the comment, 384 MiB; on failure the message gives the peak in MiB.
    QVERIFY2(peak < 6 * Comment, qPrintable(QStringLiteral("%1 MiB").arg(peak >> 20)));
#endif

    QFile output(QDir(m_dir.path()).filePath(QStringLiteral("long-comment.json")));
    QVERIFY(output.open(QIODevice::ReadOnly));
    // The whole comment must come out unchanged inside the JSON, between the fixed head and the
    // closing bracket.
    QCOMPARE(output.readAll(),
             "[\n  {\"date\": \"2026-03-02\", \"start\": \"09:00\", \"stop\": \"09:30\", "
             "\"minutes\": 30, \"task\": \"CODE\", \"comment\": \""
                 + QByteArray(Comment, 'x') + "\"}\n]\n");
}

QTEST_GUILESS_MAIN(TestReportCommand)
#include "tst_reportcommand.moc"
