#pragma once

#include "calendar/CalendarState.h"

#include <QList>
#include <QString>

// What a publish did.
struct PublishResult
{
    struct Failure
    {
        QString uid;
        QString message;
    };

    int added = 0;     // events the calendar did not hold
    int changed = 0;   // events sent again because their entry changed
    int removed = 0;   // events whose entries are gone, removed from the calendar
    int unchanged = 0; // events nothing was sent for
    QList<Failure> failures;
    // Set when the publish stopped or never started: the address was
    // refused, the collection is no calendar, the password is wrong, the
    // server stopped answering. Events not reached then are neither counted
    // nor failures.
    QString error;
    bool cancelled = false;
    // The state to keep: that of before, changed only for what the server took.
    CalendarState state;

    // "Published 120 entries: 118 new, 2 changed, 0 removed"
    QString summary() const;
};
