#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The record of a running timing, kept in the state folder from the moment
// a task starts until it stops, so a crash, a kill or a power cut cannot
// lose it: the task, when it started, the log it belongs to, and when the
// program was last seen running (refreshed about once a minute).
//
//   Brindlewax timing 1
//   task<TAB>DESIGN
//   started<TAB>2026-12-14T09:05:20.000+01:00
//   seen<TAB>2026-12-14T11:42:03.000+01:00
//   log<TAB>week.tlg
//   path<TAB>/home/ann/week.tlg
//
// Times are the clock's, with the offset from UTC it had then ("Z" for
// none), so the time elapsed comes out right across a change of the clocks
// and each time shows as the clock showed it. A time without an offset (as
// earlier versions wrote them) is local. The last sign of life is never
// before the start.
struct TimingRecord
{
    QString task;      // the task label, nine characters
    QDateTime started; // when the timing started
    QDateTime seen;    // when the program was last seen running, not before `started`
    QString logName;   // the log's name as its title shows it
    QString logPath;   // the full path of the log's file; empty when untitled

    bool operator==(const TimingRecord &) const = default;
};

namespace TimingRecords {

QByteArray Format(const TimingRecord &record);

// The record the bytes hold; nothing when they are empty or damaged. A
// record no running timing could have left is damaged too: a start before
// 2000 or after `now`, a last sign of life before the start, a task that is
// empty, longer than a label or holds a control character.
std::optional<TimingRecord> Parse(QByteArrayView bytes, const QDateTime &now);

// The answers to the question at the next start.
enum Choice { LogToSeen, LogToNow, Discard };
// The answers offered, in order: each way of logging it whose entry a log
// line can hold (its minutes fill four columns), then Discard.
QList<Choice> Offered(const TimingRecord &record, const QDateTime &now);
// "Log it to 11:42", "Log it to now", "Discard", as offered.
QStringList Choices(const TimingRecord &record, const QDateTime &now);

// The question: "Brindlewax was closed while timing DESIGN, started 09:05 on
// 12/14/26 and last seen running at 11:42." (the day is named again when
// the last sign of life came on another day), and the reason when a way of
// logging it is not offered.
QString Question(const TimingRecord &record, const QDateTime &now);

// The entry of the timing had it stopped at `end`: dated the day it started,
// its minutes counted as a timed entry counts them (the real time elapsed,
// whole minutes plus one, across midnight too); nothing when its minutes
// would not fit in a log line.
struct Entry
{
    QString date;
    QString line;
};
std::optional<Entry> EntryUntil(const TimingRecord &record, const QDateTime &end);

} // namespace TimingRecords
