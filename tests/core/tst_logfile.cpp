/*
 * Checks how LogFile turns a file's bytes into entries and back. Parse splits each line into a
 * date and the rest. ParseText keeps the entries over the bytes as read, so Format can write
 * unchanged lines back exactly. Every row of read() goes through Parse, ParseText with Format,
 * Format from text, and ForEachEntry, so line ends, blank and short lines, encodings and
 * byte-order marks read alike on each path. Other tests cover FormatInPieces, Write, ReadBytes on
 * a missing file, and ReadEntries across piece edges and on a file emptied mid-read.
 */
#include "files/FileStamp.h"
#include "files/LogFile.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

// The log file format: what a file's bytes read as, and what a log writes.
class TestLogFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void read_data();
    void read();
    void writeAndReadBackByteForByte();
    void piecesHoldTheFormattedBytes_data();
    void piecesHoldTheFormattedBytes();
    void readMissingFileFails();
    void readEntriesPieceByPiece_data();
    void readEntriesPieceByPiece();
    void readEntriesOfAFileCutShort();

private:
    static QByteArray sample();
};

// A log with a timed entry, a comment, an interruption and a typed-in entry.
QByteArray TestLogFile::sample()
{
    // Four CR LF lines in UTF-8, the last with a non-ASCII character, so a written file matches
    // these bytes only if nothing is re-encoded or given other line ends.
    return QByteArrayLiteral("03-02-26 09:05 09:12    7 DESIGN    \r\n"
                             "03-02-26 09:15 10:00   45 CODE      fixed the parser\r\n"
                             "03-02-26 00:00 00:00  -10 CODE      Interrupted\r\n"
                             "03-03-26 13:00 14:30   90 TEST      r\xc3\xa9vision 2\r\n");
}

