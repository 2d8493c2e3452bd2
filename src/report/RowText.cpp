#include "report/RowText.h"

#include <QDate>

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
    char16_t digits[20];
    int n = 0;
    // Negative digits, so the smallest number needs no special case.
    qint64 rest = value < 0 ? value : -value;
    do {
        digits[n++] = char16_t(u'0' - rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0)
        m_text.append(u'-');
    while (n > 0)
        m_text.append(digits[--n]);
}

void RowText::twoDigits(qint64 value)
{
    m_text.append(char16_t(u'0' + value / 10));
    m_text.append(char16_t(u'0' + value % 10));
}

void RowText::isoDate(qint64 julianDay)
{
    int year = 0, month = 0, day = 0;
    QDate::fromJulianDay(julianDay).getDate(&year, &month, &day);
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
    const qint64 size = minutes < 0 ? -minutes : minutes;
    if (minutes < 0)
        m_text.append(u'-');
    number(size / 60);
    m_text.append(u':');
    twoDigits(size % 60);
}

void RowText::hours(qint64 minutes)
{
    // Whole hundredths of an hour, rounded; a third decimal of 5 cannot
    // happen with whole minutes, so no tie is ever broken.
    const qint64 size = minutes < 0 ? -minutes : minutes;
    const qint64 hundredths = (size * 100 + 30) / 60;
    if (minutes < 0)
        m_text.append(u'-');
    number(hundredths / 100);
    m_text.append(u'.');
    twoDigits(hundredths % 100);
}

void RowText::csvField(QStringView text)
{
    bool quote = false;
    for (const QChar c : text)
        quote = quote || c == u',' || c == u'"' || c == u'\r' || c == u'\n';
    if (!quote) {
        put(text);
        return;
    }
    m_text.append(u'"');
    for (const QChar c : text) {
        if (c == u'"')
            m_text.append(u'"');
        m_text.append(c.unicode());
    }
    m_text.append(u'"');
}

void RowText::jsonString(QStringView text)
{
    static const char16_t hex[] = u"0123456789abcdef";
    m_text.append(u'"');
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
    m_text.append(u'"');
}

void RowText::appendTo(QString &out) const
{
    out.append(reinterpret_cast<const QChar *>(m_text.constData()), m_text.size());
}

QString RowText::toString() const
{
    return QString::fromUtf16(m_text.constData(), m_text.size());
}
