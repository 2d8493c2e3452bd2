/*
 * Keeps, in order, the characters a task name may hold: digits 0-9, '&', and any character whose
 * uppercase lies in A-Z. For example, "a-b 1&" gives "ab1&".
 */
#include "config/TaskNames.h"

namespace TaskNames {

QString Filtered(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        const QChar upper = c.toUpper();
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool letter = upper >= QLatin1Char('A') && upper <= QLatin1Char('Z');
        if (digit || letter || c == QLatin1Char('&'))
            kept += c;
    }
    return kept;
}

} // namespace TaskNames