void TestLogFile::read_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("saved"); // the file after the next save, nothing changed

    const QStringList twoDates{"03-02-26", "03-03-26"};
    const QStringList twoLines{"09:05 09:12    7 DESIGN    ", "13:00 14:30   90 TEST      x"};
    const QByteArray two = "03-02-26 09:05 09:12    7 DESIGN    \r\n"
                           "03-03-26 13:00 14:30   90 TEST      x\r\n";

    // Every way of ending lines reads as the same two entries, and the save writes CR LF after
    // each line, the last included.
    QTest::newRow("CR LF") << two << twoDates << twoLines << two;
    QTest::newRow("lone CR") << QByteArray(two).replace("\r\n", "\r") << twoDates << twoLines << two;
    QTest::newRow("lone LF") << QByteArray(two).replace("\r\n", "\n") << twoDates << twoLines << two;
    QTest::newRow("mixed, no end on the last line")
        << QByteArray("03-02-26 09:05 09:12    7 DESIGN    \n03-03-26 13:00 14:30   90 TEST      x")
        << twoDates << twoLines << two;
    // A CR right before CR LF adds no line and no character, and a CR at the very end ends the
    // last line.
    QTest::newRow("CR before CR LF, and a CR at the very end")
        << QByteArray("03-02-26 09:05 09:12    7 DESIGN    \r\r\n03-03-26 13:00 14:30   90 TEST      x\r")
        << twoDates << twoLines << two;
    // An empty file reads as no entries and saves as nothing, not even a line end.
    QTest::newRow("empty file") << QByteArray() << QStringList() << QStringList() << QByteArray();
    // Lines of only spaces or tabs give no entry and vanish from the save.
    QTest::newRow("blank lines are skipped")
        << QByteArray("\r\n03-02-26 09:05 09:12    7 DESIGN    \r\n   \r\n\t\r\n            \r\n"
                      "03-03-26 13:00 14:30   90 TEST      x\r\n\r\n\n")
        << twoDates << twoLines << two;
    // A line is split by position: the first eight characters are the date, the ninth is dropped
    // and the rest is the entry's line.
    QTest::newRow("nine characters: a date and an empty line")
        << QByteArray("03-02-26 \r\n") << QStringList{"03-02-26"} << QStringList{""}
        << QByteArray("03-02-26 \r\n");
    // The ninth character is dropped even when it is not blank, so "123456789" keeps only
    // "12345678"; the save still writes the line as read.
    QTest::newRow("nine characters, the ninth no blank: a date and an empty line")
        << QByteArray("123456789\r\n") << QStringList{"12345678"} << QStringList{""}
        << QByteArray("123456789\r\n");
    // A line of at most eight characters is the date alone, trailing blanks trimmed: "abc  " gives
    // "abc".
    QTest::newRow("short line kept whole as the date")
        << QByteArray("abc  \r\n03-02-26\r\n") << QStringList{"abc", "03-02-26"}
        << QStringList{"", ""} << QByteArray("abc  \r\n03-02-26\r\n");
    // "2026-03-02 …" splits as "2026-03-", then the ninth character "0" is dropped and the line is
    // "2 10:00 …"; the save keeps the original bytes.
    QTest::newRow("the ninth character no space")
        << QByteArray("2026-03-02 10:00 10:30   31 CODE\r\n") << QStringList{"2026-03-"}
        << QStringList{"2 10:00 10:30   31 CODE"}
        << QByteArray("2026-03-02 10:00 10:30   31 CODE\r\n");
    // NULs are neither blanks nor line ends: 20 of them give 8 in the date, one dropped, and 11 in
    // the line.
    QTest::newRow("a line of NULs") << QByteArray(20, '\0') + "\r\n"
                                    << QStringList{QString(8, QChar(0))}
                                    << QStringList{QString(11, QChar(0))}
                                    << QByteArray(20, '\0') + "\r\n";
    QTest::newRow("UTF-8") << QByteArray("03-02-26 09:05 09:12    7 D\xc3\x89SIGN    \r\n")
                           << QStringList{"03-02-26"}
                           << QStringList{QStringLiteral("09:05 09:12    7 D\u00c9SIGN    ")}
                           << QByteArray("03-02-26 09:05 09:12    7 D\xc3\x89SIGN    \r\n");
    // Splitting counts characters, not bytes. "03-é-26 " is eight characters with its blank, so
    // the ninth, the first "1" of 10:00, is dropped and the line starts "0:00".
    QTest::newRow("a character past ASCII in the date, between plain entries")
        << QByteArray("03-02-26 09:05 09:12    7 DESIGN    \r\n"
                      "03-\xc3\xa9-26 10:00 10:30   30 CODE      \r\n"
                      "03-03-26 13:00 14:30   90 TEST      x\r\n")
        << QStringList{"03-02-26", QStringLiteral("03-\u00e9-26 "), "03-03-26"}
        << QStringList{"09:05 09:12    7 DESIGN    ", "0:00 10:30   30 CODE      ",
                       "13:00 14:30   90 TEST      x"}
        << QByteArray("03-02-26 09:05 09:12    7 DESIGN    \r\n"
                      "03-\xc3\xa9-26 10:00 10:30   30 CODE      \r\n"
                      "03-03-26 13:00 14:30   90 TEST      x\r\n");
    // Five é's and a blank are eleven bytes but six characters, so the line is a date alone,
    // trimmed.
    QTest::newRow("nine bytes but fewer characters: the date alone")
        << QByteArray("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9 \r\n")
        << QStringList{QStringLiteral("\u00e9\u00e9\u00e9\u00e9\u00e9")} << QStringList{""}
        << QByteArray("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9 \r\n");
    // A line that is not valid UTF-8 is decoded as Windows-1252, and the save writes its original
    // byte back, not a UTF-8 form.
    QTest::newRow("not UTF-8 reads as Windows-1252")
        << QByteArray("03-02-26 09:05 09:12    7 D\xc9SIGN    \r\n") << QStringList{"03-02-26"}
        << QStringList{QStringLiteral("09:05 09:12    7 D\u00c9SIGN    ")}
        << QByteArray("03-02-26 09:05 09:12    7 D\xc9SIGN    \r\n");
    // Bytes 0x80–0x9F read as Windows-1252's printable characters and stay single bytes in the
    // save. "\x80" and "5" are separate literals so the 5 isn't taken into the hex escape.
    QTest::newRow("Windows-1252 quotes, dash and euro")
        << QByteArray("03-02-26 09:05 09:12    7 DESIGN    \x93ok\x94 \x96 \x80" "5\r\n")
        << QStringList{"03-02-26"}
        << QStringList{QStringLiteral("09:05 09:12    7 DESIGN    \u201cok\u201d \u2013 \u20ac5")}
        << QByteArray("03-02-26 09:05 09:12    7 DESIGN    \x93ok\x94 \x96 \x80" "5\r\n");
    // The encoding is chosen line by line. Only the middle line, with its lone byte, reads as
    // Windows-1252. The short third line reads as UTF-8 and is a date alone.
    QTest::newRow("one stray byte leaves the other lines UTF-8")
        << QByteArray("03-02-26 09:05 09:12    7 DESIGN    caf\xc3\xa9\r\n"
                      "03-02-26 10:00 10:30   30 CODE      caf\xe9\r\n"
                      "\xc3\xa9t\xc3\xa9 26\r\n")
        << QStringList{"03-02-26", "03-02-26", QStringLiteral("\u00e9t\u00e9 26")}
        << QStringList{QStringLiteral("09:05 09:12    7 DESIGN    caf\u00e9"),
                       QStringLiteral("10:00 10:30   30 CODE      caf\u00e9"), ""}
        << QByteArray("03-02-26 09:05 09:12    7 DESIGN    caf\xc3\xa9\r\n"
                      "03-02-26 10:00 10:30   30 CODE      caf\xe9\r\n"
                      "\xc3\xa9t\xc3\xa9 26\r\n");
    // A UTF-8 mark at the start of the file is dropped even when the line after it then reads as
    // Windows-1252; the save writes no mark. The literal is split so "03" isn't swallowed by the
    // hex escape.
    QTest::newRow("byte-order mark, then a byte that is not UTF-8")
        << QByteArray("\xef\xbb\xbf" "03-02-26 09:05 09:12    7 D\xc9SIGN    \r\n")
        << QStringList{"03-02-26"} << QStringList{QStringLiteral("09:05 09:12    7 D\u00c9SIGN    ")}
        << QByteArray("03-02-26 09:05 09:12    7 D\xc9SIGN    \r\n");
    // The same text for each wide encoding, including an accented letter and a character beyond
    // Latin-1; saved, it comes back as UTF-8 with CR LF and no mark.
    const QString wideText = QString::fromUtf8(two) + QStringLiteral("03-04-26 10:00 10:30   30 T\u00c9ST     \u20ac\r\n");
    const QByteArray wideSaved = two + "03-04-26 10:00 10:30   30 T\xc3\x89ST     \xe2\x82\xac\r\n";
    for (auto [name, encoding] : {std::pair{"UTF-16 LE", QStringConverter::Utf16LE},
                                  std::pair{"UTF-16 BE", QStringConverter::Utf16BE},
                                  std::pair{"UTF-32 LE", QStringConverter::Utf32LE},
                                  std::pair{"UTF-32 BE", QStringConverter::Utf32BE}}) {
        // Each row's bytes open with the byte-order mark of their encoding.
        QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
        QTest::addRow("%s with its byte-order mark", name)
            << QByteArray(encoder.encode(wideText)) << twoDates + QStringList{"03-04-26"}
            << twoLines + QStringList{QStringLiteral("10:00 10:30   30 T\u00c9ST     \u20ac")}
            << wideSaved;
    }
    // A character cut short at the end of a wide file reads as one
    // replacement character, however short the file.
    QTest::newRow("UTF-16 mark and one byte alone")
        << QByteArray("\xff\xfe\xcb") << QStringList{QStringLiteral("\ufffd")} << QStringList{""}
        << QByteArray("\xef\xbf\xbd\r\n");
    // The length 7 is needed because the literal holds NULs and would otherwise end at the first
    // one. After the four-byte UTF-32 mark, three bytes remain, too few for a character.
    QTest::newRow("UTF-32 mark and three bytes")
        << QByteArray("\xff\xfe\0\0" "a\0\0", 7) << QStringList{QStringLiteral("\ufffd")}
        << QStringList{""} << QByteArray("\xef\xbf\xbd\r\n");
    // Only a mark at the very start of the file is dropped; U+FEFF after the date is kept as the
    // line's first character.
    QTest::newRow("U+FEFF opening an entry's line is a character of it")
        << QByteArray("03-02-26 \xef\xbb\xbf" "09:05 09:12    7 DESIGN    \r\n")
        << QStringList{"03-02-26"}
        << QStringList{QStringLiteral("\ufeff09:05 09:12    7 DESIGN    ")}
        << QByteArray("03-02-26 \xef\xbb\xbf" "09:05 09:12    7 DESIGN    \r\n");
    // After the lone CR, two U+FEFF and a "7" make three characters: a date alone with both marks
    // in it, which the save ends with CR LF.
    QTest::newRow("U+FEFF twice opening a short line after the first")
        << QByteArray("03-02-26 09:05 09:12    7 DESIGN    \r\xef\xbb\xbf\xef\xbb\xbf" "7")
        << QStringList{"03-02-26", QStringLiteral("\ufeff\ufeff" "7")}
        << QStringList{"09:05 09:12    7 DESIGN    ", QString()}
        << QByteArray("03-02-26 09:05 09:12    7 DESIGN    \r\n\xef\xbb\xbf\xef\xbb\xbf" "7\r\n");
    QTest::newRow("byte-order mark dropped")
        << QByteArray("\xef\xbb\xbf" "03-02-26 09:05 09:12    7 DESIGN    \r\n")
        << QStringList{"03-02-26"} << QStringList{"09:05 09:12    7 DESIGN    "}
        << QByteArray("03-02-26 09:05 09:12    7 DESIGN    \r\n");
}

