#pragma once

#include "report/Grouping.h"
#include "report/Period.h"
#include "report/ReportDate.h"

#include <QHash>
#include <QList>
#include <QString>

#include <unordered_map>

class TimeLog;

// One group of a report and its minutes.
struct ReportRow
{
    qint64 day = ReportDate::NoDay; // the day, or the week's first day; NoDay when the
                                    // entries have no date or the grouping has no date
    QString task;                   // the nine-character task label; empty without tasks
    qint64 minutes = 0;             // net of interruptions
};

// Where the time went: the minutes of the entries of a range, gathered into
// groups. Groups by date come in date order, the group of entries without a
// date last; tasks come in the order each first appears.
struct Report
{
    Grouping grouping = Grouping::Day;
    DateRange range;
    Qt::DayOfWeek firstDay = Qt::Monday;
    QList<ReportRow> rows;
    qint64 total = 0; // minutes of every row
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

    void add(const QString &date, const QString &line);
    Report take();

private:
    qint64 bucketOf(const QString &date);
    quint32 taskOf(const QString &line);

    Report m_report;
    qint64 m_first = 0, m_last = 0; // Julian days of the range
    // The last date read and its group: entries of a day come together.
    QString m_lastDate;
    qint64 m_lastBucket = 0;
    bool m_lastInRange = false;
    bool m_dateRead = false;
    QHash<QString, quint32> m_taskIndex;
    QList<QString> m_tasks;                        // by index, in first-seen order
    std::unordered_map<quint64, qint64> m_minutes; // group key: bucket << 32 | task
};

// The report over the whole time log, read through its entries.
Report MakeReport(const TimeLog &log, Grouping grouping, const DateRange &range,
                  Qt::DayOfWeek firstDay);
