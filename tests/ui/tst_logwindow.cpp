/*
 * Drives the main log window through TestProgram and checks what a user first meets: where the
 * window opens, its task buttons, column header, menus and shortcuts, and the log font. It also
 * checks how the list is laid out again when the window is resized, maximised or given its frame
 * late. init builds and starts a fresh program before each test, and cleanup requires
 * t->allAnswered() before destroying it, so every test begins from the default configuration.
 * Pixel geometry is compared with settings held in twips at 15 per pixel. expectedListSize gives
 * the list size that the layout rule should produce for a given frame size.
 */
#include "TestProgram.h"
#include "app/LogWindow.h"
#include "config/ConfigFile.h"
#include "files/LogDocument.h"
#include "log/TimeLog.h"
#include "print/PrintCommands.h"
#include "timing/TimerDisplay.h"
#include "timing/TimingCommands.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QScrollBar>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The main window as a user first sees it, and its layout rules.
class TestLogWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void opensUntitledAtItsPlace();
    void taskButtonsAndHeader();
    void menuItems_data();
    void menuItems();
    void keysReachTheirCommands_data();
    void keysReachTheirCommands();
    void menuOrder();
    void logFontIsFixedPitch();
    void headerShowsItsFontWhole_data();
    void headerShowsItsFontWhole();
    void resizeReLaysTheList_data();
    void resizeReLaysTheList();
    void startUpSizeIsTheMinimum_data();
    void startUpSizeIsTheMinimum();
    void maximiseReLaysTheList();
    void lateFrame_data();
    void lateFrame();
    void closingUnmodifiedLogAsksNothing();
    void largeLogScrollsToLastEntry();
    void commentedLineShowsWhole();
    void commandLineLogReadOnceShown();
    void keysMoveThroughTheLog_data();
    void keysMoveThroughTheLog();

private:
    // Both accessors reach through t, so they are only valid between init and cleanup, while a
    // program exists.
    LogWindow &window() { return t->program->logWindow(); }
    TimingCommands &timing() { return t->program->timing(); }
    // Applies the list's sizing rule in twips to a frame size in pixels and rounds back to the
    // nearest pixel, since adding 7 before dividing by 15 rounds rather than truncates. For
    // example, a 700 x 400 frame gives (10500 - 1540 + 7) / 15 = 597 wide and (6000 - 940 + 7) /
    // 15 = 337 high. The 240 here equals list->y() * 15 with the list at its design row 16, which
    // is the form headerShowsItsFontWhole uses when the header grows.
    QSize expectedListSize(QSize outer) const
    {
        return {(outer.width() * 15 - (1440 + 100) + 7) / 15,
                (outer.height() * 15 - (240 + 700) + 7) / 15};
    }
    // Owns the whole program under test; it is replaced for each test, so no window state carries
    // from one test to the next.
    std::unique_ptr<TestProgram> t;
};

void TestLogWindow::init()
{
    t = std::make_unique<TestProgram>();
    // Starting shows the log window, so every test begins with it visible and laid out.
    t->start();
}

void TestLogWindow::cleanup()
{
    // Checked before reset so that a failure is reported against the test that left a queued
    // answer unused.
    QVERIFY(t->allAnswered());
    t.reset();
}

void TestLogWindow::opensUntitledAtItsPlace()
{
    QVERIFY(window().isVisible());
    QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - Untitled"));
    QWidget *client = window().centralWidget();
    QCOMPARE(client->size(), QSize(480, 312));              // 7200 x 4680 twips
    QCOMPARE(client->mapToGlobal(QPoint(0, 0)), QPoint(21, 98)); // 315, 1470 twips
    QVERIFY(!timing().tmrWatch()->isActive());
    QVERIFY(!t->program->document().IsModified());
    // With nothing timed yet, the current task is nine spaces rather than an empty string.
    QCOMPARE(t->program->timing().CurrentTask(), QString(9, QLatin1Char(' ')));
    // The timer's start place is stored in twips and equals the window's frame corner times 15.
    QCOMPARE(t->program->timing().TimerLeft, window().frameGeometry().left() * 15);
    QCOMPARE(t->program->timing().TimerTop, window().frameGeometry().top() * 15);
    // Both print options are on (1) in a fresh program; tst_options relies on restore-defaults
    // leaving them as set.
    QCOMPARE(t->program->print().PrtLogName, 1);
    QCOMPARE(t->program->print().PrtTotals, 1);
}

