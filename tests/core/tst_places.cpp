/*
 * Checks how Places picks the configuration file, the start folder and the recovery folder for a
 * copy of the program. The inputs are three facts about its program folder and the user's standard
 * folders. Choose is tested as a function of those inputs alone, ReadFacts against folder trees
 * made in a temporary folder, and HelpFileCandidates against the order of places searched for the
 * help file. initTestCase fills the shared user folders once, in QStandardPaths test mode, before
 * any row runs.
 */
#include "places/Places.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Where a copy keeps its configuration file and where it starts, from what
// its program folder holds; and where it looks for its help file.
class TestPlaces : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void choice_data();
    void choice();
    void stateFolder_data();
    void stateFolder();
    void facts_data();
    void facts();
    void helpFileCandidates_data();
    void helpFileCandidates();

private:
    // Filled once in initTestCase. choice copies it for each row and blanks the fields that the
    // row says are missing.
    Places::UserFolders m_user;
};

namespace {

// Serves as the program folder in the choice and state rows, and as the expected answer when a
// configuration or start folder lands beside the program.
const QString ProgramFolder = QStringLiteral("/opt/brindlewax");

} // namespace

void TestPlaces::initTestCase()
{
    // Test mode points QStandardPaths at test-only locations, so the rows never touch the real
    // user's folders.
    QStandardPaths::setTestModeEnabled(true);
    // The organization and application names must be set before the locations are read, because
    // AppConfigLocation is built from them.
    QCoreApplication::setOrganizationName(QStringLiteral("Ostrovane"));
    QCoreApplication::setApplicationName(QStringLiteral("Brindlewax"));
    m_user.config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    m_user.documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    m_user.home = QDir::homePath();
    // Every choice row expects a real folder wherever the user has one, so empty locations here
    // would empty the expected answers.
    QVERIFY(!m_user.config.isEmpty());
    QVERIFY(!m_user.documents.isEmpty());
}

void TestPlaces::choice_data()
{
    QTest::addColumn<bool>("holdsConfig");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("hasDocuments");
    QTest::addColumn<bool>("hasConfigFolder");
    QTest::addColumn<QString>("configIn"); // "program" or "user"
    QTest::addColumn<QString>("startIn");  // "program", "documents" or "home"

    // These rows fix the rule for the configuration file. It stays beside the program when the
    // folder already holds the file, when the folder is writable and not an install, or when no
    // user configuration folder is known. Otherwise it goes to the user's folder.
    QTest::newRow("build folder, first start") << false << true << false << true << true
                                               << "program" << "program";
    QTest::newRow("own folder holding its file") << true << true << false << true << true
                                                 << "program" << "program";
    // The start folder is the program folder only when that folder is writable and not an install.
    // Otherwise it is the documents folder, or home when there is no documents folder.
    QTest::newRow("read-only own folder holding its file")
        << true << false << false << true << true << "program" << "documents";
    QTest::newRow("read-only own folder, first start")
        << false << false << false << true << true << "user" << "documents";
    QTest::newRow("installed, user may not write there")
        << false << false << true << true << true << "user" << "documents";
    QTest::newRow("installed, user may write there")
        << false << true << true << true << true << "user" << "documents";
    QTest::newRow("installed, folder holding a file")
        << true << true << true << true << true << "program" << "documents";
    QTest::newRow("installed, no documents folder")
        << false << false << true << false << true << "user" << "home";
    // With no user configuration folder, the file stays beside the program even in a read-only
    // install, the only folder left for it.
    QTest::newRow("installed, no configuration folder known")
        << false << false << true << true << false << "program" << "documents";
}

void TestPlaces::choice()
{
    QFETCH(bool, holdsConfig);
    QFETCH(bool, writable);
    QFETCH(bool, installed);
    QFETCH(bool, hasDocuments);
    QFETCH(bool, hasConfigFolder);
    QFETCH(QString, configIn);
    QFETCH(QString, startIn);

    // A copy, so the folders one row clears do not leak into m_user for later rows.
    Places::UserFolders user = m_user;
    if (!hasDocuments)
        user.documents.clear();
    if (!hasConfigFolder)
        user.config.clear();
    const Places::Choice choice =
        Places::Choose(ProgramFolder, {holdsConfig, writable, installed}, user);

    // Expected paths come from m_user, not from the copy. The rows clear a folder only where that
    // folder is not the expected answer.
    const QString configFolder = configIn == QLatin1String("program") ? ProgramFolder : m_user.config;
    QCOMPARE(choice.configFile, configFolder + QStringLiteral("/Brindlewax.cfg"));
    QCOMPARE(choice.besideProgram, configIn == QLatin1String("program"));
    const QString start = startIn == QLatin1String("program") ? ProgramFolder
        : startIn == QLatin1String("documents")               ? m_user.documents
                                                              : m_user.home;
    QCOMPARE(choice.startFolder, start);
}

void TestPlaces::stateFolder_data()
{
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("state");    // the user's state folder
    QTest::addColumn<QString>("expected");

    QTest::newRow("own folder") << true << "/home/ann/.local/share/Ostrovane/Brindlewax"
                                << "/home/ann/.local/share/Ostrovane/Brindlewax";
    QTest::newRow("installed") << false << "/home/ann/.local/share/Ostrovane/Brindlewax"
                               << "/home/ann/.local/share/Ostrovane/Brindlewax";
    // With no state folder, a writable own folder keeps the records in the program folder and a
    // read-only install keeps them in the user's configuration folder. These match where the
    // configuration file went in the choice rows.
    QTest::newRow("own folder, no state folder known") << true << "" << ProgramFolder;
    QTest::newRow("installed, no state folder known") << false << "" << "/home/ann/.config/Ostrovane/Brindlewax";
}

