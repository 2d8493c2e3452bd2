#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

// Entries kept as UTF-8 in one buffer, each found by its span: the date's
// bytes, one byte (a space, or for an entry read from a file its ninth
// character, whatever that was), then the line's bytes. A file's own bytes
// can serve as the buffer, so bytes no entry points at (line ends, blank
// lines, entries removed or replaced) may lie between the spans.
struct EntryText
{
    struct Span
    {
        qsizetype start = 0;
        qint32 dateSize = 0;
        qint32 lineSize = 0;
    };

    // A file line that the entry read from it does not give back byte for
    // byte (a line in another encoding, one shorter than nine characters,
    // one whose ninth character takes more than a byte): where the line's
    // own bytes stand in the buffer, so the entry is written back as the
    // file had it for as long as it is not changed.
    struct Original
    {
        qsizetype entry = 0; // the start of the entry's span
        qsizetype start = 0;
        qsizetype size = 0;
    };

    QByteArray text;
    QList<Span> spans;
    QList<Original> originals; // by `entry`, ascending

    // The text of UTF-8 bytes, a leading U+FEFF kept as a character of the
    // entry (QString::fromUtf8 would drop it as a byte-order mark).
    static QString Text(QByteArrayView utf8);

    qsizetype count() const { return spans.size(); }
    QByteArrayView date(qsizetype i) const
    {
        const Span &s = spans.at(i);
        return QByteArrayView(text.constData() + s.start, s.dateSize);
    }
    QByteArrayView line(qsizetype i) const
    {
        const Span &s = spans.at(i);
        if (s.lineSize == 0)
            return QByteArrayView();
        return QByteArrayView(text.constData() + s.start + s.dateSize + 1, s.lineSize);
    }
    // The bytes of the entry as a log file holds it, without its line end:
    // its file line when it has an Original, else its date, the byte after
    // it and its line.
    QByteArrayView fileLine(const Span &span) const;
    // The entry's Original, or null.
    const Original *originalOf(const Span &span) const;

    // The span of an entry added at the end of the buffer.
    Span add(QStringView date, QStringView line);
    Span add(QByteArrayView date, QByteArrayView line);
    void append(QStringView date, QStringView line) { spans.append(add(date, line)); }
    // The bytes the spans and their originals use; the rest of the buffer is
    // unused.
    qsizetype usedBytes() const;
    // Copies the entries into a buffer of their own, dropping the unused
    // bytes; each keeps the bytes a file is written from.
    void compact();

private:
    // Forgets the originals of entries whose bytes were let go from the end
    // of the buffer, before a new entry takes their place.
    void dropOriginalsFrom(qsizetype start);
};