void TestLogWindow::taskButtonsAndHeader()
{
    // Buttons are found by object name btnPhase(i) and stack 24 pixels apart while 25 high, so
    // neighbours overlap by one pixel; button 2, for example, sits at y 16 + 48 = 64.
    for (int i = 0; i < LogWindow::TaskCount; ++i) {
        auto *button = window().findChild<QPushButton *>(QStringLiteral("btnPhase(%1)").arg(i));
        QVERIFY(button);
        // The captions and tooltips come from the (default) configuration.
        const QString caption = ConfigFile::Defaults().Captions[size_t(i)];
        QCOMPARE(button->text(), caption);
        // The tooltip uses the caption without its mnemonic ampersand, so "&Design" gives "Click
        // to start timing Design task".
        QCOMPARE(button->toolTip(), QStringLiteral("Click to start timing ")
                                        + QString(caption).remove(QLatin1Char('&'))
                                        + QStringLiteral(" task"));
        // An empty caption hides its button, leaving a gap in the stack rather than moving later
        // buttons up.
        QCOMPARE(button->isHidden(), caption.isEmpty());
        QCOMPARE(button->geometry(), QRect(8, 16 + 24 * i, 81, 25));
    }
    auto *interrupt = window().findChild<QPushButton *>(QStringLiteral("cmdInterrupt"));
    QVERIFY(interrupt);
    QCOMPARE(interrupt->text(), QStringLiteral("&Interrupt"));
    QCOMPARE(interrupt->toolTip(), QStringLiteral("Enter interruption time"));
    QCOMPARE(interrupt->geometry(), QRect(8, 280, 81, 25));

    auto *header = window().findChild<QLabel *>(QStringLiteral("colStart"));
    QVERIFY(header);
    QCOMPARE(header->text(), QStringLiteral(" Start Stop Delta Task      Comment"));
    QCOMPARE(header->toolTip(),
             QStringLiteral("Click one of the buttons to the left to start the timer."));
    auto *list = window().findChild<QListView *>(QStringLiteral("List1"));
    QVERIFY(list);
    QCOMPARE(list->toolTip(), QStringLiteral("Double-click an entry to add a comment"));
    // The list begins at (96, 16), level with the first task button's top.
    QCOMPARE(list->pos(), QPoint(96, 16));
}

void TestLogWindow::menuItems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QList<QKeySequence>>("shortcuts");
    using Keys = QList<QKeySequence>;
    QTest::newRow("mnuFileNew") << "mnuFileNew" << "&New" << Keys{};
    QTest::newRow("mnuFileOpen") << "mnuFileOpen" << "&Open..." << Keys{QKeySequence("Ctrl+O")};
    QTest::newRow("mnuFileSave") << "mnuFileSave" << "&Save" << Keys{QKeySequence("Ctrl+S")};
    QTest::newRow("mnuFileSaveAs") << "mnuFileSaveAs" << "Save &As..." << Keys{};
    QTest::newRow("mnuExport") << "mnuExport" << "&Export..." << Keys{};
    QTest::newRow("mnuPrint") << "mnuPrint" << "Print" << Keys{QKeySequence("Ctrl+P")};
    // Exit is the only item with two shortcuts; shortcut() reports the first of them.
    QTest::newRow("mnuFileExit") << "mnuFileExit" << "E&xit"
                                 << Keys{QKeySequence("Ctrl+X"), QKeySequence("Ctrl+Q")};
    QTest::newRow("mnuUpdate") << "mnuUpdate" << "&Add Log Entry..." << Keys{};
    QTest::newRow("mnuClearLog") << "mnuClearLog" << "&Clear Log" << Keys{QKeySequence("Del")};
    QTest::newRow("mnuTotal") << "mnuTotal" << "Total Times" << Keys{};
    QTest::newRow("mnuReport") << "mnuReport" << "&Report..." << Keys{QKeySequence("Ctrl+R")};
    QTest::newRow("mnuPublish") << "mnuPublish" << "&Publish to Calendar..." << Keys{};
    QTest::newRow("mnuFont") << "mnuFont" << "&Font" << Keys{};
    QTest::newRow("mnuSettings") << "mnuSettings" << "&Settings..." << Keys{};
    QTest::newRow("mnuRestore") << "mnuRestore" << "Restore &Defaults" << Keys{};
    QTest::newRow("mnuQuickHelp") << "mnuQuickHelp" << "Quick Start" << Keys{};
    QTest::newRow("mnuHelpReference") << "mnuHelpReference" << "Help Topics..."
                                        << Keys{QKeySequence("F1")};
    QTest::newRow("mnuWebHelp") << "mnuWebHelp" << "Support Web Site" << Keys{};
    QTest::newRow("mnuAbout") << "mnuAbout" << "About Brindlewax" << Keys{};
}

