/*
 * Prints the log through File > Print into the printer double held by TestProgram and compares the
 * lines it received, one QStringList per document. line() builds each expected line with every
 * piece starting at its 1-based column, and entries() turns date and text pairs into rows that are
 * appended to the log. init starts a program with a fixed three-part page title. Each test sets
 * the print options, queues a print-dialog answer and triggers mnuPrint. It then checks the
 * documents, fonts and messages that the doubles recorded.
 */
#include "TestProgram.h"
#include "app/LogWindow.h"
#include "files/LogDocument.h"
#include "log/TimeLog.h"
#include "print/PrintCommands.h"

#include <QAction>
#include <QTest>

#include <initializer_list>
#include <utility>

// File > Print through the printer double: which text lands at which column
// of which line.
class TestPrint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void printout_data();
    void printout();
    void centredTitle_data();
    void centredTitle();
    void printDialogIsAskedFirst();
    void cancelPrintsNothing();
    void failedPrinterIsReported();

private:
    LogWindow &window() { return t->program->logWindow(); }
    void answerPrintDialog(int result);
    std::unique_ptr<TestProgram> t;
};

namespace {

// One printed line: each text starting at its column (column 1 is the first
// character).
QString line(std::initializer_list<std::pair<int, const char *>> texts)
{
    // Pads the text so far to column - 1 characters before appending each piece; for {{5, "Ann"}}
    // that is four spaces then "Ann". leftJustified never truncates, so a piece that is already
    // past its column is followed directly by the next.
    QString out;
    for (const auto &[column, text] : texts)
        out = out.leftJustified(column - 1, QLatin1Char(' ')) + QString::fromUtf8(text);
    return out;
}

// Holds string literals, so an Entry is only used inside the initializer lists built in
// printout_data.
struct Entry
{
    const char *date;
    const char *line;
};
using Entries = QList<std::pair<QString, QString>>;

Entries entries(std::initializer_list<Entry> list)
{
    Entries out;
    for (const Entry &e : list)
        out.append({QString::fromUtf8(e.date), QString::fromUtf8(e.line)});
    return out;
}

} // namespace

void TestPrint::init()
{
    t = std::make_unique<TestProgram>();
    t->start();
    // Name, project and date, which appear on the page-title line at columns 5, 32 and 66.
    t->program->print().PageTitle = {QStringLiteral("Ann Smith"), QStringLiteral("Brindlewax 4"),
                             QStringLiteral("March 2026")};
}

void TestPrint::cleanup()
{
    QVERIFY(t->allAnswered());
    t.reset();
}

void TestPrint::answerPrintDialog(int result)
{
    // The print dialog answers with result; 0 goes on to print and cdlCancel stops before anything
    // is printed.
    t->commonDialog->answer(FakeCommonDialog::Kind::Printer,
                            [result](CommonDialog &) { return result; });
}

