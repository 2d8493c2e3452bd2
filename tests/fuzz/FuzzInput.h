#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

// The entry point every reader's fuzzer defines: one input, any bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace FuzzInput {

inline QByteArray Bytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The input as text cut into `count` fields at its first count - 1 line
// feeds; missing fields are empty. The last field keeps any further line
// feeds, so a reader of one line also meets line breaks.
inline QStringList Fields(const std::uint8_t *data, std::size_t size, int count)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList fields;
    qsizetype from = 0;
    for (int i = 0; i < count - 1; ++i) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            break;
        fields << text.mid(from, end - from);
        from = end + 1;
    }
    fields << text.mid(from);
    while (fields.size() < count)
        fields << QString();
    return fields;
}

} // namespace FuzzInput