void TestLogWindow::menuItems()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QList<QKeySequence>, shortcuts);
    auto *action = window().findChild<QAction *>(name);
    QVERIFY2(action, qPrintable(name));
    QCOMPARE(action->text(), caption);
    // value(0) gives an empty QKeySequence for rows with no keys, which matches an action with no
    // shortcut.
    QCOMPARE(action->shortcut(), shortcuts.value(0));
    QCOMPARE(action->shortcuts(), shortcuts);
}

void TestLogWindow::keysReachTheirCommands_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<int>("helpCommand"); // the help viewer's command, -1 for none
    QTest::addColumn<bool>("closes");
    // F1 must open the help viewer with the command number the test expects; the two exit keys
    // open no dialog.
    QTest::newRow("F1 opens Help Topics") << QKeySequence("F1") << 11 << false;
    QTest::newRow("Ctrl+Q exits") << QKeySequence("Ctrl+Q") << -1 << true;
    QTest::newRow("Ctrl+X exits") << QKeySequence("Ctrl+X") << -1 << true;
}

void TestLogWindow::keysReachTheirCommands()
{
    QFETCH(QKeySequence, key);
    QFETCH(int, helpCommand);
    QFETCH(bool, closes);
    // Stays -1 unless the help dialog double is actually shown, so a key that opens no help
    // compares equal to -1.
    int shownCommand = -1;
    if (helpCommand >= 0) {
        t->commonDialog->answer(FakeCommonDialog::Kind::Help, [&](CommonDialog &dialog) {
            shownCommand = dialog.HelpCommand;
            return 0;
        });
    }
    // Window-context shortcuts fire only in the active window, so the test waits for activation
    // before sending the keys.
    window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
    QTest::keySequence(&window(), key);
    QCOMPARE(shownCommand, helpCommand);
    // The exit keys must close the window without asking anything, because the untitled log is
    // unmodified.
    QCOMPARE(window().isVisible(), !closes);
}

void TestLogWindow::menuOrder()
{
    QStringList titles;
    const auto menus = window().menuBar()->actions();
    for (QAction *menu : menus)
        titles << menu->text();
    QCOMPARE(titles, QStringList({"&File", "&Insert", "&Tools", "&Options", "&Help"}));

    QStringList file;
    const auto fileActions = menus.first()->menu()->actions();
    for (QAction *a : fileActions)
        file << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(file, QStringList({"&New", "&Open...", "&Save", "Save &As...", "&Export...", "-",
                                "Print", "-", "E&xit"}));
}

