/*
 * Tests ConfigFile against real files in a fresh temporary folder. Writing gives sixteen CR LF
 * lines: three title lines, font name, size and boldness, then the task captions. Reading accepts
 * hand edits, lone CR or LF endings, several encodings and quoting in captions. A file that is
 * malformed, missing, not a regular file or too large gets its own status. Writing either saves,
 * or leaves the old file byte for byte with no other file beside it.
 */
#include "FileSizeLimit.h"
#include "config/ConfigFile.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Registered so that Configuration can be used as a QTest data column.
Q_DECLARE_METATYPE(Configuration)

// The configuration file on disk: its bytes, how each line is read back,
// the damage that makes it unreadable and writes that fail.
class TestConfigFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each test function gets a new folder, so files from one test never reach the next.
    void init();

    void defaultsAreTheSixteenLines();
    void roundTrip_data();
    void roundTrip();
    void readsHandEditedFile_data();
    void readsHandEditedFile();
    void trueFalse_data();
    void trueFalse();
    void damaged_data();
    void damaged();
    void missingFileCannotOpen();
    void noFileCannotOpen_data();
    void noFileCannotOpen();
    void failedWriteKeepsOldFile();
    void missingFolderCannotOpenForWriting();

private:
    QString path() const { return QDir(m_dir->path()).filePath(ConfigFile::FileName); }
    // A QVERIFY here returns from this helper only, not from the calling test.
    void putFile(const QByteArray &bytes);
    // Returns empty bytes when the file can't be opened.
    QByteArray fileBytes() const;
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// A configuration text: the given lines, each ended by CR LF.
QByteArray lines(const QStringList &list)
{
    QByteArray out;
    for (const QString &line : list)
        out += line.toUtf8() + "\r\n";
    return out;
}

const QStringList validLines = {"Ann", "Apollo", "2026", "Courier New", "10", "False",
                                "&Design", "&Code", "Co&mpile", "&Test", "&PSQ",
                                "", "", "", "", ""};

} // namespace

void TestConfigFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestConfigFile::putFile(const QByteArray &bytes)
{
    QFile file(path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray TestConfigFile::fileBytes() const
{
    QFile file(path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestConfigFile::defaultsAreTheSixteenLines()
{
    const auto written = ConfigFile::Write(path(), ConfigFile::Defaults());
    QCOMPARE(written.status, ConfigFile::WriteStatus::Saved);
    QCOMPARE(fileBytes(), QByteArray("\r\n\r\n\r\nCourier New\r\n10\r\nFalse\r\n"
                                     "&Design\r\n&Code\r\nCo&mpile\r\n&Test\r\n&PSQ\r\n"
                                     "\r\n\r\n\r\n\r\n\r\n"));
}

void TestConfigFile::roundTrip_data()
{
    QTest::addColumn<Configuration>("config");
    QTest::newRow("defaults") << ConfigFile::Defaults();

    Configuration full;
    full.TitleName = QStringLiteral("  Ann \"Q\" Lee, PhD ");
    full.TitleProject = QStringLiteral("Müller & Søn");
    full.TitleDate = QStringLiteral("12/31/2026");
    full.FontName = QStringLiteral("Liberation Mono");
    full.FontSize = 10.5;
    full.FontBold = true;
    for (int i = 0; i < Configuration::TaskCount; ++i)
        full.Captions[size_t(i)] = QStringLiteral("Task&%1").arg(i);
    QTest::newRow("every field set") << full;
}

void TestConfigFile::roundTrip()
{
    QFETCH(Configuration, config);
    QCOMPARE(ConfigFile::Write(path(), config).status, ConfigFile::WriteStatus::Saved);
    const auto read = ConfigFile::Read(path());
    QCOMPARE(read.status, ConfigFile::ReadStatus::Loaded);
    QCOMPARE(read.values, config);
}

void TestConfigFile::readsHandEditedFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("field"); // 0-2 title, 3 font name, 4 size, 7.. captions
    QTest::addColumn<QString>("expected");

    // with replaces a line by its position in the file, not by its field number.
    auto with = [](int line, const QString &text) {
        QStringList l = validLines;
        l[line] = text;
        return lines(l);
    };
    QTest::newRow("title keeps spaces and commas") << with(0, " Ann, Lee ") << 0 << " Ann, Lee ";
    QTest::newRow("title keeps quotes") << with(1, "\"Apollo\"") << 1 << "\"Apollo\"";
    QTest::newRow("font name is the whole line") << with(3, " Courier New ") << 3 << " Courier New ";
    QTest::newRow("size with spaces") << with(4, "  12  ") << 4 << "12";
    QTest::newRow("decimal size") << with(4, "10.5") << 4 << "10.5";
    QTest::newRow("size of exactly 1000") << with(4, "1000") << 4 << "1000";
    // The line given here is 6 but the field is 7: values in the test keeps two placeholder slots,
    // so field n from 7 up is caption n-7, on line n-1.
    QTest::newRow("caption loses outer spaces") << with(6, "   &Review   ") << 7 << "&Review";
    QTest::newRow("caption keeps inner space") << with(6, "Big Job") << 7 << "Big Job";
    QTest::newRow("quoted caption keeps comma") << with(6, "\"A, B\"") << 7 << "A, B";
    QTest::newRow("quoted caption keeps outer spaces") << with(6, "\" Ab \"") << 7 << " Ab ";
    // A quoted caption ends at its closing quote, and the rest of that line is dropped.
    QTest::newRow("text after closing quote dropped") << with(6, "\"Ab\"cd") << 7 << "Ab";
    QTest::newRow("empty line is empty caption") << with(6, "") << 7 << "";
    QTest::newRow("comma starts the next caption")
        << with(6, "&One,&Two") << 8 << "&Two";
    QTest::newRow("comma shifts the later captions")
        << with(6, "&One,&Two") << 9 << "&Code";

    QByteArray loneCr = lines(validLines);
    loneCr.replace("\r\n", "\r");
    QTest::newRow("lines ended by CR") << loneCr << 7 << "&Design";
    QByteArray loneLf = lines(validLines);
    loneLf.replace("\r\n", "\n");
    QTest::newRow("lines ended by LF") << loneLf << 3 << "Courier New";
    // Eleven lines through &PSQ, four empty lines, then &Last with no break make sixteen lines;
    // &Last is caption 9, field 16.
    QByteArray noLastBreak = lines(validLines.mid(0, 11));
    noLastBreak += "\r\n\r\n\r\n\r\n&Last";
    QTest::newRow("last line without break") << noLastBreak << 16 << "&Last";
    QTest::newRow("UTF-8 text") << with(0, "Müller") << 0 << "Müller";
    QByteArray largest = lines(validLines);
    // Spaces are inserted before &Design until the file is exactly MaxFileBytes long. They are
    // outer spaces of that caption, so they are trimmed.
    largest.insert(largest.indexOf("&Design"), QByteArray(ConfigFile::MaxFileBytes - largest.size(), ' '));
    QTest::newRow("file of the largest size read") << largest << 7 << "&Design";
    QTest::newRow("tab in the title becomes a space") << with(2, "12/31\t2026") << 2 << "12/31 2026";
    QTest::newRow("control in the font name becomes a space")
        << with(3, QStringLiteral("Courier\u0001New")) << 3 << "Courier New";
    // A CR and an LF inside quotes each become a space, and the captions after it still line up:
    // &Code comes next.
    QTest::newRow("line break in a quoted caption becomes spaces")
        << with(6, "\"Re\r\nview\"") << 7 << "Re  view";
    QTest::newRow("the captions after it follow") << with(6, "\"Re\r\nview\"") << 8 << "&Code";
    QByteArray latin1 = lines(validLines);
    latin1.replace("Ann", "M\xFCller");
    // A lone 0xFC byte is not valid UTF-8, so the file is read as Windows-1252.
    QTest::newRow("8-bit text read as Windows-1252") << latin1 << 0 << "Müller";
    QByteArray windows = lines(validLines);
    windows.replace("Apollo", "\x93" "Apollo\x94 \x96 \x80" "5");
    QTest::newRow("Windows-1252 quotes, dash and euro")
        << windows << 1 << QStringLiteral("\u201cApollo\u201d \u2013 \u20ac5");
    // A UTF-8 byte-order mark does not prevent the Windows-1252 reading when a later byte is not
    // UTF-8.
    QTest::newRow("byte-order mark, then a byte that is not UTF-8")
        << "\xef\xbb\xbf" + latin1 << 0 << "Müller";
    for (auto [name, encoding] : {std::pair{"UTF-16 LE", QStringConverter::Utf16LE},
                                  std::pair{"UTF-16 BE", QStringConverter::Utf16BE},
                                  std::pair{"UTF-32 LE", QStringConverter::Utf32LE}}) {
        QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
        const QByteArray wide = encoder.encode(QString::fromUtf8(with(0, "Müller €")));
        QTest::addRow("%s with its byte-order mark, title", name) << wide << 0 << "Müller €";
        // The sixteenth line of the validLines-based text is empty, so caption 9 reads empty;
        // field 11 is caption 4, &PSQ.
        QTest::addRow("%s with its byte-order mark, last caption", name) << wide << 16 << "";
        QTest::addRow("%s with its byte-order mark, a caption", name) << wide << 11 << "&PSQ";
    }
}

void TestConfigFile::readsHandEditedFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, field);
    QFETCH(QString, expected);
    putFile(bytes);
    const auto read = ConfigFile::Read(path());
    QCOMPARE(read.status, ConfigFile::ReadStatus::Loaded);
    const Configuration &c = read.values;
    // Entries 5 and 6 are placeholders, so caption fields start at 7.
    const QString values[] = {c.TitleName, c.TitleProject, c.TitleDate, c.FontName,
                              QString::number(c.FontSize), QString(), QString()};
    QCOMPARE(field < 7 ? values[field] : c.Captions[size_t(field - 7)], expected);
}

void TestConfigFile::trueFalse_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("bold");
    QTest::newRow("True") << "True" << true;
    QTest::newRow("False") << "False" << false;
    QTest::newRow("upper case") << "TRUE" << true;
    QTest::newRow("lower case") << "false" << false;
    QTest::newRow("spaces around") << "  True  " << true;
    // "#TRUE#" and "#FALSE#", as well as -1 and 0, are accepted alongside True and False in any
    // case, with outer spaces allowed.
    QTest::newRow("hashed true") << "#TRUE#" << true;
    QTest::newRow("hashed false") << "#FALSE#" << false;
    QTest::newRow("minus one") << "-1" << true;
    QTest::newRow("zero") << "0" << false;
}

