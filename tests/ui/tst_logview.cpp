/*
 * Checks how the main window shows the TimeLog in its list, using a fresh TestProgram for each
 * test. It covers the commands the menus gain, the Show Dates option and its saved preference, and
 * the drawn rows: the date column, the rule between days, row width and scrolling. It also checks
 * what accessibility reports, the context menu, and copying chosen entries. Drawing is checked by
 * grabbing widgets to images and comparing pixels with palette colours through rowImage() and
 * inked(). choose() sets the selection straight through the selection model. Commands that ask a
 * question get their answer queued first, and cleanup() checks t->allAnswered().
 */
#include "TestProgram.h"
#include "app/LogWindow.h"
#include "log/TimeLog.h"

#include <QAccessible>
#include <QAction>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

// How the main window shows the log beside what its menus always did: the
// date column, the rule between days, what a screen reader reads, the
// commands on chosen entries and their context menu.
class TestLogView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void addedCommands_data();
    void addedCommands();
    void showDatesIsRemembered();
    void dateColumn_data();
    void dateColumn();
    void ruleBetweenDays_data();
    void ruleBetweenDays();
    void screenReaderHearsTheDate();
    void largeLogWithDatesScrollsToTheEnd();
    void widestLineSetsTheWidth_data();
    void widestLineSetsTheWidth();
    void headerScrollsWithTheList();
    void lastEntryShowsWholeAboveTheScrollBar_data();
    void lastEntryShowsWholeAboveTheScrollBar();
    void contextMenuFollowsTheChoice();
    void scrolledListShowsOneOffset();
    void copy_data();
    void copy();

private:
    LogWindow &window() { return t->program->logWindow(); }
    TimeLog &log() { return t->program->log(); }
    void choose(const QList<int> &rows);
    // The row as drawn, and whether it holds any mark on the list's
    // background between the x positions given.
    QImage rowImage(int row);
    // top defaults to 1, which skips the first pixel row of the image, where a rule between days
    // may be drawn.
    bool inked(const QImage &image, int from, int to, int top = 1);
    std::unique_ptr<TestProgram> t;
};

void TestLogView::init()
{
    t = std::make_unique<TestProgram>();
    t->start();
}

void TestLogView::cleanup()
{
    QVERIFY(t->allAnswered());
    t.reset();
}

void TestLogView::choose(const QList<int> &rows)
{
    QItemSelectionModel *selection = window().List1->selectionModel();
    selection->clear();
    for (int row : rows)
        selection->select(log().index(row), QItemSelectionModel::Select);
    // NoUpdate moves the current index without selecting or deselecting anything, so the selection
    // built above stays exactly as given. An empty list only clears the selection.
    if (!rows.isEmpty())
        selection->setCurrentIndex(log().index(rows.last()), QItemSelectionModel::NoUpdate);
}

QImage TestLogView::rowImage(int row)
{
    QListView *list = window().List1;
    // visualRect is in viewport coordinates, so grabbing that rectangle of the viewport yields
    // just this row as drawn.
    return list->viewport()->grab(list->visualRect(log().index(row))).toImage();
}

bool TestLogView::inked(const QImage &image, int from, int to, int top)
{
    // Any pixel that differs from the Base colour counts as ink, whether text or rule. x is capped
    // at the image width, so a "to" past the row's edge is harmless.
    const QRgb base = window().List1->palette().color(QPalette::Base).rgb();
    for (int y = top; y < image.height(); ++y)
        for (int x = from; x < qMin(to, image.width()); ++x)
            if (image.pixel(x, y) != base)
                return true;
    return false;
}

void TestLogView::addedCommands_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QList<QKeySequence>>("keys");
    using Keys = QList<QKeySequence>;
    // Each command must be found by object name and must be an action of the named menu, with this
    // caption and exactly these shortcuts. Show Dates has no shortcut.
    QTest::newRow("Undo") << "mnuEdit" << "mnuUndo" << "&Undo" << Keys{QKeySequence("Ctrl+Z")};
    QTest::newRow("Redo") << "mnuEdit" << "mnuRedo" << "&Redo"
                          << Keys{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")};
    QTest::newRow("Edit Entry") << "mnuTools" << "mnuEditEntry" << "&Edit Entry..."
                                << Keys{QKeySequence("Ctrl+E")};
    QTest::newRow("Delete Entry") << "mnuTools" << "mnuDeleteEntry" << "&Delete Entry"
                                  << Keys{QKeySequence("Shift+Del")};
    QTest::newRow("Show Dates") << "mnuOptions" << "mnuShowDates" << "Show Dates" << Keys{};
}