void TestLogWindow::logFontIsFixedPitch()
{
    // QFontInfo reports the font actually resolved on this system, so fixedPitch holds even if the
    // requested family is missing.
    const QFontInfo list(window().List1->font());
    QVERIFY(list.fixedPitch());
    QCOMPARE(list.pointSize(), 10);
    QVERIFY(!list.bold()); // the configuration's boldness
    const QFontInfo header(window().colStart->font());
    QVERIFY(header.fixedPitch());
    QCOMPARE(header.pointSize(), 10);

    // SetLogFont applies one font to both list and header; the header's size and family must
    // follow the list's.
    window().SetLogFont(QStringLiteral("Courier New"), 12, false);
    QCOMPARE(QFontInfo(window().colStart->font()).pointSize(), 12);
    QVERIFY(!QFontInfo(window().colStart->font()).bold());
    QCOMPARE(window().colStart->font().family(), window().List1->font().family());
}

void TestLogWindow::headerShowsItsFontWhole_data()
{
    QTest::addColumn<int>("points");
    QTest::newRow("10 points") << 10;
    QTest::newRow("14 points") << 14;
    QTest::newRow("24 points") << 24;
}

// The header is as tall as its font needs and stands over the list, as wide
// as it; a tall font moves the list down, and the list still fills the
// window by its rule from where it now stands.
void TestLogWindow::headerShowsItsFontWhole()
{
    QFETCH(int, points);
    window().SetLogFont(QStringLiteral("Courier New"), points, false);
    QLabel *header = window().colStart;
    QListView *list = window().List1;
    // The header must be at least one text line high for its font, so a 24-point font makes it
    // taller.
    QVERIFY(header->height() >= QFontMetrics(header->font()).height());
    // QRect::bottom() is top + height - 1, so adding 1 places the list directly under the header
    // with no gap or overlap.
    QCOMPARE(list->y(), header->geometry().bottom() + 1);
    QCOMPARE(header->x(), list->x());
    QCOMPARE(header->width(), list->width());
    if (points == 10)
        QCOMPARE(list->pos(), QPoint(96, 16)); // where the design has it
    const QSize outer = window().frameGeometry().size();
    // Same rule as expectedListSize but measured from the list's actual top; at y 16 the term
    // list->y() * 15 is 240.
    QCOMPARE(list->height(), (outer.height() * 15 - (list->y() * 15 + 700) + 7) / 15);
    QCOMPARE(list->width(), expectedListSize(outer).width());
}

void TestLogWindow::resizeReLaysTheList_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("wider") << QSize(700, 400);
    QTest::newRow("taller") << QSize(520, 600);
}

void TestLogWindow::resizeReLaysTheList()
{
    QFETCH(QSize, size);
    // Resizing alone must trigger the layout; nothing else is called before the size is compared.
    window().resize(size);
    QCOMPARE(window().List1->size(), expectedListSize(window().frameGeometry().size()));
}

void TestLogWindow::startUpSizeIsTheMinimum_data()
{
    QTest::addColumn<QSize>("request");
    QTest::addColumn<bool>("widthSnaps");
    QTest::addColumn<bool>("heightSnaps");
    QTest::newRow("too narrow") << QSize(200, 600) << true << false;
    QTest::newRow("too short") << QSize(700, 100) << false << true;
    QTest::newRow("both") << QSize(100, 100) << true << true;
}

void TestLogWindow::startUpSizeIsTheMinimum()
{
    QFETCH(QSize, request);
    QFETCH(bool, widthSnaps);
    QFETCH(bool, heightSnaps);
    // The start-up size is the minimum: MinWidth and MinHeight hold the start frame in twips.
    const QSize start = window().size();
    QCOMPARE(window().MinWidth, window().frameGeometry().width() * 15);
    QCOMPARE(window().MinHeight, window().frameGeometry().height() * 15);
    window().resize(request);
    // Only the dimension below the minimum snaps back to the start size; a 200 x 600 request keeps
    // its height of 600 and takes the start width.
    QCOMPARE(window().width(), widthSnaps ? start.width() : request.width());
    QCOMPARE(window().height(), heightSnaps ? start.height() : request.height());
}

