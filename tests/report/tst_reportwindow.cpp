/*
 * Drives the Tools > Report window through its widgets and checks what it shows against the log
 * that StartWithReportLog sets up. In that log, this week runs from Monday 2026-03-02 to
 * 2026-03-08 and today is 2026-03-04. Each case gets a fresh program from init, and cleanup
 * restores the default locale, so no locale or log edit reaches the next case. Most cases open the
 * window, change the period or grouping combo boxes or the date pickers, and then read the table
 * model, the note label, the chart or the clipboard after Copy.
 */
#include "ReportTestLog.h"
#include "TabStops.h"
#include "report/ReportChart.h"
#include "report/ReportFormat.h"
#include "report/ReportWindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

// Tools > Report: its periods, groups, table, notes and chart, on the
// platform's test doubles, with the locale pinned for each case.
class TestReportWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void opensFromTheToolsMenu();
    void table_data();
    void table();
    void pickedDaysMakeACustomRange();
    void pickersFollowThePeriod_data();
    void pickersFollowThePeriod();
    void typedFromLeavesToAlone();
    void notes_data();
    void notes();
    void chartNamesEveryBar();
    void followsTheLog();
    void screenReaderNamesEveryControl();

private:
    // Returns the window that OpenReport opens; each test keeps this reference and works its
    // widgets directly.
    ReportWindow &openReport() { return OpenReport(*t); }

    std::unique_ptr<TestProgram> t;
};

void TestReportWindow::init()
{
    // QTest calls init before every test function and every data row, so each one starts from a
    // log freshly set up by StartWithReportLog.
    t = StartWithReportLog();
}

void TestReportWindow::cleanup()
{
    QVERIFY(t->allAnswered());
    t.reset();
    // Cases pin their locale with QLocale::setDefault; restoring C here keeps one row's locale
    // from leaking into the next.
    QLocale::setDefault(QLocale::c());
}

