/*
 * Checks the report logic with no window. ReportDate::Day turns entry dates into Julian day
 * numbers. Period::Range and Period::Parse turn a period kind or typed text into a DateRange for a
 * given today and first day of the week, and MakeReport sums a TimeLog's minutes into rows for a
 * Grouping. rowsOf flattens a report into short strings, so each data row can state its expected
 * output as a plain list. Every test builds its own log against the fixed Today, so the expected
 * dates never depend on the real clock.
 */
#include "log/TimeLog.h"
#include "report/Period.h"
#include "report/Report.h"
#include "report/ReportDate.h"

#include <QTest>

// Reports over a small log that crosses a year and a month, with an
// interruption, an entry whose date cannot be read and a short line.
class TestReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entryDay_data();
    void entryDay();
    void periodRange_data();
    void periodRange();
    void periodParse_data();
    void periodParse();
    void grouping_data();
    void grouping();
    void datesOutOfOrder_data();
    void datesOutOfOrder();
};

namespace {

// Wednesday.
const QDate Today(2026, 3, 4);

// A report's rows as "group task minutes", blanks dropped, and the total.
QStringList rowsOf(const Report &report)
{
    // An undated row shows as none, and the task is trimmed because the log pads it to a fixed
    // width; rows keep the report's own order, and the total goes last.
    QStringList out;
    for (const ReportRow &row : report.rows) {
        QStringList parts;
        if (Groupings::ByDate(report.grouping))
            parts << (row.day == ReportDate::NoDay ? QStringLiteral("none")
                                                   : ReportDate::IsoText(row.day));
        if (Groupings::ByTask(report.grouping))
            parts << QStringLiteral("[%1]").arg(row.task.trimmed());
        parts << QString::number(row.minutes);
        out << parts.join(QLatin1Char(' '));
    }
    out << QStringLiteral("total %1").arg(report.total);
    return out;
}

// The nine lines' minutes add to 215: 30 + 40 + 5 + 60 + 30 + 45 - 15 + 20 + 0. The interruption
// takes 15 off the Sunday's 45, and the short line counts as 0.
void fillFixture(TimeLog &log)
{
    const char *entries[][2] = {
        {"12-31-25", "09:00 09:30   30 CODE      "},   // Wednesday
        {"01-01-26", "10:00 10:40   40 DESIGN    "},   // Thursday, a new year
        {"1-1-26 x", "09:00 09:05    5 CODE      "},   // a date that cannot be read
        {"02-27-26", "09:00 10:00   60 DESIGN    "},   // Friday
        {"02-28-26", "09:00 09:30   30 CODE      "},   // Saturday, the month's last day
        {"03-01-26", "09:00 09:45   45 DESIGN    "},   // Sunday
        {"03-01-26", "00:00 00:00  -15 DESIGN     Interrupted"},
        {"03-02-26", "09:00 09:20   20 TEST      "},   // Monday
        {"junk", ""},                                  // a short line of a file
    };
    // Latin-1 is enough here because every fixture line is ASCII.
    for (const auto &e : entries)
        log.append(QString::fromLatin1(e[0]), QString::fromLatin1(e[1]));
}

} // namespace

// Two-digit years split between 29 and 30: 00 to 29 fall in the 2000s and 30 to 99 in the 1900s,
// as the rows for 29, 30 and 00 show.
void TestReport::entryDay_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("a day") << "03-02-26" << QDate(2026, 3, 2);
    QTest::newRow("29 is 2029") << "12-31-29" << QDate(2029, 12, 31);
    QTest::newRow("30 is 1930") << "01-01-30" << QDate(1930, 1, 1);
    QTest::newRow("00 is 2000") << "05-07-00" << QDate(2000, 5, 7);
    QTest::newRow("leap day") << "02-29-24" << QDate(2024, 2, 29);
    QTest::newRow("no such day") << "02-30-26" << QDate();
    QTest::newRow("month 13") << "13-01-26" << QDate();
    // Only two-digit month, day and year joined by dashes are read; shorter parts, other
    // separators, a four-digit year, a leading blank or letters all give no day.
    QTest::newRow("one-digit parts") << "3-2-26  " << QDate();
    QTest::newRow("slashes") << "03/02/26" << QDate();
    QTest::newRow("four-digit year") << "03-02-2026" << QDate();
    QTest::newRow("leading blank") << " 3-02-26" << QDate();
    QTest::newRow("letters") << "ab-cd-ef" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestReport::entryDay()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    // NoDay marks an unreadable date, and mapping it to an invalid QDate lets the expected column
    // write QDate() for that case.
    const qint64 day = ReportDate::Day(text);
    QCOMPARE(day == ReportDate::NoDay ? QDate() : QDate::fromJulianDay(day), expected);
}

