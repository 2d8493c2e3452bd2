/*
 * Drives QtPrinter and the print dialog of QtCommonDialog end to end, writing to a PDF file in a
 * temporary folder and, where pdftotext is installed, reading it back as fixed-column text with
 * one string per page. answerDialog arms a zero-delay timer just before a call that opens a modal
 * dialog, so that its lambda runs inside that dialog's event loop, records the title, optionally
 * types a copy count and presses Enter or Escape. The log test builds a whole Program on the Qt
 * platform with a fake clock, dialogs, placement and folders, so only the print path is real. The
 * page-range and copies tests compare a restricted print against the pages of an unrestricted one.
 */
#include "FakePlatform.h"
#include "config/ConfigFile.h"
#include "app/LogWindow.h"
#include "app/Program.h"
#include "log/TimeLog.h"
#include "platform/QtCommonDialog.h"
#include "platform/QtPrinter.h"
#include "print/PrintCommands.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Printing on the real print dialog and the real printer, to a PDF file that
// is read back as text.
class TestPrintPdf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void printDialog_data();
    void printDialog();
    void printedLogReadsBackInColumns();
    void unwritableFileIsReportedAsAFailure();
    void chosenPageRangeOnly();
    void copiesOnAFile_data();
    void copiesOnAFile();

private:
    // Answers the next modal dialog: its title goes to `title`, the number
    // of copies is typed in, then Enter (print) or Escape (cancel).
    void answerDialog(bool print, QString *title, int copies = 1);
    // Only meaningful between init and cleanup, because dir is null outside them.
    QString pdfPath() const { return dir->filePath(QStringLiteral("log.pdf")); }
    // The text of each page of the PDF file, its columns kept.
    QStringList pdfPages(const QString &path);
    // Prints 300 numbered lines, several pages, to the file.
    static bool printLines(QtPrinter &printer, const QString &file);

    // Recreated by init for each test function and each data row, and dropped by cleanup, so every
    // row writes into a fresh, empty folder that is removed afterwards.
    std::unique_ptr<QTemporaryDir> dir;
};

void TestPrintPdf::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void TestPrintPdf::cleanup()
{
    dir.reset();
}

QStringList TestPrintPdf::pdfPages(const QString &path)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QProcess reader;
    // Courier 10 is 6 points a character, so one text column is one column.
    reader.start(pdftotext, {QStringLiteral("-fixed"), QStringLiteral("6"), path,
                             QStringLiteral("-")});
    // A process that fails to start, runs past 30 seconds or exits nonzero ends in failTest and an
    // empty list, so callers compare against nothing rather than stale output.
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0) {
        failTest(QStringLiteral("pdftotext could not read ") + path);
        return {};
    }
    // pdftotext ends every page with a form feed, so the split leaves a trailing empty piece; the
    // loop below drops it and any blank trailing pages, so the size equals the number of pages
    // with text.
    QStringList pages = QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\f'));
    while (!pages.isEmpty() && pages.constLast().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

void TestPrintPdf::answerDialog(bool print, QString *title, int copies)
{
    // A zero-delay single shot only fires when the event loop runs again, which first happens
    // inside the modal dialog's own loop. answerDialog must therefore be called just before the
    // call that shows the dialog, and *title must outlive that call, because it is captured by
    // pointer.
    QTimer::singleShot(0, qApp, [print, title, copies] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog) {
            failTest(QStringLiteral("no print dialog"));
            return;
        }
        *title = dialog->windowTitle();
        // The spin box is looked up by its object name "copies"; with the default of 1 the
        // dialog's own value is left alone.
        if (copies != 1) {
            auto *box = dialog->findChild<QSpinBox *>(QStringLiteral("copies"));
            if (!box) {
                failTest(QStringLiteral("no number of copies in the print dialog"));
                return;
            }
            // Selecting first makes the typed digits replace the value: typing 2 after an
            // unselected 1 would give 12.
            box->selectAll();
            QTest::keyClicks(box, QString::number(copies));
        }
        QTest::keyClick(dialog, print ? Qt::Key_Return : Qt::Key_Escape);
    });
}

