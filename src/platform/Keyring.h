#pragma once

#include <QString>

#include <functional>

class QObject;

// Secrets kept by the desktop's keyring, each under a key of a service (the
// program's name and what the secret is for) and an account (a user name).
// Every call answers once, later, from the event loop: the keyring may first
// ask the person to unlock it. A desktop without a keyring answers NoKeyring,
// and the caller then asks for the secret each time and keeps nothing.
class Keyring
{
public:
    enum class Status {
        Done,      // stored, read or removed
        NotFound,  // no secret under the key (reading or removing)
        NoKeyring, // the desktop has no keyring
        Failed,    // the keyring refused or failed; `message` says why
    };

    struct Answer
    {
        Status status = Status::Failed;
        QString secret;  // the secret read; empty otherwise
        QString message; // why, in words for the person, when not Done
    };

    using Done = std::function<void(const Answer &)>;

    virtual ~Keyring() = default;

    // `done` is called once, unless `context` is gone by then.
    virtual void store(const QString &service, const QString &account, const QString &secret,
                       QObject *context, Done done) = 0;
    virtual void read(const QString &service, const QString &account, QObject *context, Done done) = 0;
    virtual void remove(const QString &service, const QString &account, QObject *context, Done done) = 0;

    // The words for NoKeyring.
    static QString NoKeyringText()
    {
        return QStringLiteral("There is no keyring on this desktop to keep the password in; "
                              "it will be asked for each time.");
    }
};