// A week runs seven days from the given first day on or before today. Since 2026-01-01 is a
// Thursday, its Monday week runs from 2025-12-29 to 2026-01-04 and crosses the year.
void TestReport::periodRange_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    const int mon = Qt::Monday, sun = Qt::Sunday;
    const QDate newYear(2026, 1, 1); // a Thursday
    auto row = [](const char *name, PeriodKind kind, QDate today, int first, QDate from, QDate to) {
        QTest::newRow(name) << int(kind) << today << first << from << to;
    };
    row("today", PeriodKind::Today, Today, mon, Today, Today);
    row("yesterday over the year", PeriodKind::Yesterday, newYear, mon, QDate(2025, 12, 31),
        QDate(2025, 12, 31));
    row("week from Monday over the year", PeriodKind::ThisWeek, newYear, mon,
        QDate(2025, 12, 29), QDate(2026, 1, 4));
    row("week from Sunday over the year", PeriodKind::ThisWeek, newYear, sun,
        QDate(2025, 12, 28), QDate(2026, 1, 3));
    // On a Sunday, the Monday week is the one ending that day, while the Sunday week is the one
    // starting on it.
    row("week from Monday on a Sunday", PeriodKind::ThisWeek, QDate(2026, 3, 1), mon,
        QDate(2026, 2, 23), QDate(2026, 3, 1));
    row("week from Sunday on a Sunday", PeriodKind::ThisWeek, QDate(2026, 3, 1), sun,
        QDate(2026, 3, 1), QDate(2026, 3, 7));
    // Last week is this week moved back seven days, so the first day of the week decides which
    // weekend it holds.
    row("last week from Monday", PeriodKind::LastWeek, Today, mon, QDate(2026, 2, 23),
        QDate(2026, 3, 1));
    row("last week from Sunday", PeriodKind::LastWeek, Today, sun, QDate(2026, 2, 22),
        QDate(2026, 2, 28));
    row("this month", PeriodKind::ThisMonth, Today, mon, QDate(2026, 3, 1), QDate(2026, 3, 31));
    // Last month ends on its own last day, the 28th for this February, whatever today's day number
    // is.
    row("last month, a short one", PeriodKind::LastMonth, Today, mon, QDate(2026, 2, 1),
        QDate(2026, 2, 28));
    row("last month over the year", PeriodKind::LastMonth, newYear, mon, QDate(2025, 12, 1),
        QDate(2025, 12, 31));
    // All has no bounds, given as two invalid dates.
    row("all", PeriodKind::All, Today, mon, QDate(), QDate());
}

void TestReport::periodRange()
{
    QFETCH(int, kind);
    QFETCH(QDate, today);
    QFETCH(int, firstDay);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    // The kind and the first day travel through the data table as int and are cast back here.
    const DateRange range = Period::Range(PeriodKind(kind), today, Qt::DayOfWeek(firstDay));
    QCOMPARE(range.from, from);
    QCOMPARE(range.to, to);
}

