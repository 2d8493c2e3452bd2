#include "platform/QtEndRequests.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Signals[] = {SIGTERM, SIGHUP, SIGINT};

// The pipe from the signal handler to the event loop; one for the process.
int signalPipe[2] = {-1, -1};

// Runs inside the signal: nothing but a write, which is safe there.
void onSignal(int number)
{
    const int saved = errno;
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

QtEndRequests::QtEndRequests() = default;

QtEndRequests::~QtEndRequests()
{
    if (!m_notifier)
        return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int number : Signals)
        ::sigaction(number, &action, nullptr);
}

void QtEndRequests::Watch(Handlers handlers)
{
    m_handlers = std::move(handlers);
    if (!m_notifier
        && (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) == 0)) {
        m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &QtEndRequests::readSignals);
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int number : Signals)
            ::sigaction(number, &action, nullptr);
    }
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &manager) {
            // Asking for leave to talk to the user is done once per request.
            const bool mayAsk = manager.allowsInteraction();
            const bool goOn = !m_handlers.sessionEnding || m_handlers.sessionEnding(mayAsk);
            if (!goOn)
                manager.cancel();
            if (mayAsk)
                manager.release();
        });
    }
}

void QtEndRequests::readSignals()
{
    char bytes[16];
    bool any = false;
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0)
        any = true;
    if (any && m_handlers.signalled)
        m_handlers.signalled();
}

void QtEndRequests::Exit(int status)
{
    QCoreApplication::exit(status);
    // An exit asked for before the main event loop runs (a signal while a
    // question at start is open) would be lost; it is asked for again at
    // every turn of any event loop until the program has ended.
    auto *again = new QTimer(this);
    connect(again, &QTimer::timeout, this, [status] { QCoreApplication::exit(status); });
    again->start(0);
}
