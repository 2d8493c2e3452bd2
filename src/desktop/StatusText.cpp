/*
 * Turns a Timing snapshot into the one-line text or the compact JSON that the status query prints.
 * When nothing is timed, both shrink: the text becomes the fixed message and the JSON keeps only
 * the timing flag.
 */
#include "desktop/StatusText.h"

#include "timing/Elapsed.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace StatusText {

QString Text(const Timing &timing)
{
    if (!timing.timing)
        return NotTiming;
    // Elapsed takes milliseconds, so the seconds are scaled by 1000 before being counted out the
    // way the timer window shows them.
    const QString count = Elapsed::FromMs(timing.elapsedSeconds * 1000).CountText();
    const QString task = timing.task.trimmed();
    return task.isEmpty() ? count : task + QLatin1Char(' ') + count;
}

QString Json(const Timing &timing)
{
    QJsonObject object{{QStringLiteral("timing"), timing.timing}};
    if (timing.timing) {
        object.insert(QStringLiteral("task"), timing.task.trimmed());
        object.insert(QStringLiteral("start"), timing.start);
        object.insert(QStringLiteral("elapsed"), timing.elapsedSeconds);
    }
    // The object's keys come out in order of their names.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace StatusText
