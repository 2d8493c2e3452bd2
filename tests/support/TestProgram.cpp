#include "TestProgram.h"

#include "config/ConfigFile.h"

#include <QDir>
#include <QFile>

TestProgram::TestProgram(Copy copy)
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
    auto fakePreferences = std::make_unique<FakePreferences>();
    preferences = fakePreferences.get();
    platform.preferences = std::move(fakePreferences);
    auto fakeClipboard = std::make_unique<FakeClipboard>();
    clipboard = fakeClipboard.get();
    platform.clipboard = std::move(fakeClipboard);
    platform.clock = std::move(fakeClock);
    platform.dialogs = std::move(fakeDialogs);
    platform.commonDialog = std::move(fakeCommon);
    platform.placement = std::move(fakePlacement);
    platform.waiter = std::move(fakeWaiter);
    auto fakeFolders = std::make_unique<FakeDesktopFolders>();
    folders = fakeFolders.get();
    const QDir user(userDir.path());
    user.mkdir(QStringLiteral("Documents"));
    folders->userFolders = Places::UserFolders{userConfigFolder(), documentsFolder(), user.path()};
    folders->data = QStringList();
    platform.folders = std::move(fakeFolders);

    const QDir tree(dir.path());
    if (copy == Copy::Installed) {
        programFolder = tree.filePath(Places::ProgramDir);
        tree.mkpath(Places::ProgramDir);
        tree.mkpath(Places::DataDir);
        QFile help(tree.filePath(Places::DataDir + QLatin1Char('/') + Places::HelpFileName));
        help.open(QIODevice::WriteOnly);
    } else {
        programFolder = dir.path();
        // The program folder holds the default configuration, so a start
        // asks nothing; a test of the first start removes it.
        ConfigFile::Write(tree.filePath(ConfigFile::FileName), ConfigFile::Defaults());
    }
    program = std::make_unique<Program>(std::move(platform), programFolder);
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

QString TestProgram::userConfigFolder() const
{
    return QDir(userDir.path()).filePath(QStringLiteral("config"));
}

QString TestProgram::documentsFolder() const
{
    return QDir(userDir.path()).filePath(QStringLiteral("Documents"));
}
