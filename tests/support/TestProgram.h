#pragma once

#include "FakeDesktopServices.h"
#include "FakePlatform.h"
#include "app/Program.h"

#include <QTemporaryDir>

#include <memory>

// A fresh program on test doubles. The user's folders are in a temporary
// folder of their own: its "config" and "state" folders are not made yet,
// its "Documents" folder is; there are no shared data folders.
struct TestProgram
{
    enum class Copy {
        // The program runs from a temporary folder of its own, which holds
        // the default configuration file.
        OwnFolder,
        // The program runs from <dir>/lib/brindlewax of an install tree
        // whose <dir>/share/brindlewax holds the help file; no configuration
        // file exists yet.
        Installed,
    };

    explicit TestProgram(Copy copy = Copy::OwnFolder);
    // A second copy of the program that `first` runs, started by the same
    // user: it shares the program folder and the user's folders.
    struct SameFoldersAs
    {
        const TestProgram &first;
    };
    explicit TestProgram(SameFoldersAs other);
    ~TestProgram();

    // Runs the start-up sequence, and reads the log it names at once, as the
    // event loop does once the window has painted.
    void start(const QString &commandLine = QString());
    // The program stops without finishing (a crash, a kill: nothing closes)
    // and a new one is made on the same folders, with new doubles and the
    // clock going on from where it was. start() runs its start-up.
    void crashAndRemake();
    // True when every scripted answer was used.
    bool allAnswered() const;
    // Appends entries to the log as one change of its history, as a command
    // does: the log differs from its file afterwards.
    void addEntries(const QStringList &dates, const QStringList &lines);

    // The user's folders as the program is given them.
    QString userConfigFolder() const;
    QString documentsFolder() const;
    QString stateFolder() const;

    QTemporaryDir dir;
    QTemporaryDir userDir;
    QString programFolder;
    QString userFolder; // holds the user's folders
    FakeClock *clock = nullptr;
    FakeDialogs *dialogs = nullptr;
    FakeCommonDialog *commonDialog = nullptr;
    FakePlacement *placement = nullptr;
    FakeWaiter *waiter = nullptr;
    FakePrinter *printer = nullptr;
    FakePreferences *preferences = nullptr;
    FakeClipboard *clipboard = nullptr;
    FakeDesktopFolders *folders = nullptr;
    FakeEndRequests *endRequests = nullptr;
    FakeIdleSource *idle = nullptr;
    FakeTrayArea *tray = nullptr;
    FakeStateFiles *stateFiles = nullptr;
    FakeKeyring *keyring = nullptr;
    FakeTrash *trash = nullptr;
    FakeSessionEvents *sessionEvents = nullptr;
    FakeNotifier *notifier = nullptr;
    std::unique_ptr<Program> program;

private:
    // Makes the program on new doubles, the clock set to `now`.
    void make(const QDateTime &now);
};
