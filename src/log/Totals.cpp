#include "log/Totals.h"

#include "common/Public.h"
#include "log/EntryLine.h"
#include "log/TimeLog.h"

#include <QHash>
#include <QtNumeric>

#include <array>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr qsizetype LabelColumn = 17; // zero-based start of columns 18-26
constexpr size_t QuickLabels = 16;    // ten task buttons and a few typed in

// A sum that stays at the end of the 64-bit range instead of wrapping past it.
void addTo(qint64 &sum, qint64 minutes)
{
    if (qAddOverflow(sum, minutes, &sum))
        sum = minutes > 0 ? std::numeric_limits<qint64>::max()
                          : std::numeric_limits<qint64>::min();
}

// The sums per label in first-seen order. A log nearly always holds a few
// labels, so the first ones are found by comparing their nine characters
// against a small array; a hash is built only past them.
class Sums
{
public:
    void add(QStringView line)
    {
        const qint64 minutes = EntryLine::Minutes(line);
        addTo(m_grand, minutes);
        QString padded;
        QStringView label;
        if (line.size() >= LabelColumn + Public::LabelWidth) {
            label = line.sliced(LabelColumn, Public::LabelWidth);
        } else {
            padded = EntryLine::Label(line);
            label = padded;
        }
        const size_t quick = std::min(m_sums.size(), QuickLabels);
        for (size_t k = 0; k < quick; ++k) {
            if (std::memcmp(m_quick[k].data(), label.utf16(), sizeof m_quick[k]) == 0) {
                addTo(m_sums[k].second, minutes);
                return;
            }
        }
        if (m_sums.size() < QuickLabels) {
            std::memcpy(m_quick[m_sums.size()].data(), label.utf16(), sizeof m_quick[0]);
            m_sums.emplace_back(label.toString(), minutes);
            return;
        }
        const QString key = label.toString(); // outlives the line
        const auto found = m_where.constFind(key);
        if (found != m_where.cend()) {
            addTo(m_sums[*found].second, minutes);
            return;
        }
        m_where.insert(key, m_sums.size());
        m_sums.emplace_back(key, minutes);
    }

    QString text() const
    {
        QString out = QStringLiteral("\t");
        for (const auto &[label, sum] : m_sums)
            out += label + QLatin1Char(' ') + QString::number(sum) + QStringLiteral("\t\r\t");
        out += QStringLiteral("  Total   ") + QString::number(m_grand);
        return out;
    }

private:
    std::vector<std::pair<QString, qint64>> m_sums;
    std::array<std::array<char16_t, Public::LabelWidth>, QuickLabels> m_quick{};
    QHash<QString, size_t> m_where; // the labels past the quick ones
    qint64 m_grand = 0;             // wide: a long log passes 32,767 minutes
};

} // namespace

QString TotalTimesText(const QStringList &lines)
{
    Sums sums;
    for (const QString &line : lines)
        sums.add(line);
    return sums.text();
}

QString TotalTimesText(const TimeLog &log)
{
    Sums sums;
    const qsizetype count = log.count();
    for (qsizetype i = 0; i < count; ++i)
        sums.add(log.line(i));
    return sums.text();
}