void TestLogFile::read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, dates);
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, saved);

    // Dates and lines come back as parallel lists, one item of each per entry.
    const LogFile::Entries entries = LogFile::Parse(bytes);
    QCOMPARE(entries.dates, dates);
    QCOMPARE(entries.lines, lines);
    QCOMPARE(entries.dates.size(), entries.lines.size());
    // Kept as the log keeps them, the entries save as the file held them.
    QCOMPARE(LogFile::Format(LogFile::ParseText(bytes)), saved);
    // A second save changes nothing more, and reads back the same.
    const LogFile::Entries again = LogFile::Parse(saved);
    QCOMPARE(again.dates, dates);
    QCOMPARE(again.lines, lines);
    QCOMPARE(LogFile::Format(LogFile::ParseText(saved)), saved);
    // Written from their text, the entries read back the same.
    const LogFile::Entries fromText =
        LogFile::Parse(LogFile::Format(entries.dates, entries.lines));
    QCOMPARE(fromText.dates, dates);
    QCOMPARE(fromText.lines, lines);
    // The report reads the same entries.
    QStringList reportDates, reportLines;
    // The views are copied into QStrings so the lists hold text of their own.
    LogFile::ForEachEntry(bytes, [&](QStringView d, QStringView l) {
        reportDates.append(d.toString());
        reportLines.append(l.toString());
    });
    QCOMPARE(reportDates, dates);
    QCOMPARE(reportLines, lines);
}