void TestPrint::printout_data()
{
    QTest::addColumn<int>("prtLogName");
    QTest::addColumn<int>("prtTotals");
    QTest::addColumn<Entries>("log");
    QTest::addColumn<QStringList>("expected");

    // "Brindlewax - Untitled" has 21 characters: 38 - 10.5 rounds to 28.
    const QString title = line({{28, "Brindlewax - Untitled"}});
    const QString pageTitle = line({{5, "Ann Smith"}, {32, "Brindlewax 4"}, {66, "March 2026"}});
    const Entries week = entries({{"03-02-26", "09:00 09:45   45 DESIGN    "},
                                  {"03-02-26", "10:00 10:30   30 CODE      Parser"},
                                  {"03-02-26", "11:00 11:15   15 DESIGN    "},
                                  {"03-03-26", "09:00 09:20   20 TEST      "},
                                  {"03-02-26", "10:00 10:05    5 CODE      late entry"}});
    // A date is printed only when it differs from the previous entry's, otherwise it becomes nine
    // spaces; the late 03-02-26 entry follows 03-03-26, so it shows its date again.
    const QStringList entryLines = {line({{5, "03-02-26 09:00 09:45   45 DESIGN    "}}),
                                    line({{5, "         10:00 10:30   30 CODE      Parser"}}),
                                    line({{5, "         11:00 11:15   15 DESIGN    "}}),
                                    line({{5, "03-03-26 09:00 09:20   20 TEST      "}}),
                                    line({{5, "03-02-26 10:00 10:05    5 CODE      late entry"}})};
    // The totals text goes over unchanged; the printer lays out its tabs and CRs.
    const QString totals = line({{5, "\tDESIGN    60\t\r\tCODE      35\t\r\tTEST      20\t\r"
                                     "\t  Total   115"}});

    // One blank line separates the title block from the entries, and another comes before the
    // totals.
    QTest::newRow("both options on")
        << 1 << 1 << week << (QStringList{title, pageTitle, {}} + entryLines + QStringList{{}, totals});
    QTest::newRow("both options off")
        << 0 << 0 << week << (QStringList{pageTitle, {}} + entryLines);
    QTest::newRow("log title only")
        << 1 << 0 << week << (QStringList{title, pageTitle, {}} + entryLines);
    QTest::newRow("totals only")
        << 0 << 1 << week << (QStringList{pageTitle, {}} + entryLines + QStringList{{}, totals});
    // An empty log still prints a totals line of 0 when totals are on.
    QTest::newRow("empty log, both on")
        << 1 << 1 << Entries() << QStringList{title, pageTitle, {}, {}, line({{5, "\t  Total   0"}})};
    QTest::newRow("empty log, both off") << 0 << 0 << Entries() << QStringList{pageTitle, {}};
    // The date shows again when the year turns, and a negative delta is printed as it stands, with
    // totals off.
    QTest::newRow("one day's run then the next day")
        << 0 << 0
        << entries({{"12-31-25", "23:00 23:50   50 DESIGN    "},
                    {"12-31-25", "23:50 23:59    9 DESIGN    "},
                    {"01-01-26", "00:00 00:30   30 DESIGN    "},
                    {"01-01-26", "00:00 00:00   -5 DESIGN    Interrupted"}})
        << QStringList{pageTitle, {},
                       line({{5, "12-31-25 23:00 23:50   50 DESIGN    "}}),
                       line({{5, "         23:50 23:59    9 DESIGN    "}}),
                       line({{5, "01-01-26 00:00 00:30   30 DESIGN    "}}),
                       line({{5, "         00:00 00:00   -5 DESIGN    Interrupted"}})};
}

void TestPrint::printout()
{
    QFETCH(int, prtLogName);
    QFETCH(int, prtTotals);
    QFETCH(Entries, log);
    QFETCH(QStringList, expected);
    t->program->print().PrtLogName = prtLogName;
    t->program->print().PrtTotals = prtTotals;
    for (const auto &[date, text] : log)
        t->program->log().append(date, text);
    answerPrintDialog(0);

    window().mnuPrint->trigger();

    // Exactly one document is printed, in the default log font of Courier New at 10 points.
    QCOMPARE(t->printer->documents.size(), 1);
    QCOMPARE(t->printer->documents.constFirst(), expected);
    // Recorded as one family and size string per font set on the printer.
    QCOMPARE(t->printer->fonts, QStringList{QStringLiteral("Courier New 10")});
    QVERIFY(t->dialogs->messages.isEmpty());
}

void TestPrint::centredTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("project");
    QTest::addColumn<int>("column");
    // 38 less half the length, halves going to the even column.
    QTest::newRow("23 characters") << "Brindlewax - Week10.tlg" << "Twenty-three characters" << 26;
    // 25 characters: 38 - 12.5 = 25.5, which goes to the even column 26; 23 characters give 26.5,
    // also 26.
    QTest::newRow("25 characters") << "Brindlewax - March-02.tlg" << "Exactly twenty-five chars" << 26;
    QTest::newRow("24 characters") << "Brindlewax - Week-10.tlg" << "Twenty-four characters!!" << 26;
    QTest::newRow("21 characters") << "Brindlewax - Untitled" << "Twenty-one characters" << 28;
    // One character: 38 - 0.5 = 37.5, which goes to 38.
    QTest::newRow("one character") << "B" << "P" << 38;
}

