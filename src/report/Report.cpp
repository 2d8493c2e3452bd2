/*
 * Sums the minutes of log entries into report rows by date bucket, log and task.
 * ReportBuilder::add takes one entry at a time, with setLog naming the log of the entries that
 * follow, and take() sorts the groups into rows and clears the per-group state. Caches keep
 * repeated work low: the last date read, a small table of recent labels, and each key's latest
 * group. Groups are appended in order until a bucket goes backwards, and from then on they are
 * found through a map keyed by bucket and key.
 */
#include "report/Report.h"

#include "common/Public.h"
#include "log/EntryLine.h"
#include "log/MinuteSum.h"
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
    // The all range sets no bounds, and bucketOf does not compare against them then.
    if (!range.isAll()) {
        m_first = range.from.toJulianDay();
        m_last = range.to.toJulianDay();
    }
}

// The group an entry of this date falls in, and whether the date lies in
// the range; worked out once for each run of equal dates.
qint64 ReportBuilder::bucketOf(QStringView date)
{
    // Consecutive equal dates reuse the bucket and range flags of the last one.
    if (m_dateRead && date.size() == m_lastDate.size()
        && std::equal(date.cbegin(), date.cend(), m_lastDate.cbegin()))
        return m_lastBucket;
    m_lastDate = date.toString();
    m_dateRead = true;
    const qint64 day = ReportDate::Day(date);
    m_lastUndated = day == ReportDate::NoDay;
    // An undated entry lies in the range only when the range is all entries.
    m_lastInRange = m_report.range.isAll() || (!m_lastUndated && day >= m_first && day <= m_last);
    if (m_lastInRange && !m_lastUndated) {
        Report &r = m_report;
        r.earliest = r.earliest == ReportDate::NoDay ? day : qMin(r.earliest, day);
        r.latest = qMax(r.latest, day);
    }
    const Grouping g = m_report.grouping;
    // Without date grouping, and for undated entries, every entry shares the NoDay bucket; by
    // week, a Wednesday with weeks starting Monday goes to that Monday's Julian day.
    if (!Groupings::ByDate(g) || day == ReportDate::NoDay)
        m_lastBucket = ReportDate::NoDay;
    else if (Groupings::ByWeek(g))
        m_lastBucket =
            ReportDate::WeekStart(QDate::fromJulianDay(day), m_report.firstDay).toJulianDay();
    else
        m_lastBucket = day;
    return m_lastBucket;
}

quint32 ReportBuilder::taskOf(QStringView line)
{
    // A full line lends its own characters to the look-up; no copy is made.
    const QString label = line.size() >= LabelColumn + Public::LabelWidth
        ? QString::fromRawData(line.data() + LabelColumn, Public::LabelWidth)
        : EntryLine::Label(line);
    const QChar *units = label.constData();
    quint32 mix = 0;
    // The hash runs over exactly LabelWidth units, padding included.
    for (qsizetype i = 0; i < Public::LabelWidth; ++i)
        mix = mix * 31 + units[i].unicode();
    // Each slot holds one label; a hit needs the slot's label to be the same as this one.
    Recent &recent = m_recent[(mix ^ (mix >> 7)) % m_recent.size()];
    if (recent.label.size() == Public::LabelWidth
        && std::equal(units, units + Public::LabelWidth, recent.label.constData()))
        return recent.task;

    quint32 index = 0;
    if (const auto found = m_taskIndex.constFind(label); found != m_taskIndex.cend()) {
        index = *found;
    } else {
        // A new task gets the next index and an owned copy of its label, because the label may
        // borrow the line's characters.
        const QString owned(label.constData(), label.size()); // outlives the line
        index = quint32(m_tasks.size());
        m_tasks.append(owned);
        m_taskIndex.insert(owned, index);
        // When not grouping by log, the task index is the key itself, so m_latest grows one slot
        // per task to keep m_latest[key] valid.
        if (!Groupings::ByLog(m_report.grouping))
            m_latest.emplace_back(); // the task is a key of its own
    }
    recent = {m_tasks.at(index), index};
    return index;
}

quint32 ReportBuilder::keyOf(quint32 task)
{
    std::vector<quint32> &keys = m_keyOfTask[m_log];
    if (task >= keys.size())
        keys.resize(size_t(task) + 1, 0);
    // Each log's table stores the key plus one so that 0 means unset: the first key, for task 3,
    // resizes the table to 4, stores 1 and returns 0.
    if (keys[task] == 0) {
        m_keys.push_back({m_log, task});
        keys[task] = quint32(m_keys.size());
        m_latest.emplace_back();
    }
    return keys[task] - 1;
}

void ReportBuilder::setLog(const QString &name)
{
    // A known name reuses its index; a new one also gets an empty task-to-key table.
    const qsizetype at = m_logs.indexOf(name);
    if (at >= 0) {
        m_log = quint32(at);
        return;
    }
    m_log = quint32(m_logs.size());
    m_logs.append(name);
    m_keyOfTask.emplace_back();
}