// Parse takes fixed lower-case names or two dates joined by two dots. Each end may be in ISO form,
// an entry's own form or month/day/year as typed, and Period::Text shows every result in ISO form.
void TestReport::periodParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("expected"); // as Period::Text shows it
    QTest::newRow("today") << "today" << true << "2026-03-04";
    QTest::newRow("yesterday") << "yesterday" << true << "2026-03-03";
    // With Monday as first day and a Wednesday as today, week runs from the Monday before to the
    // Sunday after.
    QTest::newRow("week") << "week" << true << "2026-03-02 to 2026-03-08";
    QTest::newRow("last-week") << "last-week" << true << "2026-02-23 to 2026-03-01";
    QTest::newRow("month") << "month" << true << "2026-03-01 to 2026-03-31";
    QTest::newRow("last-month") << "last-month" << true << "2026-02-01 to 2026-02-28";
    QTest::newRow("all") << "all" << true << "all entries";
    QTest::newRow("ISO range") << "2025-12-31..2026-01-02" << true << "2025-12-31 to 2026-01-02";
    QTest::newRow("entry dates") << "12-31-25..01-02-26" << true << "2025-12-31 to 2026-01-02";
    QTest::newRow("typed dates") << "12/31/2025..1/2/2026" << true << "2025-12-31 to 2026-01-02";
    // Kept the wrong way round, for the command line to refuse.
    QTest::newRow("reversed, as typed") << "2026-01-02..2025-12-31" << true
                                        << "2026-01-02 to 2025-12-31";
    // A one-day range prints as that single date, the same form that today and yesterday take.
    QTest::newRow("one day") << "2026-03-01..2026-03-01" << true << "2026-03-01";
    QTest::newRow("unknown name") << "fortnight" << false << "";
    QTest::newRow("capitals") << "Week" << false << "";
    // One impossible end makes the whole range invalid, as do a missing end and a lone date.
    QTest::newRow("no such day") << "2026-02-30..2026-03-01" << false << "";
    QTest::newRow("one end") << "2026-03-01.." << false << "";
    QTest::newRow("single date") << "2026-03-01" << false << "";
    QTest::newRow("empty") << "" << false << "";
}

void TestReport::periodParse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, expected);
    const auto range = Period::Parse(text, Today, Qt::Monday);
    QCOMPARE(range.has_value(), valid);
    if (range)
        QCOMPARE(Period::Text(*range), expected);
}

// Dated rows come in date order, and undated entries come last as none. Every All row totals 215,
// since the interruption is counted and the unreadable date still adds its 5.
void TestReport::grouping_data()
{
    QTest::addColumn<int>("grouping");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<QStringList>("expected");
    const int mon = Qt::Monday, sun = Qt::Sunday;
    auto row = [](const char *name, Grouping g, PeriodKind p, int first, QStringList rows) {
        QTest::newRow(name) << int(g) << int(p) << first << rows;
    };
    row("all by day", Grouping::Day, PeriodKind::All, mon,
        {"2025-12-31 30", "2026-01-01 40", "2026-02-27 60", "2026-02-28 30", "2026-03-01 30",
         "2026-03-02 20", "none 5", "total 215"});
    // Week rows are keyed by their first day. From Monday, the December and January entries share
    // one week, 30 + 40 = 70, and Friday to Sunday in late February make 60 + 30 + 30 = 120.
    row("all by week from Monday", Grouping::Week, PeriodKind::All, mon,
        {"2025-12-29 70", "2026-02-23 120", "2026-03-02 20", "none 5", "total 215"});
    // From Sunday, that Sunday opens a new week with Monday's 20, so 30 + 20 = 50, leaving 60 + 30
    // = 90 in the week before.
    row("all by week from Sunday", Grouping::Week, PeriodKind::All, sun,
        {"2025-12-28 70", "2026-02-22 90", "2026-03-01 50", "none 5", "total 215"});
    // Tasks follow the order in which each first appears in the log, and the short line shows as
    // an empty task worth 0: CODE is 30 + 5 + 30 = 65 and DESIGN is 40 + 60 + 45 - 15 = 130.
    row("all by task in first-seen order", Grouping::Task, PeriodKind::All, mon,
        {"[CODE] 65", "[DESIGN] 130", "[TEST] 20", "[] 0", "total 215"});
    // Undated entries stay split by task, so the unreadable date and the short line make two none
    // rows.
    row("all by day and task", Grouping::DayTask, PeriodKind::All, mon,
        {"2025-12-31 [CODE] 30", "2026-01-01 [DESIGN] 40", "2026-02-27 [DESIGN] 60",
         "2026-02-28 [CODE] 30", "2026-03-01 [DESIGN] 30", "2026-03-02 [TEST] 20",
         "none [CODE] 5", "none [] 0", "total 215"});
    row("all by week and task from Sunday", Grouping::WeekTask, PeriodKind::All, sun,
        {"2025-12-28 [CODE] 30", "2025-12-28 [DESIGN] 40", "2026-02-22 [CODE] 30",
         "2026-02-22 [DESIGN] 60", "2026-03-01 [DESIGN] 30", "2026-03-01 [TEST] 20",
         "none [CODE] 5", "none [] 0", "total 215"});
    // A bounded period drops undated entries along with those outside it, so no none row appears
    // and the total covers only the range.
    row("this week from Monday by task", Grouping::Task, PeriodKind::ThisWeek, mon,
        {"[TEST] 20", "total 20"});
    row("this week from Sunday by week and task", Grouping::WeekTask, PeriodKind::ThisWeek, sun,
        {"2026-03-01 [DESIGN] 30", "2026-03-01 [TEST] 20", "total 50"});
    row("last week from Monday by day", Grouping::Day, PeriodKind::LastWeek, mon,
        {"2026-02-27 60", "2026-02-28 30", "2026-03-01 30", "total 120"});
    row("last week from Sunday by day", Grouping::Day, PeriodKind::LastWeek, sun,
        {"2026-02-27 60", "2026-02-28 30", "total 90"});
    row("this month by day and task", Grouping::DayTask, PeriodKind::ThisMonth, mon,
        {"2026-03-01 [DESIGN] 30", "2026-03-02 [TEST] 20", "total 50"});
    row("last month by task", Grouping::Task, PeriodKind::LastMonth, mon,
        {"[DESIGN] 60", "[CODE] 30", "total 90"});
    // A period with no entries still gives the total line, at 0.
    row("today without entries", Grouping::Day, PeriodKind::Today, mon, {"total 0"});
}

