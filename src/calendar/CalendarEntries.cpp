#include "calendar/CalendarEntries.h"

#include "common/Public.h"
#include "log/EntryLine.h"
#include "log/TimeLog.h"
#include "report/ReportDate.h"

#include <QCryptographicHash>

#include <cstring>
#include <optional>

namespace {

// Zero-based columns of the entry line.
constexpr qsizetype StartColumn = 0, StopColumn = 6, TimeWidth = 5, LabelColumn = 17;
// Bytes of the digest kept in a UID: 128 bits, more than enough to tell the
// entries of any log apart.
constexpr qsizetype UidBytes = 16;

// A clock time of the line's columns: the timer writes "09:05", a manual
// entry " 9:05"; anything else is no time.
std::optional<QTime> clockAt(QStringView line, qsizetype column)
{
    const QStringView field = line.mid(column, TimeWidth).trimmed();
    const qsizetype colon = field.indexOf(QLatin1Char(':'));
    if (colon < 1 || colon > 2 || field.size() != colon + 3)
        return std::nullopt;
    int values[2] = {0, 0};
    const QStringView parts[2] = {field.first(colon), field.sliced(colon + 1)};
    for (int p = 0; p < 2; ++p)
        for (const QChar c : parts[p]) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
            values[p] = values[p] * 10 + (c.unicode() - '0');
        }
    const QTime time(values[0], values[1]);
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

QString minutesText(qint64 minutes)
{
    return QString::number(minutes) + (minutes == 1 ? QStringLiteral(" minute") : QStringLiteral(" minutes"));
}

} // namespace

namespace CalendarEvents {

QString LeftOutText(const CalendarEntries &entries)
{
    QStringList parts;
    const auto part = [&parts](qsizetype count, const char *what) {
        if (count > 0)
            parts << QString::number(count) + (count == 1 ? QStringLiteral(" entry ") : QStringLiteral(" entries "))
                    + QLatin1String(what);
    };
    part(entries.withoutDate, "without a date");
    part(entries.withoutTimes, "without readable start and stop times");
    if (parts.isEmpty())
        return QString();
    const bool one = entries.withoutDate + entries.withoutTimes == 1;
    return parts.join(QStringLiteral(" and ")) + (one ? QStringLiteral(" was left out") : QStringLiteral(" were left out"));
}

} // namespace CalendarEvents

CalendarReader::DigestKey::DigestKey(const QByteArray &digest)
{
    std::memcpy(&high, digest.constData(), sizeof high);
    std::memcpy(&low, digest.constData() + sizeof high, sizeof low);
}

CalendarReader::CalendarReader(const QString &logName, const DateRange &range)
    : m_logName(logName.toUtf8())
    , m_range(range)
    , m_hash(QCryptographicHash::Sha256)
{
}

void CalendarReader::add(QStringView date, QStringView line)
{
    const qint64 minutes = EntryLine::Minutes(line);
    if (minutes < 0) {
        if (m_pending)
            m_interrupted -= minutes;
        return;
    }
    finishPending();

    const qint64 day = ReportDate::Day(date);
    if (day == ReportDate::NoDay) {
        if (m_range.isAll())
            ++m_entries.withoutDate;
        return;
    }
    // Occurrences count over the whole log, in range or not; the digest of
    // the entry is their key, so no copy of each entry is kept.
    QByteArray digest = entryDigest(date, line, 0);
    const int occurrence = ++m_seen[DigestKey(digest)];
    if (!m_range.contains(day))
        return;
    const std::optional<QTime> start = clockAt(line, StartColumn);
    const std::optional<QTime> stop = clockAt(line, StopColumn);
    if (!start || !stop) {
        ++m_entries.withoutTimes;
        return;
    }
    if (occurrence > 1)
        digest = entryDigest(date, line, occurrence);
    m_event.uid = QString::fromLatin1(digest.toHex()) + QLatin1Char('@') + CalendarEvents::UidDomain;
    m_event.startDay = QDate::fromJulianDay(day);
    m_event.start = *start;
    m_event.endDay = *stop < *start ? m_event.startDay.addDays(1) : m_event.startDay;
    m_event.end = *stop;
    // A hand-edited line may hold a tab or another control character, which
    // has no place in a calendar's text.
    m_event.summary = Public::OneLine(line.mid(LabelColumn, Public::LabelWidth).trimmed().toString());
    m_comment = line.size() > Public::HeadWidth
        ? Public::OneLine(line.sliced(Public::HeadWidth).trimmed().toString())
        : QString();
    m_minutes = minutes;
    m_interrupted = 0;
    m_pending = true;
}

// The first half of SHA-256 of the log's name, the date and the line, and
// the occurrence after the first.
QByteArray CalendarReader::entryDigest(QStringView date, QStringView line, int occurrence)
{
    m_hash.reset();
    m_hash.addData(m_logName);
    m_hash.addData("\n");
    m_hash.addData(date.toUtf8());
    m_hash.addData("\n");
    m_hash.addData(line.toUtf8());
    if (occurrence > 1) {
        m_hash.addData("\n");
        m_hash.addData(QByteArray::number(occurrence));
    }
    return m_hash.result().first(UidBytes);
}

void CalendarReader::finishPending()
{
    if (!m_pending)
        return;
    m_pending = false;
    QString text = minutesText(m_minutes - m_interrupted);
    if (m_interrupted != 0)
        text += QStringLiteral(", ") + QString::number(m_interrupted) + QStringLiteral(" interrupted");
    m_event.description = m_comment.isEmpty() ? text : m_comment + QLatin1Char('\n') + text;
    m_entries.events.append(std::move(m_event));
    m_event = CalendarEvent();
}

CalendarEntries CalendarReader::take()
{
    finishPending();
    m_seen.clear();
    return std::move(m_entries);
}

CalendarEntries ReadCalendarEntries(const TimeLog &log, const QString &logName, const DateRange &range)
{
    CalendarReader reader(logName, range);
    const qsizetype count = log.count();
    for (qsizetype i = 0; i < count; ++i)
        reader.add(log.date(i), log.line(i));
    return reader.take();
}
