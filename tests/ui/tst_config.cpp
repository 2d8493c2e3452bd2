/*
 * Starts the program against a configuration file placed in the test's own folder, then checks
 * what the user meets: messages, task buttons, fonts, the print page title and the bytes left on
 * disk. Each test gets a fresh TestProgram in init and arranges the file before calling t->start()
 * itself. Every message the start will show needs an answer queued on t->dialogs first, and
 * cleanup requires t->allAnswered(). Data-driven tests vary the file's bytes or what stands at its
 * path, and SaveConfig is called directly where the written form matters.
 */
#include "FileSizeLimit.h"
#include "TestProgram.h"
#include "app/LogWindow.h"
#include "config/ConfigCommands.h"
#include "print/PrintCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStringEncoder>
#include <QTest>

#include <sys/stat.h>

// The configuration file as a user meets it at start-up: the first start,
// a hand-edited file, a damaged one, and writes that fail.
class TestConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void firstStartWritesTheDefaults();
    void editedFileShowsAtNextStart();
    void encodedFileShowsAtNextStart_data();
    void encodedFileShowsAtNextStart();
    void lineBreaksInTextsBecomeSpaces();
    void damagedFileFallsBackToDefaults_data();
    void damagedFileFallsBackToDefaults();
    void configurationThatIsNoFile_data();
    void configurationThatIsNoFile();
    void failedWriteKeepsOldFileAndRuns();
    void unwritableFolderIsReported();

private:
    LogWindow &window() { return t->program->logWindow(); }
    // The file already exists before t->start(), since firstStartWritesTheDefaults and
    // configurationThatIsNoFile must remove it to get a missing or non-regular configuration.
    QString path() const { return QDir(t->dir.path()).filePath(QStringLiteral("Brindlewax.cfg")); }
    // Opening for writing truncates any earlier file. The QFile closes when it leaves scope, so
    // the bytes are on disk before the test calls t->start().
    void putFile(const QByteArray &bytes);
    // Gives a null array when the file can't be opened, so a missing file fails any comparison
    // with defaultBytes or editedBytes.
    QByteArray fileBytes() const;
    void verifyDefaultButtons();
    // Recreated in init and reset in cleanup, so no program state passes from one test or data row
    // to the next.
    std::unique_ptr<TestProgram> t;
};

namespace {

// Sixteen CRLF lines: three empty page-title lines (name, project, date), the font family, size
// 10, boldness False, five captions, then five empty captions.
const QByteArray defaultBytes("\r\n\r\n\r\nCourier New\r\n10\r\nFalse\r\n"
                              "&Design\r\n&Code\r\nCo&mpile\r\n&Test\r\n&PSQ\r\n"
                              "\r\n\r\n\r\n\r\n\r\n");

// The same sixteen-line layout. The second caption and the sixth through ninth are empty, so those
// buttons are hidden; &Last is the tenth.
const QByteArray editedBytes("Ann Lee\r\nApollo, phase 2\r\n2026\r\nCourier New\r\n12\r\nTrue\r\n"
                             "&Review\r\n\r\nBig Job\r\n&Test\r\nOps&2\r\n"
                             "\r\n\r\n\r\n\r\n&Last\r\n");

} // namespace

// Only builds the program; each test places or removes the file before starting it.
void TestConfig::init()
{
    t = std::make_unique<TestProgram>();
}

void TestConfig::cleanup()
{
    QVERIFY(t->allAnswered());
    t.reset();
}