void TestReportWindow::opensFromTheToolsMenu()
{
    LogWindow &main = t->program->logWindow();
    // Ctrl+R reaches the report from the main window's menu.
    QCOMPARE(main.mnuReport->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    // No report window exists until it is first opened.
    QVERIFY(!t->program->report().hasReportWindow());
    ReportWindow &window = openReport();
    QVERIFY(window.isVisible());
    QCOMPARE(window.windowTitle(), QStringLiteral("Report"));
    // Under the default C locale the week starts on Monday, so This Week shows 2026-03-02 to
    // 2026-03-08.
    QCOMPARE(window.cboPeriod->currentText(), QStringLiteral("This Week"));
    QCOMPARE(window.cboGroup->currentText(), QStringLiteral("By Day"));
    QCOMPARE(window.dtpFrom->date(), QDate(2026, 3, 2));
    QCOMPARE(window.dtpTo->date(), QDate(2026, 3, 8));
    QAbstractItemModel *table = window.grdReport->model();
    // Two days with entries, plus the Total row.
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Date"));
    QCOMPARE(table->index(1, 0).data().toString(), QStringLiteral("2026-03-04"));
    QCOMPARE(table->index(2, 0).data().toString(), QStringLiteral("Total"));
    QCOMPARE(table->index(2, 1).data().toString(), QStringLiteral("0:45"));
    QCOMPARE(table->index(2, 2).data().toString(), QStringLiteral("0.75"));
    // The chart, drawn by hand, tells its figures to assistive tools.
    QCOMPARE(window.picChart->accessibleDescription(),
             QStringLiteral("2026-03-02: 0:20; 2026-03-04: 0:25"));
}

void TestReportWindow::table_data()
{
    // Each row gives a locale, the period and grouping to choose, and the exact text Copy must put
    // on the clipboard; table also checks the model against that text.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("grouping");
    QTest::addColumn<QString>("copied");
    // The locale decides the first day of the week: Monday in the United Kingdom and Sunday in the
    // United States. Germany adds the decimal comma.
    const QLocale monday(QLocale::English, QLocale::UnitedKingdom);
    const QLocale sunday(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);

    QTest::newRow("this week from Monday by day")
        << monday << "This Week" << "By Day"
        << "Date\tTime\tHours\n2026-03-02\t0:20\t0.33\n2026-03-04\t0:25\t0.42\nTotal\t0:45\t0.75\n";
    // From Sunday, this week is 2026-03-01 to 2026-03-07, so it takes in the 0:30 logged on
    // 2026-03-01: 30 + 20 + 25 = 75 minutes, or 1:15.
    QTest::newRow("this week from Sunday by day")
        << sunday << "This Week" << "By Day"
        << "Date\tTime\tHours\n2026-03-01\t0:30\t0.50\n2026-03-02\t0:20\t0.33\n"
           "2026-03-04\t0:25\t0.42\nTotal\t1:15\t1.25\n";
    QTest::newRow("last week from Monday by task")
        << monday << "Last Week" << "By Task"
        << "Task\tTime\tHours\nDESIGN\t1:30\t1.50\nCODE\t0:30\t0.50\nTotal\t2:00\t2.00\n";
    // From Sunday, last week is 2026-02-22 to 2026-02-28, which leaves out the 0:30 of 2026-03-01:
    // the Monday week's 2:00 minus 0:30 gives 1:30.
    QTest::newRow("last week from Sunday by week")
        << sunday << "Last Week" << "By Week"
        << "Week of\tTime\tHours\n2026-02-22\t1:30\t1.50\nTotal\t1:30\t1.50\n";
    QTest::newRow("this month by day and task")
        << monday << "This Month" << "By Day and Task"
        << "Date\tTask\tTime\tHours\n2026-03-01\tDESIGN\t0:30\t0.50\n2026-03-02\tTEST\t0:20\t0.33\n"
           "2026-03-04\tCODE\t0:25\t0.42\nTotal\t\t1:15\t1.25\n";
    // All takes in a dateless line, shown as "no date" with an empty task and 0:00.
    QTest::newRow("all by week and task, short line under no date")
        << monday << "All" << "By Week and Task"
        << "Week of\tTask\tTime\tHours\n2026-02-23\tDESIGN\t1:30\t1.50\n"
           "2026-02-23\tCODE\t0:30\t0.50\n2026-03-02\tCODE\t0:25\t0.42\n"
           "2026-03-02\tTEST\t0:20\t0.33\nno date\t\t0:00\t0.00\nTotal\t\t2:45\t2.75\n";
    QTest::newRow("today by task") << monday << "Today" << "By Task"
                                   << "Task\tTime\tHours\nCODE\t0:25\t0.42\nTotal\t0:25\t0.42\n";
    // With nothing logged, the table still keeps its Total row at 0:00.
    QTest::newRow("yesterday, nothing logged") << monday << "Yesterday" << "By Day"
                                               << "Date\tTime\tHours\nTotal\t0:00\t0.00\n";
    QTest::newRow("decimal comma")
        << german << "This Week" << "By Day"
        << "Date\tTime\tHours\n2026-03-02\t0:20\t0,33\n2026-03-04\t0:25\t0,42\nTotal\t0:45\t0,75\n";
}

void TestReportWindow::table()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, period);
    QFETCH(QString, grouping);
    QFETCH(QString, copied);
    // The locale is set before the window is opened, so the report is first built under it.
    QLocale::setDefault(locale);
    ReportWindow &window = openReport();
    window.cboPeriod->setCurrentIndex(window.cboPeriod->findText(period));
    window.cboGroup->setCurrentIndex(window.cboGroup->findText(grouping));

    // The table shows what Copy puts on the clipboard.
    const QStringList rows = copied.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QAbstractItemModel *table = window.grdReport->model();
    // Model rows match the copied lines that follow the header, the Total row included.
    QCOMPARE(table->rowCount(), rows.size() - 1);
    for (int r = 1; r < rows.size(); ++r) {
        const QStringList cells = rows.at(r).split(QLatin1Char('\t'));
        QCOMPARE(table->columnCount(), cells.size());
        for (int c = 0; c < cells.size(); ++c)
            QCOMPARE(table->index(r - 1, c).data().toString(), cells.at(c));
    }
    QTest::mouseClick(window.cmdCopy, Qt::LeftButton);
    // The clipboard must hold exactly one text: the whole copied table.
    QCOMPARE(t->clipboard->texts, QStringList{copied});
}

