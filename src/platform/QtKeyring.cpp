/*
 * Stores, reads and removes secrets through qtkeychain jobs, answering each request later through
 * a Done callback tied to a context object. Each request first asks the session bus for a keyring
 * service; when there is none, the job is dropped and NoKeyring is posted. Otherwise run sets up
 * and starts the job. When the job finishes, its error is mapped to a Keyring::Answer, and a read
 * that succeeded adds the secret.
 */
#include "platform/QtKeyring.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QObject>
#include <QStringList>

#include <qt6keychain/keychain.h>

namespace {

Keyring::Answer answerOf(const QKeychain::Job &job)
{
    Keyring::Answer answer;
    // A missing entry breaks out of the switch to keep qtkeychain's own text; every other listed
    // code returns its status at once.
    switch (job.error()) {
    case QKeychain::NoError:
        answer.status = Keyring::Status::Done;
        return answer;
    case QKeychain::EntryNotFound:
        answer.status = Keyring::Status::NotFound;
        break;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        answer.status = Keyring::Status::NoKeyring;
        answer.message = Keyring::NoKeyringText();
        return answer;
    case QKeychain::CouldNotDeleteEntry:
    case QKeychain::AccessDeniedByUser:
    case QKeychain::AccessDenied:
    case QKeychain::OtherError:
        answer.status = Keyring::Status::Failed;
        answer.message = QStringLiteral("The keyring could not be used: ") + job.errorString();
        return answer;
    }
    // Reached for EntryNotFound and for any error code not listed above; for the latter, the
    // status keeps Answer's default.
    answer.message = job.errorString();
    return answer;
}

// The bus names of the keyrings qtkeychain speaks to.
const char *const KeyringNames[] = {"org.freedesktop.secrets", "org.kde.kwalletd5"};

// Starts the job and answers when it ends; the job deletes itself then.
void run(QKeychain::Job *job, const QString &account, QObject *context, Keyring::Done done,
         std::function<void(const QKeychain::Job &, Keyring::Answer &)> read = {})
{
    if (!QtKeyring::Available()) {
        // The job was never started, so it is deleted here; it would not delete itself.
        delete job;
        // The answer is queued and not called directly, so done runs after this call returns, as
        // it does for a real job. Because the call is tied to context, it is dropped if context is
        // destroyed first.
        QMetaObject::invokeMethod(
            context,
            [done = std::move(done)] {
                done({Keyring::Status::NoKeyring, QString(), Keyring::NoKeyringText()});
            },
            Qt::QueuedConnection);
        return;
    }
    job->setKey(account);
    // Auto-delete frees the job once finished has been emitted, so the callers never delete it.
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    // Tying the connection to context means done is not called once context is gone.
    QObject::connect(job, &QKeychain::Job::finished, context,
                     [done = std::move(done), read = std::move(read)](QKeychain::Job *ended) {
                         Keyring::Answer answer = answerOf(*ended);
                         // The extra reader runs only on success, so a failed or missing entry
                         // leaves the secret empty.
                         if (read && answer.status == Keyring::Status::Done)
                             read(*ended, answer);
                         done(answer);
                     });
    job->start();
}

} // namespace

bool QtKeyring::Available()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    QDBusConnectionInterface *names = bus.interface();
    // A failed reply about activatable names only drops that check; services that are already
    // running still count.
    const QDBusReply<QStringList> activatable = names->activatableServiceNames();
    for (const char *name : KeyringNames) {
        const QString service = QLatin1String(name);
        if (names->isServiceRegistered(service).value()
            || (activatable.isValid() && activatable.value().contains(service)))
            return true;
    }
    return false;
}

void QtKeyring::store(const QString &service, const QString &account, const QString &secret, QObject *context,
                      Done done)
{
    auto *job = new QKeychain::WritePasswordJob(service);
    job->setTextData(secret);
    run(job, account, context, std::move(done));
}

void QtKeyring::read(const QString &service, const QString &account, QObject *context, Done done)
{
    // The cast in the reader holds because the only job this run receives is the ReadPasswordJob
    // made here.
    run(new QKeychain::ReadPasswordJob(service), account, context, std::move(done),
        [](const QKeychain::Job &job, Answer &answer) {
            answer.secret = static_cast<const QKeychain::ReadPasswordJob &>(job).textData();
        });
}

void QtKeyring::remove(const QString &service, const QString &account, QObject *context, Done done)
{
    run(new QKeychain::DeletePasswordJob(service), account, context, std::move(done));
}
