/*
 * Drives the report window's Export and Print buttons and the log window's Export menu against
 * scripted fakes. Each test queues answers on the fake common dialog and message boxes before it
 * clicks, then checks the file written or the lines the fake printer received. init starts a fresh
 * program on the log from StartWithReportLog for each test function. cleanup checks that every
 * queued answer was used before it drops the program and sets the default locale back to C. Filter
 * indices 1 to 4 choose the table as CSV or JSON, or the period's entries as CSV or JSON.
 */
#include "ReportTestLog.h"
#include "files/FileCommands.h"
#include "files/LogDocument.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

// The report window's Export... and Print..., and File > Export, on the
// platform's test doubles.
class TestReportExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void exportReport_data();
    void exportReport();
    void replacesAFileOnlyWhenAsked();
    void failedExportIsReported();
    void fileExport_data();
    void fileExport();
    void exportSuggestsANameBesideTheLog();
    void print();
    void cancelledPrintPrintsNothing();

private:
    // Opens the report window on the started program's log; its table covers 2026-03-02 to
    // 2026-03-08 by day, as the print test's expected lines show.
    ReportWindow &openReport() { return OpenReport(*t); }
    // Queues one answer for the next Save dialog: the file goes in the test directory, filterIndex
    // picks the export kind, and returning 0 accepts.
    void answerSave(const QString &name, int filterIndex);
    QByteArray fileBytes(const QString &name) const;
    QString path(const QString &name) const { return QDir(t->dir.path()).filePath(name); }

    std::unique_ptr<TestProgram> t;
};

void TestReportExport::init()
{
    t = StartWithReportLog();
}

void TestReportExport::cleanup()
{
    QVERIFY(t->allAnswered());
    t.reset();
    QLocale::setDefault(QLocale::c());
}

void TestReportExport::answerSave(const QString &name, int filterIndex)
{
    const QString file = path(name);
    t->commonDialog->answer(FakeCommonDialog::Kind::Save, [file, filterIndex](CommonDialog &d) {
        d.FileName = file;
        d.FilterIndex = filterIndex;
        return 0;
    });
}

QByteArray TestReportExport::fileBytes(const QString &name) const
{
    QFile file(path(name));
    // A missing file reads as "(no file)", so a failed comparison shows a readable value instead
    // of an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

void TestReportExport::exportReport_data()
{
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("bytes");
    // Typed without an extension, "week" gets .csv from filter 1; the table lists the two days
    // that have entries, 20 + 25 = 45 minutes.
    QTest::newRow("table as CSV, extension added")
        << 1 << "week" << "week.csv"
        << QByteArray("date,minutes,time,hours\r\n2026-03-02,20,0:20,0.33\r\n"
                      "2026-03-04,25,0:25,0.42\r\nTotal,45,0:45,0.75\r\n");
    QTest::newRow("table as JSON")
        << 2 << "week.json" << "week.json"
        << QByteArray("{\n  \"from\": \"2026-03-02\",\n  \"to\": \"2026-03-08\",\n"
                      "  \"by\": \"day\",\n  \"rows\": [\n"
                      "    {\"date\": \"2026-03-02\", \"minutes\": 20, \"time\": \"0:20\", "
                      "\"hours\": 0.33},\n"
                      "    {\"date\": \"2026-03-04\", \"minutes\": 25, \"time\": \"0:25\", "
                      "\"hours\": 0.42}\n  ],\n"
                      "  \"total\": {\"minutes\": 45, \"time\": \"0:45\", \"hours\": 0.75}\n}\n");
    // Filters 3 and 4 export the period's own entries instead of the summed table.
    QTest::newRow("entries of the period as CSV")
        << 3 << "entries" << "entries.csv"
        << QByteArray("date,start,stop,minutes,task,comment\r\n"
                      "2026-03-02,09:00,09:20,20,TEST,\r\n"
                      "2026-03-04,08:00,08:25,25,CODE,\"Parser, \"\"fast\"\"\"\r\n");
    QTest::newRow("entries of the period as JSON")
        << 4 << "entries" << "entries.json"
        << QByteArray("[\n  {\"date\": \"2026-03-02\", \"start\": \"09:00\", \"stop\": \"09:20\", "
                      "\"minutes\": 20, \"task\": \"TEST\", \"comment\": \"\"},\n"
                      "  {\"date\": \"2026-03-04\", \"start\": \"08:00\", \"stop\": \"08:25\", "
                      "\"minutes\": 25, \"task\": \"CODE\", \"comment\": \"Parser, \\\"fast\\\"\"}"
                      "\n]\n");
}

void TestReportExport::exportReport()
{
    QFETCH(int, filterIndex);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QByteArray, bytes);
    ReportWindow &window = openReport();
    // Taken before the click, so that its DefaultExt can be checked after the export has used the
    // dialog.
    CommonDialog &dialog = t->program->CMDialog1();
    answerSave(typed, filterIndex);
    QTest::mouseClick(window.cmdExport, Qt::LeftButton);
    QCOMPARE(fileBytes(written), bytes);
    // The log's file dialogs keep their default extension.
    QCOMPARE(dialog.DefaultExt, QStringLiteral("TXT"));
    // Exporting only reads the log, so the log stays unmodified.
    QVERIFY(!t->program->document().IsModified());
}

