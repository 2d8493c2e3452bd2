#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// A stretch of a timing during which no keyboard or mouse input reached the
// desktop: from the last input before it to the first input after it.
struct AwaySpan
{
    // The wall clock's readings, which the question shows.
    QDateTime from;
    QDateTime to;
    // The boot-time clock's readings at the same moments (ms), which measure
    // the span whatever the wall clock was set to meanwhile.
    qint64 fromMs = 0;
    qint64 toMs = 0;

    // The answers to the question, in order. The question comes up by
    // itself, perhaps while the user types in another window, so no answer
    // is the default (Enter presses none); Esc gives the one that changes
    // nothing.
    enum Answer { KeepIt = 0, RecordInterruption = 1, StopAtStart = 2 };
    static constexpr int NoDefault = -1;
    static constexpr int EscapeAnswer = KeepIt;

    // The span's length (ms).
    qint64 DurationMs() const { return toMs - fromMs; }
    // The minutes between the two readings as the question shows them
    // ("hh:mm"), so 10:12 to 10:47 is 35 whatever the seconds; a span
    // across midnight counts on, and a wall clock set meanwhile changes
    // nothing. At least 0.
    qint64 Minutes() const;

    // "You were away from 10:12 to 10:47 (35 minutes) while timing DESIGN."
    // `task` is the running task's label; its padding is left out.
    QString Question(const QString &task) const;
    // "Keep it", "Record it as an interruption", "Stop at 10:12".
    QStringList Answers() const;

    // The interruption line of `minutes` (the spans recorded in one timing,
    // added up) that follows the timing's entry `entryLine`, built as the
    // Interrupt command builds one; empty, with the command's refusal
    // message in `refusal`, when the command would refuse those minutes.
    static QString InterruptionLine(const QString &entryLine, qint64 minutes, QString &refusal);

    // The span within a timing that started at `start` (`startMs` on the
    // boot-time clock): it never begins before the timing did. Nothing when
    // it then ends before it begins.
    std::optional<AwaySpan> Within(const QDateTime &start, qint64 startMs) const;
};
