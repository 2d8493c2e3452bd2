/*
 * Opens files through the real File > Open, with the dialog and message answers queued on the
 * TestProgram fakes, to check how a file's bytes are decoded and later written back, and that
 * FIFOs and device files are refused. Each test runs on a fresh program and temporary folder, and
 * cleanup fails if any queued answer went unused.
 */
#include "LogFileHelpers.h"
#include "TestProgram.h"
#include "app/LogWindow.h"
#include "files/LogDocument.h"
#include "log/TimeLog.h"

#include <QAction>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace LogFileHelpers;
using Kind = FakeCommonDialog::Kind;

// File > Open on what a file may hold: text in another encoding, and things
// that are no file at all.
class TestFileOpen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void openDecodesTheFile_data();
    void openDecodesTheFile();
    void openRefusesWhatIsNoFile_data();
    void openRefusesWhatIsNoFile();

private:
    LogWindow &window() { return t->program->logWindow(); }
    TimeLog &log() { return t->program->log(); }
    QString work(const QString &name) const { return m_work->filePath(name); }
    void addEntry()
    {
        t->addEntries({QStringLiteral("03-02-26")}, {QStringLiteral("09:05 09:12    7 DESIGN    ")});
        window().ScrollToLastEntry();
    }
    // Opens work/week.tlg through File > Open.
    void openWeek()
    {
        QVERIFY(writeBytes(work(QStringLiteral("week.tlg")), weekLog()));
        answerFile(*t->commonDialog, Kind::Open, work(QStringLiteral("week.tlg")));
        window().mnuFileOpen->trigger();
        QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - week.tlg"));
    }

    std::unique_ptr<TestProgram> t;
    std::unique_ptr<QTemporaryDir> m_work; // where the user keeps logs
};

void TestFileOpen::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    t = std::make_unique<TestProgram>();
    t->start();
}

void TestFileOpen::cleanup()
{
    QVERIFY(t->allAnswered());
    t.reset();
    m_work.reset();
}

void TestFileOpen::openDecodesTheFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("saved"); // the file once an entry is added and saved
    const QString comment = QStringLiteral("\u201cfixed\u201d \u2013 \u20ac5");
    const QByteArray added = "03-02-26 09:05 09:12    7 DESIGN    \r\n";
    const QByteArray windows =
        QByteArray(weekLog()).replace("fixed the parser", "\x93" "fixed\x94 \x96 \x80" "5");
    const QByteArray utf8 = QByteArray(weekLog()).replace(
        "fixed the parser", "\xe2\x80\x9c" "fixed\xe2\x80\x9d \xe2\x80\x93 \xe2\x82\xac" "5");
    QTest::newRow("Windows-1252") << windows << windows + added;
    // After a UTF-8 mark, bytes that are not UTF-8 still read as Windows-1252, and the save writes
    // them back without the mark.
    QTest::newRow("UTF-8 mark, then Windows-1252") << "\xef\xbb\xbf" + windows << windows + added;
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom);
    // A UTF-16 file reads correctly but is saved as UTF-8, unlike the rows whose bytes are kept.
    QTest::newRow("UTF-16 with its mark")
        << QByteArray(utf16.encode(
               QString::fromUtf8(weekLog()).replace(QStringLiteral("fixed the parser"), comment)))
        << utf8 + added;
    // One byte of Windows-1252 in another line changes nothing in this one.
    const QByteArray stray = QByteArray(utf8).replace("Interrupted", "Interrupted \x85");
    QTest::newRow("UTF-8, a stray byte in another line") << stray << stray + added;
}

// The entries read as they were written; the save writes each line read
// back as it was, the new entry in UTF-8.
void TestFileOpen::openDecodesTheFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, saved);
    QVERIFY(writeBytes(work(QStringLiteral("old.tlg")), bytes));
    answerFile(*t->commonDialog, Kind::Open, work(QStringLiteral("old.tlg")));
    window().mnuFileOpen->trigger();

    QCOMPARE(log().dates(), QStringList({"03-02-26", "03-02-26", "03-03-26"}));
    QCOMPARE(log().line(0), QStringLiteral("09:05 09:12    7 DESIGN    "));
    QCOMPARE(log().line(2), QStringLiteral("09:15 10:00   45 CODE      \u201cfixed\u201d \u2013 \u20ac5"));
    addEntry();
    window().mnuFileSave->trigger();
    QCOMPARE(bytesOf(work(QStringLiteral("old.tlg"))), saved);
}

void TestFileOpen::openRefusesWhatIsNoFile_data()
{
    QTest::addColumn<QString>("target"); // "fifo", or the device a link names
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to a FIFO") << "link to fifo";
    QTest::newRow("link to /dev/zero") << "/dev/zero";
    QTest::newRow("link to /dev/urandom") << "/dev/urandom";
}

// Neither blocks nor reads without end: the log stays as it was.
void TestFileOpen::openRefusesWhatIsNoFile()
{
    QFETCH(QString, target);
    const QString fifo = work(QStringLiteral("fifo"));
    // A FIFO readable and writable only by its owner; a read of it would block waiting for a
    // writer.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    const QString chosen = work(QStringLiteral("chosen.tlg"));
    // Either the FIFO itself becomes chosen.tlg, or chosen.tlg is a symbolic link to the FIFO or a
    // device.
    if (target == "fifo")
        QVERIFY(QFile::rename(fifo, chosen));
    else
        QVERIFY(QFile::link(target == "link to fifo" ? fifo : target, chosen));
    // A real log is open first, so the refusal can be seen to keep its three entries, its name and
    // its saved state.
    openWeek();
    answerFile(*t->commonDialog, Kind::Open, chosen);
    // OK answers the single refusal message.
    t->dialogs->answerMessage(MsgBoxResult::OK);

    window().mnuFileOpen->trigger();

    QCOMPARE(t->dialogs->messages.size(), 1);
    QCOMPARE(t->dialogs->messages[0].prompt,
             QStringLiteral("Not a regular file opening chosen.tlg in ReadFile "));
    QCOMPARE(t->dialogs->messages[0].style, 0);
    QCOMPARE(log().count(), 3);
    QVERIFY(!t->program->document().IsModified());
    QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - week.tlg"));
}

QTEST_MAIN(TestFileOpen)
#include "tst_fileopen.moc"