void TestLogView::addedCommands()
{
    QFETCH(QString, menu);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QList<QKeySequence>, keys);
    auto *m = window().menuBar()->findChild<QMenu *>(menu);
    QVERIFY(m);
    auto *action = window().findChild<QAction *>(name);
    QVERIFY2(action, qPrintable(name));
    QVERIFY(m->actions().contains(action));
    QCOMPARE(action->text(), caption);
    // shortcuts() is compared as a whole list, so Redo needs both keys, in this order.
    QCOMPARE(action->shortcuts(), keys);
}

void TestLogView::showDatesIsRemembered()
{
    const QString plain = QStringLiteral(" Start Stop Delta Task      Comment");
    QAction *showDates = window().mnuShowDates;
    QVERIFY(showDates->isCheckable());
    QVERIFY(!showDates->isChecked());
    QCOMPARE(window().colStart->text(), plain);

    showDates->trigger();
    QVERIFY(showDates->isChecked());
    // The header gains nine characters before Start, the length of an MM-DD-YY date plus one
    // blank.
    QCOMPARE(window().colStart->text(), QStringLiteral(" Date     Start Stop Delta Task      Comment"));
    // The choice is written to the preferences double under ShowDates as soon as it changes.
    QCOMPARE(t->preferences->values.value(QStringLiteral("ShowDates")), QVariant(true));

    // The next start shows the dates from the first.
    TestProgram next;
    // The second program starts from the first one's stored preferences, so its checked state can
    // come only from ShowDates.
    next.preferences->values = t->preferences->values;
    next.start();
    QVERIFY(next.program->logWindow().mnuShowDates->isChecked());
    QCOMPARE(next.program->logWindow().colStart->text(), window().colStart->text());

    // Turning the option off restores the plain header and stores false.
    showDates->trigger();
    QCOMPARE(window().colStart->text(), plain);
    QCOMPARE(t->preferences->values.value(QStringLiteral("ShowDates")), QVariant(false));
}

void TestLogView::dateColumn_data()
{
    QTest::addColumn<bool>("dates");
    QTest::newRow("dates shown") << true;
    QTest::newRow("dates hidden") << false;
}

// The date stands in a column of its own before the line, and every line
// still fits whole beside it.
void TestLogView::dateColumn()
{
    QFETCH(bool, dates);
    const QString line = QStringLiteral("09:05 09:50   45 CODE      ") + QString(40, QLatin1Char('x'));
    log().append(QStringLiteral("03-02-26"), QString()); // an empty line shows the date alone
    log().append(QStringLiteral("03-02-26"), line);
    window().SetShowDates(dates);

    const QFontMetrics metrics(window().List1->font());
    // The date column is measured as eight date characters and a blank. An empty row may carry ink
    // left of that only when dates are shown, and none past the column plus a 4-pixel margin.
    const int column = metrics.horizontalAdvance(QStringLiteral("00-00-00 "));
    const QImage empty = rowImage(0);
    QCOMPARE(inked(empty, 0, column), dates);
    QVERIFY(!inked(empty, column + 4, empty.width()));
    // Row 1 must be wide enough for its whole line, plus the date when shown, so no text is cut
    // off at the right.
    const int needed = metrics.horizontalAdvance((dates ? QStringLiteral("03-02-26 ") : QString()) + line);
    QVERIFY(window().List1->visualRect(log().index(1)).width() >= needed);
    // The row with an empty line keeps the height of a filled one.
    QCOMPARE(window().List1->visualRect(log().index(0)).height(),
             window().List1->visualRect(log().index(1)).height());
}

void TestLogView::ruleBetweenDays_data()
{
    QTest::addColumn<bool>("dates");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("rule");
    // Under both settings the first two entries share a date and the third falls on the next day,
    // so only row 2 expects the rule.
    for (const bool dates : {false, true}) {
        const char *shown = dates ? "dates shown" : "dates hidden";
        QTest::addRow("%s, first entry", shown) << dates << 0 << false;
        QTest::addRow("%s, same day", shown) << dates << 1 << false;
        QTest::addRow("%s, next day", shown) << dates << 2 << true;
    }
}

