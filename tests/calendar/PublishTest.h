#pragma once

#include "BoundedWait.h"

#include "calendar/CalDavPublisher.h"
#include "calendar/IcsExport.h"
#include "log/TimeLog.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTimeZone>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>

// What the publishing tests share: a log of a given length, its events, and
// a publish waited for within a bound.
namespace PublishTest {

// Settings, caches and data of the test go to `home`, under the program's
// own names.
inline void KeepHomeIn(const QString &home)
{
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        qputenv(name, home.toLocal8Bit());
    QCoreApplication::setOrganizationName(QStringLiteral("Ostrovane"));
    QCoreApplication::setApplicationName(QStringLiteral("Brindlewax"));
}

inline const QString User = QStringLiteral("alice");
inline const QString Password = QStringLiteral("Tr0ub4dor&3-kept-secret");
inline constexpr int Bound = 60000; // ms: the longest any publish here may take

// A log of `count` entries, one a day from 2 March 2026, each with its own
// task and time.
inline QList<std::pair<QString, QString>> entries(int count)
{
    const char *tasks[] = {"DESIGN   ", "CODE     ", "TEST     ", "REVIEW   ", "MEETING  "};
    QList<std::pair<QString, QString>> list;
    for (int i = 0; i < count; ++i) {
        const QDate day = QDate(2026, 3, 2).addDays(i);
        list.append({day.toString(QStringLiteral("MM-dd-yy")),
                     QStringLiteral("%1:05 %1:50   45 ").arg(8 + i % 10, 2, 10, QLatin1Char('0'))
                         + QLatin1String(tasks[i % 5]) + QStringLiteral(" entry %1").arg(i)});
    }
    return list;
}

inline QMap<QString, QByteArray> eventsOf(const QList<std::pair<QString, QString>> &list)
{
    TimeLog log;
    for (const auto &[date, line] : list)
        log.append(date, line);
    IcsOptions options;
    options.logName = QStringLiteral("work.tlg");
    options.zone = QTimeZone("Europe/Berlin");
    options.stamp = QDateTime(QDate(2026, 5, 1), QTime(12, 0), QTimeZone::utc());
    return IcsExport::ExportEvents(log, options).texts;
}

// Publishes and waits, within a bound, for the result; `onProgress` sees
// every step.
inline PublishResult publish(CalDavPublisher &publisher, const QUrl &calendar, const QString &password,
                      const QMap<QString, QByteArray> &events, const CalendarState &state,
                      std::function<void(int, int)> onProgress = {})
{
    std::optional<PublishResult> result;
    QObject context;
    QObject::connect(&publisher, &CalDavPublisher::finished, &context,
                     [&result](const PublishResult &r) { result = r; });
    if (onProgress)
        QObject::connect(&publisher, &CalDavPublisher::progress, &context, onProgress);
    if (!publisher.publish(calendar, User, password, events, state))
        return {};
    WaitUntil([&result] { return result.has_value(); }, Bound, 20);
    return result.value_or(PublishResult{});
}

} // namespace PublishTest
