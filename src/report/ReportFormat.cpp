/*
 * Turns a finished Report into each form it leaves the program in: single table cells, a whole
 * table and its TSV, aligned plain text, CSV and JSON. Every form writes its dates, clock times
 * and hours through RowText, so they read the same everywhere. The key columns come from the
 * grouping, always in the order date, log, task, and the two figure columns follow them. putCell
 * writes one cell and is shared by Cell, TableOf and Text. A row index equal to the number of
 * groups stands for the total row.
 */
#include "report/ReportFormat.h"

#include "report/RowText.h"

#include <vector>

namespace ReportFormat {

namespace {

// The name of the date column in CSV and JSON.
QLatin1StringView dateField(Grouping g)
{
    return Groupings::ByWeek(g) ? QLatin1StringView("week") : QLatin1StringView("date");
}

// What the key columns of a grouping hold, in order: the date, the log,
// the task.
enum class Key { Date, Log, Task };
// The key columns of a grouping, at most three; only the first size entries of at are set.
struct Keys
{
    Key at[3] = {};
    int size = 0;
};

Keys keysOf(Grouping g)
{
    Keys keys;
    if (Groupings::ByDate(g))
        keys.at[keys.size++] = Key::Date;
    if (Groupings::ByLog(g))
        keys.at[keys.size++] = Key::Log;
    if (Groupings::ByTask(g))
        keys.at[keys.size++] = Key::Task;
    return keys;
}

// The name of a key column in CSV and JSON.
QLatin1StringView fieldOf(Key key, Grouping g)
{
    if (key == Key::Date)
        return dateField(g);
    return key == Key::Log ? QLatin1StringView("log") : QLatin1StringView("task");
}

// A task label without the blanks that pad it.
QStringView taskView(const QString &label)
{
    // Only trailing spaces are dropped; leading blanks and other whitespace stay in the label.
    qsizetype end = label.size();
    while (end > 0 && label.at(end - 1) == QLatin1Char(' '))
        --end;
    return QStringView(label).left(end);
}

void putGroup(RowText &row, qint64 day)
{
    // The table, the text and CSV all write a group without a readable day as NoDateText; JSON
    // writes null itself instead.
    if (day == ReportDate::NoDay)
        row.put(NoDateText);
    else
        row.isoDate(day);
}

void putCell(RowText &row, const Report &report, qsizetype r, int column, const QLocale &locale)
{
    const Grouping g = report.grouping;
    const int keys = KeyColumns(g);
    // Any row index at or past the number of groups is read as the total row.
    const bool total = r >= report.rows.size();
    const qint64 minutes = total ? report.total : report.rows.at(r).minutes;
    // With a grouping by date and task, keys is 2: columns 0 and 1 are the date and the task, 2 is
    // the h:mm time and 3 the hours.
    if (column == keys)
        row.clock(minutes);
    else if (column == keys + 1 && locale.language() == QLocale::C)
        row.hours(minutes);
    else if (column == keys + 1)
        row.put(DecimalHours(minutes, locale));
    else if (total)
        row.put(column == 0 ? TotalText : QString());
    else if (const Key key = keysOf(g).at[column]; key == Key::Date)
        putGroup(row, report.rows.at(r).day);
    else if (key == Key::Log)
        row.put(report.rows.at(r).log);
    else
        row.put(taskView(report.rows.at(r).task));
}

// minutes,time,hours for CSV; the same as JSON members.
void putCsvFigures(RowText &row, qint64 minutes)
{
    row.number(minutes);
    row.put(QLatin1Char(','));
    row.clock(minutes);
    row.put(QLatin1Char(','));
    row.hours(minutes);
    row.put(QLatin1StringView("\r\n"));
}

void putJsonFigures(RowText &row, qint64 minutes)
{
    row.put(QLatin1StringView("\"minutes\": "));
    row.number(minutes);
    row.put(QLatin1StringView(", \"time\": \""));
    row.clock(minutes);
    row.put(QLatin1StringView("\", \"hours\": "));
    row.hours(minutes);
}

} // namespace

QString ClockMinutes(qint64 minutes)
{
    RowText row;
    row.clock(minutes);
    return row.toString();
}

QString PlainHours(qint64 minutes)
{
    RowText row;
    row.hours(minutes);
    return row.toString();
}

QString DecimalHours(qint64 minutes, const QLocale &locale)
{
    // The C locale is the plain form, so it reuses PlainHours.
    if (locale.language() == QLocale::C)
        return PlainHours(minutes);
    // The hours and the hundredths as whole numbers, as RowText writes them,
    // so the largest counts keep every digit.
    const quint64 size = minutes < 0 ? 0 - quint64(minutes) : quint64(minutes);
    // Rounded to the nearest hundredth with the same sum as RowText::hours: 125 minutes are 2
    // hours and 5 minutes, and (500 + 30) / 60 = 8 hundredths, so 2.08, or 2,08 where the decimal
    // point is a comma.
    const quint64 hundredths = (size % 60 * 100 + 30) / 60;
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // The hundredths are padded with the locale's own zero digit, so 8 hundredths read as 08 in
    // the locale's digits.
    return (minutes < 0 ? plain.negativeSign() : QString()) + plain.toString(size / 60)
        + plain.decimalPoint() + (hundredths < 10 ? plain.zeroDigit() : QString())
        + plain.toString(hundredths);
}

QStringList Header(Grouping grouping)
{
    QStringList header;
    if (Groupings::ByDate(grouping))
        header << (Groupings::ByWeek(grouping) ? QStringLiteral("Week of") : QStringLiteral("Date"));
    if (Groupings::ByLog(grouping))
        header << QStringLiteral("Log");
    if (Groupings::ByTask(grouping))
        header << QStringLiteral("Task");
    return header << QStringLiteral("Time") << QStringLiteral("Hours");
}

int KeyColumns(Grouping grouping)
{
    return keysOf(grouping).size;
}

QString Cell(const Report &report, qsizetype row, int column, const QLocale &locale)
{
    RowText text;
    putCell(text, report, row, column, locale);
    return text.toString();
}

Table TableOf(const Report &report, const QLocale &locale)
{
    Table table;
    table.header = Header(report.grouping);
    table.keyColumns = KeyColumns(report.grouping);
    const int columns = int(table.header.size());
    table.rows.reserve(report.rows.size() + 1);
    // The loop runs one past the last group, so the last row of cells is the total row.
    for (qsizetype r = 0; r <= report.rows.size(); ++r) {
        QStringList cells;
        cells.reserve(columns);
        for (int c = 0; c < columns; ++c)
            cells << Cell(report, r, c, locale);
        table.rows.append(cells);
    }
    return table;
}

QString Tsv(const Table &table)
{
    QString out = table.header.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const QStringList &row : table.rows)
        out += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    return out;
}