// A large log is written from its own buffer where its lines stand as the
// file holds them, and from formatted bytes elsewhere: together, the bytes
// of the whole file, whatever has changed since the read.
void TestLogFile::piecesHoldTheFormattedBytes_data()
{
    QTest::addColumn<QByteArray>("lineEnd");
    // The edit made to the entries after ParseText and before formatting.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("odd");    // some lines the entries do not spell as they are
    QTest::addColumn<bool>("copied"); // every byte formatted anew
    // With CR LF and no change, lines can be written from the read buffer, so formatted holds less
    // than the whole file.
    QTest::newRow("as read") << QByteArray("\r\n") << "none" << false << false;
    QTest::newRow("an entry replaced in the middle") << QByteArray("\r\n") << "replace" << false
                                                     << false;
    QTest::newRow("an entry removed in the middle") << QByteArray("\r\n") << "remove" << false
                                                    << false;
    QTest::newRow("entries added at the end") << QByteArray("\r\n") << "append" << false
                                              << false;
    QTest::newRow("a line of a date alone") << QByteArray("\r\n") << "date alone" << false
                                            << false;
    // Lines read with lone LF or CR must be written with CR LF, so none can come from the buffer
    // as it stands and every byte is formatted.
    QTest::newRow("read with lone line feeds") << QByteArray("\n") << "none" << false << true;
    QTest::newRow("read with lone carriage returns") << QByteArray("\r") << "none" << false
                                                     << true;
    QTest::newRow("as read, odd lines among them") << QByteArray("\r\n") << "none" << true
                                                   << false;
    QTest::newRow("odd lines, an entry replaced") << QByteArray("\r\n") << "replace" << true
                                                  << false;
    QTest::newRow("odd lines, read with lone line feeds") << QByteArray("\n") << "none" << true
                                                          << true;
    // compact copies the entries into a buffer of their own, so all bytes are formatted anew
    // although none changed.
    QTest::newRow("odd lines, copied into a buffer of their own")
        << QByteArray("\r\n") << "compact" << true << true;
}

