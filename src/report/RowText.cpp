/*
 * Builds text by hand in a buffer of UTF-16 units, m_text: signed counts, ISO dates, h:mm clock
 * times, hours with two decimals, and CSV fields and JSON strings with their escapes. The result
 * reaches a QString either by appendTo or by toString, and clear empties the buffer for the next
 * row. Long strings are escaped in pieces of PieceUnits units. When a drain is set, everything
 * gathered so far is handed to it after each piece, and the buffer is emptied.
 */
#include "report/RowText.h"

#include <QDate>

namespace {

// A count's size without its sign; the most negative count has no
// positive twin in qint64.
quint64 magnitude(qint64 value)
{
    return value < 0 ? 0 - quint64(value) : quint64(value);
}

// The units of text escaped before the row goes to its drain.
constexpr qsizetype PieceUnits = qsizetype(1) << 16;

} // namespace

void RowText::put(QStringView text)
{
    m_text.append(text.utf16(), text.size());
}

void RowText::put(QLatin1StringView text)
{
    for (const char c : text)
        m_text.append(char16_t(uchar(c)));
}

void RowText::number(qint64 value)
{
    if (value < 0)
        m_text.append(u'-');
    digits(magnitude(value));
}

void RowText::digits(quint64 value)
{
    // 20 places hold the largest quint64, 18446744073709551615.
    char16_t digit[20];
    int n = 0;
    do {
        digit[n++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0)
        m_text.append(digit[--n]);
}

// Only values 0 to 99 give two digits; month, day and minutes past the hour stay in that range.
void RowText::twoDigits(qint64 value)
{
    m_text.append(char16_t(u'0' + value / 10));
    m_text.append(char16_t(u'0' + value % 10));
}

void RowText::isoDate(qint64 julianDay)
{
    int year = 0, month = 0, day = 0;
    QDate::fromJulianDay(julianDay).getDate(&year, &month, &day);
    // Years outside four digits fall back to QDate's own ISO text.
    if (year < 1000 || year > 9999) {
        put(QDate::fromJulianDay(julianDay).toString(Qt::ISODate));
        return;
    }
    number(year);
    m_text.append(u'-');
    twoDigits(month);
    m_text.append(u'-');
    twoDigits(day);
}

void RowText::clock(qint64 minutes)
{
    const quint64 size = magnitude(minutes);
    if (minutes < 0)
        m_text.append(u'-');
    digits(size / 60);
    m_text.append(u':');
    // 125 minutes give 2:05, and -10 gives -0:10.
    twoDigits(qint64(size % 60));
}

void RowText::hours(qint64 minutes)
{
    // Whole hundredths of an hour, rounded; a third decimal of 5 cannot
    // happen with whole minutes, so no tie is ever broken. The hundredths
    // of the minutes past the hour stay under 100, so they never carry
    // into the hours.
    const quint64 size = magnitude(minutes);
    if (minutes < 0)
        m_text.append(u'-');
    digits(size / 60);
    m_text.append(u'.');
    // 7 minutes give (700 + 30) / 60 = 12, so 0.12; 59 minutes give 98, the most it can be.
    twoDigits(qint64((size % 60 * 100 + 30) / 60));
}

template <typename Write>
void RowText::inPieces(QStringView text, Write write)
{
    qsizetype at = 0;
    while (text.size() - at > PieceUnits) {
        qsizetype n = PieceUnits;
        if (text.at(at + n - 1).isHighSurrogate())
            --n; // a character is never split
        write(text.sliced(at, n));
        at += n;
        if (m_drain) {
            (*m_drain)(view(0, size()));
            clear();
        }
    }
    write(text.sliced(at));
}

void RowText::csvField(QStringView text)
{
    bool quote = false;
    for (const QChar c : text)
        quote = quote || c == u',' || c == u'"' || c == u'\r' || c == u'\n';
    if (quote)
        m_text.append(u'"');
    // A field starting with =, +, - or @ gets a leading apostrophe, inside the quotes when it is
    // quoted, so a spreadsheet reads it as text.
    if (!text.isEmpty()
        && (text.front() == u'=' || text.front() == u'+' || text.front() == u'-'
            || text.front() == u'@'))
        m_text.append(u'\'');
    inPieces(text, [this, quote](QStringView piece) { csvChars(piece, quote); });
    if (quote)
        m_text.append(u'"');
}

void RowText::csvChars(QStringView text, bool quoted)
{
    if (!quoted) {
        put(text);
        return;
    }
    for (const QChar c : text) {
        // A quote inside a quoted field is doubled.
        if (c == u'"')
            m_text.append(u'"');
        m_text.append(c.unicode());
    }
}

void RowText::jsonString(QStringView text)
{
    m_text.append(u'"');
    inPieces(text, [this](QStringView piece) { jsonChars(piece); });
    m_text.append(u'"');
}

void RowText::jsonChars(QStringView text)
{
    static const char16_t hex[] = u"0123456789abcdef";
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u'"' || c == u'\\') {
            m_text.append(u'\\');
            m_text.append(c);
        } else if (c == u'\n') {
            put(QLatin1StringView("\\n"));
        } else if (c == u'\r') {
            put(QLatin1StringView("\\r"));
        } else if (c == u'\t') {
            put(QLatin1StringView("\\t"));
        } else if (c < 0x20) {
            put(QLatin1StringView("\\u00"));
            m_text.append(hex[c >> 4]);
            m_text.append(hex[c & 0xf]);
        } else {
            m_text.append(c);
        }
    }
}

void RowText::appendTo(QString &out) const
{
    out.append(reinterpret_cast<const QChar *>(m_text.constData()), m_text.size());
}

QString RowText::toString() const
{
    return QString::fromUtf16(m_text.constData(), m_text.size());
}
