#include "TestProgram.h"

#include "config/ConfigFile.h"

#include <QDir>
#include <QFile>

TestProgram::TestProgram(Copy copy)
    : userFolder(userDir.path())
{
    QDir(userFolder).mkdir(QStringLiteral("Documents"));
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
    make(FakeClock().current);
}

TestProgram::TestProgram(SameFoldersAs other)
    : programFolder(other.first.programFolder)
    , userFolder(other.first.userFolder)
{
    make(other.first.clock->current);
}

TestProgram::~TestProgram() = default;

void TestProgram::make(const QDateTime &now)
{
    Platform platform;
    auto fakeClock = std::make_unique<FakeClock>();
    fakeClock->set(now);
    clock = fakeClock.get();
    platform.clock = std::move(fakeClock);
    auto fakeDialogs = std::make_unique<FakeDialogs>();
    dialogs = fakeDialogs.get();
    platform.dialogs = std::move(fakeDialogs);
    auto fakeCommon = std::make_unique<FakeCommonDialog>();
    commonDialog = fakeCommon.get();
    platform.commonDialog = std::move(fakeCommon);
    auto fakePlacement = std::make_unique<FakePlacement>();
    placement = fakePlacement.get();
    platform.placement = std::move(fakePlacement);
    auto fakeWaiter = std::make_unique<FakeWaiter>();
    waiter = fakeWaiter.get();
    platform.waiter = std::move(fakeWaiter);
    auto fakePrinter = std::make_unique<FakePrinter>();
    printer = fakePrinter.get();
    platform.printer = std::move(fakePrinter);
    auto fakePreferences = std::make_unique<FakePreferences>();
    preferences = fakePreferences.get();
    platform.preferences = std::move(fakePreferences);
    auto fakeClipboard = std::make_unique<FakeClipboard>();
    clipboard = fakeClipboard.get();
    platform.clipboard = std::move(fakeClipboard);
    auto fakeFolders = std::make_unique<FakeDesktopFolders>();
    folders = fakeFolders.get();
    folders->userFolders =
        Places::UserFolders{userConfigFolder(), documentsFolder(), userFolder, stateFolder()};
    folders->data = QStringList();
    platform.folders = std::move(fakeFolders);
    auto fakeEnd = std::make_unique<FakeEndRequests>();
    endRequests = fakeEnd.get();
    platform.endRequests = std::move(fakeEnd);
    auto fakeIdle = std::make_unique<FakeIdleSource>();
    idle = fakeIdle.get();
    platform.idleSource = std::move(fakeIdle);
    auto fakeTray = std::make_unique<FakeTrayArea>();
    tray = fakeTray.get();
    platform.tray = std::move(fakeTray);
    program = std::make_unique<Program>(std::move(platform), programFolder);
}

void TestProgram::start(const QString &commandLine)
{
    program->start(commandLine);
    program->ReadStartLog();
}

void TestProgram::crashAndRemake()
{
    const QDateTime now = clock->current;
    program.reset();
    make(now);
}

bool TestProgram::allAnswered() const
{
    return dialogs->pendingAnswers() == 0 && commonDialog->pendingAnswers() == 0;
}

QString TestProgram::userConfigFolder() const
{
    return QDir(userFolder).filePath(QStringLiteral("config"));
}

QString TestProgram::documentsFolder() const
{
    return QDir(userFolder).filePath(QStringLiteral("Documents"));
}

QString TestProgram::stateFolder() const
{
    return QDir(userFolder).filePath(QStringLiteral("state"));
}
