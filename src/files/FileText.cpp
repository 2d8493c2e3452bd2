/*
 * Turns the bytes of a log file into text. A byte-order mark that Qt recognizes picks a UTF-16 or
 * UTF-32 decoder and is skipped. Anything else, including text after a UTF-8 mark, is read as
 * UTF-8, or as Windows-1252 when that fails.
 */
#include "files/FileText.h"

namespace FileText {

Mark MarkOf(QByteArrayView bytes)
{
    Mark mark;
    const std::optional<QStringConverter::Encoding> found =
        QStringConverter::encodingForData(bytes);
    if (!found)
        return mark;
    mark.encoding = *found;
    switch (*found) {
    case QStringConverter::Utf8:
        mark.size = 3;
        break;
    case QStringConverter::Utf16LE:
    case QStringConverter::Utf16BE:
        mark.size = 2;
        break;
    case QStringConverter::Utf32LE:
    case QStringConverter::Utf32BE:
        mark.size = 4;
        break;
    default: // only the marks above are looked for
        // Setting UTF-8 here makes IsWide false, so Decode takes the UTF-8 path.
        mark.encoding = QStringConverter::Utf8;
        break;
    }
    return mark;
}

bool IsWide(const Mark &mark)
{
    return mark.size > 0 && mark.encoding != QStringConverter::Utf8;
}

QStringDecoder Windows1252()
{
    return QStringDecoder("windows-1252", QStringDecoder::Flag::Stateless);
}

QString Decode(QByteArrayView bytes)
{
    const Mark mark = MarkOf(bytes);
    // A mark of size zero leaves the bytes whole.
    const QByteArrayView text = bytes.sliced(mark.size);
    if (IsWide(mark))
        return QStringDecoder(mark.encoding, QStringDecoder::Flag::Stateless).decode(text);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(text);
    // One invalid UTF-8 sequence sends the whole text to the Windows-1252 decoder.
    if (!utf8.hasError())
        return decoded;
    QStringDecoder windows = Windows1252();
    return windows.decode(text);
}

} // namespace FileText
