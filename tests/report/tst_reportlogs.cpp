/*
 * Runs the brindlewax program on logs written into a temporary folder and compares its standard
 * error, standard output and exit status with each row's expectations. initTestCase writes the
 * logs once for the whole class, and the arguments name them by paths relative to that folder,
 * which is passed to runCommand. outputs_data covers reports grouped by log, task, day and week,
 * in CSV and JSON, and exports of entries. unreadableLogs_data covers logs that are missing or are
 * folders. Both tables share the columns from addColumns, so unreadableLogs can reuse outputs
 * unchanged.
 */
#include "ReportCommandRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// brindlewax --report and --export of several logs (a team's, or one
// person's of several years), run as a user runs them: the real program,
// with no display, its output and exit status.
class TestReportLogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void outputs_data();
    void outputs();
    void unreadableLogs_data();
    void unreadableLogs();

private:
    // Writes the bytes to a file under the temporary folder and fails the test if the file cannot
    // be opened or fully written. QVERIFY and QCOMPARE return only from this void helper, so
    // initTestCase goes on after a failure here.
    void write(const QString &name, const QByteArray &bytes);

    // Removed together with its contents when the test object is destroyed.
    QTemporaryDir m_dir;
};

namespace {

// Fixed totals 30 + 90 - 10 + 20 = 130 minutes, or 2:10, split into CODE 30 + 20 = 50 and DESIGN
// 90 - 10 = 80. Other totals 60 + 20 + 15 = 95. The last comment holds a comma and quotes, to test
// quoting in exports.
const QByteArray Fixed = "02-28-26 09:00 09:30   30 CODE      \r\n"
                         "03-01-26 09:00 10:30   90 DESIGN    \r\n"
                         "03-01-26 00:00 00:00  -10 DESIGN     Interrupted\r\n"
                         "03-02-26 10:00 10:20   20 CODE      parser, \"fast\" path\r\n";
// Another person's log: its entry of 03-02-26 is the same as one of Fixed.
const QByteArray Other = "03-01-26 13:00 14:00   60 CODE      \r\n"
                         "03-02-26 10:00 10:20   20 CODE      parser, \"fast\" path\r\n"
                         "03-03-26 09:00 09:15   15 TEST      \r\n";

// Both data tables use these four columns, which lets outputs fetch from either table.
void addColumns()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
}

} // namespace

void TestReportLogs::initTestCase()
{
    // If the temporary folder could not be made, no row would have any logs to read.
    QVERIFY(m_dir.isValid());
    QDir dir(m_dir.path());
    write(QStringLiteral("fixed.tlg"), Fixed);
    write(QStringLiteral("other.tlg"), Other);
    // An empty log can be read and adds nothing. This sets it apart from a missing log in the
    // unreadable cases.
    write(QStringLiteral("empty.tlg"), QByteArray());
    // Two people's logs of the same name.
    QVERIFY(dir.mkdir(QStringLiteral("alice")));
    QVERIFY(dir.mkdir(QStringLiteral("bob")));
    write(QStringLiteral("alice/work.tlg"), Fixed);
    write(QStringLiteral("bob/work.tlg"), Other);
    // A folder named as a log is the directory case of an unreadable log.
    QVERIFY(dir.mkdir(QStringLiteral("folder")));
}

