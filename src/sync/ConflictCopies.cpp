/*
 * Recognizes a log's conflict copies by matching each name against anchored regular expressions
 * built around the log's escaped name and extension, then reading the date and any time from the
 * captures. patternsFor builds the three patterns, readWith tries them in order and rejects dates
 * or times the calendar lacks, and Find reuses one pattern list for every name before sorting.
 */
#include "sync/ConflictCopies.h"

#include <QRegularExpression>
#include <QRegularExpressionMatch>

#include <algorithm>

namespace ConflictCopies {

namespace {

// The digits of `text`, which the patterns below have checked.
int number(QStringView text)
{
    return text.toInt();
}

// The day of "YYYYMMDD" or "YYYY-MM-DD"; invalid when the calendar has no
// such day.
QDate dayOf(QStringView text)
{
    // The length tells the format apart: "2026-03-02" has 10 characters, so the month starts at 5
    // and the day at 8, while in "20260302" they start at 4 and 6.
    const bool hyphens = text.size() == 10;
    const int month = hyphens ? 5 : 4, day = hyphens ? 8 : 6;
    return QDate(number(text.first(4)), number(text.sliced(month, 2)),
                 number(text.sliced(day, 2)));
}

// The time of "HHMMSS"; invalid when the clock has no such time.
QTime timeOf(QStringView text)
{
    return QTime(number(text.first(2)), number(text.sliced(2, 2)), number(text.sliced(4, 2)));
}

struct Pattern
{
    Maker maker;
    QRegularExpression expression; // captures the date, then the time if any
};

// The patterns of the copies of one log, its name and extension in place.
QList<Pattern> patternsFor(const QString &logFileName)
{
    // Split at the last dot, so "week.log.txt" gives name "week.log" and extension ".txt";
    // escaping makes dots in the name match only themselves.
    const qsizetype dot = logFileName.lastIndexOf(QLatin1Char('.'));
    const QString name = QRegularExpression::escape(dot < 0 ? logFileName : logFileName.first(dot));
    const QString extension = dot < 0 ? QString()
                                      : QRegularExpression::escape(logFileName.sliced(dot));
    const auto pattern = [&](Maker maker, const QString &middle) {
        // Anchoring makes the whole name match, so a longer name that merely contains a copy's
        // pattern is not taken.
        return Pattern{maker, QRegularExpression(QRegularExpression::anchoredPattern(
                                  name + middle + extension))};
    };
    return {
        pattern(Maker::Syncthing,
                QStringLiteral(R"(\.sync-conflict-([0-9]{8})-([0-9]{6})-[A-Za-z0-9]+)")),
        pattern(Maker::Nextcloud,
                QStringLiteral(R"( \(conflicted copy (?:[^()]+ )?([0-9]{4}-[0-9]{2}-[0-9]{2}) )"
                               R"(([0-9]{6})\))")),
        pattern(Maker::Dropbox,
                QStringLiteral(R"( \([^()]+'s conflicted copy ([0-9]{4}-[0-9]{2}-[0-9]{2}))"
                               R"((?: \([0-9]+\))?\))")),
    };
}

std::optional<Copy> readWith(const QList<Pattern> &patterns, const QString &name)
{
    for (const Pattern &p : patterns) {
        const QRegularExpressionMatch match = p.expression.match(name);
        if (!match.hasMatch())
            continue;
        Copy copy{name, p.maker, dayOf(match.capturedView(1)), QTime()};
        // Only the Syncthing and Nextcloud patterns capture a time; a Dropbox match leaves the
        // time null.
        if (match.lastCapturedIndex() >= 2)
            copy.time = timeOf(match.capturedView(2));
        // The first matching pattern decides: an impossible date or time rejects the name without
        // trying the others.
        if (!copy.date.isValid() || (match.lastCapturedIndex() >= 2 && !copy.time.isValid()))
            return std::nullopt;
        return copy;
    }
    return std::nullopt;
}

} // namespace

std::optional<Copy> Read(const QString &logFileName, const QString &name)
{
    return readWith(patternsFor(logFileName), name);
}

QList<Copy> Find(const QString &logFileName, const QStringList &names)
{
    const QList<Pattern> patterns = patternsFor(logFileName);
    QList<Copy> copies;
    for (const QString &name : names)
        if (std::optional<Copy> copy = readWith(patterns, name))
            copies.append(std::move(*copy));
    std::sort(copies.begin(), copies.end(), [](const Copy &a, const Copy &b) {
        // A null time counts as -1, below every real time, so a day-only copy sorts before that
        // day's timed copies.
        const int aTime = a.time.isNull() ? -1 : a.time.msecsSinceStartOfDay();
        const int bTime = b.time.isNull() ? -1 : b.time.msecsSinceStartOfDay();
        if (a.date != b.date)
            return a.date < b.date;
        if (aTime != bTime)
            return aTime < bTime;
        return a.name < b.name;
    });
    return copies;
}

} // namespace ConflictCopies
