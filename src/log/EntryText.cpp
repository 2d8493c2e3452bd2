/*
 * Keeps log entries as UTF-8 spans in one growing byte buffer: add appends a date, one separator
 * byte and a line, and returns the span that the caller stores. Originals record file lines that
 * are written back byte for byte. They stay sorted by entry start, so originalOf finds one by
 * binary search. Every add first drops those at or past its start, because their bytes were let
 * go. compact copies only the bytes that spans and originals use into a fresh buffer, placing each
 * original just before its entry.
 */
#include "log/EntryText.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace {

// Room for `bytes` more at the end, growing by half at a time so that
// entries added one by one cost a constant each.
void makeRoom(QByteArray &text, qsizetype bytes)
{
    // Growth by half: with capacity 100 and 120 bytes needed, 150 are reserved, so the next few
    // appends need no copy.
    const qsizetype needed = text.size() + bytes;
    if (needed > text.capacity())
        text.reserve(std::max(needed, text.capacity() + text.capacity() / 2));
}

} // namespace

QString EntryText::Text(QByteArrayView utf8)
{
    static constexpr char Mark[] = "\xEF\xBB\xBF";
    // Only a text that starts with the mark needs the decoder that keeps it; every other text
    // takes the plain conversion.
    if (!utf8.startsWith(QByteArrayView(Mark, 3)))
        return QString::fromUtf8(utf8);
    // ConvertInitialBom makes the decoder turn the leading mark into a character instead of
    // dropping it; Stateless keeps no state between calls.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless
                               | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}

QByteArrayView EntryText::fileLine(const Span &span) const
{
    // An entry with an Original is written from the file's own bytes; any other is its date,
    // separator byte and line, which lie next to each other.
    if (const Original *original = originalOf(span))
        return QByteArrayView(text.constData() + original->start, original->size);
    return QByteArrayView(text.constData() + span.start, span.dateSize + 1 + span.lineSize);
}

const EntryText::Original *EntryText::originalOf(const Span &span) const
{
    // A start before the first or after the last original's entry can have none, so the search is
    // skipped; lower_bound relies on the ascending order.
    if (originals.isEmpty() || span.start < originals.constFirst().entry
        || span.start > originals.constLast().entry)
        return nullptr;
    const auto at = std::lower_bound(
        originals.cbegin(), originals.cend(), span.start,
        [](const Original &original, qsizetype start) { return original.entry < start; });
    // lower_bound gives the first original at or past the start, and it counts only on an exact
    // match.
    return at != originals.cend() && at->entry == span.start ? &*at : nullptr;
}

void EntryText::dropOriginalsFrom(qsizetype start)
{
    // Originals are ascending, so all those at or past the start are at the back, and removal
    // stops at the first earlier one.
    while (!originals.isEmpty() && originals.constLast().entry >= start)
        originals.removeLast();
}

EntryText::Span EntryText::add(QStringView date, QStringView line)
{
    Span span;
    span.start = text.size();
    // The new entry begins at the buffer's end, so an original claiming that position or later
    // refers to bytes no longer there.
    dropOriginalsFrom(span.start);
    // At most three bytes a UTF-16 unit.
    makeRoom(text, (date.size() + line.size()) * 3 + 1);
    // Sized for the worst case so the encoder writes straight into the buffer: a 10-unit date and
    // a 30-unit line make room for 121 bytes, cut back at the end to those written.
    text.resize(span.start + (date.size() + line.size()) * 3 + 1);
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    char *at = text.data() + span.start;
    // appendToBuffer returns the position after its last byte, so the difference is the date's
    // byte count.
    char *end = utf8.appendToBuffer(at, date);
    span.dateSize = qint32(end - at);
    *end++ = ' ';
    char *lineStart = end;
    end = utf8.appendToBuffer(end, line);
    span.lineSize = qint32(end - lineStart);
    text.truncate(end - text.constData());
    return span;
}

// The bytes are copied as given, with no encoding, so the sizes are the views' own.
EntryText::Span EntryText::add(QByteArrayView date, QByteArrayView line)
{
    Span span;
    span.start = text.size();
    dropOriginalsFrom(span.start);
    span.dateSize = qint32(date.size());
    span.lineSize = qint32(line.size());
    makeRoom(text, date.size() + line.size() + 1);
    text.append(date).append(' ').append(line);
    return span;
}

qsizetype EntryText::usedBytes() const
{
    qsizetype used = 0;
    // The separator byte counts too; compact reserves exactly this total.
    for (const Span &s : spans)
        used += s.dateSize + 1 + s.lineSize;
    for (const Original &original : originals)
        used += original.size;
    return used;
}

void EntryText::compact()
{
    EntryText packed;
    packed.text.reserve(usedBytes());
    packed.spans.reserve(spans.size());
    for (const Span &span : std::as_const(spans)) {
        if (const Original *original = originalOf(span)) {
            // The original's bytes go in first, so its entry is where the span will start: with 0
            // bytes packed and an original of 12, the original takes bytes 0 to 11 and the entry
            // starts at 12.
            packed.originals.append(
                {packed.text.size() + original->size, packed.text.size(), original->size});
            packed.text.append(text.constData() + original->start, original->size);
        }
        // The byte after the date goes along as it is: a file's ninth
        // character is written back.
        packed.spans.append({packed.text.size(), span.dateSize, span.lineSize});
        packed.text.append(text.constData() + span.start, span.dateSize + 1 + span.lineSize);
    }
    *this = std::move(packed);
}