void TestLogFile::piecesHoldTheFormattedBytes()
{
    QFETCH(QByteArray, lineEnd);
    QFETCH(QString, change);
    QFETCH(bool, odd);
    QFETCH(bool, copied);
    // Lines whose entries are not date, one byte and line as they stand:
    // Windows-1252, short, a non-ASCII date; and a ninth character no space.
    const QByteArray oddLines[] = {"03-02-26 09:05 09:12    7 DESIGN    caf\xe9",
                                   "short  ", "03-\xc3\xa9-26 10:00 10:30   30 CODE",
                                   "2026-03-02 10:00 10:30   31 CODE"};
    QByteArray bytes;
    for (int i = 0; i < 6000; ++i)
        bytes += (odd && i % 500 == 7
                      ? oddLines[i / 500 % 4]
                      : "03-02-26 09:05 09:12    7 DESIGN    entry " + QByteArray::number(i))
            + lineEnd;
    // Entries built over the read bytes, so unchanged ones still refer to those bytes.
    EntryText entries = LogFile::ParseText(bytes);
    QCOMPARE(entries.count(), 6000);
    // With odd set, entry 3007 is an odd one: 3007 % 500 is 7 and 3007 / 500 % 4 is 2, the
    // non-ASCII date. add() returns a span for new text, put in the old span's place.
    if (change == QLatin1String("replace"))
        entries.spans[3007] = entries.add(QStringView(u"03-02-26"), QStringView(u"changed"));
    else if (change == QLatin1String("remove"))
        entries.spans.remove(3000, 2);
    else if (change == QLatin1String("append"))
        for (int i = 0; i < 3; ++i)
            entries.append(QStringView(u"03-03-26"), QStringView(u"10:00 10:30   30 CODE      "));
    else if (change == QLatin1String("date alone"))
        entries.spans[5] = entries.add(QStringView(u"03-02-26"), QStringView());
    else if (change == QLatin1String("compact"))
        entries.compact();

    // Views which, joined, must equal Format: taken from the read bytes where lines stand as read,
    // and from pieces.formatted elsewhere.
    const LogFile::Pieces pieces = LogFile::FormatInPieces(entries);
    QByteArray joined;
    for (const QByteArrayView piece : pieces.pieces)
        joined += piece;
    const QByteArray expected = LogFile::Format(entries);
    QCOMPARE(joined, expected);
    // FileStamp over the pieces must match the stamp of the joined bytes, so the pieces can stand
    // in for them.
    QCOMPARE(FileStamp::Of(pieces.pieces), FileStamp::Of(expected));
    // formatted holds the whole file exactly in the copied rows; in the others it is shorter,
    // since some lines come straight from the read bytes.
    QCOMPARE(pieces.formatted.size() == expected.size(), copied);
    // Every entry not changed is written as the file held it.
    const bool unchanged = change == QLatin1String("none") || change == QLatin1String("compact");
    // Only CR LF input can come back byte for byte, because Format writes CR LF whatever the file
    // used.
    if (lineEnd == "\r\n" && unchanged)
        QCOMPARE(expected, bytes);
}