void TestPrintPdf::printDialog_data()
{
    QTest::addColumn<bool>("print");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("copies");
    // Printing makes ShowPrinter return 0; the cancel row expects cdlCancel, with CancelError set
    // on the dialog.
    QTest::newRow("print") << true << 0 << 1;
    QTest::newRow("print two copies") << true << 0 << 2;
    QTest::newRow("cancel") << false << int(CommonDialog::cdlCancel) << 1;
}

// The dialog sets up the very device the printer prints on.
void TestPrintPdf::printDialog()
{
    QFETCH(bool, print);
    QFETCH(int, result);
    QFETCH(int, copies);
    QtPrinter printer;
    printer.device()->setOutputFileName(pdfPath());
    QtCommonDialog dialog;
    // The dialog gets the printer's own device, so a copy count chosen in it applies to what
    // EndDoc writes, which is what the page count check below relies on.
    dialog.SetPrinter(printer.device());
    dialog.DialogTitle = QStringLiteral("Print");
    dialog.CancelError = true;
    dialog.Flags = 256;
    QString title;
    answerDialog(print, &title, copies);

    QCOMPARE(dialog.ShowPrinter(), result);

    QCOMPARE(title, QStringLiteral("Print"));
    if (print) {
        printer.SetFont(QStringLiteral("Courier New"), 10);
        printer.PrintAt(5, QStringLiteral("printed"));
        QVERIFY(printer.EndDoc());
        QFile pdf(pdfPath());
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
        // Only the page count needs pdftotext; the PDF header check above runs either way.
        if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QCOMPARE(pdfPages(pdfPath()).size(), copies); // one page a copy
    }
}