void TestConfigFile::trueFalse()
{
    QFETCH(QString, field);
    QFETCH(bool, bold);
    QStringList l = validLines;
    l[5] = field;
    putFile(lines(l));
    const auto read = ConfigFile::Read(path());
    QCOMPARE(read.status, ConfigFile::ReadStatus::Loaded);
    QCOMPARE(read.values.FontBold, bold);
}

void TestConfigFile::damaged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("captionsRead");

    auto with = [](int line, const QString &text) {
        QStringList l = validLines;
        l[line] = text;
        return lines(l);
    };
    QTest::newRow("empty file") << QByteArray() << 0;
    QTest::newRow("three lines") << lines(validLines.mid(0, 3)) << 0;
    QTest::newRow("ten lines") << lines(validLines.mid(0, 10)) << 4;
    QTest::newRow("fifteen lines") << lines(validLines.mid(0, 15)) << 9;
    // A bad size, boldness or font name is found before any caption, so none are counted.
    QTest::newRow("size is a word") << with(4, "ten") << 0;
    QTest::newRow("size is empty") << with(4, "") << 0;
    QTest::newRow("size with a unit") << with(4, "10pt") << 0;
    // The size must be a plain number above 0 and at most 1000; 1000.5 already fails.
    QTest::newRow("size 0") << with(4, "0") << 0;
    QTest::newRow("size below 0") << with(4, "-3") << 0;
    QTest::newRow("size too large") << with(4, "100000") << 0;
    QTest::newRow("size just above 1000") << with(4, "1000.5") << 0;
    QTest::newRow("boldness is a word") << with(5, "Yes") << 0;
    QTest::newRow("boldness is empty") << with(5, "") << 0;
    QTest::newRow("font name is empty") << with(3, "") << 0;
}

