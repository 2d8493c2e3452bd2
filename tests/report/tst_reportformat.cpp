/*
 * Checks the text forms a Report takes. ClockMinutes and DecimalHours turn a minute count into
 * h:mm and into hours with two decimals, across the whole qint64 range and several locales. Tsv of
 * TableOf, Text, Csv and Json then render reports that sample builds from one fixed TimeLog,
 * grouped in several ways, so every figure in the expected strings can be traced back to the five
 * log lines.
 */
#include "log/TimeLog.h"
#include "report/Period.h"
#include "report/Report.h"
#include "report/ReportFormat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <limits>

// A report as the window's table, as text, as CSV and as JSON.
class TestReportFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clockMinutes_data();
    void clockMinutes();
    void decimalHours_data();
    void decimalHours();
    void outputs_data();
    void outputs();
    void jsonParsesBack();
};

namespace {

// Two days of work, one entry without a date, reported by day and task.
Report sample(Grouping grouping, const DateRange &range = DateRange())
{
    // The dates read as month-day-year, so 03-02-26 becomes 2026-03-02 in every output. The -10
    // line takes ten minutes off 2026-03-03, giving that day 45 - 10 = 35 and DESIGN 90 + 45 - 10
    // = 125. The xx-xx-xx line has no date and lands in the "no date" row, yet still counts toward
    // the total of 150.
    TimeLog log;
    log.append(QStringLiteral("03-02-26"), QStringLiteral("09:00 10:30   90 DESIGN    "));
    log.append(QStringLiteral("03-02-26"), QStringLiteral("10:30 10:35    5 CODE      "));
    log.append(QStringLiteral("03-03-26"), QStringLiteral("09:00 09:45   45 DESIGN    "));
    log.append(QStringLiteral("03-03-26"), QStringLiteral("00:00 00:00  -10 DESIGN     Interrupted"));
    log.append(QStringLiteral("xx-xx-xx"), QStringLiteral("08:00 08:20   20 CODE      "));
    // Weeks start on Monday here, so 2026-03-02 and 2026-03-03 share the week of 2026-03-02. An
    // empty DateRange takes in every entry, which is why the titles say "all entries" and the JSON
    // "from" is null.
    return MakeReport(log, grouping, range, Qt::Monday);
}

} // namespace

void TestReportFormat::clockMinutes_data()
{
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << qint64(0) << "0:00";
    QTest::newRow("minutes") << qint64(5) << "0:05";
    QTest::newRow("an hour and more") << qint64(65) << "1:05";
    // 7505 minutes is 125 hours and 5 minutes; hours are never wrapped into days.
    QTest::newRow("many hours") << qint64(7505) << "125:05";
    // A negative count keeps its sign in front of the hours, even when the hours are zero.
    QTest::newRow("negative") << qint64(-10) << "-0:10";
    QTest::newRow("negative hours") << qint64(-75) << "-1:15";
    // Where a sum too large stops.
    QTest::newRow("largest count") << std::numeric_limits<qint64>::max()
                                   << "153722867280912930:07";
    // The most negative qint64 is 153722867280912930 hours and 8 minutes, one minute more in size
    // than the largest, which leaves 7.
    QTest::newRow("most negative count") << std::numeric_limits<qint64>::min()
                                         << "-153722867280912930:08";
}

void TestReportFormat::clockMinutes()
{
    QFETCH(qint64, minutes);
    QFETCH(QString, expected);
    QCOMPARE(ReportFormat::ClockMinutes(minutes), expected);
}

