#include "idle/AwaySpan.h"

#include "log/EntryLine.h"
#include "log/Interruption.h"

namespace {

// How far the wall clock's reading lies past the minute it shows (ms).
qint64 pastTheMinute(const QDateTime &when)
{
    const QTime t = when.time();
    return t.second() * 1000 + t.msec();
}

} // namespace

qint64 AwaySpan::Minutes() const
{
    // Each end taken back to the minute its text shows; the two clocks may
    // drift apart by a few milliseconds, so the minutes are rounded.
    const qint64 ms = (toMs - pastTheMinute(to)) - (fromMs - pastTheMinute(from));
    return ms <= 0 ? 0 : (ms + 30000) / 60000;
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

std::optional<AwaySpan> AwaySpan::Within(const QDateTime &start, qint64 startMs) const
{
    AwaySpan span = *this;
    if (span.fromMs < startMs) {
        span.from = start;
        span.fromMs = startMs;
    }
    if (span.toMs <= span.fromMs)
        return std::nullopt;
    return span;
}
