#include "idle/AwaySpan.h"

#include "log/EntryLine.h"
#include "log/Interruption.h"

namespace {

// The reading as the clock showed it to the minute.
QDateTime toMinute(const QDateTime &when)
{
    const QTime t = when.time();
    return QDateTime(when.date(), QTime(t.hour(), t.minute()), when.timeSpec());
}

} // namespace

qint64 AwaySpan::Minutes() const
{
    const qint64 seconds = toMinute(from).secsTo(toMinute(to));
    return seconds <= 0 ? 0 : seconds / 60;
}

QString AwaySpan::Question(const QString &task) const
{
    const qint64 minutes = Minutes();
    return QStringLiteral("You were away from %1 to %2 (%3 %4) while timing %5.")
        .arg(EntryLine::ClockText(from.time()), EntryLine::ClockText(to.time()))
        .arg(minutes)
        .arg(minutes == 1 ? QStringLiteral("minute") : QStringLiteral("minutes"))
        .arg(task.trimmed());
}

QStringList AwaySpan::Answers() const
{
    return {QStringLiteral("Keep it"), QStringLiteral("Record it as an interruption"),
            QStringLiteral("Stop at %1").arg(EntryLine::ClockText(from.time()))};
}

QString AwaySpan::InterruptionLine(const QString &entryLine, qint64 minutes, QString &refusal)
{
    const Interruption::Entry entry = Interruption::Line(entryLine, QString::number(minutes));
    refusal = Interruption::RefusalMessage(entry.outcome);
    return entry.line;
}

std::optional<AwaySpan> AwaySpan::Within(const QDateTime &start) const
{
    AwaySpan span{qMax(from, start), to};
    if (span.to <= span.from)
        return std::nullopt;
    return span;
}
