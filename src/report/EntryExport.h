#pragma once

#include "report/Period.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

// The entries of a log as CSV or JSON, written one entry at a time so a log
// of any length streams through. Both carry the same fields for each entry:
//   date     the entry's day in ISO form (2026-03-02); "" in CSV and null in
//            JSON when the date cannot be read
//   start    the start time as the line shows it, outer blanks dropped
//   stop     the stop time, the same way
//   minutes  the minutes as a whole number, negative for an interruption
//   task     the task label without its padding
//   comment  the comment, outer blanks dropped
// An export of several logs has a first field more:
//   log      the name of the entry's log
// A CSV field of text that begins with =, +, - or @ gets an apostrophe in
// front, so a spreadsheet opening the file shows it instead of running it;
// the log keeps the text as typed.
enum class ExportFormat { Csv, Json };

class TimeLog;

namespace ExportFormats {
// "csv" or "json"; nothing for anything else.
std::optional<ExportFormat> Parse(const QString &name);
} // namespace ExportFormats

class EntryExport
{
public:
    // `withLog`: each entry carries the name of its log, set by setLog().
    explicit EntryExport(ExportFormat format, bool withLog = false);

    // The entries written from now on are those of the log named `name`.
    void setLog(const QString &name) { m_log = name; }

    // The text before the first entry: the CSV header row, or the opening
    // of the JSON array.
    QString begin() const;
    // The text of one entry, with what separates it from the one before,
    // handed to `sink` in pieces as it is made: usually one, more for a
    // long comment, which is never held whole a second time.
    using Sink = std::function<void(QStringView text)>;
    void write(QStringView date, QStringView line, const Sink &sink);
    // The same as one text.
    QString entry(QStringView date, QStringView line);
    // The text after the last entry.
    QString end() const;

private:
    ExportFormat m_format;
    bool m_withLog = false;
    QString m_log;
    qint64 m_count = 0;
};

// The entries of the time log whose day lies in the range, as one text.
QString EntriesText(const TimeLog &log, const DateRange &range, ExportFormat format);
