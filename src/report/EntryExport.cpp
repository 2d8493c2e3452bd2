/*
 * Turns log entry lines into CSV rows or JSON objects, one entry at a time. begin() gives the
 * header row or the opening bracket, each write() cuts the fields from fixed columns of the line
 * and hands the finished text to a sink, and end() closes the output. m_count, raised on every
 * write(), decides whether a JSON object needs a leading comma and how end() closes the array.
 * EntriesText runs this order over a TimeLog and keeps only the entries whose day the range
 * contains.
 */
#include "report/EntryExport.h"

#include "common/Public.h"
#include "log/EntryLine.h"
#include "log/TimeLog.h"
#include "report/ReportDate.h"
#include "report/RowText.h"

namespace ExportFormats {

// The match is exact and case-sensitive, so "CSV" or " csv" gives nothing.
std::optional<ExportFormat> Parse(const QString &name)
{
    if (name == QLatin1String("csv"))
        return ExportFormat::Csv;
    if (name == QLatin1String("json"))
        return ExportFormat::Json;
    return std::nullopt;
}

} // namespace ExportFormats

namespace {

// Zero-based columns of the entry line.
constexpr qsizetype StartColumn = 0, StopColumn = 6, TimeWidth = 5, LabelColumn = 17;

} // namespace

EntryExport::EntryExport(ExportFormat format, bool withLog)
    : m_format(format)
    , m_withLog(withLog)
{
}

QString EntryExport::begin() const
{
    // The header names the columns in the order write() fills them, with the log column first when
    // there is one.
    if (m_format == ExportFormat::Csv)
        return m_withLog ? QStringLiteral("log,date,start,stop,minutes,task,comment\r\n")
                         : QStringLiteral("date,start,stop,minutes,task,comment\r\n");
    // JSON opens with the bracket alone, because each object brings its own separating comma and
    // newline.
    return QStringLiteral("[");
}

QString EntryExport::entry(QStringView date, QStringView line)
{
    QString text;
    // Collects every piece the sink receives into one string, so the text equals what write()
    // streams.
    write(date, line, [&text](QStringView piece) { text += piece; });
    return text;
}

void EntryExport::write(QStringView date, QStringView line, const Sink &sink)
{
    // An unreadable date comes back as ReportDate::NoDay.
    const qint64 day = ReportDate::Day(date);
    // Start is taken from columns 0 to 4, stop from 6 to 10 and the task from column 17; mid gives
    // an empty view for text past the end, so a short line yields empty fields.
    const QStringView start = line.mid(StartColumn, TimeWidth).trimmed();
    const QStringView stop = line.mid(StopColumn, TimeWidth).trimmed();
    const qint64 minutes = EntryLine::Minutes(line);
    const QStringView task = line.mid(LabelColumn, Public::LabelWidth).trimmed();
    // The comment is everything after the head and stays empty when the line is no longer than the
    // head.
    const QStringView comment =
        line.size() > Public::HeadWidth ? line.sliced(Public::HeadWidth).trimmed() : QStringView();
    // The post-increment makes this true only on the first write of this object.
    const bool first = m_count++ == 0;

    RowText row;
    row.drainTo(&sink);
    if (m_format == ExportFormat::Csv) {
        if (m_withLog) {
            row.csvField(m_log);
            row.put(QLatin1Char(','));
        }
        // Without a day the date field stays empty, so the row keeps its column count:
        // ",09:00,..." without a log column.
        if (day != ReportDate::NoDay)
            row.isoDate(day);
        // Every later field brings its own leading comma: 2 + 1 + 2 makes the 5 commas that the 6
        // header columns need.
        for (const QStringView field : {start, stop}) {
            row.put(QLatin1Char(','));
            row.csvField(field);
        }
        row.put(QLatin1Char(','));
        row.number(minutes);
        for (const QStringView field : {task, comment}) {
            row.put(QLatin1Char(','));
            row.csvField(field);
        }
        row.put(QLatin1StringView("\r\n"));
        sink(row.view(0, row.size()));
        return;
    }

    // The opening of the object and the name of its first field in one.
    const QLatin1StringView open = m_withLog ? QLatin1StringView(",\n  {\"log\": ")
                                             : QLatin1StringView(",\n  {\"date\": ");
    // The first object drops the leading comma, giving "[\n  {..." and then ",\n  {..." for each
    // later one.
    row.put(first ? open.sliced(1) : open);
    if (m_withLog) {
        row.jsonString(m_log);
        row.put(QLatin1StringView(", \"date\": "));
    }
    if (day == ReportDate::NoDay) {
        row.put(QLatin1StringView("null"));
    } else {
        row.put(QLatin1Char('"'));
        row.isoDate(day);
        row.put(QLatin1Char('"'));
    }
    row.put(QLatin1StringView(", \"start\": "));
    row.jsonString(start);
    row.put(QLatin1StringView(", \"stop\": "));
    row.jsonString(stop);
    row.put(QLatin1StringView(", \"minutes\": "));
    row.number(minutes);
    row.put(QLatin1StringView(", \"task\": "));
    row.jsonString(task);
    row.put(QLatin1StringView(", \"comment\": "));
    row.jsonString(comment);
    row.put(QLatin1Char('}'));
    // No newline follows the object; the next entry's ",\n" or end()'s "\n]" ends its line.
    sink(row.view(0, row.size()));
}

QString EntryExport::end() const
{
    if (m_format == ExportFormat::Csv)
        return QString();
    // With no entries the result is "[]\n"; otherwise the leading newline ends the last object's
    // line.
    return m_count == 0 ? QStringLiteral("]\n") : QStringLiteral("\n]\n");
}

QString EntriesText(const TimeLog &log, const DateRange &range, ExportFormat format)
{
    EntryExport writer(format);
    QString text = writer.begin();
    const qsizetype count = log.count();
    const EntryExport::Sink append = [&text](QStringView piece) { text += piece; };
    for (qsizetype i = 0; i < count; ++i) {
        const QString date = log.date(i);
        // A default DateRange covers all entries, undated ones included.
        if (range.contains(ReportDate::Day(date)))
            writer.write(date, log.line(i), append);
    }
    return text + writer.end();
}
