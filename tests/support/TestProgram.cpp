#include "TestProgram.h"

#include "config/ConfigFile.h"

#include <QDir>

TestProgram::TestProgram()
{
    Platform platform;
    auto fakeClock = std::make_unique<FakeClock>();
    auto fakeDialogs = std::make_unique<FakeDialogs>();
    auto fakeCommon = std::make_unique<FakeCommonDialog>();
    auto fakePlacement = std::make_unique<FakePlacement>();
    auto fakeWaiter = std::make_unique<FakeWaiter>();
    clock = fakeClock.get();
    dialogs = fakeDialogs.get();
    commonDialog = fakeCommon.get();
    placement = fakePlacement.get();
    waiter = fakeWaiter.get();
    auto fakePrinter = std::make_unique<FakePrinter>();
    printer = fakePrinter.get();
    platform.printer = std::move(fakePrinter);
    auto fakeClipboard = std::make_unique<FakeClipboard>();
    clipboard = fakeClipboard.get();
    platform.clipboard = std::move(fakeClipboard);
    platform.clock = std::move(fakeClock);
    platform.dialogs = std::move(fakeDialogs);
    platform.commonDialog = std::move(fakeCommon);
    platform.placement = std::move(fakePlacement);
    platform.waiter = std::move(fakeWaiter);
    program = std::make_unique<Program>(std::move(platform), dir.path());
    // The program folder holds the default configuration, so a start asks
    // nothing; a test of the first start removes it.
    ConfigFile::Write(QDir(dir.path()).filePath(ConfigFile::FileName), ConfigFile::Defaults());
}

TestProgram::~TestProgram() = default;

void TestProgram::start(const QString &commandLine)
{
    program->start(commandLine);
}

bool TestProgram::allAnswered() const
{
    return dialogs->pendingAnswers() == 0 && commonDialog->pendingAnswers() == 0;
}