// A thin line runs along the top of an entry whose date is not that of the
// entry above.
void TestLogView::ruleBetweenDays()
{
    QFETCH(bool, dates);
    QFETCH(int, row);
    QFETCH(bool, rule);
    // Empty lines keep the rows free of text, so only dates and the rule can mark them.
    for (const char *date : {"03-02-26", "03-02-26", "03-03-26"})
        log().append(QString::fromLatin1(date), QString());
    window().SetShowDates(dates);
    const QImage image = rowImage(row);
    const QRgb mid = window().List1->palette().color(QPalette::Mid).rgb();
    // Counts the pixels of the Mid palette colour on the row's top line.
    int marked = 0;
    for (int x = 0; x < image.width(); ++x)
        marked += image.pixel(x, 0) == mid;
    // A rule must span the whole width, and without one no Mid pixel may sit on that line, so a
    // partial rule fails one of the two checks.
    QCOMPARE(marked == image.width(), rule);
    QVERIFY(marked == 0 || rule);
}

void TestLogView::screenReaderHearsTheDate()
{
    log().append(QStringLiteral("03-02-26"), QStringLiteral("09:05 09:12    8 DESIGN    "));
    log().append(QStringLiteral("03-03-26"), QStringLiteral("10:00 10:30   30 CODE      "));
    // Show Dates is off here, yet each row's accessible name must start with its date and a blank.
    // The failure message lists everything heard, joined by "|".
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(window().List1);
    QVERIFY(list);
    QStringList heard;
    for (int i = 0; i < list->childCount(); ++i)
        heard << list->child(i)->text(QAccessible::Name);
    QVERIFY2(heard.contains(QStringLiteral("03-02-26 09:05 09:12    8 DESIGN    ")),
             qPrintable(heard.join(QLatin1Char('|'))));
    QVERIFY(heard.contains(QStringLiteral("03-03-26 10:00 10:30   30 CODE      ")));
}

void TestLogView::largeLogWithDatesScrollsToTheEnd()
{
    QStringList dates, lines;
    for (int i = 0; i < 100000; ++i) {
        // i / 1000 % 28 + 1 changes the day every 1000 entries and wraps after 28. Entry 27999
        // gets day 28, and entry 28000 gets day 01 again.
        dates << QStringLiteral("05-%1-00").arg(i / 1000 % 28 + 1, 2, 10, QLatin1Char('0'));
        lines << QStringLiteral("09:05 09:50   45 DESIGN    %1").arg(i);
    }
    window().SetShowDates(true);
    log().appendAll(dates, lines);
    window().ScrollToLastEntry();
    QListView *list = window().List1;
    const QModelIndex last = log().index(99999);
    // The last of the 100000 rows must at least partly intersect the viewport after
    // ScrollToLastEntry.
    QVERIFY(list->viewport()->rect().intersects(list->visualRect(last)));
}

void TestLogView::widestLineSetsTheWidth_data()
{
    QTest::addColumn<QStringList>("steps"); // after a short entry and a long one
    QTest::addColumn<bool>("dates");
    QTest::addColumn<bool>("wide"); // the rows still take the long line whole
    QTest::newRow("long comment on the second row") << QStringList() << false << true;
    QTest::newRow("the same with dates") << QStringList() << true << true;
    // Deleting the long row or shortening its comment must narrow the rows and the scroll range.
    // Undoing the delete, or clearing and then undoing, must widen them again.
    QTest::newRow("long entry deleted") << QStringList{"delete"} << false << false;
    QTest::newRow("its deletion undone") << QStringList{"delete", "undo"} << false << true;
    QTest::newRow("long comment replaced") << QStringList{"comment"} << false << false;
    QTest::newRow("log cleared, then back") << QStringList{"clear", "undo"} << false << true;
}