void TestLogFile::writeAndReadBackByteForByte()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("week.tlg"));
    // The interruption line stays an entry of its own here, so there are four lines.
    const LogFile::Entries entries = LogFile::Parse(sample());
    QCOMPARE(entries.lines.size(), 4);
    QCOMPARE(entries.lines.at(1), QStringLiteral("09:15 10:00   45 CODE      fixed the parser"));

    QVERIFY(LogFile::Write(path, entries.dates, entries.lines).ok());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Write must produce exactly the sample bytes, line ends and non-ASCII character included.
    QCOMPARE(file.readAll(), sample());

    // ReadBytes and Parse give back the dates and lines that were written.
    const LogFile::FileBytes read = LogFile::ReadBytes(path);
    QVERIFY(read.ok());
    const LogFile::Entries back = LogFile::Parse(read.bytes);
    QCOMPARE(back.dates, entries.dates);
    QCOMPARE(back.lines, entries.lines);
}

void TestLogFile::readMissingFileFails()
{
    QTemporaryDir dir;
    const LogFile::FileBytes read = LogFile::ReadBytes(dir.filePath(QStringLiteral("none.tlg")));
    QVERIFY(!read.ok());
    // failure names the stage, here opening the file, and error carries the message text the test
    // expects for a missing file.
    QCOMPARE(read.failure, LogFile::Failure::Open);
    QCOMPARE(read.error, QStringLiteral("No such file or directory"));
}

// A large log is read a piece at a time: whatever falls on the edge of two
// pieces reads as it does in the whole file.
void TestLogFile::readEntriesPieceByPiece_data()
{
    QTest::addColumn<QString>("across"); // the text on the edge of the first piece
    QTest::addColumn<int>("before");     // its units in the first piece
    QTest::addColumn<bool>("wide");      // the file in UTF-16 with its mark
    QTest::addColumn<bool>("windows");   // `across` written in Windows-1252
    // 40 characters plus CR LF; "CR LF split" puts 41 in the first piece, so the piece ends on the
    // CR and the LF opens the next.
    const QString line = QStringLiteral("03-02-26 09:05 09:12    7 DESIGN    edge\r\n");
    QTest::newRow("CR LF split") << line << int(line.size() - 1) << false << false;
    // The CR is the line's 41st character, so the first piece ends on a lone CR and the next
    // starts with "0", not LF; across holds two lines.
    QTest::newRow("a lone CR just before")
        << QStringLiteral("03-02-26 09:05 09:12    7 DESIGN    edge\r03-02-26 10:00\r\n") << 41
        << false << false;
    // Only "03-0" falls in the first piece, and the rest of the date in the next.
    QTest::newRow("the date split") << line << 4 << false << false;
    // The é's two UTF-8 bytes are bytes 40 and 41 of the line; with 40 in the first piece the edge
    // falls between them.
    QTest::newRow("a UTF-8 character split")
        << QStringLiteral("03-02-26 09:05 09:12    7 DESIGN    caf\u00e9\r\n") << 40 << false
        << false;
    // In Windows-1252, the é byte lies after the edge while the start of its line lies before it,
    // so the line's encoding must be judged across both pieces.
    QTest::newRow("a Windows-1252 line split")
        << QStringLiteral("03-02-26 09:05 09:12    7 DESIGN    caf\u00e9 ok\r\n") << 38 << false
        << true;
    // 5 << 20 is 5,242,880 x's on one line after the date, with 100 of its units in the first
    // piece.
    QTest::newRow("a line longer than a piece")
        << QStringLiteral("03-02-26 ") + QString(5 << 20, QLatin1Char('x')) + QStringLiteral("\r\n")
        << 100 << false << false;
    // The emoji takes two UTF-16 units, the line's 37th and 38th; with 37 in the first piece the
    // surrogate pair is split.
    QTest::newRow("UTF-16, a pair of surrogates split")
        << QStringLiteral("03-02-26 09:05 09:12    7 DESIGN    \U0001F600 ok\r\n") << 37 << true
        << false;
}

