/*
 * Turns a CalendarState into compact JSON and back, and derives the settings key of a log and
 * calendar and the digest of an event's text. FromText drops the whole text, not just the bad
 * part, on a wrong version or on any item with an empty UID or digest. The key and the digest are
 * each the first 32 hex digits of a SHA-256.
 */
#include "calendar/CalendarState.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
constexpr int Version = 1;
} // namespace

QString CalendarState::toText() const
{
    QJsonObject list;
    for (auto it = items.cbegin(); it != items.cend(); ++it)
        list.insert(it.key(), QJsonObject{{QStringLiteral("digest"), QString::fromLatin1(it->digest)},
                                          {QStringLiteral("etag"), QString::fromLatin1(it->etag)}});
    const QJsonObject root{{QStringLiteral("version"), Version}, {QStringLiteral("items"), list}};
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

CalendarState CalendarState::FromText(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    const QJsonObject root = document.object();
    // Text that is not a JSON object, or has no numeric version, reads as version 0 and so gives
    // an empty state.
    if (root.value(QStringLiteral("version")).toInt() != Version)
        return {};
    CalendarState state;
    const QJsonObject list = root.value(QStringLiteral("items")).toObject();
    for (auto it = list.constBegin(); it != list.constEnd(); ++it) {
        const QJsonObject item = it->toObject();
        const QString digest = item.value(QStringLiteral("digest")).toString();
        // One bad item discards every item read so far.
        if (it.key().isEmpty() || digest.isEmpty())
            return {};
        state.items.insert(it.key(), {digest.toLatin1(), item.value(QStringLiteral("etag")).toString().toLatin1()});
    }
    return state;
}

QString CalendarState::PreferenceKey(const QString &logPath, const QUrl &calendar)
{
    // Hashing the path with the fully encoded address gives each log a separate state for each
    // calendar.
    const QByteArray both = logPath.toUtf8() + '\n' + calendar.toString(QUrl::FullyEncoded).toUtf8();
    return QStringLiteral("calendar/published-")
        + QString::fromLatin1(QCryptographicHash::hash(both, QCryptographicHash::Sha256).toHex().left(32));
}

QByteArray CalendarState::Digest(const QByteArray &eventText)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Split lines keep their "\r" and get '\n' back. DTSTAMP is skipped with or without
    // parameters.
    for (const QByteArray &line : eventText.split('\n'))
        if (!line.startsWith("DTSTAMP:") && !line.startsWith("DTSTAMP;"))
            hash.addData(line + '\n');
    return hash.result().toHex().left(32);
}
