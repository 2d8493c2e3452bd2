#include "log/Totals.h"

#include "log/EntryLine.h"

#include <QHash>

#include <vector>

QString TotalTimesText(const QStringList &lines)
{
    // First-seen order with a hash for the look-up; labels compare exactly.
    std::vector<std::pair<QString, qint64>> sums;
    QHash<QString, size_t> where;
    qint64 grand = 0; // wide: a long log passes 32,767 minutes
    for (const QString &line : lines) {
        const qint64 minutes = EntryLine::Minutes(line);
        const QString label = EntryLine::Label(line);
        const auto found = where.constFind(label);
        if (found == where.cend()) {
            where.insert(label, sums.size());
            sums.emplace_back(label, minutes);
        } else {
            sums[*found].second += minutes;
        }
        grand += minutes;
    }

    QString text = QStringLiteral("\t");
    for (const auto &[label, sum] : sums)
        text += label + QLatin1Char(' ') + QString::number(sum) + QStringLiteral("\t\r\t");
    text += QStringLiteral("  Total   ") + QString::number(grand);
    return text;
}
