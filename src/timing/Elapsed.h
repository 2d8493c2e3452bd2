#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>

// The running count of a timed task, split as the timer window shows it.
struct Elapsed
{
    // The most minutes an entry's four-character column holds.
    static constexpr qint64 MaxEntryMinutes = 9999;

    qint64 Hours = 0;
    int Minutes = 0; // within the hour
    int Seconds = 0; // within the minute

    // A duration in milliseconds as whole seconds (halves to even); none
    // below 0.
    static Elapsed FromMs(qint64 ms);
    // The whole seconds between two clock readings (halves to even). Full
    // date-and-time readings keep the count right across midnight and
    // daylight-saving changes; a clock set back before the start counts 0.
    static Elapsed Between(const QDateTime &start, const QDateTime &now);

    // "HH:MM:SS", each part at least two digits (123 hours keep three).
    QString CountText() const;

    // The minutes an entry records: whole minutes elapsed plus one.
    qint64 EntryMinutes() const { return Hours * 60 + Minutes + 1; }
};

// The medium time form: two-digit 12-hour hour, colon, two-digit minute,
// a space and AM or PM ("05:34 PM").
QString MediumTime(const QTime &time);
