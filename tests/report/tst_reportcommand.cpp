#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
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
    void initTestCase();
    void outputs_data();
    void outputs();
    void weekFollowsLocale_data();
    void weekFollowsLocale();
    void longCommentGoesOutAsItIsRead();

private:
    struct Result
    {
        int status = -1;
        QString out;
        QString err;
    };
    // Runs the program; its output goes to `outputFile` when one is named.
    Result run(const QStringList &arguments, const QString &locale = QStringLiteral("C.UTF-8"),
               const QString &outputFile = QString());
    void write(const QString &name, const QByteArray &bytes);

    QTemporaryDir m_dir;
};

namespace {

const QByteArray Fixed = "02-28-26 09:00 09:30   30 CODE      \r\n"
                         "03-01-26 09:00 10:30   90 DESIGN    \r\n"
                         "03-01-26 00:00 00:00  -10 DESIGN     Interrupted\r\n"
                         "03-02-26 10:00 10:20   20 CODE      parser, \"fast\" path\r\n";
// Another person's log: its entry of 03-02-26 is the same as one of Fixed.
const QByteArray Other = "03-01-26 13:00 14:00   60 CODE      \r\n"
                         "03-02-26 10:00 10:20   20 CODE      parser, \"fast\" path\r\n"
                         "03-03-26 09:00 09:15   15 TEST      \r\n";

QString lines(std::initializer_list<const char *> list, const char *end = "\n")
{
    QString out;
    for (const char *line : list)
        out += QString::fromUtf8(line) + QLatin1String(end);
    return out;
}

} // namespace

void TestReportCommand::initTestCase()
{
    QVERIFY(m_dir.isValid());
    write(QStringLiteral("fixed.tlg"), Fixed);
    write(QStringLiteral("other.tlg"), Other);
    // Two people's logs of the same name.
    QDir(m_dir.path()).mkdir(QStringLiteral("alice"));
    QDir(m_dir.path()).mkdir(QStringLiteral("bob"));
    write(QStringLiteral("alice/work.tlg"), Fixed);
    write(QStringLiteral("bob/work.tlg"), Other);
    write(QStringLiteral("empty.tlg"), QByteArray());
    // Windows-1252: "Café" in the comment.
    write(QStringLiteral("latin1.tlg"), "03-02-26 09:00 09:10   10 CODE      Caf\xe9\r\n");
    // UTF-16 with its mark, little-endian.
    QByteArray wide("\xff\xfe");
    const QString text = QStringLiteral("03-02-26 09:00 09:10   10 CODE      Caf\u00e9\r\n");
    wide.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    write(QStringLiteral("utf16.tlg"), wide);
    write(QStringLiteral("widths.tlg"), "03-01-26 09:00 09:30   30 CODE      \r\n"
                                        "03-02-26 08:00 18:30  630 DESIGN    \r\n");
    // Counts no sum can hold, as a hand-edited log may have them.
    write(QStringLiteral("huge-counts.tlg"), "03-02-26 09:00 10:00   60 CODE      \r\n"
                                             "03-02-26 09:00 10:00 9E99 CODE      \r\n"
                                             "03-02-26 09:00 10:00 9E99 CODE      \r\n");
    write(QStringLiteral("undated.tlg"), "junk\r\n"
                                         "03-01-26 09:00 09:30   30 CODE      \r\n"
                                         "xx-xx-xx 09:00 09:10   10 CODE      \r\n");
    // One line of NULs longer than any log the program opens, on no disk:
    // the file is sparse.
    QFile tooLong(QDir(m_dir.path()).filePath(QStringLiteral("too-long.tlg")));
    QVERIFY(tooLong.open(QIODevice::WriteOnly));
    QVERIFY(tooLong.resize((qint64(1) << 30) + 16));
    tooLong.close();
    QDir(m_dir.path()).mkdir(QStringLiteral("folder"));
    QCOMPARE(::mkfifo(QFile::encodeName(QDir(m_dir.path()).filePath(QStringLiteral("pipe")))
                          .constData(),
                      0600),
             0);
}

