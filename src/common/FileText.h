#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringConverter>
#include <QStringDecoder>

// How the bytes of a log or configuration file are read as text. A file may
// open with a byte-order mark: UTF-8, UTF-16 or UTF-32 (either byte order).
// The mark is dropped first and names the decoding; without one the bytes
// are UTF-8 when they are valid UTF-8, and Windows-1252 (the code page such
// files come from) when they are not. Files are always written in UTF-8.
namespace FileText {

struct Mark
{
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    qsizetype size = 0; // bytes of the mark; 0 when the file has none
};

// The byte-order mark the bytes open with, if any.
Mark MarkOf(QByteArrayView bytes);

// True for a mark of UTF-16 or UTF-32, whose text is decoded as a whole.
bool IsWide(const Mark &mark);

// The text after a UTF-16 or UTF-32 mark. Bytes short of a whole character
// at the end read as one replacement character, whichever the width, so no
// reader drops them unseen.
QString DecodeWide(const Mark &mark, QByteArrayView text);

// A decoder of Windows-1252 that keeps no state between calls, so each line
// of a file can be decoded on its own.
QStringDecoder Windows1252();

// The whole text of a file's bytes, read as above.
QString Decode(QByteArrayView bytes);

} // namespace FileText
