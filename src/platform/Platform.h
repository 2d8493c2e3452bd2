#pragma once

#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/CommonDialog.h"
#include "platform/DesktopFolders.h"
#include "platform/Dialogs.h"
#include "platform/Preferences.h"
#include "platform/EndRequests.h"
#include "platform/IdleSource.h"
#include "platform/Keyring.h"
#include "platform/Notifier.h"
#include "platform/Waiter.h"
#include "platform/Printer.h"
#include "platform/SessionBus.h"
#include "platform/SessionEvents.h"
#include "platform/StateFiles.h"
#include "platform/TrayArea.h"
#include "platform/Trash.h"
#include "platform/WindowPlacement.h"

#include <memory>

// Everything that leaves the program or waits for a person. The program is
// given the real services; tests give it doubles.
struct Platform
{
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Dialogs> dialogs;
    std::unique_ptr<CommonDialog> commonDialog;
    std::unique_ptr<WindowPlacement> placement;
    std::unique_ptr<Waiter> waiter;
    std::unique_ptr<Printer> printer;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<Clipboard> clipboard;
    std::unique_ptr<DesktopFolders> folders;
    std::unique_ptr<EndRequests> endRequests;
    std::unique_ptr<IdleSource> idleSource;
    std::unique_ptr<TrayArea> tray;
    std::unique_ptr<StateFiles> stateFiles;
    std::unique_ptr<Keyring> keyring;
    std::unique_ptr<Trash> trash;
    // The desktop's session bus; empty where the program is to reach none.
    SessionBus::Connector sessionBus;
    // The screen's locks and the machine's sleeps; none where not set.
    std::unique_ptr<SessionEvents> sessionEvents;
    // The desktop's notifications; none where not set.
    std::unique_ptr<Notifier> notifier;
};

// The services of the running window system. Made before the first window,
// after the application object (see SessionBus::PrepareForStart).
Platform MakeQtPlatform();