// The log title and the page title's project share the centring rule.
void TestPrint::centredTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, project);
    QFETCH(int, column);
    window().setWindowTitle(title);
    t->program->print().PageTitle = {QString(), project, QString()};
    // With totals off and an empty log, the document is just the log title, the page title and one
    // blank line.
    t->program->print().PrtTotals = 0;
    answerPrintDialog(0);

    window().mnuPrint->trigger();

    QCOMPARE(t->printer->documents.size(), 1);
    const QStringList &printed = t->printer->documents.constFirst();
    QCOMPARE(printed.size(), 3);
    // Column c means c - 1 spaces before the text.
    QCOMPARE(printed.at(0), QString(column - 1, QLatin1Char(' ')) + title);
    QCOMPARE(printed.at(1), QString(column - 1, QLatin1Char(' ')) + project);
}

void TestPrint::printDialogIsAskedFirst()
{
    // Set beforehand so the test can check the print command restores them after using the dialog.
    t->commonDialog->DialogTitle = QStringLiteral("Open a log");
    t->commonDialog->Flags = 259;
    QString seenTitle;
    bool seenCancelError = false;
    int seenFlags = 0;
    t->commonDialog->answer(FakeCommonDialog::Kind::Printer, [&](CommonDialog &d) {
        seenTitle = d.DialogTitle;
        seenCancelError = d.CancelError;
        seenFlags = d.Flags;
        // Nothing is printed while the dialog is open.
        return t->printer->printing.isEmpty() && t->printer->documents.isEmpty()
                   ? 0
                   : CommonDialog::cdlCancel;
    });

    window().mnuPrint->trigger();

    // The command sets its own title, CancelError and flags before showing the dialog.
    QCOMPARE(seenTitle, QStringLiteral("Print"));
    QVERIFY(seenCancelError);
    QCOMPARE(seenFlags, 256);
    QCOMPARE(t->printer->documents.size(), 1);
    // The print title and flags do not stay behind for the next dialog.
    QCOMPARE(t->commonDialog->DialogTitle, QStringLiteral("Open a log"));
    QCOMPARE(t->commonDialog->Flags, 259);
}

void TestPrint::cancelPrintsNothing()
{
    // One entry ensures that cancelling, not an empty log, is why nothing is printed.
    t->program->log().append(QStringLiteral("03-02-26"), QStringLiteral("09:00 09:45   45 DESIGN    "));
    answerPrintDialog(CommonDialog::cdlCancel);

    window().mnuPrint->trigger();

    // Cancelling leaves no document, no document in progress and no font on the printer.
    QVERIFY(t->printer->documents.isEmpty());
    QVERIFY(t->printer->printing.isEmpty());
    QVERIFY(t->printer->fonts.isEmpty());
    QVERIFY(t->dialogs->messages.isEmpty());
}

void TestPrint::failedPrinterIsReported()
{
    // The printer double fails when the document is ended, after the text has been sent.
    t->printer->failEndDoc = true;
    answerPrintDialog(0);
    t->dialogs->answerMessage(MsgBoxResult::OK);

    window().mnuPrint->trigger();

    QCOMPARE(t->dialogs->messages.size(), 1);
    QCOMPARE(t->dialogs->messages.constFirst().prompt, QStringLiteral("The log could not be printed."));
    // The failure is reported in one OK-only message box and leaves the document unmodified.
    QCOMPARE(t->dialogs->messages.constFirst().style, MsgBoxStyle::OKOnly);
    QVERIFY(!t->program->document().IsModified());
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
