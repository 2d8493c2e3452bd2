#pragma once

#include <functional>

// The requests from outside that the program end: a process signal (TERM,
// HUP or INT, as a logout, a shutdown, kill or Ctrl+C in a terminal send)
// and the desktop session manager's at the end of a session.
class EndRequests
{
public:
    virtual ~EndRequests() = default;

    struct Handlers
    {
        // A signal came: the program keeps what it can and ends, asking
        // nothing.
        std::function<void()> signalled;
        // The desktop session is ending. `mayAsk` is true when the user may
        // be asked; giving false asks the session manager to call the end
        // off.
        std::function<bool(bool mayAsk)> sessionEnding;
    };

    // Passes the requests to the handlers from now on.
    virtual void Watch(Handlers handlers) = 0;

    // Ends the program with the exit status once its event loop has control.
    virtual void Exit(int status) = 0;
};
