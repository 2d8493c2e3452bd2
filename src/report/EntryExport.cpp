#include "report/EntryExport.h"

#include "log/EntryComment.h"
#include "log/EntryLine.h"
#include "log/TimeLog.h"
#include "report/ExportText.h"
#include "report/ReportDate.h"
#include "report/ReportFormat.h"

#include <QStringList>

namespace ExportFormats {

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

constexpr qsizetype StartColumn = 0, StopColumn = 6, TimeWidth = 5; // zero-based

} // namespace

EntryExport::EntryExport(ExportFormat format)
    : m_format(format)
{
}

QString EntryExport::begin() const
{
    if (m_format == ExportFormat::Csv)
        return ExportText::CsvRecord({QStringLiteral("date"), QStringLiteral("start"),
                                      QStringLiteral("stop"), QStringLiteral("minutes"),
                                      QStringLiteral("task"), QStringLiteral("comment")});
    return QStringLiteral("[");
}

QString EntryExport::entry(const QString &date, const QString &line)
{
    const QString iso = ReportDate::IsoText(ReportDate::Day(date));
    const QString start = line.mid(StartColumn, TimeWidth).trimmed();
    const QString stop = line.mid(StopColumn, TimeWidth).trimmed();
    const qint64 minutes = EntryLine::Minutes(line);
    const QString task = ReportFormat::TaskText(EntryLine::Label(line)).trimmed();
    const QString comment = EntryComment::Of(line).trimmed();
    const bool first = m_count++ == 0;

    if (m_format == ExportFormat::Csv)
        return ExportText::CsvRecord(
            {iso, start, stop, QString::number(minutes), task, comment});

    using ExportText::JsonString;
    return (first ? QStringLiteral("\n  {") : QStringLiteral(",\n  {"))
        + QStringLiteral("\"date\": ") + (iso.isEmpty() ? QStringLiteral("null") : JsonString(iso))
        + QStringLiteral(", \"start\": ") + JsonString(start) + QStringLiteral(", \"stop\": ")
        + JsonString(stop) + QStringLiteral(", \"minutes\": ") + QString::number(minutes)
        + QStringLiteral(", \"task\": ") + JsonString(task) + QStringLiteral(", \"comment\": ")
        + JsonString(comment) + QLatin1Char('}');
}

QString EntryExport::end() const
{
    if (m_format == ExportFormat::Csv)
        return QString();
    return m_count == 0 ? QStringLiteral("]\n") : QStringLiteral("\n]\n");
}

QString EntriesText(const TimeLog &log, const DateRange &range, ExportFormat format)
{
    EntryExport writer(format);
    QString text = writer.begin();
    const qsizetype count = log.count();
    for (qsizetype i = 0; i < count; ++i)
        if (range.contains(ReportDate::Day(log.date(i))))
            text += writer.entry(log.date(i), log.line(i));
    return text + writer.end();
}
