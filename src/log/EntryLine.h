#pragma once

#include <QString>
#include <QStringView>
#include <QTime>

// An entry line: a 27-character head of fixed columns, then an optional comment.
//
//   columns 1-5 start, 7-11 stop, 13-16 minutes (right-aligned),
//   18-26 task label, 27 a space, 28... the comment.
namespace EntryLine {

// "hh:mm" in 24-hour form, as the task timer writes its start and stop.
QString ClockText(const QTime &time);

// The head of a line: start, stop, the minutes right-aligned in four
// characters, the task label, each followed by a space.
QString Make(const QString &start, const QString &stop, const QString &minutes,
             const QString &label);

// The line of a timed task.
QString Timed(const QTime &start, const QTime &stop, qint64 minutes, const QString &label);

// The minutes of columns 13-16 as a whole number (halves to even); a short
// line reads its missing columns as blanks.
qint64 Minutes(QStringView line);

// The nine characters of columns 18-26, padded with blanks when the line is
// shorter.
QString Label(QStringView line);

} // namespace EntryLine
