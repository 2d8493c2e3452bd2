#pragma once

#include "FakePlatform.h"
#include "app/Program.h"

#include <QTemporaryDir>

#include <memory>

// A fresh program on test doubles, in a temporary program folder that holds
// the default configuration file.
struct TestProgram
{
    TestProgram();
    ~TestProgram();

    // Runs the start-up sequence.
    void start(const QString &commandLine = QString());
    // True when every scripted answer was used.
    bool allAnswered() const;

    QTemporaryDir dir;
    FakeClock *clock = nullptr;
    FakeDialogs *dialogs = nullptr;
    FakeCommonDialog *commonDialog = nullptr;
    FakePlacement *placement = nullptr;
    FakeWaiter *waiter = nullptr;
    FakePrinter *printer = nullptr;
    FakeClipboard *clipboard = nullptr;
    std::unique_ptr<Program> program;
};