void TestPrintPdf::printedLogReadsBackInColumns()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");

    // The program's own print dialog and printer; the boxes stay scripted.
    Platform platform = MakeQtPlatform();
    // Clock, dialogs and placement are swapped for fakes, while the printer and common dialog stay
    // as MakeQtPlatform made them, so mnuPrint opens the real print dialog.
    platform.clock = std::make_unique<FakeClock>();
    platform.dialogs = std::make_unique<FakeDialogs>();
    platform.placement = std::make_unique<FakePlacement>();
    // The user's folders, where the program keeps its records, are the test's.
    auto folders = std::make_unique<FakeDesktopFolders>();
    folders->userFolders = Places::UserFolders{dir->filePath(QStringLiteral("config")), dir->path(),
                                               dir->path(), dir->filePath(QStringLiteral("state"))};
    folders->data = QStringList();
    platform.folders = std::move(folders);
    // The output file has to be set through platform.printer before platform is moved into Program
    // below.
    static_cast<QtPrinter &>(*platform.printer).device()->setOutputFileName(pdfPath());
    // The config file goes into dir->path(), the same folder handed to Program, so start reads the
    // defaults written here.
    ConfigFile::Write(QDir(dir->path()).filePath(ConfigFile::FileName), ConfigFile::Defaults());
    Program program(std::move(platform), dir->path());
    program.start(QString());
    program.print().PageTitle = {QStringLiteral("Ann Smith"), QStringLiteral("Brindlewax 4"),
                         QStringLiteral("March 2026")};
    // Ten entries a day, tasks in turn, long enough for a second page.
    const QStringList tasks = {QStringLiteral("DESIGN   "), QStringLiteral("CODE     "),
                               QStringLiteral("TEST     ")};
    for (int i = 0; i < 100; ++i) {
        // Ten entries share a day: entry 23 gets 23 / 10 + 1 = 3, so "03-03-26".
        const QString date = QStringLiteral("03-%1-26").arg(i / 10 + 1, 2, 10, QLatin1Char('0'));
        // Entry 23, for example, becomes "11:00 11:10   10 TEST      note 23": hour 8 + 23 % 10 =
        // 11, task 23 % 3 = 2.
        const QString line = QStringLiteral("%1:00 %1:10   10 %2 note %3")
                                 .arg(8 + i % 10, 2, 10, QLatin1Char('0'))
                                 .arg(tasks.at(i % 3))
                                 .arg(i);
        program.log().append(date, line);
    }
    QString title;
    answerDialog(true, &title);

    // trigger prints synchronously; the timer armed just above answers the dialog it opens.
    program.logWindow().mnuPrint->trigger();

    QCOMPARE(title, QStringLiteral("Print"));
    const QStringList pages = pdfPages(pdfPath());
    QVERIFY2(pages.size() >= 2, "the log runs on to a second page");

    // Column 5 of the printout is where the page title's name begins; the
    // page's margin shifts every column alike.
    const QStringList first = pages.constFirst().split(QLatin1Char('\n'));
    QCOMPARE(first.at(1).trimmed().left(9), QStringLiteral("Ann Smith"));
    // at() pads by column5 + column - 5 spaces, so at(5, s) lines s up with the name and at(9, s)
    // starts four columns further right; with column5 = 3, at(28, ...) begins with 26 spaces.
    const qsizetype column5 = first.at(1).indexOf(QStringLiteral("Ann Smith"));
    const auto at = [column5](int column, const QString &s) {
        return QString(column5 + column - 5, QLatin1Char(' ')) + s;
    };
    QCOMPARE(first.at(0), at(28, QStringLiteral("Brindlewax - Untitled")));
    // The name is padded to column5 + 27 characters, so the next field starts at column 32, and
    // padding that to 34 puts the last field at column 66.
    QCOMPARE(first.at(1), at(5, QStringLiteral("Ann Smith")).leftJustified(column5 + 27)
                              + QStringLiteral("Brindlewax 4").leftJustified(34)
                              + QStringLiteral("March 2026"));
    QVERIFY(first.at(2).trimmed().isEmpty());

    // Every entry, in order, at column 5, its date on the first of each day.
    QStringList printedEntries;
    QList<int> pageOfEntry;
    for (int page = 0; page < pages.size(); ++page) {
        const QStringList lines = pages.at(page).split(QLatin1Char('\n'));
        for (const QString &l : lines) {
            // Only entry lines contain " note ", so title and totals lines are never counted as
            // entries.
            if (l.contains(QStringLiteral(" note "))) {
                printedEntries << l;
                pageOfEntry << page;
            }
        }
    }
    QCOMPARE(printedEntries.size(), int(program.log().count()));
    for (int i = 0; i < printedEntries.size(); ++i) {
        // Each day's first entry (i % 10 == 0) shows its date; the rest get eight spaces, the
        // width of a date such as "03-01-26".
        const QString date = i % 10 == 0 ? program.log().date(i) : QString(8, QLatin1Char(' '));
        QCOMPARE(printedEntries.at(i), at(5, date + QLatin1Char(' ') + program.log().line(i)));
    }
    // First entry on page 0 and last on a later page prove the log runs across a page break.
    QCOMPARE(pageOfEntry.constFirst(), 0);
    QVERIFY(pageOfEntry.constLast() > 0);

    // The totals after an empty line, their tabs laid out as columns: the
    // first tab stop after column 5 is column 9.
    const QStringList last = pages.constLast().split(QLatin1Char('\n'));
    // The totals are located after the last entry on the last page: one empty line, then four
    // rows.
    const qsizetype end = last.indexOf(printedEntries.constLast());
    QVERIFY(end >= 0);
    // 100 entries of 10 minutes: i % 3 == 0 holds for 34 of them (0, 3, ..., 99), giving DESIGN
    // 340, while CODE and TEST get 33 each, 330, for a total of 1000.
    QCOMPARE(last.mid(end + 1, 5),
             QStringList({QString(), at(9, QStringLiteral("DESIGN    340")),
                          at(9, QStringLiteral("CODE      330")),
                          at(9, QStringLiteral("TEST      330")),
                          at(9, QStringLiteral("  Total   1000"))}));
}

