#include "common/FileText.h"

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
        mark.encoding = QStringConverter::Utf8;
        break;
    }
    return mark;
}

bool IsWide(const Mark &mark)
{
    return mark.size > 0 && mark.encoding != QStringConverter::Utf8;
}

QString DecodeWide(const Mark &mark, QByteArrayView text)
{
    // Bytes short of a whole character at the end read as one replacement
    // character. The decoders are not asked: the UTF-32 one drops a short
    // tail, and the UTF-16 one drops a text of one byte alone.
    const bool utf16 =
        mark.encoding == QStringConverter::Utf16LE || mark.encoding == QStringConverter::Utf16BE;
    const qsizetype tail = text.size() % (utf16 ? 2 : 4);
    QStringDecoder wide(mark.encoding, QStringDecoder::Flag::Stateless);
    QString decoded = wide.decode(text.first(text.size() - tail));
    if (tail != 0)
        decoded += QChar::ReplacementCharacter;
    return decoded;
}

QStringDecoder Windows1252()
{
    return QStringDecoder("windows-1252", QStringDecoder::Flag::Stateless);
}

QString Decode(QByteArrayView bytes)
{
    const Mark mark = MarkOf(bytes);
    const QByteArrayView text = bytes.sliced(mark.size);
    if (IsWide(mark))
        return DecodeWide(mark, text);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(text);
    if (!utf8.hasError())
        return decoded;
    QStringDecoder windows = Windows1252();
    return windows.decode(text);
}

} // namespace FileText