void TestReport::grouping()
{
    QFETCH(int, grouping);
    QFETCH(int, period);
    QFETCH(int, firstDay);
    QFETCH(QStringList, expected);
    TimeLog log;
    fillFixture(log);
    const auto first = Qt::DayOfWeek(firstDay);
    // The same first day sets both the range and the week keys in MakeReport, so a week row and
    // the period agree.
    const DateRange range = Period::Range(PeriodKind(period), Today, first);
    QCOMPARE(rowsOf(MakeReport(log, Grouping(grouping), range, first)), expected);
}

// Minutes are powers of two, so each sum shows which entries made it: the first day's 85 is 1 + 4
// + 16 + 64, and A's 77 is 1 + 4 + 8 + 64.
void TestReport::datesOutOfOrder_data()
{
    QTest::addColumn<int>("grouping");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("by day") << int(Grouping::Day)
                            << QStringList{"2026-03-01 85", "2026-03-02 42", "total 127"};
    // Within the second day, A is listed before B even though a B entry comes first on that day in
    // the log.
    QTest::newRow("by day and task")
        << int(Grouping::DayTask)
        << QStringList{"2026-03-01 [A] 69", "2026-03-01 [B] 16", "2026-03-02 [A] 8",
                       "2026-03-02 [B] 34", "total 127"};
    QTest::newRow("by task") << int(Grouping::Task)
                             << QStringList{"[A] 77", "[B] 50", "total 127"};
}

// A hand-edited log whose days go back and forth: every entry still adds to
// its own day and task.
void TestReport::datesOutOfOrder()
{
    QFETCH(int, grouping);
    QFETCH(QStringList, expected);
    TimeLog log;
    const char *entries[][2] = {{"03-01-26", "09:00 09:01    1 A        "},
                                {"03-02-26", "09:00 09:02    2 B        "},
                                {"03-01-26", "09:00 09:04    4 A        "},
                                {"03-02-26", "09:00 09:08    8 A        "},
                                {"03-01-26", "09:00 09:16   16 B        "},
                                {"03-02-26", "09:00 09:32   32 B        "},
                                {"03-01-26", "09:00 10:04   64 A        "}};
    for (const auto &e : entries)
        log.append(QString::fromLatin1(e[0]), QString::fromLatin1(e[1]));
    // A default DateRange takes in every entry, and Monday matters only for week groupings, which
    // these rows do not use.
    QCOMPARE(rowsOf(MakeReport(log, Grouping(grouping), DateRange(), Qt::Monday)), expected);
}

QTEST_GUILESS_MAIN(TestReport)
#include "tst_report.moc"
