#pragma once

#include "platform/Keyring.h"

// The desktop's keyring through qtkeychain: the freedesktop secret service
// (GNOME's keyring, KeePassXC, ...) or KWallet, found on the session bus.
// Never qtkeychain's plain-text fallback: a desktop with neither answers
// NoKeyring, without asking qtkeychain (which would only say "Unknown
// error" then).
class QtKeyring final : public Keyring
{
public:
    void store(const QString &service, const QString &account, const QString &secret, QObject *context,
               Done done) override;
    void read(const QString &service, const QString &account, QObject *context, Done done) override;
    void remove(const QString &service, const QString &account, QObject *context, Done done) override;

    // Whether the session bus has a keyring running or one it can start.
    static bool Available();
};
