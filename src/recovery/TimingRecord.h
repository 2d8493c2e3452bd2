#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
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
//   started<TAB>2026-12-14T09:05:20.000
//   seen<TAB>2026-12-14T11:42:03.000
//   log<TAB>week.tlg
//   path<TAB>/home/ann/week.tlg
//
// Times are local, as the clock gives them.
struct TimingRecord
{
    QString task;      // the task label, nine characters
    QDateTime started; // when the timing started
    QDateTime seen;    // when the program was last seen running
    QString logName;   // the log's name as its title shows it
    QString logPath;   // the full path of the log's file; empty when untitled

    bool operator==(const TimingRecord &) const = default;
};

namespace TimingRecords {

QByteArray Format(const TimingRecord &record);

// The record the bytes hold; nothing when they are empty or damaged.
std::optional<TimingRecord> Parse(QByteArrayView bytes);

// The question asked at the next start: "Brindlewax was closed while timing
// DESIGN, started 09:05 on 12/14/26 and last seen running at 11:42." (the
// day is named again when the last sign of life came on another day).
QString Question(const TimingRecord &record);

// The answers to the question, in order.
enum Choice { LogToSeen, LogToNow, Discard };
// "Log it to 11:42", "Log it to now", "Discard".
QStringList Choices(const TimingRecord &record);

// The entry of the timing had it stopped at `end`: dated the day it started,
// its minutes counted as a timed entry counts them (the real time elapsed,
// whole minutes plus one, across midnight too).
struct Entry
{
    QString date;
    QString line;
};
Entry EntryUntil(const TimingRecord &record, const QDateTime &end);

} // namespace TimingRecords