void TestReportWindow::pickedDaysMakeACustomRange()
{
    ReportWindow &window = openReport();
    window.cboGroup->setCurrentIndex(window.cboGroup->findText(QStringLiteral("By Task")));
    // Changing a date by hand switches the period to Custom Range at once, before the second date
    // is even set.
    window.dtpFrom->setDate(QDate(2026, 2, 28));
    QCOMPARE(window.cboPeriod->currentText(), QStringLiteral("Custom Range"));
    window.dtpTo->setDate(QDate(2026, 3, 1));
    QTest::mouseClick(window.cmdCopy, Qt::LeftButton);
    // 2026-02-28 to 2026-03-01 holds 0:30 of CODE and 0:30 of DESIGN.
    QCOMPARE(t->clipboard->texts.last(),
             QStringLiteral("Task\tTime\tHours\nCODE\t0:30\t0.50\nDESIGN\t0:30\t0.50\n"
                            "Total\t1:00\t1.00\n"));

    window.cboPeriod->setCurrentIndex(window.cboPeriod->findText(QStringLiteral("All")));
    // All has no dates to pick, so the pickers are disabled. A named period such as Last Month
    // enables them again and fills in its days.
    QVERIFY(!window.dtpFrom->isEnabled());
    window.cboPeriod->setCurrentIndex(window.cboPeriod->findText(QStringLiteral("Last Month")));
    QVERIFY(window.dtpFrom->isEnabled());
    QCOMPARE(window.dtpFrom->date(), QDate(2026, 2, 1));
    QCOMPARE(window.dtpTo->date(), QDate(2026, 2, 28));
}

void TestReportWindow::pickersFollowThePeriod_data()
{
    QTest::addColumn<QStringList>("periods"); // chosen one after the other
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("total");
    // All shows the span from the first to the last dated entry, but the pickers cannot be edited.
    QTest::newRow("all shows the days of the entries")
        << QStringList{"All"} << QDate(2026, 2, 27) << QDate(2026, 3, 4) << false << "2:45";
    // Switching to Custom Range keeps the dates already showing and only enables the pickers.
    QTest::newRow("a custom range after all starts from them")
        << QStringList{"All", "Custom Range"} << QDate(2026, 2, 27) << QDate(2026, 3, 4) << true
        << "2:45";
    QTest::newRow("a custom range after last month starts from it")
        << QStringList{"Last Month", "Custom Range"} << QDate(2026, 2, 1) << QDate(2026, 2, 28)
        << true << "1:30";
}

void TestReportWindow::pickersFollowThePeriod()
{
    QFETCH(QStringList, periods);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(bool, enabled);
    QFETCH(QString, total);
    ReportWindow &window = openReport();
    // Periods are chosen in order, as a user would choose them, so each later choice starts from
    // the dates the earlier one left.
    for (const QString &period : periods)
        window.cboPeriod->setCurrentIndex(window.cboPeriod->findText(period));
    QCOMPARE(window.dtpFrom->date(), from);
    QCOMPARE(window.dtpTo->date(), to);
    QCOMPARE(window.dtpFrom->isEnabled(), enabled);
    QCOMPARE(window.dtpTo->isEnabled(), enabled);
    QAbstractItemModel *table = window.grdReport->model();
    // The last row is the Total, and under By Day column 1 is its Time.
    QCOMPARE(table->index(table->rowCount() - 1, 1).data().toString(), total);
}

// The days of a custom range are the user's: typing a first day after the
// last leaves the last as it was and says what is wrong.
void TestReportWindow::typedFromLeavesToAlone()
{
    ReportWindow &window = openReport(); // this week, 2026-03-02 to 2026-03-08
    window.cboPeriod->setCurrentIndex(window.cboPeriod->findText(QStringLiteral("Custom Range")));
    // Typing into the day section changes only the day, so From becomes 2026-03-20, which is after
    // To.
    window.dtpFrom->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(window.dtpFrom, QStringLiteral("20"));
    QCOMPARE(window.dtpFrom->date(), QDate(2026, 3, 20));
    // To is not pushed forward to match.
    QCOMPARE(window.dtpTo->date(), QDate(2026, 3, 8));
    QCOMPARE(window.cboPeriod->currentText(), QStringLiteral("Custom Range"));
    QVERIFY(window.lblNote->isVisible());
    QCOMPARE(window.lblNote->text(), QStringLiteral("From comes after To"));
    // A range whose From is after its To gives no rows, only the total.
    QCOMPARE(window.grdReport->model()->rowCount(), 1); // the total alone
}

void TestReportWindow::notes_data()
{
    QTest::addColumn<QString>("period");
    QTest::addColumn<QStringList>("today"); // lines added for today
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("total");
    // The note label is hidden when there is nothing to say.
    QTest::newRow("entries, nothing to say") << "This Week" << QStringList() << "" << "0:45";
    QTest::newRow("a period without entries")
        << "Yesterday" << QStringList() << "No entries in this period" << "0:00";
    // Two lines of 9E99 minutes make the sum stop at the largest qint64 count, 153722867280912930
    // hours and 7 minutes, and the note says the total is too large.
    QTest::newRow("a sum too large")
        << "Today"
        << QStringList{"09:00 10:00 9E99 CODE      ", "09:00 10:00 9E99 CODE      "}
        << ReportFormat::TooLargeText << "153722867280912930:07";
}

