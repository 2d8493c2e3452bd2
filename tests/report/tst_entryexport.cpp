/*
 * Checks how log entries are exported. The csv test feeds one raw date and line at a time through
 * an EntryExport writer and compares the header from begin, the record from entry and the empty
 * text from end. jsonParsesBack and periodChoosesEntries instead pass a whole TimeLog through
 * EntriesText. JSON output is parsed back with QJsonDocument and checked field by field, so
 * escaping is proven by a real parser. Each test builds its own log, so no state is shared between
 * them.
 */
#include "log/TimeLog.h"
#include "report/EntryExport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// The entries of a log as CSV and JSON.
class TestEntryExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void csv_data();
    void csv();
    void jsonParsesBack();
    void periodChoosesEntries();
};

using Entry = std::pair<QString, QString>;

// Each row gives an entry's date field, its fixed-column line and the whole expected CSV record
// with its CRLF end. The date turns from month-day-two-digit-year into ISO form, and a field
// holding a comma or a quote is wrapped in quotes with each inner quote doubled.
void TestEntryExport::csv_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("record");
    QTest::newRow("timed") << "03-02-26" << "09:05 09:12    8 DESIGN    "
                           << "2026-03-02,09:05,09:12,8,DESIGN,\r\n";
    QTest::newRow("typed in") << "03-02-26" << " 9:30 10:15   45 CODE      "
                              << "2026-03-02,9:30,10:15,45,CODE,\r\n";
    QTest::newRow("interruption") << "03-02-26" << "00:00 00:00  -10 DESIGN     Interrupted"
                                  << "2026-03-02,00:00,00:00,-10,DESIGN,Interrupted\r\n";
    QTest::newRow("comma and quote")
        << "03-02-26" << "09:00 09:30   30 CODE      fixed \"parse\", then tests"
        << "2026-03-02,09:00,09:30,30,CODE,\"fixed \"\"parse\"\", then tests\"\r\n";
    QTest::newRow("quote alone") << "03-02-26" << "09:00 09:30   30 CODE      6\" screen"
                                 << "2026-03-02,09:00,09:30,30,CODE,\"6\"\" screen\"\r\n";
    // A date that does not match the two-digit pattern leaves the date field empty while the rest
    // of the line is still split into fields.
    QTest::newRow("no readable date") << "3/2/2026" << "09:00 09:30   30 CODE      "
                                      << ",09:00,09:30,30,CODE,\r\n";
    // An empty line still yields all six fields, with minutes as 0 and every other field empty.
    QTest::newRow("short line") << "junk" << "" << ",,,0,,\r\n";
    // A spreadsheet would run these as formulas.
    QTest::newRow("comment like a formula")
        << "03-02-26" << "09:00 09:30   30 CODE      =HYPERLINK(\"x\")"
        << "2026-03-02,09:00,09:30,30,CODE,\"'=HYPERLINK(\"\"x\"\")\"\r\n";
    // A leading +, -, = or @ gets an apostrophe put before it; quoting is added only when the
    // field also holds a comma or quote, as the formula row and the minus row show.
    QTest::newRow("comment with a leading plus") << "03-02-26" << "09:00 09:30   30 CODE      +1"
                                                 << "2026-03-02,09:00,09:30,30,CODE,'+1\r\n";
    QTest::newRow("comment with a leading minus")
        << "03-02-26" << "09:00 09:30   30 CODE      -2+3, said Bo"
        << "2026-03-02,09:00,09:30,30,CODE,\"'-2+3, said Bo\"\r\n";
    QTest::newRow("comment with a leading at")
        << "03-02-26" << "09:00 09:30   30 CODE      @SUM(A1)"
        << "2026-03-02,09:00,09:30,30,CODE,'@SUM(A1)\r\n";
    // The same leading-sign guard applies to the task field, not only to the comment.
    QTest::newRow("task like a formula") << "03-02-26" << "09:00 09:30   30 =1+1      "
                                         << "2026-03-02,09:00,09:30,30,'=1+1,\r\n";
    // Only a sign in the first position triggers the apostrophe; one inside the text is left as
    // written.
    QTest::newRow("a formula sign inside") << "03-02-26" << "09:00 09:30   30 CODE      a=b"
                                           << "2026-03-02,09:00,09:30,30,CODE,a=b\r\n";
    // Characters outside Latin-1 pass through unchanged and need no quoting.
    QTest::newRow("beyond Latin-1") << "03-02-26" << "09:00 09:30   30 ÜBUNG     Café ☕"
                                    << "2026-03-02,09:00,09:30,30,ÜBUNG,Café ☕\r\n";
}