void TestReportCommand::write(const QString &name, const QByteArray &bytes)
{
    QFile file(QDir(m_dir.path()).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

TestReportCommand::Result TestReportCommand::run(const QStringList &arguments,
                                                 const QString &locale, const QString &outputFile)
{
    // Without a display: a program that tried to open a window would fail.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("LC_ALL"), locale);
    env.insert(QStringLiteral("LANG"), locale);
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(m_dir.path());
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(QDir(m_dir.path()).filePath(outputFile));
    process.start(QStringLiteral(BRINDLEWAX_PROGRAM), arguments);
    Result result;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

void TestReportCommand::outputs_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    QTest::newRow("text by day, every entry")
        << QStringList{"--report", "fixed.tlg"} << 0
        << lines({"Brindlewax report: all entries, by day", "", "Date        Time  Hours",
                  "2026-02-28  0:30   0.50", "2026-03-01  1:20   1.33", "2026-03-02  0:20   0.33",
                  "Total       2:10   2.17"})
        << "";
    QTest::newRow("CSV by task over a range")
        << QStringList{"--report", "--period", "03-01-26..2026-03-02", "--by", "task", "--format",
                       "csv", "fixed.tlg"}
        << 0
        << lines({"task,minutes,time,hours", "DESIGN,80,1:20,1.33", "CODE,20,0:20,0.33",
                  "Total,100,1:40,1.67"},
                 "\r\n")
        << "";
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
    const QString tooLarge = "A count was too large: the sums stop at the largest number of minutes.";
    QTest::newRow("sums too large stop and say so")
        << QStringList{"--report", "huge-counts.tlg"} << 0
        << lines({"Brindlewax report: all entries, by day", "",
                  "Date                         Time                  Hours",
                  "2026-03-02  153722867280912930:07  153722867280912930.12",
                  "Total       153722867280912930:07  153722867280912930.12", "",
                  qPrintable(tooLarge)})
        << "";
    QTest::newRow("sums too large in CSV, said on the side")
        << QStringList{"--report", "--format", "csv", "huge-counts.tlg"} << 0
        << lines({"date,minutes,time,hours",
                  "2026-03-02,9223372036854775807,153722867280912930:07,153722867280912930.12",
                  "Total,9223372036854775807,153722867280912930:07,153722867280912930.12"},
                 "\r\n")
        << "brindlewax: " + tooLarge + "\n";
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

    // Several logs are reported as one.
    QTest::newRow("two logs by task")
        << QStringList{"--report", "--by", "task", "fixed.tlg", "other.tlg"} << 0
        << lines({"Brindlewax report: all entries, by task", "", "Task    Time  Hours",
                  "CODE    2:10   2.17", "DESIGN  1:20   1.33", "TEST    0:15   0.25",
                  "Total   3:45   3.75"})
        << "";
    QTest::newRow("by log")
        << QStringList{"--report", "--by", "log", "fixed.tlg", "other.tlg"} << 0
        << lines({"Brindlewax report: all entries, by log", "", "Log        Time  Hours",
                  "fixed.tlg  2:10   2.17", "other.tlg  1:35   1.58", "Total      3:45   3.75"})
        << "";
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
    QTest::newRow("the same entry in two logs counts twice")
        << QStringList{"--report", "--by", "task", "--period", "2026-03-02..2026-03-02",
                       "--format", "csv", "fixed.tlg", "other.tlg"}
        << 0 << lines({"task,minutes,time,hours", "CODE,40,0:40,0.67", "Total,40,0:40,0.67"}, "\r\n")
        << "";
    QTest::newRow("the same log twice counts twice")
        << QStringList{"--report", "--by", "log", "--format", "csv", "fixed.tlg", "fixed.tlg"}
        << 0
        << lines({"log,minutes,time,hours", "fixed.tlg,260,4:20,4.33", "Total,260,4:20,4.33"},
                 "\r\n")
        << "";
    QTest::newRow("a log is named without its folder")
        << QStringList{"--report", "--by", "log", "--format", "csv", "alice/work.tlg",
                       "other.tlg"}
        << 0
        << lines({"log,minutes,time,hours", "work.tlg,130,2:10,2.17", "other.tlg,95,1:35,1.58",
                  "Total,225,3:45,3.75"},
                 "\r\n")
        << "";
    QTest::newRow("logs of the same name keep their folders")
        << QStringList{"--report", "--by", "log", "--format", "csv", "alice/work.tlg",
                       "bob/work.tlg"}
        << 0
        << lines({"log,minutes,time,hours", "alice/work.tlg,130,2:10,2.17",
                  "bob/work.tlg,95,1:35,1.58", "Total,225,3:45,3.75"},
                 "\r\n")
        << "";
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
    // A log that cannot be read is left out, and said to be; the others are
    // still reported.
    QTest::newRow("one unreadable log among two")
        << QStringList{"--report", "--by", "log", "fixed.tlg", "missing.tlg"} << 1
        << lines({"Brindlewax report: all entries, by log", "", "Log        Time  Hours",
                  "fixed.tlg  2:10   2.17", "Total      2:10   2.17"})
        << "brindlewax: cannot read missing.tlg: No such file or directory\n"
           "brindlewax: the report is incomplete: 1 of 2 logs could not be read\n";
    QTest::newRow("export with an unreadable log")
        << QStringList{"--export", "csv", "too-long.tlg", "empty.tlg", "other.tlg"} << 1
        << lines({"log,date,start,stop,minutes,task,comment",
                  "other.tlg,2026-03-01,13:00,14:00,60,CODE,",
                  "other.tlg,2026-03-02,10:00,10:20,20,CODE,\"parser, \"\"fast\"\" path\"",
                  "other.tlg,2026-03-03,09:00,09:15,15,TEST,"},
                 "\r\n")
        << "brindlewax: cannot read too-long.tlg: a line is longer than a log can hold (1 GiB)\n"
           "brindlewax: the export is incomplete: 1 of 3 logs could not be read\n";
    QTest::newRow("no log readable")
        << QStringList{"--report", "missing.tlg", "pipe"} << 1 << ""
        << "brindlewax: cannot read missing.tlg: No such file or directory\n"
           "brindlewax: cannot read pipe: Not a regular file\n";

    const QString periods = "brindlewax: unknown period \"%1\": use today, yesterday, week, "
                            "last-week, month, last-month, all, or FROM..TO with dates such as "
                            "2026-03-02\n";
    QTest::newRow("unknown period") << QStringList{"--report", "--period", "fortnight", "fixed.tlg"}
                                    << 2 << "" << periods.arg("fortnight");
    QTest::newRow("reversed period")
        << QStringList{"--report", "--period", "2026-03-02..2026-03-01", "fixed.tlg"} << 2 << ""
        << "brindlewax: the period \"2026-03-02..2026-03-01\" ends before it begins: give its "
           "first day first\n";
    QTest::newRow("impossible day")
        << QStringList{"--report", "--period", "2026-02-30..2026-03-01", "fixed.tlg"} << 2 << ""
        << periods.arg("2026-02-30..2026-03-01");
    QTest::newRow("unknown grouping")
        << QStringList{"--report", "--by", "month", "fixed.tlg"} << 2 << ""
        << "brindlewax: unknown grouping \"month\": use day, week, log or task, or day or week, "
           "log and task joined in that order, such as day,task, log,task or week,log,task\n";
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
        << "brindlewax: unknown format \"text\": use csv or json\n";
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
    QTest::newRow("unknown option") << QStringList{"--report", "--bogus", "fixed.tlg"} << 2 << ""
                                    << "brindlewax: Unknown option 'bogus'.\n"
                                       "Try 'brindlewax --help' for more information.\n";
    QTest::newRow("missing value") << QStringList{"--report", "fixed.tlg", "--by"} << 2 << ""
                                   << "brindlewax: Missing value after '--by'.\n"
                                      "Try 'brindlewax --help' for more information.\n";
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
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QDate today = QDate::currentDate();
        const QDate sunday = today.addDays(-today.dayOfWeek()); // before this Monday's week
        const QDate weekStart = today.addDays(-((today.dayOfWeek() - firstDay + 7) % 7));
        auto entry = [](const QDate &day, const char *line) {
            return day.toString(QStringLiteral("MM-dd-yy")).toLatin1() + ' ' + line + "\r\n";
        };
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
    constexpr qsizetype Comment = qsizetype(64) << 20;
    const QByteArray head = "03-02-26 09:00 09:30   30 CODE      ";
    write(QStringLiteral("long-comment.tlg"), head + QByteArray(Comment, 'x') + "\r\n");
    const Result result = run({QStringLiteral("--export"), QStringLiteral("json"),
                               QStringLiteral("long-comment.tlg")},
                              QStringLiteral("C.UTF-8"), QStringLiteral("long-comment.json"));
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);

    // The largest of the children this test has run, the program above.
    rusage children{};
    QCOMPARE(getrusage(RUSAGE_CHILDREN, &children), 0);
    const qint64 peak = qint64(children.ru_maxrss) * 1024;
    QVERIFY2(peak < 6 * Comment, qPrintable(QStringLiteral("%1 MiB").arg(peak >> 20)));

    QFile output(QDir(m_dir.path()).filePath(QStringLiteral("long-comment.json")));
    QVERIFY(output.open(QIODevice::ReadOnly));
    QCOMPARE(output.readAll(),
             "[\n  {\"date\": \"2026-03-02\", \"start\": \"09:00\", \"stop\": \"09:30\", "
             "\"minutes\": 30, \"task\": \"CODE\", \"comment\": \""
                 + QByteArray(Comment, 'x') + "\"}\n]\n");
}

QTEST_GUILESS_MAIN(TestReportCommand)
#include "tst_reportcommand.moc"
