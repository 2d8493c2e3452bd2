/*
 * Builds the Qt and D-Bus implementation of every Platform service the program uses and hands them
 * back in one Platform value. The session bus is prepared before any service is made. The print
 * dialog and the printer are then linked to one shared device. The D-Bus services share the same
 * session connection.
 */
#include "platform/Platform.h"
#include "platform/QtClipboard.h"
#include "platform/QtCommonDialog.h"
#include "platform/DBusNotifier.h"
#include "platform/DBusSessionEvents.h"
#include "platform/QtDesktopFolders.h"
#include "platform/QtDialogs.h"
#include "platform/QtPreferences.h"
#include "platform/QtEndRequests.h"
#include "platform/QtIdleSource.h"
#include "platform/QtKeyring.h"
#include "platform/QtPrinter.h"
#include "platform/QtStateFiles.h"
#include "platform/QtTrash.h"
#include "platform/QtTrayArea.h"
#include "platform/QtWindowPlacement.h"
#include "platform/QtWaiter.h"
#include "platform/SessionBus.h"

Platform MakeQtPlatform()
{
    // Runs before the D-Bus services below take SessionBus::Connection.
    SessionBus::PrepareForStart();
    Platform p;
    p.clock = std::make_unique<SystemClock>();
    p.dialogs = std::make_unique<QtDialogs>();
    p.commonDialog = std::make_unique<QtCommonDialog>();
    p.placement = std::make_unique<QtWindowPlacement>();
    p.waiter = std::make_unique<QtWaiter>();
    p.folders = std::make_unique<QtDesktopFolders>();
    p.endRequests = std::make_unique<QtEndRequests>();
    // The print dialog chooses the device the printer prints on.
    auto printer = std::make_unique<QtPrinter>();
    // The device is handed over before the printer is moved into p.printer, while the local
    // pointer is still valid; both then share the same QPrinter.
    static_cast<QtCommonDialog *>(p.commonDialog.get())->SetPrinter(printer->device());
    p.printer = std::move(printer);
    p.preferences = std::make_unique<QtPreferences>();
    p.clipboard = std::make_unique<QtClipboard>();
    p.idleSource = std::make_unique<QtIdleSource>();
    p.tray = std::make_unique<QtTrayArea>();
    p.stateFiles = std::make_unique<QtStateFiles>();
    p.keyring = std::make_unique<QtKeyring>();
    p.trash = std::make_unique<QtTrash>();
    p.sessionBus = SessionBus::Connection;
    // The system bus is passed as a function to call, not as a connection opened here.
    p.sessionEvents = std::make_unique<DBusSessionEvents>(SessionBus::Connection,
                                                          &QDBusConnection::systemBus);
    p.notifier = std::make_unique<DBusNotifier>(SessionBus::Connection);
    return p;
}