void ReportBuilder::add(QStringView date, QStringView line)
{
    const qint64 bucket = bucketOf(date);
    // An out-of-range entry counts as undated only when it has no date; dated entries outside the
    // range are simply dropped.
    if (!m_lastInRange) {
        m_report.undated += qint64(m_lastUndated);
        return;
    }
    const qint64 minutes = EntryLine::Minutes(line);
    if (!MinuteSum::Add(m_report.total, minutes))
        m_report.tooLarge = true;
    const Grouping g = m_report.grouping;
    quint32 key = 0;
    // By log the key is a log and task pair, with task 0 when not by task, so there is one key per
    // log; by task alone it is the task index; otherwise key 0 is made once.
    if (Groupings::ByLog(g))
        key = keyOf(Groupings::ByTask(g) ? taskOf(line) : 0);
    else if (Groupings::ByTask(g))
        key = taskOf(line);
    else if (m_latest.empty())
        m_latest.emplace_back();

    Latest &latest = m_latest[key];
    // A new group is needed when the key has none yet or its last group lies in another bucket.
    if (latest.group < 0 || latest.bucket != bucket) {
        // The bucket fills the high bits and the key the low 32.
        const auto keyed = [](qint64 b, quint32 k) { return (quint64(b) << 32) | k; };
        // The first bucket below the newest one indexes every group made so far, so later entries
        // for day 5 after day 6 find the existing (5, key) group.
        if (m_inOrder && !m_groups.empty() && bucket < m_newest) {
            m_inOrder = false;
            for (size_t i = 0; i < m_groups.size(); ++i)
                m_groupOf.emplace(keyed(m_groups[i].bucket, m_groups[i].key), qsizetype(i));
        }
        m_newest = m_groups.empty() ? bucket : qMax(m_newest, bucket);
        // While buckets never go back, a key's new bucket cannot already have a group, so the
        // group is appended without a look-up.
        if (m_inOrder) {
            latest = {bucket, qsizetype(m_groups.size())};
            m_groups.push_back({bucket, key, 0});
        } else {
            // try_emplace either finds the existing group or registers the one about to be
            // appended.
            const auto [at, added] =
                m_groupOf.try_emplace(keyed(bucket, key), qsizetype(m_groups.size()));
            if (added)
                m_groups.push_back({bucket, key, 0});
            latest = {bucket, at->second};
        }
    }
    if (!MinuteSum::Add(m_groups[size_t(latest.group)].minutes, minutes))
        m_report.tooLarge = true;
}

Report ReportBuilder::take()
{
    const bool byLog = Groupings::ByLog(m_report.grouping);
    const bool byTask = Groupings::ByTask(m_report.grouping);
    // Days in order, no date last; logs in the order set; tasks in
    // first-seen order. Grouped by log, a key's order is its log's and
    // task's.
    const auto beforeDate = [](const Group &a, const Group &b) {
        const bool aNone = a.bucket == ReportDate::NoDay, bNone = b.bucket == ReportDate::NoDay;
        // Undated groups sort after every dated one.
        return aNone != bNone ? bNone : a.bucket < b.bucket;
    };
    if (byLog) {
        // Keys number log and task pairs in the order first seen, so the order comes from the
        // log's and the task's indexes instead.
        std::sort(m_groups.begin(), m_groups.end(), [&](const Group &a, const Group &b) {
            if (a.bucket != b.bucket)
                return beforeDate(a, b);
            const LogTask &x = m_keys[a.key], &y = m_keys[b.key];
            return x.log != y.log ? x.log < y.log : x.task < y.task;
        });
    } else {
        std::sort(m_groups.begin(), m_groups.end(), [](const Group &a, const Group &b) {
            const bool aNone = a.bucket == ReportDate::NoDay, bNone = b.bucket == ReportDate::NoDay;
            if (aNone != bNone)
                return bNone;
            if (a.bucket != b.bucket)
                return a.bucket < b.bucket;
            return a.key < b.key;
        });
    }
    m_report.rows.resize(qsizetype(m_groups.size()));
    for (size_t i = 0; i < m_groups.size(); ++i) {
        const Group &g = m_groups[i];
        ReportRow &row = m_report.rows[qsizetype(i)];
        row.day = g.bucket;
        row.minutes = g.minutes;
        // Without log grouping the key is the task index (0 when not by task).
        const LogTask of = byLog ? m_keys[g.key] : LogTask{0, g.key};
        if (byLog)
            row.log = m_logs.at(of.log);
        if (byTask)
            row.task = m_tasks.at(of.task);
    }
    // Only per-group state is cleared; log and task names and their indexes remain.
    m_groups.clear();
    m_groupOf.clear();
    m_latest.clear();
    m_keys.clear();
    for (std::vector<quint32> &keys : m_keyOfTask)
        keys.clear();
    m_inOrder = true;
    return std::move(m_report);
}

Report MakeReport(const TimeLog &log, Grouping grouping, const DateRange &range,
                  Qt::DayOfWeek firstDay)
{
    // No setLog call is made here, so every entry belongs to one log.
    ReportBuilder builder(grouping, range, firstDay);
    const qsizetype count = log.count();
    for (qsizetype i = 0; i < count; ++i)
        builder.add(log.date(i), log.line(i));
    return builder.take();
}
