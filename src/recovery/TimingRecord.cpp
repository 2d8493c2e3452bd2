/*
 * Turns a running timing into its record's text and back, and builds the question, answers and
 * entry for a timing found at the next start. Parse takes only a record headed by Heading with
 * known two-field lines, then refuses values no running timing could have left. Offered decides
 * which answers a log line can hold; Choices and Question follow its order, so an answer's index
 * picks its Choice. EntryUntil repeats the minutes check.
 */
#include "recovery/TimingRecord.h"

#include "common/Public.h"
#include "log/EntryLine.h"
#include "recovery/RecordText.h"
#include "timing/Elapsed.h"

namespace TimingRecords {

namespace {

const QByteArray Heading = QByteArrayLiteral("Brindlewax timing 1");

// The most minutes an entry line holds: four columns.
constexpr qint64 MostEntryMinutes = 9999;
// No timing of this program started before this day.
const QDate FirstDay(2000, 1, 1);

// Converting to an offset of its own pins the offset in effect at that instant, so the text
// carries the clock time as it showed then.
QString timeText(const QDateTime &when)
{
    // The clock time with its offset; an offset of 0 is written "Z".
    return when.toOffsetFromUtc(when.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

bool isTask(const QString &task)
{
    // A tab or a line break is a control character, so a task holding one is refused, as is a
    // blank task or one wider than a label.
    if (task.trimmed().isEmpty() || task.size() > Public::LabelWidth)
        return false;
    for (const QChar c : task) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool fits(const TimingRecord &record, const QDateTime &end)
{
    return Elapsed::Between(record.started, end).EntryMinutes() <= MostEntryMinutes;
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

std::optional<TimingRecord> Parse(QByteArrayView bytes, const QDateTime &now)
{
    TimingRecord record;
    bool headed = false, damaged = false, hasTask = false, hasLog = false;
    RecordText::ForEachLine(bytes, [&](QByteArrayView line) {
        // The first line alone decides whether the bytes are a record of this kind. Empty bytes or
        // any other first line give nothing.
        if (!headed) {
            headed = line == Heading;
            damaged = !headed;
            return headed;
        }
        const std::optional<QStringList> fields = RecordText::Fields(line);
        // Every later line must split into exactly a key and a value. A key seen twice keeps its
        // later value, and path is the only key that may be missing.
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
    // A missing started or seen line leaves its QDateTime invalid, so it is refused here too.
    if (!headed || damaged || !hasTask || !hasLog || !record.started.isValid()
        || !record.seen.isValid())
        return std::nullopt;
    if (record.started.date() < FirstDay || record.started > now || record.seen < record.started
        || !isTask(record.task))
        return std::nullopt;
    return record;
}

QList<Choice> Offered(const TimingRecord &record, const QDateTime &now)
{
    QList<Choice> offered;
    // Neither check implies the other. With a start at 09:05 and last seen at 11:42 both fit.
    // Asked seven days later, more than 9,999 minutes (6 days 22 hours 39 minutes) have passed, so
    // only LogToSeen stays. A `now` before `seen` can leave only LogToNow.
    if (fits(record, record.seen))
        offered << LogToSeen;
    if (fits(record, now))
        offered << LogToNow;
    offered << Discard;
    return offered;
}

QStringList Choices(const TimingRecord &record, const QDateTime &now)
{
    const QString seen = QStringLiteral("Log it to ") + EntryLine::ClockText(record.seen.time());
    QStringList captions;
    // Built from Offered in its order, so caption i names offered.at(i).
    for (const Choice choice : Offered(record, now)) {
        switch (choice) {
        case LogToSeen: captions << seen; break;
        case LogToNow: captions << QStringLiteral("Log it to now"); break;
        case Discard: captions << QStringLiteral("Discard"); break;
        }
    }
    return captions;
}

QString Question(const TimingRecord &record, const QDateTime &now)
{
    const QString seenClock = EntryLine::ClockText(record.seen.time());
    QString seen = seenClock;
    // The day is named only when it differs from the start's, as when the timing ran past
    // midnight.
    if (record.seen.date() != record.started.date())
        seen += QStringLiteral(" on ") + dayText(record.seen.date());
    QString question =
        QStringLiteral("Brindlewax was closed while timing %1, started %2 on %3 and last seen "
                       "running at %4.")
            .arg(record.task.trimmed(), EntryLine::ClockText(record.started.time()),
                 dayText(record.started.date()), seen);
    const QList<Choice> offered = Offered(record, now);
    const bool toSeen = offered.contains(LogToSeen);
    const bool toNow = offered.contains(LogToNow);
    const QString most = QStringLiteral("\r\n\r\nA log entry holds at most 9,999 minutes");
    // With both ways offered no reason is added. Otherwise the text says which way remains, or
    // that none does.
    if (!toSeen && !toNow)
        question += most + QStringLiteral(", and this timing ran longer: it cannot be logged.");
    else if (!toNow)
        question += most + QStringLiteral(": it can be logged to ") + seenClock
            + QStringLiteral(" only, not to now.");
    else if (!toSeen)
        question += most + QStringLiteral(": it can be logged to now only, not to ") + seenClock
            + QLatin1Char('.');
    return question;
}

std::optional<Entry> EntryUntil(const TimingRecord &record, const QDateTime &end)
{
    // The end comes from the caller, so the fit is checked again. The entry is dated by the
    // start's day even when `end` falls on a later one.
    if (!fits(record, end))
        return std::nullopt;
    const Elapsed elapsed = Elapsed::Between(record.started, end);
    return Entry{Public::EntryDate(record.started.date()),
                 EntryLine::Timed(record.started.time(), end.time(), elapsed.EntryMinutes(),
                                  record.task)};
}

} // namespace TimingRecords