void TestReportWindow::notes()
{
    QFETCH(QString, period);
    QFETCH(QStringList, today);
    QFETCH(QString, note);
    QFETCH(QString, total);
    // The lines are added before the window opens, so the report's first build already holds them.
    for (const QString &line : today)
        t->program->log().append(QStringLiteral("03-04-26"), line);
    ReportWindow &window = openReport();
    window.cboPeriod->setCurrentIndex(window.cboPeriod->findText(period));
    // A hidden label counts as an empty note.
    QCOMPARE(window.lblNote->isVisible() ? window.lblNote->text() : QString(), note);
    QAbstractItemModel *table = window.grdReport->model();
    QCOMPARE(table->index(table->rowCount() - 1, 1).data().toString(), total);
}

// A bar whose name is too wide for it shows as much of the name as fits,
// as every other bar shows its name, and the days lose their year alike.
void TestReportWindow::chartNamesEveryBar()
{
    t->program->log().append(QStringLiteral("03-04-26"), QStringLiteral("09:00 09:40   40 COMPILE   "));
    ReportWindow &window = openReport();
    window.cboGroup->setCurrentIndex(window.cboGroup->findText(QStringLiteral("By Day and Task")));
    // Three bars, each as wide as the wider of two short names.
    const QFontMetrics metrics = window.picChart->fontMetrics();
    // room is one pixel more than the wider of the two short names, so both fit whole; 03-04
    // COMPILE, checked next, must not fit.
    const int room = qMax(metrics.horizontalAdvance(QStringLiteral("03-02 TEST")),
                          metrics.horizontalAdvance(QStringLiteral("03-04 CODE")))
        + 1;
    QVERIFY(metrics.horizontalAdvance(QStringLiteral("03-04 COMPILE")) > room);
    window.picChart->resize(3 * room + 8 + 2, window.picChart->height()); // 4 pixels each side
    // This week by day and task gives three bars: TEST on 03-02, then CODE and COMPILE on 03-04.
    // The day names drop their year.
    const QStringList names = window.picChart->barNames();
    QCOMPARE(names.size(), 3);
    QCOMPARE(names.at(0), QStringLiteral("03-02 TEST"));
    QCOMPARE(names.at(1), QStringLiteral("03-04 CODE"));
    // The long name is cut at the right to the bar's width, exactly as QFontMetrics elides it.
    QCOMPARE(names.at(2), metrics.elidedText(QStringLiteral("03-04 COMPILE"), Qt::ElideRight, room));
    // The cut must still leave the day and the first letter of the task.
    QVERIFY2(names.at(2).startsWith(QStringLiteral("03-04 C")), qPrintable(names.at(2)));
}

void TestReportWindow::followsTheLog()
{
    ReportWindow &window = openReport();
    QAbstractItemModel *table = window.grdReport->model();
    // The open window follows the log at once: 45 + 60 = 105 minutes, or 1:45.
    t->program->log().append(QStringLiteral("03-04-26"), QStringLiteral("09:00 10:00   60 TEST      "));
    QCOMPARE(table->index(table->rowCount() - 1, 1).data().toString(), QStringLiteral("1:45"));
    // Removing that line brings the total back to 0:45.
    t->program->log().removeLast();
    QCOMPARE(table->index(table->rowCount() - 1, 1).data().toString(), QStringLiteral("0:45"));

    // A closed window catches up when it opens again.
    window.close();
    t->program->log().clear();
    openReport();
    // table was taken before the window closed, so this also relies on the window keeping the same
    // model across close and reopen. After the log is cleared, only the Total row remains.
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->index(0, 1).data().toString(), QStringLiteral("0:00"));
}

// Every control the Tab key reaches has a name a screen reader reads, and
// Tab reaches them in the order they stand, left to right and top to bottom.
void TestReportWindow::screenReaderNamesEveryControl()
{
    ReportWindow &window = openReport();
    const QStringList names = AccessibleTabStops(window);
    // The combo boxes are read with their current choice, as in Period: This Week.
    QCOMPARE(names, QStringList({"Period: This Week", "First day", "Last day",
                                 "Group: By Day", "Report", "Copy", "Export...", "Print...",
                                 "Close"}));
}

// The window's widgets need a QApplication, which QTEST_MAIN provides.
QTEST_MAIN(TestReportWindow)
#include "tst_reportwindow.moc"