// Every row is as wide as the widest line of the log, whichever row holds
// it, and narrows again when that line goes; the sideways scroll bar reaches
// the end of the widest line.
void TestLogView::widestLineSetsTheWidth()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, dates);
    QFETCH(bool, wide);
    const QString head = QStringLiteral("09:05 09:50   45 CODE      ");
    const QString comment = QStringLiteral("met the supplier about the spring order, then wrote up "
                                           "the notes, the open questions and who answers each "
                                           "of them, and by which dates.");
    // Pins the comment at 134 characters, so a change of wording cannot quietly shorten the long
    // line.
    QCOMPARE(comment.size(), 134);
    window().SetShowDates(dates);
    log().append(QStringLiteral("03-02-26"), head + QStringLiteral("short"));
    log().append(QStringLiteral("03-02-26"), head + comment);
    for (const QString &step : steps) {
        if (step == QLatin1String("delete")) {
            choose({1});
            window().mnuDeleteEntry->trigger();
        } else if (step == QLatin1String("undo")) {
            window().mnuUndo->trigger();
        } else if (step == QLatin1String("comment")) {
            choose({1});
            // The Add Comment box is answered "short", which replaces the long comment, so row 1
            // no longer holds the widest line.
            t->dialogs->answerInput(QStringLiteral("short"));
            window().mnuAddComment->trigger();
        } else if (step == QLatin1String("clear")) {
            // Clear Log asks for confirmation, and Yes is queued so the log is cleared.
            t->dialogs->answerMessage(MsgBoxResult::Yes);
            window().mnuClearLog->trigger();
        }
    }
    // Pending events are processed so the scroll range and row widths reflect the last step.
    QCoreApplication::processEvents();

    QListView *list = window().List1;
    const QFontMetrics metrics(list->font());
    const QString date = dates ? QStringLiteral("03-02-26 ") : QString();
    const int needed = metrics.horizontalAdvance(date + head + comment);
    // The farthest x the list can show is the scroll maximum plus the visible width. It must reach
    // the end of the long line exactly when that line is still in the log.
    const int reach = list->horizontalScrollBar()->maximum() + list->viewport()->width();
    QCOMPARE(reach >= needed, wide);
    // Row 0 holds the short line, yet it must be as wide as the long one whenever the long line
    // remains.
    QCOMPARE(list->visualRect(log().index(0)).width() >= needed, wide);
}

// Scrolled sideways, the header's captions move with the columns below them.
void TestLogView::headerScrollsWithTheList()
{
    log().append(QStringLiteral("03-02-26"),
                 QStringLiteral("09:05 09:50   45 CODE      ") + QString(134, QLatin1Char('x')));
    QCoreApplication::processEvents();
    QScrollBar *bar = window().List1->horizontalScrollBar();
    const int by = 40;
    // The line must be long enough for the list to scroll sideways by 40 pixels.
    QVERIFY(bar->maximum() >= by);
    const QImage before = window().colStart->grab().toImage();
    bar->setValue(by);
    const QImage after = window().colStart->grab().toImage();
    QCOMPARE(after.size(), before.size());
    // After the scroll, each header pixel at x must equal the one that was at x + 40, so the
    // captions moved left together with the list's columns.
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x + by < after.width(); ++x)
            QCOMPARE(after.pixel(x, y), before.pixel(x + by, y));
}

// A log whose lines are wider than the list brings in the sideways scroll
// bar; the last entry still shows whole above it once the window settles.
void TestLogView::lastEntryShowsWholeAboveTheScrollBar_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("dates");
    QTest::newRow("a few entries") << 30 << false;
    QTest::newRow("a few entries with dates") << 30 << true;
    QTest::newRow("many entries") << 5000 << false;
}

void TestLogView::lastEntryShowsWholeAboveTheScrollBar()
{
    QFETCH(int, entries);
    QFETCH(bool, dates);
    window().SetShowDates(dates);
    // Starts from an empty list, where no sideways scroll bar may show.
    QCoreApplication::processEvents();
    QListView *list = window().List1;
    QVERIFY(!list->horizontalScrollBar()->isVisible());
    QStringList entryDates, lines;
    for (int i = 0; i < entries; ++i) {
        entryDates << QStringLiteral("05-01-26");
        lines << QStringLiteral("09:05 09:50   45 DESIGN    a comment long enough to be "
                                "wider than the list itself %1")
                     .arg(i);
    }
    log().appendAll(entryDates, lines);
    window().ScrollToLastEntry();
    QCoreApplication::processEvents();
    QVERIFY(list->horizontalScrollBar()->isVisible());
    // The row is whole when its top is at or below 0 and its bottom at or above the viewport's
    // bottom, both in viewport coordinates. The failure message gives those numbers.
    const QRect last = list->visualRect(log().index(entries - 1));
    QVERIFY2(last.top() >= 0 && last.bottom() <= list->viewport()->rect().bottom(),
             qPrintable(QStringLiteral("last row at %1..%2, viewport height %3")
                            .arg(last.top())
                            .arg(last.bottom())
                            .arg(list->viewport()->height())));
}

