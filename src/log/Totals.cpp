#include "log/Totals.h"

#include "common/Public.h"
#include "log/EntryLine.h"
#include "log/MinuteSum.h"
#include "log/TimeLog.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr qsizetype MinutesColumn = 12; // zero-based start of columns 13-16
constexpr qsizetype LabelColumn = 17;   // zero-based start of columns 18-26
constexpr size_t QuickLabels = 16;    // ten task buttons and a few typed in

// The sums per label in first-seen order. A log nearly always holds a few
// labels, so the first ones are found by comparing their nine characters
// against a small array; a hash is built only past them.
class Sums
{
public:
    void add(QStringView line)
    {
        const qint64 minutes = EntryLine::Minutes(line);
        if (line.size() >= LabelColumn + Public::LabelWidth) {
            add(line.utf16() + LabelColumn, minutes);
            return;
        }
        const QString padded = EntryLine::Label(line);
        add(QStringView(padded).utf16(), minutes);
    }

    // A line in UTF-8. Nearly every line has plain ASCII in its columns, read
    // in place, its label compared as two words against the labels seen
    // first; any other is read as text.
    void addUtf8(QByteArrayView line)
    {
        constexpr qsizetype head = LabelColumn + Public::LabelWidth;
        static_assert(head == 26);
        if (line.size() < head) {
            add(EntryText::Text(line));
            return;
        }
        const char *c = line.data();
        const quint64 high = word(c) | word(c + 8) | word(c + 16) | (uchar(c[24]) | uchar(c[25]));
        if (high & 0x8080808080808080ULL) {
            add(EntryText::Text(line));
            return;
        }
        const std::optional<qint64> plain = plainMinutes(line.sliced(MinutesColumn, 4));
        const qint64 minutes =
            plain ? *plain : EntryLine::Minutes(QString::fromLatin1(line.first(head)));
        const AsciiLabel key{word(c + LabelColumn), uchar(c[LabelColumn + 8])};
        const size_t quick = std::min(m_sums.size(), QuickLabels);
        for (size_t k = 0; k < quick; ++k) {
            if (m_ascii[k] == key) {
                MinuteSum::Add(m_grand, minutes);
                MinuteSum::Add(m_sums[k].second, minutes);
                return;
            }
        }
        char16_t label[Public::LabelWidth];
        for (int k = 0; k < Public::LabelWidth; ++k)
            label[k] = char16_t(uchar(c[LabelColumn + k]));
        add(label, minutes);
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
    // Nine ASCII characters of a label: eight in a word, then the ninth.
    struct AsciiLabel
    {
        quint64 first = ~quint64(0); // no ASCII label has these bytes
        uchar last = 0xFF;
        bool operator==(const AsciiLabel &) const = default;
    };

    static quint64 word(const char *c)
    {
        quint64 w;
        std::memcpy(&w, c, sizeof w);
        return w;
    }

    // Columns 13-16 when they hold blanks, a sign and digits alone.
    static std::optional<qint64> plainMinutes(QByteArrayView field)
    {
        qint64 value = 0;
        bool digits = false, sign = false, negative = false;
        for (const char c : field) {
            if (c == ' ')
                continue;
            if (c >= '0' && c <= '9') {
                value = value * 10 + (c - '0');
                digits = true;
            } else if ((c == '-' || c == '+') && !sign && !digits) {
                sign = true;
                negative = c == '-';
            } else {
                return std::nullopt;
            }
        }
        return negative ? -value : value;
    }

    // `label` is the nine characters of columns 18-26.
    void add(const char16_t *label, qint64 minutes)
    {
        MinuteSum::Add(m_grand, minutes);
        const size_t quick = std::min(m_sums.size(), QuickLabels);
        for (size_t k = 0; k < quick; ++k) {
            if (std::memcmp(m_quick[k].data(), label, sizeof m_quick[k]) == 0) {
                MinuteSum::Add(m_sums[k].second, minutes);
                return;
            }
        }
        const QString key(reinterpret_cast<const QChar *>(label), Public::LabelWidth);
        if (m_sums.size() < QuickLabels) {
            std::memcpy(m_quick[m_sums.size()].data(), label, sizeof m_quick[0]);
            if (std::all_of(label, label + Public::LabelWidth, [](char16_t u) { return u < 0x80; })) {
                char ascii[Public::LabelWidth];
                std::copy(label, label + Public::LabelWidth, ascii);
                m_ascii[m_sums.size()] = {word(ascii), uchar(ascii[8])};
            }
            m_sums.emplace_back(key, minutes);
            return;
        }
        const auto found = m_where.constFind(key);
        if (found != m_where.cend()) {
            MinuteSum::Add(m_sums[*found].second, minutes);
            return;
        }
        m_where.insert(key, m_sums.size());
        m_sums.emplace_back(key, minutes);
    }

    std::vector<std::pair<QString, qint64>> m_sums;
    std::array<std::array<char16_t, Public::LabelWidth>, QuickLabels> m_quick{};
    std::array<AsciiLabel, QuickLabels> m_ascii{}; // the same labels in ASCII, where they are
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
        sums.addUtf8(log.lineUtf8(i));
    return sums.text();
}
