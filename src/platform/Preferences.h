#pragma once

#include <QString>
#include <QVariant>

// The user's own preferences, kept between runs apart from the configuration
// file beside the program (whose sixteen lines stay as they are).
class Preferences
{
public:
    virtual ~Preferences() = default;
    // The stored value, or `fallback` when none is stored.
    virtual QVariant value(const QString &key, const QVariant &fallback) const = 0;
    virtual void setValue(const QString &key, const QVariant &value) = 0;
};
