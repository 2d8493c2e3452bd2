/*
 * Sets up a Program on fake platform services inside temporary folders. The constructors lay out
 * the folders and then call make(). make() fits a new fake into each platform slot, keeps a raw
 * pointer to each for the test and hands the platform to a new Program. The program then owns
 * every fake, so those pointers are valid only while program lives.
 */
#include "TestProgram.h"

#include "config/ConfigFile.h"
#include "log/InsertEntriesCommand.h"
#include "log/LogHistory.h"
#include "log/TimeLog.h"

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
        // Opening the help file for writing creates it, left empty.
        QFile help(tree.filePath(Places::DataDir + QLatin1Char('/') + Places::HelpFileName));
        help.open(QIODevice::WriteOnly);
    } else {
        programFolder = dir.path();
        // The program folder holds the default configuration, so a start
        // asks nothing; a test of the first start removes it.
        ConfigFile::Write(tree.filePath(ConfigFile::FileName), ConfigFile::Defaults());
    }
    // The clock starts at the time a newly made FakeClock holds.
    make(FakeClock().current);
}

// Only paths are copied: this object's own temporary folders go unused, and the first copy must
// outlive this one because its folders hold the files.
TestProgram::TestProgram(SameFoldersAs other)
    : programFolder(other.first.programFolder)
    , userFolder(other.first.userFolder)
{
    make(other.first.clock->current);
}

TestProgram::~TestProgram() = default;

namespace {

// Puts a new fake of type `Fake` in the platform's slot and gives it, so the
// test can script it and read what it saw.
template <typename Fake, typename Interface>
Fake *fit(std::unique_ptr<Interface> &slot)
{
    // The slot takes ownership; the returned pointer stays valid as long as whoever ends up owning
    // the slot keeps the fake.
    auto fake = std::make_unique<Fake>();
    Fake *const given = fake.get();
    slot = std::move(fake);
    return given;
}

} // namespace

void TestProgram::make(const QDateTime &now)
{
    Platform platform;
    clock = fit<FakeClock>(platform.clock);
    clock->set(now);
    dialogs = fit<FakeDialogs>(platform.dialogs);
    commonDialog = fit<FakeCommonDialog>(platform.commonDialog);
    placement = fit<FakePlacement>(platform.placement);
    waiter = fit<FakeWaiter>(platform.waiter);
    printer = fit<FakePrinter>(platform.printer);
    preferences = fit<FakePreferences>(platform.preferences);
    clipboard = fit<FakeClipboard>(platform.clipboard);
    folders = fit<FakeDesktopFolders>(platform.folders);
    folders->userFolders =
        Places::UserFolders{userConfigFolder(), documentsFolder(), userFolder, stateFolder()};
    folders->data = QStringList();
    endRequests = fit<FakeEndRequests>(platform.endRequests);
    idle = fit<FakeIdleSource>(platform.idleSource);
    tray = fit<FakeTrayArea>(platform.tray);
    stateFiles = fit<FakeStateFiles>(platform.stateFiles);
    keyring = fit<FakeKeyring>(platform.keyring);
    trash = fit<FakeTrash>(platform.trash);
    sessionEvents = fit<FakeSessionEvents>(platform.sessionEvents);
    notifier = fit<FakeNotifier>(platform.notifier);
    // The Program is made last, once every slot holds its fake, and takes the platform by move.
    program = std::make_unique<Program>(std::move(platform), programFolder);
}

void TestProgram::start(const QString &commandLine)
{
    program->start(commandLine);
    program->ReadStartLog();
}

void TestProgram::crashAndRemake()
{
    // The time is read before reset() because the clock belongs to the old program and goes with
    // it.
    const QDateTime now = clock->current;
    program.reset();
    make(now);
}

bool TestProgram::allAnswered() const
{
    return dialogs->pendingAnswers() == 0 && commonDialog->pendingAnswers() == 0
        && trash->pendingAnswers() == 0;
}

void TestProgram::addEntries(const QStringList &dates, const QStringList &lines)
{
    TimeLog &log = program->log();
    QList<qsizetype> rows;
    // New rows follow the current last row: with 5 entries and 2 lines, the rows are 5 and 6.
    for (qsizetype i = 0; i < lines.size(); ++i)
        rows << log.count() + i;
    program->history().push(
        new InsertEntriesCommand(log, {rows, dates, lines}, QStringLiteral("Add Entries")));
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