QString Title(const Report &report)
{
    return QStringLiteral("Brindlewax report: ") + Period::Text(report.range)
        + QStringLiteral(", ") + Groupings::Text(report.grouping);
}

QString Text(const Report &report, const QLocale &locale)
{
    const QStringList header = Header(report.grouping);
    const int columns = int(header.size());
    const int keys = KeyColumns(report.grouping);
    // One more than the groups, for the total row.
    const qsizetype rows = report.rows.size() + 1;

    // Every cell once, one after another, and where each ends; the widths
    // of the columns follow from their lengths.
    RowText cells;
    std::vector<qsizetype> ends;
    ends.reserve(size_t(rows * columns));
    std::vector<qsizetype> widths;
    for (const QString &h : header)
        widths.push_back(h.size());
    for (qsizetype r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const qsizetype start = cells.size();
            putCell(cells, report, r, c, locale);
            ends.push_back(cells.size());
            // A cell's width is what putCell just added, so a column ends up as wide as its widest
            // cell or its header.
            widths[size_t(c)] = qMax(widths[size_t(c)], cells.size() - start);
        }
    }

    QString out = Title(report) + QLatin1String("\n\n");
    RowText line;
    // Writes one line from the cell that cellAt gives for each column: key columns are
    // left-aligned with blanks after them, figure columns right-aligned with blanks before them,
    // and two spaces separate columns.
    auto write = [&](auto cellAt) {
        line.clear();
        for (int c = 0; c < columns; ++c) {
            const QStringView cell = cellAt(c);
            if (c > 0)
                line.put(QLatin1StringView("  "));
            const qsizetype pad = widths[size_t(c)] - cell.size();
            if (c >= keys)
                for (qsizetype i = 0; i < pad; ++i)
                    line.put(QLatin1Char(' '));
            line.put(cell);
            if (c < keys)
                for (qsizetype i = 0; i < pad; ++i)
                    line.put(QLatin1Char(' '));
        }
        line.put(QLatin1Char('\n'));
        line.appendTo(out);
    };
    write([&](int c) { return QStringView(header.at(c)); });
    for (qsizetype r = 0; r < rows; ++r) {
        const qsizetype first = r * columns;
        write([&](int c) {
            // Cell c of row r is entry r * columns + c of ends and starts where the entry before
            // it ends, or at 0 for the very first cell; with 4 columns, row 1 column 0 runs from
            // ends[3] to ends[4].
            const qsizetype from = first + c == 0 ? 0 : ends[size_t(first + c - 1)];
            return cells.view(from, ends[size_t(first + c)]);
        });
    }
    if (report.tooLarge)
        out += QLatin1Char('\n') + TooLargeText + QLatin1Char('\n');
    return out;
}

