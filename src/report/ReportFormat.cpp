#include "report/ReportFormat.h"

#include "report/ExportText.h"

namespace ReportFormat {

namespace {

// The header word of the date column, and its name in CSV and JSON.
QString dateHeader(Grouping g)
{
    return Groupings::ByWeek(g) ? QStringLiteral("Week of") : QStringLiteral("Date");
}

QString dateField(Grouping g)
{
    return Groupings::ByWeek(g) ? QStringLiteral("week") : QStringLiteral("date");
}

// Hours with two decimals in the C locale: a CSV and JSON number.
QString plainHours(qint64 minutes)
{
    return DecimalHours(minutes, QLocale::c());
}

QString jsonFigures(qint64 minutes)
{
    return QStringLiteral("\"minutes\": %1, \"time\": %2, \"hours\": %3")
        .arg(minutes)
        .arg(ExportText::JsonString(ClockMinutes(minutes)), plainHours(minutes));
}

} // namespace

QString ClockMinutes(qint64 minutes)
{
    const qint64 size = minutes < 0 ? -minutes : minutes;
    return QStringLiteral("%1%2:%3")
        .arg(minutes < 0 ? QStringLiteral("-") : QString())
        .arg(size / 60)
        .arg(size % 60, 2, 10, QLatin1Char('0'));
}

QString DecimalHours(qint64 minutes, const QLocale &locale)
{
    // Whole hundredths of an hour, rounded; a third decimal of 5 cannot
    // happen with whole minutes, so no tie is ever broken.
    const qint64 size = minutes < 0 ? -minutes : minutes;
    const qint64 hundredths = (size * 100 + 30) / 60;
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    const double hours = double(minutes < 0 ? -hundredths : hundredths) / 100.0;
    return plain.toString(hours, 'f', 2);
}

QString TaskText(const QString &label)
{
    qsizetype end = label.size();
    while (end > 0 && label.at(end - 1) == QLatin1Char(' '))
        --end;
    return label.left(end);
}

QString GroupText(qint64 day)
{
    return day == ReportDate::NoDay ? NoDateText : ReportDate::IsoText(day);
}

Table TableOf(const Report &report, const QLocale &locale)
{
    const Grouping g = report.grouping;
    Table table;
    if (Groupings::ByDate(g))
        table.header << dateHeader(g);
    if (Groupings::ByTask(g))
        table.header << QStringLiteral("Task");
    table.keyColumns = int(table.header.size());
    table.header << QStringLiteral("Time") << QStringLiteral("Hours");

    table.rows.reserve(report.rows.size() + 1);
    for (const ReportRow &row : report.rows) {
        QStringList cells;
        if (Groupings::ByDate(g))
            cells << GroupText(row.day);
        if (Groupings::ByTask(g))
            cells << TaskText(row.task);
        cells << ClockMinutes(row.minutes) << DecimalHours(row.minutes, locale);
        table.rows.append(cells);
    }
    QStringList total(table.keyColumns, QString());
    total[0] = TotalText;
    total << ClockMinutes(report.total) << DecimalHours(report.total, locale);
    table.rows.append(total);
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
    const Table table = TableOf(report, locale);
    QList<qsizetype> widths;
    for (const QString &h : table.header)
        widths << h.size();
    for (const QStringList &row : table.rows)
        for (qsizetype c = 0; c < row.size(); ++c)
            widths[c] = qMax(widths[c], row.at(c).size());

    auto line = [&](const QStringList &cells) {
        QString out;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (c > 0)
                out += QLatin1String("  ");
            out += c < table.keyColumns ? cells.at(c).leftJustified(widths[c])
                                        : cells.at(c).rightJustified(widths[c]);
        }
        while (out.endsWith(QLatin1Char(' ')))
            out.chop(1);
        return out + QLatin1Char('\n');
    };
    QString out = Title(report) + QLatin1String("\n\n") + line(table.header);
    for (const QStringList &row : table.rows)
        out += line(row);
    return out;
}

QString Csv(const Report &report)
{
    const Grouping g = report.grouping;
    QStringList header;
    if (Groupings::ByDate(g))
        header << dateField(g);
    if (Groupings::ByTask(g))
        header << QStringLiteral("task");
    const qsizetype keys = header.size();
    header << QStringLiteral("minutes") << QStringLiteral("time") << QStringLiteral("hours");

    auto figures = [](qint64 minutes) {
        return QStringList{QString::number(minutes), ClockMinutes(minutes), plainHours(minutes)};
    };
    QString out = ExportText::CsvRecord(header);
    for (const ReportRow &row : report.rows) {
        QStringList fields;
        if (Groupings::ByDate(g))
            fields << GroupText(row.day);
        if (Groupings::ByTask(g))
            fields << TaskText(row.task);
        out += ExportText::CsvRecord(fields + figures(row.minutes));
    }
    QStringList total(keys, QString());
    total[0] = TotalText;
    out += ExportText::CsvRecord(total + figures(report.total));
    return out;
}

QString Json(const Report &report)
{
    const Grouping g = report.grouping;
    auto isoOrNull = [](const QDate &date) {
        return date.isValid() ? ExportText::JsonString(date.toString(Qt::ISODate))
                              : QStringLiteral("null");
    };
    QString out = QStringLiteral("{\n  \"from\": ") + isoOrNull(report.range.from)
        + QStringLiteral(",\n  \"to\": ") + isoOrNull(report.range.to)
        + QStringLiteral(",\n  \"by\": ") + ExportText::JsonString(Groupings::Name(g))
        + QStringLiteral(",\n  \"rows\": [");
    for (qsizetype i = 0; i < report.rows.size(); ++i) {
        const ReportRow &row = report.rows.at(i);
        out += i == 0 ? QStringLiteral("\n    {") : QStringLiteral(",\n    {");
        if (Groupings::ByDate(g))
            out += ExportText::JsonString(dateField(g)) + QStringLiteral(": ")
                + (row.day == ReportDate::NoDay
                       ? QStringLiteral("null")
                       : ExportText::JsonString(ReportDate::IsoText(row.day)))
                + QStringLiteral(", ");
        if (Groupings::ByTask(g))
            out += QStringLiteral("\"task\": ") + ExportText::JsonString(TaskText(row.task))
                + QStringLiteral(", ");
        out += jsonFigures(row.minutes) + QLatin1Char('}');
    }
    out += report.rows.isEmpty() ? QStringLiteral("],\n") : QStringLiteral("\n  ],\n");
    out += QStringLiteral("  \"total\": {") + jsonFigures(report.total) + QStringLiteral("}\n}\n");
    return out;
}

} // namespace ReportFormat
