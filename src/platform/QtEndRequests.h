#pragma once

#include "platform/EndRequests.h"

#include <QObject>

class QSocketNotifier;

// Signals handled the way the event loop allows: the handler only writes
// the signal's number to a pipe, and the event loop reads it and runs the
// program's handler at its next turn. The session manager's requests come
// through the application's commit-data request.
class QtEndRequests final : public QObject, public EndRequests
{
public:
    QtEndRequests();
    ~QtEndRequests() override;

    void Watch(Handlers handlers) override;
    void Exit(int status) override;

private:
    void readSignals();

    Handlers m_handlers;
    QSocketNotifier *m_notifier = nullptr;
};