void TestLogFile::readEntriesPieceByPiece()
{
    QFETCH(QString, across);
    QFETCH(int, before);
    QFETCH(bool, wide);
    QFETCH(bool, windows);
    // Lines up to the edge, less `before` units, then `across`, then a last
    // line with no end.
    const qsizetype unit = wide ? 2 : 1;
    const qsizetype mark = wide ? 2 : 0;
    const qsizetype edge = (LogFile::ReadPieceBytes - mark) / unit - before;
    QString text;
    // Entry lines fill up to within 100 units of the edge, then a padding line of x's fills the
    // rest exactly.
    for (int i = 0; text.size() + 100 < edge; ++i)
        text += QStringLiteral("03-02-26 09:05 09:12    7 DESIGN    entry %1\r\n").arg(i);
    text += QStringLiteral("03-02-26 pad ");
    text += QString(edge - text.size() - 2, QLatin1Char('x')) + QStringLiteral("\r\n");
    // Otherwise the edge would not fall where each row places it.
    QCOMPARE(text.size(), edge);
    const QString tail = QStringLiteral("03-03-26 10:00 10:30   30 CODE      last");
    QByteArray bytes;
    if (wide) {
        QStringEncoder utf16(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom);
        bytes = utf16.encode(text + across + tail);
    } else {
        // toLatin1 gives é the same single byte it has in Windows-1252, the one non-UTF-8 byte of
        // the file.
        bytes = text.toUtf8() + (windows ? across.toLatin1() : across.toUtf8()) + tail.toUtf8();
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("year.tlg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();

    QStringList dates, lines;
    // Entries arrive one callback at a time, read in pieces of ReadPieceBytes; Parse over all the
    // bytes at once is the reference they must match.
    const LogFile::ReadResult read = LogFile::ReadEntries(path, [&](QStringView d, QStringView l) {
        dates.append(d.toString());
        lines.append(l.toString());
    });
    QVERIFY(read.ok());
    const LogFile::Entries whole = LogFile::Parse(bytes);
    // One entry per LF in text, one per CR in across, and one for the tail, which has no line end.
    QCOMPARE(lines.size(), text.count(QLatin1Char('\n')) + across.count(QLatin1Char('\r')) + 1);
    QCOMPARE(dates, whole.dates);
    QCOMPARE(lines, whole.lines);
}

// A file cut short while the report reads it fails the read, after the
// whole entries of what was read.
void TestLogFile::readEntriesOfAFileCutShort()
{
    const QByteArray line = "03-02-26 09:05 09:12    7 DESIGN    a comment\r\n";
    // A thousand lines beyond one piece's worth, so the file is longer than the first piece.
    // ReadPieceBytes / 47 whole lines of this 47-byte line fit in that piece.
    const qsizetype lines = LogFile::ReadPieceBytes / line.size() + 1000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("year.tlg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(line.repeated(lines)) > 0);
    file.close();

    qsizetype read = 0;
    QStringList odd;
    const LogFile::ReadResult result =
        LogFile::ReadEntries(path, [&](QStringView date, QStringView text) {
            // Post-increment: the file is emptied on the first callback only, while the rest of
            // the first piece is still being handed out.
            if (read++ == 0)
                QFile::resize(path, 0); // another program empties the file
            // A line cut at the edge of the piece would show up here.
            if (date != u"03-02-26" || text != u"09:05 09:12    7 DESIGN    a comment")
                odd.append(text.toString());
        });
    // The read notices the shortened file when it goes for the next piece and fails with Read.
    QCOMPARE(result.failure, LogFile::Failure::Read);
    QCOMPARE(result.error, QStringLiteral("File truncated while it was read"));
    // Exactly the whole lines of the first piece were delivered; the partial line at its end was
    // not.
    QCOMPARE(read, LogFile::ReadPieceBytes / line.size());
    QCOMPARE(odd, QStringList());
}

QTEST_GUILESS_MAIN(TestLogFile)
#include "tst_logfile.moc"
