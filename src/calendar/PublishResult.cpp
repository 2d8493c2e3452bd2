/*
 * Formats the counts as one line; removed events are not counted as sent, so 1 new, 0 changed and
 * 4 removed gives "Published 1 entry".
 */
#include "calendar/PublishResult.h"

QString PublishResult::summary() const
{
    const int sent = added + changed;
    return QStringLiteral("Published %1 %2: %3 new, %4 changed, %5 removed")
        .arg(sent)
        .arg(sent == 1 ? QStringLiteral("entry") : QStringLiteral("entries"))
        .arg(added)
        .arg(changed)
        .arg(removed);
}