void TestLogWindow::maximiseReLaysTheList()
{
    // The list is first shrunk to 10 x 10, so a layout that fails to run on maximise shows as a
    // wrong size.
    window().List1->resize(10, 10);
    window().showMaximized();
    // Maximising completes through the window system, so the state is polled rather than read at
    // once.
    QTRY_VERIFY(window().isMaximized());
    QCOMPARE(window().List1->size(), expectedListSize(window().frameGeometry().size()));
    // The window system gives the maximised window the screen.
    window().setGeometry(QRect(0, 20, 1000, 700));
    QCOMPARE(window().List1->size(), expectedListSize(window().frameGeometry().size()));
    // A 1000-pixel frame gives at least (15000 - 1540 + 7) / 15 = 897 pixels of list, well above
    // 800.
    QVERIFY(window().List1->width() > 800);
}

void TestLogWindow::lateFrame_data()
{
    QTest::addColumn<bool>("timedFirst"); // a task was timed before the frame came
    QTest::addColumn<int>("frames");      // how often the frame changed
    QTest::newRow("framed after start") << false << 1;
    QTest::newRow("framed, then framed anew") << false << 2;
    QTest::newRow("framed after a timing") << true << 1;
}

// Start-up saw the window before the window system put its title bar and
// borders around it; the frame that comes later gives the start place.
void TestLogWindow::lateFrame()
{
    QFETCH(bool, timedFirst);
    QFETCH(int, frames);
    const QRect unframed = window().frameGeometry();
    // The first frame adds a one-pixel border on each side, a 20-pixel title bar and 5 below; the
    // second is a larger frame that arrives afterwards.
    const QList<QRect> framed = {unframed.adjusted(-1, -20, 1, 5),
                                 unframed.adjusted(-4, -24, 4, 4)};
    TimerDisplay &display = t->program->timing().timerDisplay();
    // Timing once opens the timer display; moving it before closing makes its place, rather than
    // the frame's, the stored start place.
    if (timedFirst) {
        QTest::mouseClick(window().btnPhase[0], Qt::LeftButton);
        display.move(300, 200);
        display.close();
    }

    // Each call reports a new frame; only the first may set the start place and minimum, but every
    // one relays the list.
    for (int i = 0; i < frames; ++i)
        window().FrameChanged(framed.at(i));

    // When a task was timed first, the minimum stays at the unframed size, and the place stays
    // where the display was moved.
    const QRect taken = timedFirst ? unframed : framed.first();
    const QPoint place = timedFirst ? QPoint(300, 200) : taken.topLeft();
    QCOMPARE(t->program->timing().TimerLeft, place.x() * 15);
    QCOMPARE(t->program->timing().TimerTop, place.y() * 15);
    QCOMPARE(window().MinWidth, taken.width() * 15);
    QCOMPARE(window().MinHeight, taken.height() * 15);
    // The list follows the last frame reported, not the first.
    QCOMPARE(window().List1->size(), expectedListSize(framed.at(frames - 1).size()));
    // Timing again opens the display at the stored place, showing that FrameChanged's place is the
    // one that gets used.
    QTest::mouseClick(window().btnPhase[0], Qt::LeftButton);
    QCOMPARE(display.frameGeometry().topLeft(), place);
    display.close();
}

void TestLogWindow::closingUnmodifiedLogAsksNothing()
{
    QVERIFY(window().close());
    QVERIFY(!window().isVisible());
    QVERIFY(t->dialogs->messages.isEmpty());
}

void TestLogWindow::largeLogScrollsToLastEntry()
{
    QStringList dates, lines;
    // One hundred thousand rows are added in one call; the entry from addEntries lands after them,
    // at row 100000.
    for (int i = 0; i < 100000; ++i) {
        dates << QStringLiteral("05-07-00");
        lines << QStringLiteral("09:05 09:50   45 DESIGN    %1").arg(i);
    }
    t->program->log().appendAll(dates, lines);
    t->addEntries({QStringLiteral("05-08-00")}, {QStringLiteral("10:00 10:01    1 CODE      ")});
    window().ScrollToLastEntry();
    // Adding entries through the test program marks the document modified, unlike reading a file.
    QVERIFY(t->program->document().IsModified());
    const QModelIndex last = window().List1->model()->index(100000, 0);
    // The last row must lie at least partly in the viewport after ScrollToLastEntry.
    QVERIFY(window().List1->viewport()->rect().intersects(window().List1->visualRect(last)));
}

