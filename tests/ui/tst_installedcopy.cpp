/*
 * Runs one data-driven Qt test over six start-up situations of a TestProgram copy. Each row sets
 * whether a configuration file sits beside the program, whether one sits in the user's
 * configuration folder, and whether a documents folder exists. It also names where the
 * configuration is expected ("program" or "user") and which folder should become current
 * ("program", "documents" or "home"). The test maps those words to paths, starts the program, then
 * checks the message count, the file's bytes, that a changed setting is saved into that same file,
 * and that the Save dialog opens in the current folder. init and cleanup keep the process's
 * current folder across rows.
 */
#include "TestProgram.h"
#include "app/LogWindow.h"
#include "config/ConfigCommands.h"
#include "print/PrintCommands.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>

// Lets QTest::addColumn and QFETCH carry the Copy enum as a column type.
Q_DECLARE_METATYPE(TestProgram::Copy)

// A copy in a folder of its own and an installed copy, as a user meets them
// at start: which configuration file is read and written, the first start's
// one message, and the folder the Save dialog opens in.
class TestInstalledCopy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void startsWithItsPlaces_data();
    void startsWithItsPlaces();

private:
    // The current folder at init, put back in cleanup because a start moves it to the row's start
    // folder.
    QString m_startedIn;
};

namespace {

// Written as an existing configuration file and also expected back after start, so a start must
// leave or produce exactly these bytes, CR LF line ends included.
const QByteArray defaultBytes("\r\n\r\n\r\nCourier New\r\n10\r\nFalse\r\n"
                              "&Design\r\n&Code\r\nCo&mpile\r\n&Test\r\n&PSQ\r\n"
                              "\r\n\r\n\r\n\r\n\r\n");

// Returns an empty array when the file can't be opened, so a missing file compares unequal to
// defaultBytes instead of stopping the test.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void putFile(const QString &path, const QByteArray &bytes)
{
    // Parent folders are made first because the user configuration folder need not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

void TestInstalledCopy::init()
{
    m_startedIn = QDir::currentPath();
}

void TestInstalledCopy::cleanup()
{
    // cleanup runs after every row, so a failing row still leaves the next one in the folder it
    // started from.
    QDir::setCurrent(m_startedIn);
}

void TestInstalledCopy::startsWithItsPlaces_data()
{
    QTest::addColumn<TestProgram::Copy>("copy");
    QTest::addColumn<bool>("fileBeside");   // the program folder holds a configuration file
    QTest::addColumn<bool>("fileInUser");   // the user's configuration folder holds one
    // False removes the documents folder from disk and empties the program's stored path to it.
    QTest::addColumn<bool>("hasDocuments");
    QTest::addColumn<QString>("configIn");  // "program" or "user"
    QTest::addColumn<QString>("startIn");   // "program", "documents" or "home"

    using Copy = TestProgram::Copy;
    QTest::newRow("own folder") << Copy::OwnFolder << true << false << true << "program"
                                << "program";
    QTest::newRow("own folder, first start")
        << Copy::OwnFolder << false << false << true << "program" << "program";
    // With no file anywhere, an installed copy is expected to write its defaults into the user
    // folder.
    QTest::newRow("installed, first start")
        << Copy::Installed << false << false << true << "user" << "documents";
    QTest::newRow("installed, second start")
        << Copy::Installed << false << true << true << "user" << "documents";
    // A file beside an installed program is still the one read, yet the start folder stays
    // documents.
    QTest::newRow("installed, folder holding a file")
        << Copy::Installed << true << false << true << "program" << "documents";
    // Without a documents folder the start falls back to home, which the test maps to t.userDir.
    QTest::newRow("installed, no documents folder")
        << Copy::Installed << false << true << false << "user" << "home";
}

void TestInstalledCopy::startsWithItsPlaces()
{
    QFETCH(TestProgram::Copy, copy);
    QFETCH(bool, fileBeside);
    QFETCH(bool, fileInUser);
    QFETCH(bool, hasDocuments);
    QFETCH(QString, configIn);
    QFETCH(QString, startIn);

    TestProgram t(copy);
    const QString beside = QDir(t.programFolder).filePath(QStringLiteral("Brindlewax.cfg"));
    const QString inUser = QDir(t.userConfigFolder()).filePath(QStringLiteral("Brindlewax.cfg"));
    // The file beside is removed when the row doesn't want it, while the user file is only ever
    // written here.
    if (fileBeside)
        putFile(beside, defaultBytes);
    else
        QFile::remove(beside);
    if (fileInUser)
        putFile(inUser, defaultBytes);
    if (!hasDocuments) {
        // Both the folder on disk and the program's record of it must go for the start to see no
        // documents folder.
        QVERIFY(QDir(t.documentsFolder()).removeRecursively());
        t.folders->userFolders->documents.clear();
    }
    // config is where the row expects reading and writing; other must be left as the row set it
    // up.
    const QString config = configIn == QLatin1String("program") ? beside : inUser;
    const QString other = configIn == QLatin1String("program") ? inUser : beside;
    const QString start = startIn == QLatin1String("program") ? t.programFolder
        : startIn == QLatin1String("documents")               ? t.documentsFolder()
                                                              : t.userDir.path();

    // Only a start without a file says so, naming the file it then writes.
    const bool firstStart = !QFile::exists(config);
    // The OK answer is queued before start because the message appears during start.
    if (firstStart)
        t.dialogs->answerMessage(MsgBoxResult::OK);
    t.start();
    if (firstStart) {
        QCOMPARE(t.dialogs->messages.size(), 1);
        QCOMPARE(t.dialogs->messages.first().prompt,
                 QStringLiteral("Can't open configuration file: ") + config
                     + QStringLiteral("\rUsing default configuration settings."));
        QCOMPARE(t.dialogs->messages.first().title, QStringLiteral("Brindlewax Error"));
    } else {
        QVERIFY(t.dialogs->messages.isEmpty());
    }
    // On a second start the file must come through unchanged; on a first start the defaults must
    // have been written to config.
    QCOMPARE(bytesOf(config), defaultBytes);
    // other exists exactly when the row put a file there, so start neither creates nor deletes the
    // file it doesn't use.
    QCOMPARE(QFile::exists(other), configIn == QLatin1String("program") ? fileInUser : fileBeside);

    // A changed setting is kept where the file was read, without a message.
    t.program->print().PageTitle.Name = QStringLiteral("Ann");
    QVERIFY(t.program->config().SaveConfig());
    // The saved file is expected to begin with the new PageTitle.Name on its own line.
    QVERIFY(bytesOf(config).startsWith("Ann\r\n"));
    // The count stays at the first start's single message, so saving adds none.
    QCOMPARE(t.dialogs->messages.size(), firstStart ? 1 : 0);

    QCOMPARE(QDir::currentPath(), start);
    QString saveFolder;
    // The fake Save dialog records InitDir and cancels, so triggering Save As writes no file.
    t.commonDialog->answer(FakeCommonDialog::Kind::Save, [&](CommonDialog &dialog) {
        saveFolder = dialog.InitDir;
        return CommonDialog::cdlCancel;
    });
    t.program->logWindow().mnuFileSaveAs->trigger();
    QCOMPARE(saveFolder, start);
    // Confirms every queued answer was used, the first start's OK included.
    QVERIFY(t.allAnswered());
}

QTEST_MAIN(TestInstalledCopy)
#include "tst_installedcopy.moc"
