/*
 * Turns the fields of a recovery record into one escaped, tab-parted, LF-ended UTF-8 line, and
 * back again. AppendField and AppendUtf8Field write into a buffer sized for the worst case and
 * then cut it down; Line builds a whole record from them. Reading runs the other way: ForEachLine
 * hands out each complete line, and Fields splits it at tabs and undoes the escapes through
 * unescaped.
 */
#include "recovery/RecordText.h"

#include "log/EntryText.h"

#include <QStringEncoder>

namespace RecordText {

namespace {

// The escape of an ASCII character, or 0 when it stands for itself.
char escapeOf(char16_t u)
{
    switch (u) {
    case u'\\': return '\\';
    case u'\t': return 't';
    case u'\r': return 'r';
    case u'\n': return 'n';
    default: return 0;
    }
}

// Gives nothing when a backslash ends the bytes or comes before anything but a backslash, t, r or
// n; text without any backslash is returned without the loop.
std::optional<QString> unescaped(QByteArrayView bytes)
{
    const QString text = EntryText::Text(bytes);
    if (!text.contains(QLatin1Char('\\')))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        // The backslash was the last character, so its escape is cut short.
        if (++i >= text.size())
            return std::nullopt;
        switch (text.at(i).unicode()) {
        case u'\\': out += QLatin1Char('\\'); break;
        case u't': out += QLatin1Char('\t'); break;
        case u'r': out += QLatin1Char('\r'); break;
        case u'n': out += QLatin1Char('\n'); break;
        default: return std::nullopt;
        }
    }
    return out;
}

} // namespace

void AppendField(QByteArray &out, QStringView field)
{
    // Room for the worst case: three bytes a UTF-16 unit, an escape two.
    const qsizetype used = out.size();
    // A UTF-16 unit takes at most three UTF-8 bytes and an escaped one two, so this always fits:
    // for "a\tb", 10 bytes are reserved and 5 are used.
    out.resize(used + 1 + field.size() * 3);
    char *end = out.data() + used;
    *end++ = '\t';
    // Log lines are nearly always ASCII, written here byte for byte.
    qsizetype i = 0;
    for (; i < field.size(); ++i) {
        const char16_t u = field.at(i).unicode();
        // From the first non-ASCII unit on, the rest is escaped into a QString and encoded in one
        // go, which keeps surrogate pairs together.
        if (u >= 0x80)
            break;
        if (const char escape = escapeOf(u)) {
            *end++ = '\\';
            *end++ = escape;
        } else {
            *end++ = char(u);
        }
    }
    if (i < field.size()) {
        QString rest;
        rest.reserve(field.size() - i);
        for (const QChar c : field.sliced(i)) {
            if (const char escape = escapeOf(c.unicode())) {
                rest += QLatin1Char('\\');
                rest += QLatin1Char(escape);
            } else {
                rest += c;
            }
        }
        QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        end = utf8.appendToBuffer(end, rest);
    }
    out.truncate(end - out.constData());
}

void AppendUtf8Field(QByteArray &out, QByteArrayView field)
{
    const qsizetype used = out.size();
    out.resize(used + 1 + field.size() * 2);
    char *end = out.data() + used;
    *end++ = '\t';
    for (const char c : field) {
        // Bytes of 0x80 and above have no escape and are copied unchanged, so two bytes for each
        // input byte are enough.
        if (const char escape = escapeOf(char16_t(uchar(c)))) {
            *end++ = '\\';
            *end++ = escape;
        } else {
            *end++ = c;
        }
    }
    out.truncate(end - out.constData());
}

QByteArray Line(const char *keyword, std::initializer_list<QStringView> fields)
{
    QByteArray out(keyword);
    for (const QStringView field : fields)
        AppendField(out, field);
    out += '\n';
    return out;
}

std::optional<QStringList> Fields(QByteArrayView line)
{
    QStringList fields;
    qsizetype start = 0;
    for (;;) {
        // A trailing tab gives a last empty field: "a\t" gives "a" and "".
        const qsizetype tab = line.indexOf('\t', start);
        const qsizetype end = tab < 0 ? line.size() : tab;
        const std::optional<QString> field = unescaped(line.sliced(start, end - start));
        if (!field)
            return std::nullopt;
        fields.append(*field);
        if (tab < 0)
            return fields;
        start = tab + 1;
    }
}

void ForEachLine(QByteArrayView bytes, const std::function<bool(QByteArrayView line)> &take)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = bytes.indexOf('\n', start);
        // Bytes after the last LF never reach take: "a\nb" gives only "a".
        if (end < 0)
            return;
        if (!take(bytes.sliced(start, end - start)))
            return;
        start = end + 1;
    }
}

} // namespace RecordText
