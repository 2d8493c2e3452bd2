#pragma once

#include "report/Grouping.h"
#include "report/Period.h"
#include "report/ReportDate.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <unordered_map>
#include <vector>

class TimeLog;

// One group of a report and its minutes.
struct ReportRow
{
    qint64 day = ReportDate::NoDay; // the day, or the week's first day; NoDay when the
                                    // entries have no date or the grouping has no date
    QString log;                    // the log's name; empty when not grouped by log
    QString task;                   // the nine-character task label; empty without tasks
    qint64 minutes = 0;             // net of interruptions
};

// Where the time went: the minutes of the entries of a range, gathered into
// groups. Groups by date come in date order, the group of entries without a
// date last; logs come in the order they were read, tasks in the order each
// first appears.
struct Report
{
    Grouping grouping = Grouping::Day;
    DateRange range;
    Qt::DayOfWeek firstDay = Qt::Monday;
    QList<ReportRow> rows;
    qint64 total = 0; // minutes of every row
    // A sum that would pass the largest count of minutes stops there (as
    // Total Times's sums do), and the report says so.
    bool tooLarge = false;
    // Entries left out because their date cannot be read (the range is not
    // all entries).
    qint64 undated = 0;
    // The first and the last day of the entries reported; NoDay when none
    // has a date.
    qint64 earliest = ReportDate::NoDay;
    qint64 latest = ReportDate::NoDay;
};

// Gathers a report from entries handed over one by one, in log order, so a
// log of any length is read once and never held. The minutes of an entry are
// those of its line (columns 13-16, halves rounded to even), its task the
// nine characters of columns 18-26, compared exactly, as the task totals
// count them.
class ReportBuilder
{
public:
    ReportBuilder(Grouping grouping, const DateRange &range, Qt::DayOfWeek firstDay);

    // The entries added from now on are those of the log named `name`. Logs
    // of the same name are one group; their entries still all count. Before
    // the first call the log has no name.
    void setLog(const QString &name);
    void add(QStringView date, QStringView line);
    Report take();

private:
    qint64 bucketOf(QStringView date);
    quint32 taskOf(QStringView line);
    quint32 keyOf(quint32 task);

    // A group's key is its task's index; grouped by log, it is the index of
    // its log and task in m_keys.
    struct Group
    {
        qint64 bucket;
        quint32 key;
        qint64 minutes;
    };
    struct LogTask
    {
        quint32 log;
        quint32 task;
    };
    // The group a key was last counted in; entries mostly come in date
    // order, so the next entry of the key usually adds to it.
    struct Latest
    {
        qint64 bucket = 0;
        qsizetype group = -1;
    };
    // A label recently looked up, found again without hashing it.
    struct Recent
    {
        QString label;
        quint32 task = 0;
    };

    Report m_report;
    qint64 m_first = 0, m_last = 0; // Julian days of the range
    // The last date read and its group: entries of a day come together.
    QString m_lastDate;
    qint64 m_lastBucket = 0;
    bool m_lastInRange = false;
    bool m_lastUndated = false;
    bool m_dateRead = false;
    QHash<QString, quint32> m_taskIndex;
    QList<QString> m_tasks;                          // by index, in first-seen order
    std::array<Recent, 64> m_recent;
    std::vector<Group> m_groups;
    std::vector<Latest> m_latest;                    // by key
    QList<QString> m_logs{QString()};                // by index, in the order set
    quint32 m_log = 0;                               // the index of the log read
    std::vector<LogTask> m_keys;                     // by key, grouped by log
    // By log, then task: the key + 1, or 0 before the first entry.
    std::vector<std::vector<quint32>> m_keyOfTask = std::vector<std::vector<quint32>>(1);
    // While every new group is of the newest day seen, the groups are in
    // date order and a task's latest group is its only one of that day, so
    // no look-up is needed; the first entry of an earlier day indexes them.
    bool m_inOrder = true;
    qint64 m_newest = 0;
    std::unordered_map<quint64, qsizetype> m_groupOf; // bucket << 32 | key
};

// The report over the whole time log, read through its entries.
Report MakeReport(const TimeLog &log, Grouping grouping, const DateRange &range,
                  Qt::DayOfWeek firstDay);