void TestReportLogs::write(const QString &name, const QByteArray &bytes)
{
    QFile file(QDir(m_dir.path()).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void TestReportLogs::outputs_data()
{
    addColumns();
    // Both logs merged by task: CODE 50 + 80 = 130, DESIGN 80, TEST 15, for a total of 225, or
    // 3:45. The status is 0 and standard error stays empty.
    QTest::newRow("two logs by task")
        << QStringList{"--report", "--by", "task", "fixed.tlg", "other.tlg"} << 0
        << lines({"Brindlewax report: all entries, by task", "", "Task    Time  Hours",
                  "CODE    2:10   2.17", "DESIGN  1:20   1.33", "TEST    0:15   0.25",
                  "Total   3:45   3.75"})
        << "";
    // Grouped by log, each row is one file: fixed.tlg with 130 and other.tlg with 95.
    QTest::newRow("by log")
        << QStringList{"--report", "--by", "log", "fixed.tlg", "other.tlg"} << 0
        << lines({"Brindlewax report: all entries, by log", "", "Log        Time  Hours",
                  "fixed.tlg  2:10   2.17", "other.tlg  1:35   1.58", "Total      3:45   3.75"})
        << "";
    // Even a single log gets its own row, followed by a Total row equal to it.
    QTest::newRow("by log of one log")
        << QStringList{"--report", "--by", "log", "--format", "csv", "fixed.tlg"} << 0
        << lines({"log,minutes,time,hours", "fixed.tlg,130,2:10,2.17", "Total,130,2:10,2.17"},
                 "\r\n")
        << "";
    QTest::newRow("by log and task")
        << QStringList{"--report", "--by", "log,task", "--format", "csv", "fixed.tlg",
                       "other.tlg"}
        << 0
        << lines({"log,task,minutes,time,hours", "fixed.tlg,CODE,50,0:50,0.83",
                  "fixed.tlg,DESIGN,80,1:20,1.33", "other.tlg,CODE,80,1:20,1.33",
                  "other.tlg,TEST,15,0:15,0.25", "Total,,225,3:45,3.75"},
                 "\r\n")
        << "";
    // The period keeps one day and names it in the title. The -10 line still counts, leaving
    // fixed.tlg's DESIGN at 80 = 1:20, beside other.tlg's 60 of CODE.
    QTest::newRow("by day, log and task")
        << QStringList{"--report", "--by", "day,log,task", "--period", "2026-03-01..2026-03-01",
                       "other.tlg", "fixed.tlg"}
        << 0
        << lines({"Brindlewax report: 2026-03-01, by day, log and task", "",
                  "Date        Log        Task    Time  Hours",
                  "2026-03-01  other.tlg  CODE    1:00   1.00",
                  "2026-03-01  fixed.tlg  DESIGN  1:20   1.33",
                  "Total                          2:20   2.33"})
        << "";
    // Weeks start on Monday here. 2026-02-28 and Sunday 2026-03-01 belong to the week of
    // 2026-02-23, where fixed.tlg has 30 + 90 - 10 = 110, then 20 in the next week; other.tlg has
    // 60, then 20 + 15 = 35.
    QTest::newRow("by week and log in JSON")
        << QStringList{"--report", "--by", "week,log", "--format", "json", "fixed.tlg",
                       "other.tlg"}
        << 0
        << lines({"{", "  \"from\": null,", "  \"to\": null,", "  \"by\": \"week,log\",",
                  "  \"rows\": [",
                  "    {\"week\": \"2026-02-23\", \"log\": \"fixed.tlg\", \"minutes\": 110, "
                  "\"time\": \"1:50\", \"hours\": 1.83},",
                  "    {\"week\": \"2026-02-23\", \"log\": \"other.tlg\", \"minutes\": 60, "
                  "\"time\": \"1:00\", \"hours\": 1.00},",
                  "    {\"week\": \"2026-03-02\", \"log\": \"fixed.tlg\", \"minutes\": 20, "
                  "\"time\": \"0:20\", \"hours\": 0.33},",
                  "    {\"week\": \"2026-03-02\", \"log\": \"other.tlg\", \"minutes\": 35, "
                  "\"time\": \"0:35\", \"hours\": 0.58}",
                  "  ],",
                  "  \"total\": {\"minutes\": 225, \"time\": \"3:45\", \"hours\": 3.75}", "}"})
        << "";
    // Entries are not merged across logs: the identical 20-minute line in each log gives 40.
    QTest::newRow("the same entry in two logs counts twice")
        << QStringList{"--report", "--by", "task", "--period", "2026-03-02..2026-03-02",
                       "--format", "csv", "fixed.tlg", "other.tlg"}
        << 0 << lines({"task,minutes,time,hours", "CODE,40,0:40,0.67", "Total,40,0:40,0.67"}, "\r\n")
        << "";
    // Naming one file twice reads it twice: 2 × 130 = 260.
    QTest::newRow("the same log twice counts twice")
        << QStringList{"--report", "--by", "log", "--format", "csv", "fixed.tlg", "fixed.tlg"}
        << 0
        << lines({"log,minutes,time,hours", "fixed.tlg,260,4:20,4.33", "Total,260,4:20,4.33"},
                 "\r\n")
        << "";
    // A log is shown by its file name alone when no other log shares it, so alice/work.tlg shows
    // as work.tlg.
    QTest::newRow("a log is named without its folder")
        << QStringList{"--report", "--by", "log", "--format", "csv", "alice/work.tlg",
                       "other.tlg"}
        << 0
        << lines({"log,minutes,time,hours", "work.tlg,130,2:10,2.17", "other.tlg,95,1:35,1.58",
                  "Total,225,3:45,3.75"},
                 "\r\n")
        << "";
    // When two logs share a file name, each keeps the path it was given, so their rows stay apart.
    QTest::newRow("logs of the same name keep their folders")
        << QStringList{"--report", "--by", "log", "--format", "csv", "alice/work.tlg",
                       "bob/work.tlg"}
        << 0
        << lines({"log,minutes,time,hours", "alice/work.tlg,130,2:10,2.17",
                  "bob/work.tlg,95,1:35,1.58", "Total,225,3:45,3.75"},
                 "\r\n")
        << "";
    // The export lists every entry of every log, the -10 line included, with ISO dates. The
    // comment is quoted the CSV way: the comma forces quotes, and each inner quote is doubled.
    QTest::newRow("export of two logs in CSV")
        << QStringList{"--export", "csv", "fixed.tlg", "other.tlg"} << 0
        << lines({"log,date,start,stop,minutes,task,comment",
                  "fixed.tlg,2026-02-28,09:00,09:30,30,CODE,",
                  "fixed.tlg,2026-03-01,09:00,10:30,90,DESIGN,",
                  "fixed.tlg,2026-03-01,00:00,00:00,-10,DESIGN,Interrupted",
                  "fixed.tlg,2026-03-02,10:00,10:20,20,CODE,\"parser, \"\"fast\"\" path\"",
                  "other.tlg,2026-03-01,13:00,14:00,60,CODE,",
                  "other.tlg,2026-03-02,10:00,10:20,20,CODE,\"parser, \"\"fast\"\" path\"",
                  "other.tlg,2026-03-03,09:00,09:15,15,TEST,"},
                 "\r\n")
        << "";
    // The period keeps 2026-03-02 and 2026-03-03. Inner quotes are escaped with a backslash, and
    // an empty comment is still written as an empty string.
    QTest::newRow("export of two logs in JSON")
        << QStringList{"--export", "json", "--period", "2026-03-02..2026-03-03", "fixed.tlg",
                       "other.tlg"}
        << 0
        << lines({"[",
                  "  {\"log\": \"fixed.tlg\", \"date\": \"2026-03-02\", \"start\": \"10:00\", "
                  "\"stop\": \"10:20\", \"minutes\": 20, \"task\": \"CODE\", "
                  "\"comment\": \"parser, \\\"fast\\\" path\"},",
                  "  {\"log\": \"other.tlg\", \"date\": \"2026-03-02\", \"start\": \"10:00\", "
                  "\"stop\": \"10:20\", \"minutes\": 20, \"task\": \"CODE\", "
                  "\"comment\": \"parser, \\\"fast\\\" path\"},",
                  "  {\"log\": \"other.tlg\", \"date\": \"2026-03-03\", \"start\": \"09:00\", "
                  "\"stop\": \"09:15\", \"minutes\": 15, \"task\": \"TEST\", "
                  "\"comment\": \"\"}",
                  "]"})
        << "";
}

void TestReportLogs::outputs()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // err is compared first, so a failed run shows its error message rather than a bare output
    // mismatch.
    const CommandResult result = runCommand(m_dir.path(), arguments);
    QCOMPARE(result.err, err);
    QCOMPARE(result.out, out);
    QCOMPARE(result.status, status);
}

// A log that cannot be read is named and left out, and the output said to
// be incomplete; the others are still reported.
void TestReportLogs::unreadableLogs_data()
{
    addColumns();
    // The readable log is still reported in full, but the status turns to 1. Standard error names
    // the missing file and then counts it against the logs given.
    QTest::newRow("one unreadable log among two")
        << QStringList{"--report", "--by", "log", "fixed.tlg", "missing.tlg"} << 1
        << lines({"Brindlewax report: all entries, by log", "", "Log        Time  Hours",
                  "fixed.tlg  2:10   2.17", "Total      2:10   2.17"})
        << "brindlewax: cannot read missing.tlg: No such file or directory\n"
           "brindlewax: the report is incomplete: 1 of 2 logs could not be read\n";
    // The empty log counts as read, so only the folder fails: 1 of 3.
    QTest::newRow("export with an unreadable log")
        << QStringList{"--export", "csv", "folder", "empty.tlg", "other.tlg"} << 1
        << lines({"log,date,start,stop,minutes,task,comment",
                  "other.tlg,2026-03-01,13:00,14:00,60,CODE,",
                  "other.tlg,2026-03-02,10:00,10:20,20,CODE,\"parser, \"\"fast\"\" path\"",
                  "other.tlg,2026-03-03,09:00,09:15,15,TEST,"},
                 "\r\n")
        << "brindlewax: cannot read folder: Is a directory\n"
           "brindlewax: the export is incomplete: 1 of 3 logs could not be read\n";
    // When no log can be read, standard output stays empty, and no "incomplete" line follows the
    // two read errors.
    QTest::newRow("no log readable")
        << QStringList{"--report", "missing.tlg", "folder"} << 1 << ""
        << "brindlewax: cannot read missing.tlg: No such file or directory\n"
           "brindlewax: cannot read folder: Is a directory\n";

}

void TestReportLogs::unreadableLogs()
{
    // The rows come from unreadableLogs_data, whose columns match, so outputs fetches and checks
    // them the same way.
    outputs();
}

// The program is run as a command, so no widgets and no QApplication are needed here.
QTEST_GUILESS_MAIN(TestReportLogs)
#include "tst_reportlogs.moc"