void TestReportExport::replacesAFileOnlyWhenAsked()
{
    ReportWindow &window = openReport();
    QFile old(path(QStringLiteral("week.csv")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("keep me");
    old.close();

    answerSave(QStringLiteral("week.csv"), 1);
    // Answering No to the replace prompt reopens the Save dialog; the second answer records the
    // name it offers and cancels, so nothing is written.
    t->dialogs->answerMessage(MsgBoxResult::No);
    QString askedAgain;
    t->commonDialog->answer(FakeCommonDialog::Kind::Save, [&askedAgain](CommonDialog &d) {
        askedAgain = d.FileName;
        return CommonDialog::cdlCancel;
    });
    QTest::mouseClick(window.cmdExport, Qt::LeftButton);
    QCOMPARE(askedAgain, QStringLiteral("report")); // the first suggestion again
    QCOMPARE(t->dialogs->messages.size(), 1);
    QCOMPARE(t->dialogs->messages.first().prompt,
             path(QStringLiteral("week.csv")) + QStringLiteral(" already exists.\rDo you want to replace it?"));
    QCOMPARE(t->dialogs->messages.first().title, QStringLiteral("Confirm Replace"));
    // week.csv still holds the old bytes after the refusal.
    QCOMPARE(fileBytes(QStringLiteral("week.csv")), QByteArray("keep me"));

    answerSave(QStringLiteral("week.csv"), 1);
    // With Yes, the old file is replaced by the CSV table.
    t->dialogs->answerMessage(MsgBoxResult::Yes);
    QTest::mouseClick(window.cmdExport, Qt::LeftButton);
    QVERIFY(fileBytes(QStringLiteral("week.csv")).startsWith("date,minutes,time,hours\r\n"));
}

void TestReportExport::failedExportIsReported()
{
    ReportWindow &window = openReport();
    // The folder does not exist, so writing fails and a message answered with OK reports the path;
    // only its start is checked, because the system's reason follows.
    answerSave(QStringLiteral("no such folder/week.csv"), 1);
    t->dialogs->answerMessage(MsgBoxResult::OK);
    QTest::mouseClick(window.cmdExport, Qt::LeftButton);
    QCOMPARE(t->dialogs->messages.size(), 1);
    QVERIFY2(t->dialogs->messages.first().prompt.startsWith(
                 QStringLiteral("The export could not be written to ")
                 + path(QStringLiteral("no such folder/week.csv")) + QStringLiteral(": ")),
             qPrintable(t->dialogs->messages.first().prompt));
}

void TestReportExport::fileExport_data()
{
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("end");
    QTest::newRow("CSV")
        << 1 << "log.csv"
        << QByteArray("date,start,stop,minutes,task,comment\r\n2026-02-27,09:00,10:00,60,DESIGN,\r\n")
        << QByteArray("2026-03-04,08:00,08:25,25,CODE,\"Parser, \"\"fast\"\"\"\r\n,,,0,,\r\n");
    QTest::newRow("JSON")
        << 2 << "log.json"
        << QByteArray("[\n  {\"date\": \"2026-02-27\", \"start\": \"09:00\", \"stop\": \"10:00\", ")
        << QByteArray("\n  {\"date\": null, \"start\": \"\", \"stop\": \"\", \"minutes\": 0, "
                      "\"task\": \"\", \"comment\": \"\"}\n]\n");
}

void TestReportExport::fileExport()
{
    QFETCH(int, filterIndex);
    QFETCH(QString, written);
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, end);
    LogWindow &main = t->program->logWindow();
    QCOMPARE(main.mnuExport->text(), QStringLiteral("&Export..."));
    // The Save dialog is answered from inside the menu command, which moves the suggested name
    // into the test directory.
    t->commonDialog->answer(FakeCommonDialog::Kind::Save, [this, filterIndex](CommonDialog &d) {
        // The untitled log suggests "log"; the user keeps it.
        d.FileName = path(d.FileName);
        d.FilterIndex = filterIndex;
        return 0;
    });
    main.mnuExport->trigger();
    const QByteArray bytes = fileBytes(written);
    QVERIFY2(bytes.startsWith(start), bytes.constData());
    QVERIFY2(bytes.endsWith(end), bytes.constData());
    // The log holds seven entries: eight CSV lines with the header, or nine JSON lines with the
    // two brackets.
    QCOMPARE(bytes.count('\n'), filterIndex == 1 ? 8 : 9); // every entry, and the header or brackets
}

void TestReportExport::exportSuggestsANameBesideTheLog()
{
    QVERIFY(QDir(t->dir.path()).mkdir(QStringLiteral("logs")));
    QFile log(path(QStringLiteral("logs/week.tlg")));
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.write("03-02-26 09:00 09:20   20 TEST      \r\n");
    log.close();
    // With the log read from a subfolder, the suggested export name is its path without the .tlg
    // extension.
    QVERIFY(t->program->files().ReadFile(log.fileName()));

    QString suggested;
    t->commonDialog->answer(FakeCommonDialog::Kind::Save, [&suggested](CommonDialog &d) {
        suggested = d.FileName;
        return CommonDialog::cdlCancel;
    });
    t->program->logWindow().mnuExport->trigger();
    QCOMPARE(suggested, path(QStringLiteral("logs/week")));
    QCOMPARE(QDir(path(QStringLiteral("logs"))).entryList(QDir::Files),
             QStringList{QStringLiteral("week.tlg")}); // a cancel writes nothing
}

void TestReportExport::print()
{
    ReportWindow &window = openReport();
    t->commonDialog->answer(FakeCommonDialog::Kind::Printer, [](CommonDialog &d) {
        // Accepts only when the program titled the dialog Print and set Flags to 256; any other
        // setup cancels, and the document check below then fails.
        return d.DialogTitle == QLatin1String("Print") && d.Flags == 256 ? 0 : CommonDialog::cdlCancel;
    });
    QTest::mouseClick(window.cmdPrint, Qt::LeftButton);
    QCOMPARE(t->printer->documents.size(), 1);
    // Each printed line is the report's text indented by four spaces, in the one font checked
    // below.
    QCOMPARE(t->printer->documents.first(),
             QStringList({"    Brindlewax report: 2026-03-02 to 2026-03-08, by day", "",
                          "    Date        Time  Hours", "    2026-03-02  0:20   0.33",
                          "    2026-03-04  0:25   0.42", "    Total       0:45   0.75"}));
    QCOMPARE(t->printer->fonts, QStringList{QStringLiteral("Courier New 10")});
}

void TestReportExport::cancelledPrintPrintsNothing()
{
    ReportWindow &window = openReport();
    t->commonDialog->answer(FakeCommonDialog::Kind::Printer,
                            [](CommonDialog &) { return CommonDialog::cdlCancel; });
    QTest::mouseClick(window.cmdPrint, Qt::LeftButton);
    // After the cancel there is neither a finished document nor a print in progress.
    QVERIFY(t->printer->documents.isEmpty());
    QVERIFY(t->printer->printing.isEmpty());
}

QTEST_MAIN(TestReportExport)
#include "tst_reportexport.moc"
