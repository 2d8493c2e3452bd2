#include "log/LineWidths.h"

#include <algorithm>
#include <cstring>

qsizetype LineWidths::Of(QByteArrayView utf8)
{
    const char *const bytes = utf8.data();
    const qsizetype size = utf8.size();
    // ASCII, the usual line, is a column a byte: looked at eight bytes at a time.
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, bytes + i, sizeof word);
        if (word & 0x8080808080808080ULL)
            break;
    }
    qsizetype columns = i;
    for (; i < size; ++i) {
        const auto byte = uchar(bytes[i]);
        if ((byte & 0xC0) != 0x80) // not a continuation byte: a character begins
            columns += byte >= 0xE0 ? 2 : 1;
    }
    return columns;
}

void LineWidths::add(qsizetype columns)
{
    if (columns < Short)
        ++m_short[columns];
    else
        ++m_long[columns];
    m_widest = std::max(m_widest, columns);
}

void LineWidths::remove(qsizetype columns)
{
    if (columns < Short) {
        if (m_short.at(columns) > 0)
            --m_short[columns];
    } else if (const auto at = m_long.find(columns); at != m_long.end() && --at->second == 0) {
        m_long.erase(at);
    }
    if (columns != m_widest)
        return;
    // The widest line went: the next width that some line has.
    if (!m_long.empty()) {
        m_widest = m_long.rbegin()->first;
        return;
    }
    qsizetype width = std::min(m_widest, Short - 1);
    while (width > 0 && m_short.at(width) == 0)
        --width;
    m_widest = width;
}

void LineWidths::clear()
{
    m_short.fill(0);
    m_long.clear();
    m_widest = 0;
}