void TestEntryExport::csv()
{
    QFETCH(QString, date);
    QFETCH(QString, line);
    QFETCH(QString, record);
    // For CSV, begin gives only the header and end gives nothing, so an export is the header
    // followed by records.
    EntryExport writer(ExportFormat::Csv);
    QCOMPARE(writer.begin(), QStringLiteral("date,start,stop,minutes,task,comment\r\n"));
    QCOMPARE(writer.entry(date, line), record);
    QCOMPARE(writer.end(), QString());
}

void TestEntryExport::jsonParsesBack()
{
    TimeLog log;
    log.append(QStringLiteral("03-02-26"),
               QStringLiteral("09:00 09:30   30 CODE      a \"quoted\", \\ back\tslash"));
    log.append(QStringLiteral("03-02-26"), QStringLiteral("00:00 00:00   -5 CODE       Interrupted"));
    // The short line is still exported, as the third array element, with a null date.
    log.append(QStringLiteral("junk"), QString());

    QJsonParseError error;
    const QJsonDocument doc =
        QJsonDocument::fromJson(EntriesText(log, DateRange(), ExportFormat::Json).toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonArray entries = doc.array();
    QCOMPARE(entries.size(), 3);
    const QJsonObject first = entries.at(0).toObject();
    // QJsonObject::keys returns keys sorted, so this checks the set of six field names rather than
    // their written order.
    QCOMPARE(first.keys(), QStringList({"comment", "date", "minutes", "start", "stop", "task"}));
    QCOMPARE(first[QLatin1String("date")].toString(), QStringLiteral("2026-03-02"));
    QCOMPARE(first[QLatin1String("start")].toString(), QStringLiteral("09:00"));
    QCOMPARE(first[QLatin1String("stop")].toString(), QStringLiteral("09:30"));
    QCOMPARE(first[QLatin1String("minutes")].toInt(), 30);
    QCOMPARE(first[QLatin1String("task")].toString(), QStringLiteral("CODE"));
    QCOMPARE(first[QLatin1String("comment")].toString(),
             QStringLiteral("a \"quoted\", \\ back\tslash"));
    // Minutes stay signed, so the interruption exports as -5.
    QCOMPARE(entries.at(1)[QLatin1String("minutes")].toInt(), -5);
    QVERIFY(entries.at(2)[QLatin1String("date")].isNull());

    // An empty log must still give a parseable empty array.
    const QJsonDocument empty =
        QJsonDocument::fromJson(EntriesText(TimeLog(), DateRange(), ExportFormat::Json).toUtf8(),
                                &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(empty.isArray());
    QCOMPARE(empty.array().size(), 0);
}

void TestEntryExport::periodChoosesEntries()
{
    TimeLog log;
    log.append(QStringLiteral("02-28-26"), QStringLiteral("09:00 09:30   30 CODE      "));
    log.append(QStringLiteral("03-01-26"), QStringLiteral("09:00 09:10   10 TEST      "));
    log.append(QStringLiteral("junk"), QString());
    // The range includes its first day, and it drops both the earlier entry and the undated short
    // line, which has no day to compare.
    QCOMPARE(EntriesText(log, {QDate(2026, 3, 1), QDate(2026, 3, 7)}, ExportFormat::Csv),
             QStringLiteral("date,start,stop,minutes,task,comment\r\n"
                            "2026-03-01,09:00,09:10,10,TEST,\r\n"));
}

QTEST_GUILESS_MAIN(TestEntryExport)
#include "tst_entryexport.moc"
