/*
 * Each call opens a fresh QSettings on the application's default store for one key.
 */
#include "platform/QtPreferences.h"

#include <QSettings>

QVariant QtPreferences::value(const QString &key, const QVariant &fallback) const
{
    return QSettings().value(key, fallback);
}

void QtPreferences::setValue(const QString &key, const QVariant &value)
{
    QSettings().setValue(key, value);
}