void TestConfig::putFile(const QByteArray &bytes)
{
    QFile file(path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray TestConfig::fileBytes() const
{
    QFile file(path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// captions.value(i) returns an empty string for i of 5 or more, so every button past the fifth
// must have no text and be hidden.
void TestConfig::verifyDefaultButtons()
{
    const QStringList captions = {"&Design", "&Code", "Co&mpile", "&Test", "&PSQ"};
    for (int i = 0; i < LogWindow::TaskCount; ++i) {
        QCOMPARE(window().btnPhase[size_t(i)]->text(), captions.value(i));
        QCOMPARE(window().btnPhase[size_t(i)]->isVisible(), i < 5);
    }
    const QFontInfo list(window().List1->font());
    QCOMPARE(list.pointSize(), 10);
    QVERIFY(!list.bold());
    QVERIFY(list.fixedPitch());
    QCOMPARE(QFontInfo(window().colStart->font()).pointSize(), 10);
    QVERIFY(!QFontInfo(window().colStart->font()).bold());
    QCOMPARE(t->program->print().PageTitle.Name, QString());
    QCOMPARE(t->program->print().PageTitle.Project, QString());
    QCOMPARE(t->program->print().PageTitle.Date, QString());
}

// With no file, the start shows one error with the "Brindlewax Error" title, keeps going with the
// defaults and writes them, so the file afterwards equals defaultBytes.
void TestConfig::firstStartWritesTheDefaults()
{
    QVERIFY(QFile::remove(path()));
    t->dialogs->answerMessage(MsgBoxResult::OK);
    t->start();

    QCOMPARE(t->dialogs->messages.size(), 1);
    const MessageCall &message = t->dialogs->messages.first();
    QCOMPARE(message.prompt, QStringLiteral("Can't open configuration file: ") + path()
                                 + QStringLiteral("\rUsing default configuration settings."));
    QCOMPARE(message.style, 0);
    QCOMPARE(message.title, QStringLiteral("Brindlewax Error"));
    QVERIFY(window().isVisible());
    verifyDefaultButtons();
    // The defaults leave the designed tooltips; the next start sets them.
    QCOMPARE(window().btnPhase[0]->toolTip(), QStringLiteral("Start timer for this task"));
    QCOMPARE(fileBytes(), defaultBytes);
}

void TestConfig::editedFileShowsAtNextStart()
{
    putFile(editedBytes);
    t->start();

    QVERIFY(t->dialogs->messages.isEmpty());
    QCOMPARE(t->program->print().PageTitle.Name, QStringLiteral("Ann Lee"));
    QCOMPARE(t->program->print().PageTitle.Project, QStringLiteral("Apollo, phase 2"));
    QCOMPARE(t->program->print().PageTitle.Date, QStringLiteral("2026"));

    // Each tooltip is built from the caption with every '&' removed: "&Review" gives "Click to
    // start timing Review task", and an empty caption gives two spaces between "timing" and
    // "task".
    const QStringList captions = {"&Review", "", "Big Job", "&Test", "Ops&2",
                                  "", "", "", "", "&Last"};
    for (int i = 0; i < LogWindow::TaskCount; ++i) {
        QPushButton *button = window().btnPhase[size_t(i)];
        QCOMPARE(button->text(), captions[i]);
        QCOMPARE(button->isVisible(), !captions[i].isEmpty());
        QCOMPARE(button->toolTip(), QStringLiteral("Click to start timing ")
                                        + QString(captions[i]).remove(QLatin1Char('&'))
                                        + QStringLiteral(" task"));
    }
    QCOMPARE(window().btnPhase[0]->toolTip(), QStringLiteral("Click to start timing Review task"));

    const QFontInfo list(window().List1->font());
    const QFontInfo header(window().colStart->font());
    QCOMPARE(list.pointSize(), 12);
    QVERIFY(list.bold());
    QVERIFY(list.fixedPitch());
    QCOMPARE(header.pointSize(), 12);
    QVERIFY(header.bold());
    // The column header is required to use the list's font family, size and boldness.
    QCOMPARE(header.family(), list.family());
    // Reading does not rewrite the file.
    QCOMPARE(fileBytes(), editedBytes);
}

void TestConfig::encodedFileShowsAtNextStart_data()
{
    // All three rows hold the same texts, so the same page title is expected for each. The UTF-8
    // mark row checks that a file starting with that mark but holding single-byte quote and dash
    // characters still reads them as Windows-1252.
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray windows = QByteArray(editedBytes).replace("Apollo", "\x93" "Apollo\x94 \x96");
    QTest::newRow("Windows-1252") << windows;
    QTest::newRow("UTF-8 mark, then Windows-1252") << "\xef\xbb\xbf" + windows;
    QStringEncoder utf16(QStringConverter::Utf16BE, QStringEncoder::Flag::WriteBom);
    QTest::newRow("UTF-16 with its mark") << QByteArray(utf16.encode(
        QString::fromUtf8(editedBytes).replace("Apollo", QStringLiteral("\u201cApollo\u201d \u2013"))));
}

// Whatever encoding was read, SaveConfig writes the texts as UTF-8 with no byte order mark. The
// expected bytes are editedBytes with only the quotes and dash changed.
void TestConfig::encodedFileShowsAtNextStart()
{
    QFETCH(QByteArray, bytes);
    putFile(bytes);
    t->start();

    QVERIFY(t->dialogs->messages.isEmpty());
    QCOMPARE(t->program->print().PageTitle.Name, QStringLiteral("Ann Lee"));
    QCOMPARE(t->program->print().PageTitle.Project, QStringLiteral("\u201cApollo\u201d \u2013, phase 2"));
    QCOMPARE(window().btnPhase[0]->text(), QStringLiteral("&Review"));
    QCOMPARE(window().btnPhase[9]->text(), QStringLiteral("&Last"));
    QVERIFY(t->program->config().SaveConfig());
    QCOMPARE(fileBytes(), QByteArray(editedBytes).replace("Apollo", "\xe2\x80\x9c" "Apollo\xe2\x80\x9d \xe2\x80\x93"));
}

// A hand-edited file: a tab in the page title, a quoted caption running over
// a line end. The next save still writes sixteen lines.
void TestConfig::lineBreaksInTextsBecomeSpaces()
{
    // The tab in the name reads as one space. Each of the CR and LF inside the quotes reads as a
    // space and the quotes are dropped, so "Big" CRLF "Job" becomes "Big  Job" with two spaces.
    // &Test on the next button shows the quoted break did not shift the lines after it.
    putFile(QByteArray(editedBytes).replace("Ann Lee", "Ann\tLee").replace("Big Job", "\"Big\r\nJob\""));
    t->start();

    QVERIFY(t->dialogs->messages.isEmpty());
    QCOMPARE(t->program->print().PageTitle.Name, QStringLiteral("Ann Lee"));
    QCOMPARE(window().btnPhase[2]->text(), QStringLiteral("Big  Job"));
    QCOMPARE(window().btnPhase[3]->text(), QStringLiteral("&Test"));
    QVERIFY(t->program->config().SaveConfig());
    QCOMPARE(fileBytes(), QByteArray(editedBytes).replace("Big Job", "Big  Job"));
}

void TestConfig::damagedFileFallsBackToDefaults_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // firstToolTip is what the first button's tooltip must be after the fallback.
    QTest::addColumn<QString>("firstToolTip");
    const QString designed = QStringLiteral("Start timer for this task");
    // Seven lines reach the first caption before the file ends, so that caption's tooltip is
    // already set. Every other row goes wrong at the size or boldness line, before any caption, so
    // the designed tooltip stays.
    QTest::newRow("too few lines")
        << QByteArray("Ann\r\nApollo\r\n2026\r\nCourier New\r\n12\r\nTrue\r\n&Review\r\n")
        << "Click to start timing Review task";
    QTest::newRow("word where the size is")
        << QByteArray(editedBytes).replace("\r\n12\r\n", "\r\ntwelve\r\n") << designed;
    QTest::newRow("size 0") << QByteArray(editedBytes).replace("\r\n12\r\n", "\r\n0\r\n")
                            << designed;
    QTest::newRow("size below 0") << QByteArray(editedBytes).replace("\r\n12\r\n", "\r\n-4\r\n")
                                  << designed;
    QTest::newRow("boldness neither true nor false")
        << QByteArray(editedBytes).replace("True", "Bold") << designed;
    QTest::newRow("empty file") << QByteArray() << designed;
}

// The single OK answers the corrupt-data message, whose title is empty. Afterwards the defaults
// have been written over the damaged file.
void TestConfig::damagedFileFallsBackToDefaults()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, firstToolTip);
    putFile(bytes);
    t->dialogs->answerMessage(MsgBoxResult::OK);
    t->start();

    QCOMPARE(t->dialogs->messages.size(), 1);
    QCOMPARE(t->dialogs->messages.first().prompt,
             QStringLiteral("Error reading Configuration file - possibly corrupt data."));
    QCOMPARE(t->dialogs->messages.first().style, 0);
    QCOMPARE(t->dialogs->messages.first().title, QString()); // the program's title
    verifyDefaultButtons();
    // Tooltips set from captions read before the damage stay.
    QCOMPARE(window().btnPhase[0]->toolTip(), firstToolTip);
    QCOMPARE(fileBytes(), defaultBytes);
}

void TestConfig::configurationThatIsNoFile_data()
{
    QTest::addColumn<QString>("what");
    // A non-empty after holds the bytes expected at the path afterwards.
    QTest::addColumn<QByteArray>("after"); // "" for the pipe left in place
    QTest::newRow("FIFO") << "fifo" << QByteArray();
    QTest::newRow("link to a FIFO") << "link to fifo" << QByteArray();
    QTest::newRow("larger than 64 KiB") << "large" << defaultBytes;
}

// A pipe neither blocks the start nor is replaced by the defaults; a file
// too large to be the configuration is not read.
void TestConfig::configurationThatIsNoFile()
{
    // The pipe rows queue two OKs: one for the "Can't open" message at start and one for
    // SaveConfig refusing the pipe. The large row queues only the first, and its oversized file is
    // then overwritten with the defaults.
    QFETCH(QString, what);
    QFETCH(QByteArray, after);
    QVERIFY(QFile::remove(path()));
    const QString fifo = QDir(t->dir.path()).filePath(QStringLiteral("fifo"));
    if (what == "fifo") {
        QVERIFY(::mkfifo(QFile::encodeName(path()).constData(), 0600) == 0);
    } else if (what == "link to fifo") {
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QVERIFY(QFile::link(fifo, path()));
    } else {
        // 64 * 1024 spaces appended to the sixteen lines put the file just over 64 KiB.
        putFile(editedBytes + QByteArray(64 * 1024, ' '));
    }
    t->dialogs->answerMessage(MsgBoxResult::OK);
    if (after.isEmpty())
        t->dialogs->answerMessage(MsgBoxResult::OK);
    t->start();

    QCOMPARE(t->dialogs->messages.size(), after.isEmpty() ? 2 : 1);
    QCOMPARE(t->dialogs->messages[0].prompt,
             QStringLiteral("Can't open configuration file: ") + path()
                 + QStringLiteral("\rUsing default configuration settings."));
    QCOMPARE(t->dialogs->messages[0].title, QStringLiteral("Brindlewax Error"));
    verifyDefaultButtons();
    QVERIFY(window().isVisible());
    if (!after.isEmpty()) {
        QCOMPARE(fileBytes(), after);
        return;
    }
    QCOMPARE(t->dialogs->messages[1].prompt,
             QStringLiteral("Not a regular file opening ") + path() + QStringLiteral(" in SaveConfig "));
    QCOMPARE(t->dialogs->messages[1].style, 0);
    // lstat does not follow links, so for the link row the check goes to the pipe's own path,
    // while path() stays the link, as isSymLink confirms.
    struct stat status = {};
    QCOMPARE(::lstat(QFile::encodeName(what == "fifo" ? path() : fifo).constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode)); // still the pipe
    QCOMPARE(QFileInfo(path()).isSymLink(), what == "link to fifo");
}

// Under the limit, SaveConfig returns false and shows one message. The file must still hold the
// defaults written at start, so the failed write must not have truncated it first.
void TestConfig::failedWriteKeepsOldFileAndRuns()
{
    t->start();
    t->program->print().PageTitle.Name = QStringLiteral("Changed");
    t->dialogs->answerMessage(MsgBoxResult::OK);
    bool saved = true;
    {
        // The limit lasts only for this scope; the SaveConfig after the block runs without it.
        const FileSizeLimit diskFull(8); // bytes
        saved = t->program->config().SaveConfig();
    }
    QVERIFY(!saved);
    QCOMPARE(t->dialogs->messages.size(), 1);
    QCOMPARE(t->dialogs->messages.first().prompt, QStringLiteral("Error writing Configuration file."));
    QCOMPARE(t->dialogs->messages.first().style, 0);
    QCOMPARE(fileBytes(), defaultBytes);
    QVERIFY(window().isVisible());

    // The program goes on, and the next write succeeds.
    QVERIFY(t->program->config().SaveConfig());
    // The page title's name is the first line written, so the changed name leads the file.
    QVERIFY(fileBytes().startsWith("Changed\r\n"));
}

// Removing the whole test folder makes opening the path fail. The message must end with the path
// and " in SaveConfig " and start with more text, and no file may be created.
void TestConfig::unwritableFolderIsReported()
{
    t->start();
    QVERIFY(QDir(t->dir.path()).removeRecursively());
    t->dialogs->answerMessage(MsgBoxResult::OK);
    QVERIFY(!t->program->config().SaveConfig());
    QCOMPARE(t->dialogs->messages.size(), 1);
    const QString prompt = t->dialogs->messages.first().prompt;
    const QString tail = QStringLiteral(" opening ") + path() + QStringLiteral(" in SaveConfig ");
    QVERIFY2(prompt.endsWith(tail), qPrintable(prompt));
    QVERIFY2(prompt.size() > tail.size(), "the system's description leads the message");
    QVERIFY(window().isVisible());
    QVERIFY(!QFile::exists(path()));
}

QTEST_MAIN(TestConfig)
#include "tst_config.moc"