// The recovery records go to the user's state folder, or beside the
// configuration file when the desktop names none.
void TestPlaces::stateFolder()
{
    QFETCH(bool, writable);
    QFETCH(QString, state);
    QFETCH(QString, expected);
    // The fourth field is the state folder, the only one these rows vary.
    const Places::UserFolders user{QStringLiteral("/home/ann/.config/Ostrovane/Brindlewax"),
                                   QStringLiteral("/home/ann/Documents"),
                                   QStringLiteral("/home/ann"), state};
    // Installed is always the opposite of writable. So the two kinds of row are a writable own
    // folder on first start and a read-only install.
    QCOMPARE(Places::Choose(ProgramFolder, {false, writable, !writable}, user).stateFolder,
             expected);
}

void TestPlaces::facts_data()
{
    QTest::addColumn<QStringList>("folders"); // made below the temporary folder
    QTest::addColumn<QString>("program");     // the program folder below it
    QTest::addColumn<bool>("holdsConfig");
    QTest::addColumn<bool>("installed");

    // ReadFacts judges from the disk. Holding the file means a file with the configuration name
    // sits in the program folder. Installed holds only in the rows where folders of the same name
    // sit below both lib and share under one root.
    QTest::newRow("empty folder") << QStringList{"bin"} << "bin" << false << false;
    QTest::newRow("folder holding its file")
        << QStringList{"bin", "bin/Brindlewax.cfg/"} << "bin" << true << false;
    QTest::newRow("install tree") << QStringList{"lib/brindlewax", "share/brindlewax"}
                                  << "lib/brindlewax" << false << true;
    QTest::newRow("install tree holding a file")
        << QStringList{"lib/brindlewax", "lib/brindlewax/Brindlewax.cfg/", "share/brindlewax"}
        << "lib/brindlewax" << true << true;
    QTest::newRow("program folder without shared data")
        << QStringList{"lib/brindlewax"} << "lib/brindlewax" << false << false;
    QTest::newRow("shared data beside another folder")
        << QStringList{"lib/other", "share/brindlewax"} << "lib/other" << false << false;
}

void TestPlaces::facts()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, program);
    QFETCH(bool, holdsConfig);
    QFETCH(bool, installed);
    // The temporary folder, and everything made below it, is removed when dir leaves scope at the
    // end of each row.
    QTemporaryDir dir;
    const QDir root(dir.path());
    // A name ending in "/" is a file.
    for (const QString &name : folders) {
        if (name.endsWith(QLatin1Char('/'))) {
            // chopped(1) drops the marker slash, and opening for writing creates an empty file
            // under that name.
            QFile file(root.filePath(name.chopped(1)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(root.mkpath(name));
        }
    }
    const Places::ProgramFolderFacts facts = Places::ReadFacts(root.filePath(program));
    QCOMPARE(facts.holdsConfig, holdsConfig);
    QCOMPARE(facts.installed, installed);
    // Each tree is made fresh in a temporary folder the test owns, so every row must read as
    // writable.
    QVERIFY(facts.writable);
}

void TestPlaces::helpFileCandidates_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("dataFolders");
    QTest::addColumn<QStringList>("candidates");

    // The program folder always comes first. For a folder outside lib, as here, nothing beside it
    // is added.
    QTest::newRow("own folder") << "/home/ann/brindlewax" << QStringList()
                                << QStringList{"/home/ann/brindlewax/BRINDLEWAX.HLP"};
    // For a program folder at lib/<name>, the share/<name> folder under the same root comes next.
    // After it comes <name> below each data folder, in the order given.
    QTest::newRow("install tree")
        << "/opt/bw/lib/brindlewax" << QStringList{"/usr/local/share", "/usr/share"}
        << QStringList{"/opt/bw/lib/brindlewax/BRINDLEWAX.HLP",
                       "/opt/bw/share/brindlewax/BRINDLEWAX.HLP",
                       "/usr/local/share/brindlewax/BRINDLEWAX.HLP",
                       "/usr/share/brindlewax/BRINDLEWAX.HLP"};
    // A folder already listed is not listed again: the install tree's share folder equals the
    // second data folder, so that one is skipped.
    QTest::newRow("install tree among the data folders")
        << "/usr/lib/brindlewax" << QStringList{"/home/ann/.local/share", "/usr/share"}
        << QStringList{"/usr/lib/brindlewax/BRINDLEWAX.HLP", "/usr/share/brindlewax/BRINDLEWAX.HLP",
                       "/home/ann/.local/share/brindlewax/BRINDLEWAX.HLP"};
}

void TestPlaces::helpFileCandidates()
{
    QFETCH(QString, program);
    QFETCH(QStringList, dataFolders);
    QFETCH(QStringList, candidates);
    QCOMPARE(Places::HelpFileCandidates(program, dataFolders), candidates);
}

QTEST_GUILESS_MAIN(TestPlaces)
#include "tst_places.moc"
