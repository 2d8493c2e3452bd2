/*
 * Reads a decoded text through one cursor, m_pos, in two ways. wholeLine takes everything up to
 * the next CR or LF. field takes one value delimited by a comma or a line end, which may be
 * quoted. Each consumes the delimiter after it, and each gives no value only at the end of the
 * text, so the two can be called in any mix.
 */
#include "config/FieldReader.h"

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

} // namespace

FieldReader::FieldReader(QString text)
    : m_text(std::move(text))
{
}

bool FieldReader::atLineEnd() const
{
    return m_pos >= m_text.size() || isBreak(m_text.at(m_pos));
}

void FieldReader::skipLineEnd()
{
    // CR LF, a lone CR and a lone LF each end one line; in LF CR, only the LF is taken, so the CR
    // then ends an empty line.
    if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('\r'))
        ++m_pos;
    if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('\n'))
        ++m_pos;
}

std::optional<QString> FieldReader::wholeLine()
{
    // An empty line before the end of the text gives "", not no value.
    if (m_pos >= m_text.size())
        return std::nullopt;
    const qsizetype start = m_pos;
    while (!atLineEnd())
        ++m_pos;
    QString line = m_text.mid(start, m_pos - start);
    skipLineEnd();
    return line;
}

std::optional<QString> FieldReader::field()
{
    if (m_pos >= m_text.size())
        return std::nullopt;
    while (m_pos < m_text.size() && isBlank(m_text.at(m_pos)))
        ++m_pos;

    QString value;
    const auto atDelimiter = [this] {
        return atLineEnd() || m_text.at(m_pos) == QLatin1Char(',');
    };
    if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('"')) {
        const qsizetype open = m_pos + 1;
        // A quoted value runs to the next quote even across line ends, has no escape for a doubled
        // quote, and drops anything after its closing quote: "a,b"x,c gives a,b and then c.
        const qsizetype close = m_text.indexOf(QLatin1Char('"'), open);
        const qsizetype end = close < 0 ? m_text.size() : close;
        value = m_text.mid(open, end - open);
        m_pos = close < 0 ? end : close + 1;
        while (!atDelimiter())
            ++m_pos;
    } else {
        const qsizetype start = m_pos;
        while (!atDelimiter())
            ++m_pos;
        qsizetype end = m_pos;
        // Blanks at the start were already skipped, so this trims an unquoted value at both ends.
        while (end > start && isBlank(m_text.at(end - 1)))
            --end;
        value = m_text.mid(start, end - start);
    }

    if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char(','))
        ++m_pos;
    else
        skipLineEnd();
    return value;
}