void TestPrintPdf::unwritableFileIsReportedAsAFailure()
{
    QtPrinter printer;
    // The folder does not exist, so the write fails and EndDoc must return false.
    printer.device()->setOutputFileName(dir->filePath(QStringLiteral("no such folder/log.pdf")));
    printer.SetFont(QStringLiteral("Courier New"), 10);
    printer.PrintAt(5, QStringLiteral("lost"));
    printer.EndLine();
    QVERIFY(!printer.EndDoc());

    // The next document starts afresh.
    printer.device()->setOutputFileName(pdfPath());
    printer.PrintAt(5, QStringLiteral("kept"));
    QVERIFY(printer.EndDoc());
    QVERIFY(QFile::exists(pdfPath()));
}

bool TestPrintPdf::printLines(QtPrinter &printer, const QString &file)
{
    printer.device()->setOutputFileName(file);
    printer.SetFont(QStringLiteral("Courier New"), 10);
    // 300 lines with EndLine after each run to at least four pages, as the callers check.
    for (int i = 1; i <= 300; ++i) {
        printer.PrintAt(5, QStringLiteral("line %1").arg(i));
        printer.EndLine();
    }
    return printer.EndDoc();
}

void TestPrintPdf::chosenPageRangeOnly()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    // One printer serves both prints: first with the device's default range, then with a page
    // range set on that same device.
    QtPrinter printer;
    const QString all = dir->filePath(QStringLiteral("all.pdf"));
    QVERIFY(printLines(printer, all));
    const QStringList allPages = pdfPages(all);
    QVERIFY(allPages.size() >= 4);

    printer.device()->setPrintRange(QPrinter::PageRange);
    printer.device()->setFromTo(2, 3);
    QVERIFY(printLines(printer, pdfPath()));
    // Pages 2 to 3 counted from 1 are indexes 1 and 2 of allPages, hence mid(1, 2).
    QCOMPARE(pdfPages(pdfPath()), allPages.mid(1, 2));
}

void TestPrintPdf::copiesOnAFile_data()
{
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<int>("from"); // 0: every page
    QTest::addColumn<int>("to");
    // The sheets, as pages of the printout (from 1).
    QTest::addColumn<QList<int>>("sheets");
    // Collated copies repeat the whole range (2, 3, 2, 3); uncollated ones repeat each page in
    // turn (2, 2, 3, 3).
    QTest::newRow("two copies collated") << 2 << true << 2 << 3 << QList<int>{2, 3, 2, 3};
    QTest::newRow("two copies page by page") << 2 << false << 2 << 3 << QList<int>{2, 2, 3, 3};
    // from 0 sets no range, and the empty sheet list makes the expectation the whole document
    // three times.
    QTest::newRow("three copies of every page") << 3 << true << 0 << 0 << QList<int>();
}

// A PDF file makes no copies of its own: each copy is printed into it.
void TestPrintPdf::copiesOnAFile()
{
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, sheets);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QtPrinter printer;
    const QString all = dir->filePath(QStringLiteral("all.pdf"));
    QVERIFY(printLines(printer, all));
    const QStringList allPages = pdfPages(all);
    QVERIFY(allPages.size() >= 4);
    QStringList expected;
    // With no sheets listed, the expectation is all pages once per copy; otherwise each listed
    // page, counted from 1, maps to allPages.at(page - 1).
    if (sheets.isEmpty()) {
        for (int copy = 0; copy < copies; ++copy)
            expected += allPages;
    }
    for (const int page : sheets)
        expected << allPages.at(page - 1);

    // all.pdf was printed before these settings, with a single copy and every page, so it serves
    // as the reference.
    printer.device()->setCopyCount(copies);
    printer.device()->setCollateCopies(collate);
    if (from > 0) {
        printer.device()->setPrintRange(QPrinter::PageRange);
        printer.device()->setFromTo(from, to);
    }
    QVERIFY(printLines(printer, pdfPath()));
    QCOMPARE(pdfPages(pdfPath()), expected);
}

QTEST_MAIN(TestPrintPdf)
#include "tst_printpdf.moc"
