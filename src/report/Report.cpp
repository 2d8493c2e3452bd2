#include "report/Report.h"

#include "common/Public.h"
#include "log/EntryLine.h"
#include "log/TimeLog.h"

#include <algorithm>
#include <vector>

namespace {

constexpr qsizetype LabelColumn = 17; // zero-based start of columns 18-26

} // namespace

ReportBuilder::ReportBuilder(Grouping grouping, const DateRange &range, Qt::DayOfWeek firstDay)
{
    m_report.grouping = grouping;
    m_report.range = range;
    m_report.firstDay = firstDay;
    if (!range.isAll()) {
        m_first = range.from.toJulianDay();
        m_last = range.to.toJulianDay();
    }
}

// The group an entry of this date falls in, and whether the date lies in
// the range; worked out once for each run of equal dates.
qint64 ReportBuilder::bucketOf(const QString &date)
{
    if (m_dateRead && date == m_lastDate)
        return m_lastBucket;
    m_lastDate = date;
    m_dateRead = true;
    const qint64 day = ReportDate::Day(date);
    m_lastInRange = m_report.range.isAll()
        || (day != ReportDate::NoDay && day >= m_first && day <= m_last);
    const Grouping g = m_report.grouping;
    if (!Groupings::ByDate(g) || day == ReportDate::NoDay)
        m_lastBucket = ReportDate::NoDay;
    else if (Groupings::ByWeek(g))
        m_lastBucket =
            ReportDate::WeekStart(QDate::fromJulianDay(day), m_report.firstDay).toJulianDay();
    else
        m_lastBucket = day;
    return m_lastBucket;
}

quint32 ReportBuilder::taskOf(const QString &line)
{
    // A full line lends its own characters to the look-up; no copy is made.
    const QString label = line.size() >= LabelColumn + Public::LabelWidth
        ? QString::fromRawData(line.constData() + LabelColumn, Public::LabelWidth)
        : EntryLine::Label(line);
    const auto found = m_taskIndex.constFind(label);
    if (found != m_taskIndex.cend())
        return *found;
    const QString owned(label.constData(), label.size()); // outlives the line
    const auto index = quint32(m_tasks.size());
    m_tasks.append(owned);
    m_taskIndex.insert(owned, index);
    return index;
}

void ReportBuilder::add(const QString &date, const QString &line)
{
    const qint64 bucket = bucketOf(date);
    if (!m_lastInRange)
        return;
    const qint64 minutes = EntryLine::Minutes(line);
    const quint32 task = Groupings::ByTask(m_report.grouping) ? taskOf(line) : 0;
    m_minutes[(quint64(bucket) << 32) | task] += minutes;
    m_report.total += minutes;
}

Report ReportBuilder::take()
{
    const bool byTask = Groupings::ByTask(m_report.grouping);
    struct Keyed
    {
        qint64 bucket;
        quint32 task;
        qint64 minutes;
    };
    std::vector<Keyed> groups;
    groups.reserve(m_minutes.size());
    for (const auto &[key, minutes] : m_minutes)
        groups.push_back({qint64(key >> 32), quint32(key & 0xffffffffu), minutes});
    // Days in order, no date last; tasks in first-seen order.
    std::sort(groups.begin(), groups.end(), [](const Keyed &a, const Keyed &b) {
        const bool aNone = a.bucket == ReportDate::NoDay, bNone = b.bucket == ReportDate::NoDay;
        if (aNone != bNone)
            return bNone;
        if (a.bucket != b.bucket)
            return a.bucket < b.bucket;
        return a.task < b.task;
    });
    m_report.rows.reserve(qsizetype(groups.size()));
    for (const Keyed &g : groups)
        m_report.rows.append({g.bucket, byTask ? m_tasks.at(g.task) : QString(), g.minutes});
    m_minutes.clear();
    return std::move(m_report);
}

Report MakeReport(const TimeLog &log, Grouping grouping, const DateRange &range,
                  Qt::DayOfWeek firstDay)
{
    ReportBuilder builder(grouping, range, firstDay);
    const qsizetype count = log.count();
    for (qsizetype i = 0; i < count; ++i)
        builder.add(log.date(i), log.line(i));
    return builder.take();
}
