#include "log/Totals.h"

#include "common/Public.h"
#include "log/EntryLine.h"

#include <QHash>
#include <QtNumeric>

#include <limits>
#include <vector>

namespace {

constexpr qsizetype LabelColumn = 17; // zero-based start of columns 18-26

// The task label of a line for looking up its sum. A full line lends its own
// characters (no copy is made); a short one is padded with blanks.
QString lookupLabel(const QString &line)
{
    if (line.size() >= LabelColumn + Public::LabelWidth)
        return QString::fromRawData(line.constData() + LabelColumn, Public::LabelWidth);
    return EntryLine::Label(line);
}

// A sum that stays at the end of the 64-bit range instead of wrapping past it.
void addTo(qint64 &sum, qint64 minutes)
{
    if (qAddOverflow(sum, minutes, &sum))
        sum = minutes > 0 ? std::numeric_limits<qint64>::max()
                          : std::numeric_limits<qint64>::min();
}

} // namespace

QString TotalTimesText(const QStringList &lines)
{
    // First-seen order with a hash for the look-up; labels compare exactly.
    std::vector<std::pair<QString, qint64>> sums;
    QHash<QString, size_t> where;
    qint64 grand = 0; // wide: a long log passes 32,767 minutes
    for (const QString &line : lines) {
        const qint64 minutes = EntryLine::Minutes(line);
        const QString label = lookupLabel(line);
        const auto found = where.constFind(label);
        if (found == where.cend()) {
            const QString owned(label.constData(), label.size()); // outlives the line
            where.insert(owned, sums.size());
            sums.emplace_back(owned, minutes);
        } else {
            addTo(sums[*found].second, minutes);
        }
        addTo(grand, minutes);
    }

    QString text = QStringLiteral("\t");
    for (const auto &[label, sum] : sums)
        text += label + QLatin1Char(' ') + QString::number(sum) + QStringLiteral("\t\r\t");
    text += QStringLiteral("  Total   ") + QString::number(grand);
    return text;
}
