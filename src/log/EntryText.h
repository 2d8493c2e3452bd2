#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

// Entries kept as UTF-8 in one buffer, each found by its span: the date's
// bytes, one byte (a space), then the line's bytes. A file's own bytes can
// serve as the buffer, so bytes no entry points at (line ends, blank lines,
// entries removed or replaced) may lie between the spans.
struct EntryText
{
    struct Span
    {
        qsizetype start = 0;
        qint32 dateSize = 0;
        qint32 lineSize = 0;
    };

    QByteArray text;
    QList<Span> spans;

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
    // The span of an entry added at the end of the buffer.
    Span add(QStringView date, QStringView line);
    Span add(QByteArrayView date, QByteArrayView line);
    void append(QStringView date, QStringView line) { spans.append(add(date, line)); }
    // The bytes the spans use; the rest of the buffer is unused.
    qsizetype usedBytes() const;
    // Copies the entries into a buffer of their own, dropping the unused
    // bytes.
    void compact();
};
