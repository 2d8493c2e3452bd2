#include "recovery/TimingRecord.h"

#include "common/Public.h"
#include "log/EntryLine.h"
#include "recovery/RecordText.h"
#include "timing/Elapsed.h"

namespace TimingRecords {

namespace {

const QByteArray Heading = QByteArrayLiteral("Brindlewax timing 1");

QString timeText(const QDateTime &when)
{
    return when.toString(Qt::ISODateWithMs);
}

QString dayText(const QDate &day)
{
    return day.toString(QStringLiteral("MM/dd/yy"));
}

} // namespace

QByteArray Format(const TimingRecord &record)
{
    return Heading + '\n' + RecordText::Line("task", {record.task})
        + RecordText::Line("started", {timeText(record.started)})
        + RecordText::Line("seen", {timeText(record.seen)})
        + RecordText::Line("log", {record.logName}) + RecordText::Line("path", {record.logPath});
}

std::optional<TimingRecord> Parse(QByteArrayView bytes)
{
    TimingRecord record;
    bool headed = false, damaged = false, hasTask = false, hasLog = false;
    RecordText::ForEachLine(bytes, [&](QByteArrayView line) {
        if (!headed) {
            headed = line == Heading;
            damaged = !headed;
            return headed;
        }
        const std::optional<QStringList> fields = RecordText::Fields(line);
        if (!fields || fields->size() != 2) {
            damaged = true;
            return false;
        }
        const QString &key = fields->at(0);
        const QString &value = fields->at(1);
        if (key == QLatin1String("task")) {
            record.task = value;
            hasTask = true;
        } else if (key == QLatin1String("started")) {
            record.started = QDateTime::fromString(value, Qt::ISODateWithMs);
        } else if (key == QLatin1String("seen")) {
            record.seen = QDateTime::fromString(value, Qt::ISODateWithMs);
        } else if (key == QLatin1String("log")) {
            record.logName = value;
            hasLog = true;
        } else if (key == QLatin1String("path")) {
            record.logPath = value;
        } else {
            damaged = true;
            return false;
        }
        return true;
    });
    if (!headed || damaged || !hasTask || !hasLog || !record.started.isValid()
        || !record.seen.isValid())
        return std::nullopt;
    return record;
}

QString Question(const TimingRecord &record)
{
    QString seen = EntryLine::ClockText(record.seen.time());
    if (record.seen.date() != record.started.date())
        seen += QStringLiteral(" on ") + dayText(record.seen.date());
    return QStringLiteral("Brindlewax was closed while timing %1, started %2 on %3 and last seen "
                          "running at %4.")
        .arg(record.task.trimmed(), EntryLine::ClockText(record.started.time()),
             dayText(record.started.date()), seen);
}

QStringList Choices(const TimingRecord &record)
{
    return {QStringLiteral("Log it to ") + EntryLine::ClockText(record.seen.time()),
            QStringLiteral("Log it to now"), QStringLiteral("Discard")};
}

Entry EntryUntil(const TimingRecord &record, const QDateTime &end)
{
    const Elapsed elapsed = Elapsed::Between(record.started, end);
    return {Public::EntryDate(record.started.date()),
            EntryLine::Timed(record.started.time(), end.time(), elapsed.EntryMinutes(),
                             record.task)};
}

} // namespace TimingRecords
