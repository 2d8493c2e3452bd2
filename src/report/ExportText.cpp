/*
 * Escapes text for CSV fields and JSON strings; CsvRecord quotes each field through CsvField and
 * joins the results into a record.
 */
#include "report/ExportText.h"

namespace ExportText {

QString CsvField(const QString &text)
{
    // The scan stops at the first character that calls for quotes; then the whole field is quoted,
    // so a"b becomes "a""b".
    for (const QChar c : text) {
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n') {
            QString quoted = text;
            quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
            return QLatin1Char('"') + quoted + QLatin1Char('"');
        }
    }
    // Leading and trailing spaces need no quotes and are kept as they are.
    return text;
}

QString CsvRecord(const QStringList &fields)
{
    QString record;
    // An empty list gives a record of just CR LF.
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            record += QLatin1Char(',');
        record += CsvField(fields.at(i));
    }
    return record + QLatin1String("\r\n");
}

QString JsonString(const QString &text)
{
    QString out;
    // Room for the quotes only; each escape grows the string past it.
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

} // namespace ExportText