void TestLogWindow::commentedLineShowsWhole()
{
    // A 40-character comment makes the line longer than the list is wide at start-up.
    const QString line = QStringLiteral("09:05 09:50   45 CODE      ") + QString(40, QLatin1Char('x'));
    t->program->log().append(QStringLiteral("05-07-00"), line);
    const QModelIndex index = window().List1->model()->index(0, 0);
    const int needed = QFontMetrics(window().List1->font()).horizontalAdvance(line);
    // The item is as wide as the full text, so nothing of the comment is cut off with an ellipsis.
    QVERIFY(window().List1->visualRect(index).width() >= needed);
    // At the start-up size the comment is reached by scrolling sideways.
    QVERIFY(window().List1->horizontalScrollBar()->maximum() > 0);
}

// QTEST_MAIN supplies main; the slots defined below it still run because moc registers them from
// the class declaration.
QTEST_MAIN(TestLogWindow)
#include "tst_logwindow.moc"

// The window shows before a log named on the command line is read; the
// read follows on a later turn of the event loop.
void TestLogWindow::commandLineLogReadOnceShown()
{
    // Replaces the program that init already started with one that has not started, so it can be
    // started with a file path.
    t = std::make_unique<TestProgram>();
    const QString path = t->dir.filePath(QStringLiteral("week.tlg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Each line holds the date, then the entry text, ended by CR LF.
    file.write("05-07-00 09:05 09:50   45 DESIGN   \r\n05-07-00 10:00 10:30   30 CODE      \r\n");
    file.close();
    t->program->start(path);
    QVERIFY(window().isVisible());
    // Right after start the window shows but the log is still empty; the read has not happened
    // yet.
    QCOMPARE(t->program->log().count(), 0);
    // Allows up to 100 event-loop turns for the deferred read, stopping as soon as any entry
    // appears.
    for (int turn = 0; turn < 100 && t->program->log().count() == 0; ++turn)
        QCoreApplication::processEvents();
    QCOMPARE(t->program->log().count(), 2);
    // Entries keep their date apart from their text, so line(1) is the second entry without its
    // date.
    QCOMPARE(t->program->log().line(1), QStringLiteral("10:00 10:30   30 CODE      "));
    QCOMPARE(window().windowTitle(), QStringLiteral("Brindlewax - ") + path);
    // Reading a file does not mark the document modified.
    QVERIFY(!t->program->document().IsModified());
}

void TestLogWindow::keysMoveThroughTheLog_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("row");
    // From row 50 of 100, Down gives 51, Up 49, Home the first row 0 and End the last row 99.
    QTest::newRow("down") << int(Qt::Key_Down) << 51;
    QTest::newRow("up") << int(Qt::Key_Up) << 49;
    QTest::newRow("home") << int(Qt::Key_Home) << 0;
    QTest::newRow("end") << int(Qt::Key_End) << 99;
}

void TestLogWindow::keysMoveThroughTheLog()
{
    QFETCH(int, key);
    QFETCH(int, row);
    QStringList dates, lines;
    for (int i = 0; i < 100; ++i) {
        dates << QStringLiteral("05-07-00");
        lines << QStringLiteral("09:05 09:50   45 DESIGN    %1").arg(i);
    }
    t->program->log().appendAll(dates, lines);
    QListView *list = window().List1;
    list->setFocus();
    // The index comes from the log's own model, which is the model the list shows.
    list->setCurrentIndex(t->program->log().index(50));
    QTest::keyClick(list, Qt::Key(key));
    QCOMPARE(list->currentIndex().row(), row);
    // The key must move the selection along with the current row and scroll the new row into view.
    QVERIFY(list->selectionModel()->isSelected(list->currentIndex()));
    QVERIFY(list->viewport()->rect().intersects(list->visualRect(list->currentIndex())));
}
