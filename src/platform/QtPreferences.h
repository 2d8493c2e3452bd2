#pragma once

#include "platform/Preferences.h"

// The preferences in the user's settings store of the window system.
class QtPreferences final : public Preferences
{
public:
    QVariant value(const QString &key, const QVariant &fallback) const override;
    void setValue(const QString &key, const QVariant &value) override;
};
