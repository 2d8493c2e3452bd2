#pragma once

#include "report/Report.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

// A report as people and programs read it: the table the report window
// shows and copies, the text printed and written to the terminal, CSV and
// JSON.
namespace ReportFormat {

inline const QString NoDateText = QStringLiteral("no date");
inline const QString TotalText = QStringLiteral("Total");
inline const QString NoEntriesText = QStringLiteral("No entries in this period");
// Said under a report whose sums stopped at the end of their range.
inline const QString TooLargeText =
    QStringLiteral("A count was too large: the sums stop at the largest number of minutes.");

// Minutes as hours and minutes, "h:mm": 0:00, 7:05, 125:00, -0:10.
QString ClockMinutes(qint64 minutes);

// Minutes as hours with two decimals, in the locale's digits and decimal
// point, without group separators: 1.00, 0.02, 125.50.
QString DecimalHours(qint64 minutes, const QLocale &locale);

// The same in the C locale, as CSV and JSON write numbers.
QString PlainHours(qint64 minutes);

// The table of a report: the first KeyColumns columns name the group (the
// day or the week's first day, the log, the task); then come the time as
// h:mm and as hours. Its rows are the report's groups and the total row
// last.
QStringList Header(Grouping grouping);
int KeyColumns(Grouping grouping);

// The text of one cell: of group `row`, or of the total row when `row` is
// the number of groups ("Total" in the first column).
QString Cell(const Report &report, qsizetype row, int column, const QLocale &locale);

// Every cell of the table at once.
struct Table
{
    QStringList header;
    QList<QStringList> rows;
    int keyColumns = 1;
};
Table TableOf(const Report &report, const QLocale &locale);

// The table as tab-separated lines, header first, for a spreadsheet.
QString Tsv(const Table &table);

// "Brindlewax report: 2026-03-01 to 2026-03-07, by task"
QString Title(const Report &report);

// The title, an empty line and the table in columns, groups on the left and
// figures on the right, then, when a sum stopped at the end of its range,
// an empty line and TooLargeText; every line ends with LF.
QString Text(const Report &report, const QLocale &locale);

// CSV with a header row: the group's columns (date or week in ISO form,
// log, task), minutes, time (h:mm) and hours (two decimals); the last row
// is the total, "Total" in the first column. Lines end with CR LF.
QString Csv(const Report &report);

// A JSON object: "from" and "to" (ISO dates, null for all entries), "by"
// (the grouping's name), "rows" (an array of objects with the group's
// "date" or "week" (null when it has none), "log" and "task", and
// "minutes", "time", "hours") and "total" (minutes, time, hours).
QString Json(const Report &report);

} // namespace ReportFormat
