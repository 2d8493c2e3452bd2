#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

// The plain text of the recovery records: UTF-8, one record line per text
// line ended by LF, its fields parted by tabs. A field keeps any text: a
// backslash, a tab, a CR or an LF in it is written as \\, \t, \r or \n, so
// the lines of a log come back exactly as they were.
namespace RecordText {

// Appends a tab and the field, escaped.
void AppendField(QByteArray &out, QStringView field);
// The same for a field already in UTF-8 (valid UTF-8), copied as it is
// but for the escapes, which are all ASCII.
void AppendUtf8Field(QByteArray &out, QByteArrayView field);

// A record line: the keyword, then each field after a tab, then LF.
QByteArray Line(const char *keyword, std::initializer_list<QStringView> fields = {});

// The fields of one line (without its LF), the keyword first, unescaped;
// nothing when a backslash starts no known escape.
std::optional<QStringList> Fields(QByteArrayView line);

// Gives each line of the bytes that is ended by LF to `take`, without the
// LF, until `take` gives false. A last line without its LF is one the
// program was writing when it stopped, and is left out.
void ForEachLine(QByteArrayView bytes, const std::function<bool(QByteArrayView line)> &take);

} // namespace RecordText