void TestConfigFile::damaged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, captionsRead);
    putFile(bytes);
    const auto read = ConfigFile::Read(path());
    QCOMPARE(read.status, ConfigFile::ReadStatus::Corrupt);
    QCOMPARE(read.captionsRead, captionsRead);
}

void TestConfigFile::missingFileCannotOpen()
{
    QCOMPARE(ConfigFile::Read(path()).status, ConfigFile::ReadStatus::CannotOpen);
    // A folder with the file's name can't be opened as the file either.
    QVERIFY(QDir(m_dir->path()).mkdir(ConfigFile::FileName));
    QCOMPARE(ConfigFile::Read(path()).status, ConfigFile::ReadStatus::CannotOpen);
}

void TestConfigFile::noFileCannotOpen_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to /dev/zero") << "/dev/zero";
    QTest::newRow("link to /dev/urandom") << "/dev/urandom";
    QTest::newRow("larger than 64 KiB") << "large";
}

// Read as a file that cannot be opened: neither blocking nor reading without
// end.
void TestConfigFile::noFileCannotOpen()
{
    QFETCH(QString, what);
    // Each row leaves something at the config path that is not a regular file of allowed size.
    if (what == "fifo")
        QVERIFY(::mkfifo(QFile::encodeName(path()).constData(), 0600) == 0);
    else if (what == "large")
        putFile(lines(validLines) + QByteArray(ConfigFile::MaxFileBytes, ' '));
    else
        QVERIFY(QFile::link(what, path()));
    QCOMPARE(ConfigFile::Read(path()).status, ConfigFile::ReadStatus::CannotOpen);
}

void TestConfigFile::failedWriteKeepsOldFile()
{
    Configuration before = ConfigFile::Defaults();
    before.TitleName = QStringLiteral("Before");
    QVERIFY(ConfigFile::Write(path(), before).status == ConfigFile::WriteStatus::Saved);
    const QByteArray old = fileBytes();

    Configuration after = before;
    after.TitleName = QStringLiteral("After");
    ConfigFile::WriteResult written;
    {
        // The braces hold the limit to this one Write. At 20 bytes the disk fills partway through
        // the file.
        const FileSizeLimit full(20); // bytes: the disk fills up part-way
        written = ConfigFile::Write(path(), after);
    }
    QCOMPARE(written.status, ConfigFile::WriteStatus::WriteFailed);
    QVERIFY(!written.error.isEmpty());
    // The file from the first write must remain byte for byte.
    QCOMPARE(fileBytes(), old);
    // Only the config file itself may remain, with no partial or extra file beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{ConfigFile::FileName});
}

void TestConfigFile::missingFolderCannotOpenForWriting()
{
    const QString inMissing = QDir(m_dir->path()).filePath(QStringLiteral("gone/Brindlewax.cfg"));
    const auto written = ConfigFile::Write(inMissing, ConfigFile::Defaults());
    QCOMPARE(written.status, ConfigFile::WriteStatus::OpenFailed);
    QVERIFY(!written.error.isEmpty());
    // A failed open must not create the file.
    QVERIFY(!QFile::exists(inMissing));
}

QTEST_GUILESS_MAIN(TestConfigFile)
#include "tst_configfile.moc"