QString Csv(const Report &report)
{
    const Grouping g = report.grouping;
    QString out;
    // About 40 characters a line is only a guess at capacity; longer rows just grow the string.
    out.reserve((report.rows.size() + 2) * 40);
    const Keys keys = keysOf(g);
    RowText row;
    for (int k = 0; k < keys.size; ++k) {
        row.put(fieldOf(keys.at[k], g));
        row.put(QLatin1Char(','));
    }
    row.put(QLatin1StringView("minutes,time,hours\r\n"));
    row.appendTo(out);

    for (const ReportRow &r : report.rows) {
        row.clear();
        if (Groupings::ByDate(g)) {
            putGroup(row, r.day);
            row.put(QLatin1Char(','));
        }
        if (Groupings::ByLog(g)) {
            // Logs and task labels go through csvField, which quotes and marks them where needed;
            // dates and figures never contain those characters.
            row.csvField(r.log);
            row.put(QLatin1Char(','));
        }
        if (Groupings::ByTask(g)) {
            row.csvField(taskView(r.task));
            row.put(QLatin1Char(','));
        }
        putCsvFigures(row, r.minutes);
        row.appendTo(out);
    }
    row.clear();
    row.put(TotalText);
    // One comma per key column puts the total's figures under the same headers as a group's: with
    // two keys the row starts "Total,," and then the figures.
    for (int i = 0; i < keys.size; ++i)
        row.put(QLatin1Char(','));
    putCsvFigures(row, report.total);
    row.appendTo(out);
    return out;
}

QString Json(const Report &report)
{
    const Grouping g = report.grouping;
    RowText row;
    // A range without a bound, as for all entries, holds an invalid date here and writes null.
    auto isoOrNull = [&row](const QDate &date) {
        if (!date.isValid()) {
            row.put(QLatin1StringView("null"));
            return;
        }
        row.put(QLatin1Char('"'));
        row.isoDate(date.toJulianDay());
        row.put(QLatin1Char('"'));
    };
    row.put(QLatin1StringView("{\n  \"from\": "));
    isoOrNull(report.range.from);
    row.put(QLatin1StringView(",\n  \"to\": "));
    isoOrNull(report.range.to);
    row.put(QLatin1StringView(",\n  \"by\": "));
    row.jsonString(Groupings::Name(g));
    row.put(QLatin1StringView(",\n  \"rows\": ["));
    QString out;
    out.reserve((report.rows.size() + 2) * 90);
    row.appendTo(out);
    for (qsizetype i = 0; i < report.rows.size(); ++i) {
        const ReportRow &r = report.rows.at(i);
        row.clear();
        // The first object opens without a comma, and each later one is preceded by one.
        row.put(i == 0 ? QLatin1StringView("\n    {") : QLatin1StringView(",\n    {"));
        if (Groupings::ByDate(g)) {
            row.put(QLatin1Char('"'));
            row.put(dateField(g));
            row.put(QLatin1StringView("\": "));
            if (r.day == ReportDate::NoDay) {
                row.put(QLatin1StringView("null"));
            } else {
                row.put(QLatin1Char('"'));
                row.isoDate(r.day);
                row.put(QLatin1Char('"'));
            }
            row.put(QLatin1StringView(", "));
        }
        if (Groupings::ByLog(g)) {
            row.put(QLatin1StringView("\"log\": "));
            row.jsonString(r.log);
            row.put(QLatin1StringView(", "));
        }
        if (Groupings::ByTask(g)) {
            row.put(QLatin1StringView("\"task\": "));
            row.jsonString(taskView(r.task));
            row.put(QLatin1StringView(", "));
        }
        putJsonFigures(row, r.minutes);
        row.put(QLatin1Char('}'));
        row.appendTo(out);
    }
    row.clear();
    // An empty array closes on the same line, giving "rows": [], while a filled one gets its
    // closing bracket on a line of its own under the objects.
    row.put(report.rows.isEmpty() ? QLatin1StringView("],\n") : QLatin1StringView("\n  ],\n"));
    row.put(QLatin1StringView("  \"total\": {"));
    putJsonFigures(row, report.total);
    row.put(QLatin1StringView("}\n}\n"));
    row.appendTo(out);
    return out;
}

} // namespace ReportFormat