void TestReportFormat::decimalHours_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << "C" << qint64(0) << "0.00";
    // 1/60 hour is 0.0167, which rounds up to 0.02; 65 minutes is 1.0833, which is shown as 1.08.
    QTest::newRow("a minute rounds up") << "C" << qint64(1) << "0.02";
    QTest::newRow("quarter") << "C" << qint64(15) << "0.25";
    QTest::newRow("65 minutes") << "C" << qint64(65) << "1.08";
    QTest::newRow("negative") << "C" << qint64(-10) << "-0.17";
    // 60030 minutes is 1000.5 hours. No separator may appear, even under en_US, which groups
    // thousands.
    QTest::newRow("no group separator") << "en_US" << qint64(60030) << "1000.50";
    QTest::newRow("decimal comma") << "de_DE" << qint64(90) << "1,50";
    const qint64 largest = std::numeric_limits<qint64>::max();
    // The leftover minutes work as in ClockMinutes: 7/60 = 0.1167 gives .12 for the largest count,
    // and 8/60 = 0.1333 gives .13 for the most negative.
    QTest::newRow("largest count") << "C" << largest << "153722867280912930.12";
    QTest::newRow("largest count, decimal comma") << "de_DE" << largest << "153722867280912930,12";
    QTest::newRow("most negative count")
        << "C" << std::numeric_limits<qint64>::min() << "-153722867280912930.13";
    QTest::newRow("most negative count, decimal comma")
        << "de_DE" << std::numeric_limits<qint64>::min() << "-153722867280912930,13";
}

void TestReportFormat::decimalHours()
{
    QFETCH(QString, locale);
    QFETCH(qint64, minutes);
    QFETCH(QString, expected);
    // The locale is built from its name, and it alone decides the decimal mark.
    QCOMPARE(ReportFormat::DecimalHours(minutes, QLocale(locale)), expected);
}

void TestReportFormat::outputs_data()
{
    // The grouping is stored as an int and turned back into a Grouping in outputs.
    QTest::addColumn<int>("grouping");
    QTest::addColumn<QString>("tsv");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("csv");

    // Text pads each column to its widest cell, with two spaces between columns and Hours
    // right-aligned. CSV adds a raw minutes column, ends its lines with CR LF and leaves the task
    // empty in the Total row.
    QTest::newRow("by day and task")
        << int(Grouping::DayTask)
        << "Date\tTask\tTime\tHours\n"
           "2026-03-02\tDESIGN\t1:30\t1.50\n"
           "2026-03-02\tCODE\t0:05\t0.08\n"
           "2026-03-03\tDESIGN\t0:35\t0.58\n"
           "no date\tCODE\t0:20\t0.33\n"
           "Total\t\t2:30\t2.50\n"
        << "Brindlewax report: all entries, by day and task\n\n"
           "Date        Task    Time  Hours\n"
           "2026-03-02  DESIGN  1:30   1.50\n"
           "2026-03-02  CODE    0:05   0.08\n"
           "2026-03-03  DESIGN  0:35   0.58\n"
           "no date     CODE    0:20   0.33\n"
           "Total               2:30   2.50\n"
        << "date,task,minutes,time,hours\r\n"
           "2026-03-02,DESIGN,90,1:30,1.50\r\n"
           "2026-03-02,CODE,5,0:05,0.08\r\n"
           "2026-03-03,DESIGN,35,0:35,0.58\r\n"
           "no date,CODE,20,0:20,0.33\r\n"
           "Total,,150,2:30,2.50\r\n";
    // By week, both dated days fall in the week of 2026-03-02: 90 + 5 + 35 = 130 minutes, which is
    // 2:10, and 130/60 = 2.1667 is shown as 2.17.
    QTest::newRow("by week")
        << int(Grouping::Week)
        << "Week of\tTime\tHours\n2026-03-02\t2:10\t2.17\nno date\t0:20\t0.33\nTotal\t2:30\t2.50\n"
        << "Brindlewax report: all entries, by week\n\n"
           "Week of     Time  Hours\n"
           "2026-03-02  2:10   2.17\n"
           "no date     0:20   0.33\n"
           "Total       2:30   2.50\n"
        << "week,minutes,time,hours\r\n2026-03-02,130,2:10,2.17\r\nno date,20,0:20,0.33\r\n"
           "Total,150,2:30,2.50\r\n";
    // DESIGN holds 125 minutes; CODE holds 5 + 20 = 25, because the dateless line still counts
    // toward its task.
    QTest::newRow("by task")
        << int(Grouping::Task)
        << "Task\tTime\tHours\nDESIGN\t2:05\t2.08\nCODE\t0:25\t0.42\nTotal\t2:30\t2.50\n"
        << "Brindlewax report: all entries, by task\n\n"
           "Task    Time  Hours\n"
           "DESIGN  2:05   2.08\n"
           "CODE    0:25   0.42\n"
           "Total   2:30   2.50\n"
        << "task,minutes,time,hours\r\nDESIGN,125,2:05,2.08\r\nCODE,25,0:25,0.42\r\n"
           "Total,150,2:30,2.50\r\n";
}

