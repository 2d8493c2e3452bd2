#pragma once

#include <QObject>

// What the desktop says of the session: the screen locking and unlocking,
// the machine going to sleep and waking. A desktop may say a thing in more
// than one way; each change is reported once.
class SessionEvents : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Listens from now on; nothing is reported before. The buses are
    // reached only here, so a program calls it once its window is shown.
    virtual void Watch() = 0;

Q_SIGNALS:
    void locked();
    void unlocked();
    void suspending();
    void resumed();
};
