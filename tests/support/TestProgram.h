#pragma once

#include "FakePlatform.h"
#include "app/Program.h"

#include <QTemporaryDir>

#include <memory>

// A fresh program on test doubles. The user's folders are in a temporary
// folder of their own: its "config" folder is not made yet, its "Documents"
// folder is; there are no shared data folders.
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
    ~TestProgram();

    // Runs the start-up sequence.
    void start(const QString &commandLine = QString());
    // True when every scripted answer was used.
    bool allAnswered() const;

    // The user's folders as the program is given them.
    QString userConfigFolder() const;
    QString documentsFolder() const;

    QTemporaryDir dir;
    QTemporaryDir userDir;
    QString programFolder;
    FakeClock *clock = nullptr;
    FakeDialogs *dialogs = nullptr;
    FakeCommonDialog *commonDialog = nullptr;
    FakePlacement *placement = nullptr;
    FakeWaiter *waiter = nullptr;
    FakePrinter *printer = nullptr;
    FakePreferences *preferences = nullptr;
    FakeClipboard *clipboard = nullptr;
    FakeDesktopFolders *folders = nullptr;
    std::unique_ptr<Program> program;
};
