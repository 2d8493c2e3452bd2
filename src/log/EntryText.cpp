#include "log/EntryText.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace {

// Room for `bytes` more at the end, growing by half at a time so that
// entries added one by one cost a constant each.
void makeRoom(QByteArray &text, qsizetype bytes)
{
    const qsizetype needed = text.size() + bytes;
    if (needed > text.capacity())
        text.reserve(std::max(needed, text.capacity() + text.capacity() / 2));
}

} // namespace

QString EntryText::Text(QByteArrayView utf8)
{
    static constexpr char Mark[] = "\xEF\xBB\xBF";
    if (!utf8.startsWith(QByteArrayView(Mark, 3)))
        return QString::fromUtf8(utf8);
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless
                               | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}

EntryText::Span EntryText::add(QStringView date, QStringView line)
{
    Span span;
    span.start = text.size();
    // At most three bytes a UTF-16 unit.
    makeRoom(text, (date.size() + line.size()) * 3 + 1);
    text.resize(span.start + (date.size() + line.size()) * 3 + 1);
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    char *at = text.data() + span.start;
    char *end = utf8.appendToBuffer(at, date);
    span.dateSize = qint32(end - at);
    *end++ = ' ';
    char *lineStart = end;
    end = utf8.appendToBuffer(end, line);
    span.lineSize = qint32(end - lineStart);
    text.truncate(end - text.constData());
    return span;
}

EntryText::Span EntryText::add(QByteArrayView date, QByteArrayView line)
{
    Span span;
    span.start = text.size();
    span.dateSize = qint32(date.size());
    span.lineSize = qint32(line.size());
    makeRoom(text, date.size() + line.size() + 1);
    text.append(date).append(' ').append(line);
    return span;
}

qsizetype EntryText::usedBytes() const
{
    qsizetype used = 0;
    for (const Span &s : spans)
        used += s.dateSize + 1 + s.lineSize;
    return used;
}

void EntryText::compact()
{
    EntryText packed;
    packed.text.reserve(usedBytes());
    packed.spans.reserve(spans.size());
    for (qsizetype i = 0; i < spans.size(); ++i)
        packed.spans.append(packed.add(date(i), line(i)));
    *this = std::move(packed);
}