void TestReportFormat::outputs()
{
    QFETCH(int, grouping);
    QFETCH(QString, tsv);
    QFETCH(QString, text);
    QFETCH(QString, csv);
    // One report feeds all three renderers, so they must agree on the figures. The C locale fixes
    // the decimal point.
    const Report report = sample(Grouping(grouping));
    QCOMPARE(ReportFormat::Tsv(ReportFormat::TableOf(report, QLocale::c())), tsv);
    QCOMPARE(ReportFormat::Text(report, QLocale::c()), text);
    QCOMPARE(ReportFormat::Csv(report), csv);
}

void TestReportFormat::jsonParsesBack()
{
    const DateRange range{QDate(2026, 3, 3), QDate(2026, 3, 9)};
    // With no range, every grouping carries a null "from" and the same total of 150 minutes, or
    // 2.5 hours.
    for (const Grouping g : {Grouping::DayTask, Grouping::Week, Grouping::Task}) {
        QJsonParseError error;
        const QJsonDocument all = QJsonDocument::fromJson(ReportFormat::Json(sample(g)).toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QVERIFY(all.isObject());
        // A JSON null reads back as a QVariant holding nullptr, while a missing key gives an
        // invalid QVariant, so this also proves the key is written.
        QCOMPARE(all[QLatin1String("from")].toVariant(), QVariant::fromValue(nullptr));
        QCOMPARE(all[QLatin1String("total")][QLatin1String("minutes")].toInt(), 150);
        QCOMPARE(all[QLatin1String("total")][QLatin1String("hours")].toDouble(), 2.5);
    }

    // The range 2026-03-03 to 2026-03-09 leaves out 2026-03-02 and the dateless line. One row
    // remains: DESIGN on 2026-03-03, 45 - 10 = 35 minutes.
    const QByteArray json = ReportFormat::Json(sample(Grouping::DayTask, range)).toUtf8();
    const QJsonObject week = QJsonDocument::fromJson(json).object();
    QCOMPARE(week[QLatin1String("from")].toString(), QStringLiteral("2026-03-03"));
    QCOMPARE(week[QLatin1String("to")].toString(), QStringLiteral("2026-03-09"));
    QCOMPARE(week[QLatin1String("by")].toString(), QStringLiteral("day,task"));
    const QJsonArray rows = week[QLatin1String("rows")].toArray();
    QCOMPARE(rows.size(), 1);
    const QJsonObject row = rows.first().toObject();
    QCOMPARE(row[QLatin1String("date")].toString(), QStringLiteral("2026-03-03"));
    QCOMPARE(row[QLatin1String("task")].toString(), QStringLiteral("DESIGN"));
    QCOMPARE(row[QLatin1String("minutes")].toInt(), 35);
    QCOMPARE(row[QLatin1String("time")].toString(), QStringLiteral("0:35"));
    // Hours are a JSON number rounded to two places: 35/60 = 0.5833 reads back as 0.58.
    QCOMPARE(row[QLatin1String("hours")].toDouble(), 0.58);

    // A range with nothing logged still gives a rows array, empty, and a total of 0:00.
    const QJsonDocument none = QJsonDocument::fromJson(
        ReportFormat::Json(sample(Grouping::Day, {QDate(2020, 1, 1), QDate(2020, 1, 1)})).toUtf8());
    QCOMPARE(none[QLatin1String("rows")].toArray().size(), 0);
    QCOMPARE(none[QLatin1String("total")][QLatin1String("time")].toString(), QStringLiteral("0:00"));
}

// Nothing here needs widgets, so a QCoreApplication is enough. The .moc include is needed because
// the Q_OBJECT class lives in this .cpp.
QTEST_GUILESS_MAIN(TestReportFormat)
#include "tst_reportformat.moc"