// The context menu offers the commands on chosen entries, and they can be
// used only while entries are chosen.
void TestLogView::contextMenuFollowsTheChoice()
{
    QListView *list = window().List1;
    // ActionsContextMenu builds the context menu from the list's own actions, so their order and
    // enabled states are what a user sees.
    QCOMPARE(list->contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList offered;
    for (QAction *a : list->actions())
        offered << a->text();
    QCOMPARE(offered,
             QStringList({"&Edit Entry...", "&Delete Entry", "&Add Comment...", "&Copy"}));
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);

    // Counts how many of the list's actions are enabled.
    auto usable = [list] {
        int n = 0;
        for (QAction *a : list->actions())
            n += a->isEnabled();
        return n;
    };
    log().append(QStringLiteral("03-02-26"), QStringLiteral("09:05 09:12    8 DESIGN    "));
    log().append(QStringLiteral("03-02-26"), QStringLiteral("09:15 09:20    6 CODE      "));
    // With nothing chosen none are usable. Choosing a row enables all four, and both deleting the
    // chosen entry and clearing the log leave nothing chosen, so all four go off again.
    QCOMPARE(usable(), 0);
    choose({1});
    QCOMPARE(usable(), 4);
    window().mnuDeleteEntry->trigger();
    QCOMPARE(usable(), 0);
    choose({0});
    QCOMPARE(usable(), 4);
    t->dialogs->answerMessage(MsgBoxResult::Yes);
    window().mnuClearLog->trigger();
    QCOMPARE(usable(), 0);
}

void TestLogView::copy_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<bool>("keys");
    QTest::addColumn<QString>("copied");
    QTest::newRow("one entry") << QList<int>{1} << false
                               << "03-03-26 00:00 00:00  -10 CODE       Interrupted";
    // Copying writes each chosen entry's date, a blank and its line, joined by newlines. Rows 2
    // and 0 come out in log order even though they were chosen in the opposite order.
    QTest::newRow("two, in log order, by Ctrl+C")
        << QList<int>{2, 0} << true
        << "03-02-26 09:05 09:12    8 DESIGN    \n03-03-26 10:00 10:30   30 CODE      ";
}

void TestLogView::copy()
{
    QFETCH(QList<int>, rows);
    QFETCH(bool, keys);
    QFETCH(QString, copied);
    log().append(QStringLiteral("03-02-26"), QStringLiteral("09:05 09:12    8 DESIGN    "));
    log().append(QStringLiteral("03-03-26"), QStringLiteral("00:00 00:00  -10 CODE       Interrupted"));
    log().append(QStringLiteral("03-03-26"), QStringLiteral("10:00 10:30   30 CODE      "));
    choose(rows);
    if (keys) {
        // The window must be active for Ctrl+C to be delivered as a key press that the list can
        // act on.
        window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window()));
        QTest::keyClick(window().List1, Qt::Key_C, Qt::ControlModifier);
    } else {
        window().mnuCopy->trigger();
    }
    // Exactly one clipboard write is recorded, and copying leaves the log's three entries in
    // place.
    QCOMPARE(t->clipboard->texts, QStringList({copied}));
    QCOMPARE(log().count(), 3);
}

// After a scroll, what the screen shows of the list is what the list draws
// at its new place, row for row.
void TestLogView::scrolledListShowsOneOffset()
{
    QStringList dates, lines;
    for (int i = 0; i < 200; ++i) {
        dates << QStringLiteral("05-07-00");
        lines << QStringLiteral("09:05 09:50   45 DESIGN    entry %1").arg(i);
    }
    log().appendAll(dates, lines);
    window().ScrollToLastEntry();
    QCoreApplication::processEvents();
    QListView *list = window().List1;
    QScrollBar *bar = list->verticalScrollBar();
    // Scrolls up by the height of nine rows from the end of the list.
    bar->setValue(bar->value() - 9 * list->visualRect(log().index(0)).height());
    QCoreApplication::processEvents();

    QWidget *viewport = list->viewport();
    // The viewport's top-left corner in window coordinates, so the same area can be grabbed from
    // the screen.
    const QPoint at = viewport->mapTo(&window(), QPoint(0, 0));
    // grabWindow reads what the screen actually shows, while viewport->grab() renders the widget
    // afresh. Both are converted to RGB32 so the formats match before the comparison.
    const QImage shown = window().screen()
                             ->grabWindow(window().winId(), at.x(), at.y(), viewport->width(),
                                          viewport->height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QImage drawn = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), drawn.size());
    // A region left stale or shifted by the scroll would make the screen image differ from the
    // fresh rendering.
    QVERIFY(shown == drawn);
}

QTEST_MAIN(TestLogView)
#include "tst_logview.moc"
