#pragma once

#include <QString>
#include <QStringList>

// The pieces of the export formats: CSV records as RFC 4180 writes them and
// JSON strings.
namespace ExportText {

// A CSV field: as it is, or in double quotes (its quotes doubled) when it
// holds a comma, a double quote, a CR or a LF.
QString CsvField(const QString &text);

// The fields joined by commas and ended by CR LF.
QString CsvRecord(const QStringList &fields);

// A JSON string: in double quotes, with quotes, backslashes and control
// characters escaped; other characters are kept as they are.
QString JsonString(const QString &text);

} // namespace ExportText
