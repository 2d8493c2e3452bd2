/*
 * Checks the About box through the running program. init gives each test a freshly started
 * TestProgram, and cleanup checks that every message answer the test queued was used before
 * dropping it. openAbout fires the Help menu's About action and returns the box the help commands
 * hold, so repeated calls reach the same object. Tests then read the box's widgets directly, press
 * its buttons and keys, and watch the fake dialogs for the diagnostics message.
 * diagnosticsListsTheFilesInUse swaps in a program built as a given kind of copy before starting
 * it.
 */
#include "LastWindowClosed.h"
#include "TestProgram.h"
#include "app/LogWindow.h"
#include "help/About.h"
#include "help/HelpCommands.h"
#include "log/TimeLog.h"
#include "timing/TimerDisplay.h"
#include "timing/TimingCommands.h"

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Registers TestProgram::Copy with the meta-type system so it can be a QTest data column in
// diagnosticsListsTheFilesInUse_data.
Q_DECLARE_METATYPE(TestProgram::Copy)

// The About box as a user sees it, its buttons and keys, the diagnostics
// message, and its keeping the program alive.
class TestAbout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void opensFromTheHelpMenu();
    void texts_data();
    void texts();
    void placesAndFonts();
    void diagnosticsListsTheFilesInUse_data();
    void diagnosticsListsTheFilesInUse();
    void closingKeys_data();
    void closingKeys();
    void staysOutOfTheWayOfTheMainWindow();
    void choosingAgainKeepsOneBox();
    void keepsTheProgramRunningAfterTheMainWindow();

private:
    LogWindow &window() { return t->program->logWindow(); }
    About &openAbout();
    // Rebuilt by init for every test function and every data row, so no window state carries over
    // between them.
    std::unique_ptr<TestProgram> t;
};

void TestAbout::init()
{
    t = std::make_unique<TestProgram>();
    t->start();
}

void TestAbout::cleanup()
{
    // A message answer queued with answerMessage but never taken fails the test here, before the
    // program is destroyed.
    QVERIFY(t->allAnswered());
    t.reset();
}

About &TestAbout::openAbout()
{
    // Triggering the menu action keeps to the path a user takes. The returned reference is the box
    // the help commands keep, so a second call yields the same object.
    window().mnuAbout->trigger();
    return t->program->help().about();
}

void TestAbout::opensFromTheHelpMenu()
{
    About &about = openAbout();
    QVERIFY(about.isVisible());
    QCOMPARE(about.windowTitle(), QStringLiteral("About Brindlewax"));
    QVERIFY(!about.isModal());
    QCOMPARE(about.windowType(), Qt::Tool); // not shown in the taskbar
    // A fixed dialog border: neither minimised nor maximised, not resizable.
    QCOMPARE(about.minimumSize(), about.maximumSize());
    // At 15 twips a pixel, 5730 / 15 = 382 and 3555 / 15 = 237.
    QCOMPARE(about.size(), QSize(382, 237)); // 5730 x 3555 twips
    QVERIFY(!(about.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(about.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!about.picIcon->pixmap().isNull());
}

void TestAbout::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("lblTitle") << "lblTitle" << "Brindlewax";
    QTest::newRow("lblVersion") << "lblVersion" << "Version 4.0.0";
    QTest::newRow("lblDescription")
        << "lblDescription"
        << "A handy little time logging utility.\n\nOstrovane\nhttps://www.ostrovane.example/";
    QTest::newRow("lblDisclaimer")
        << "lblDisclaimer"
        << "Brindlewax is given away free of charge and comes without any warranty of any "
           "kind. You use it at your own risk.";
    QTest::newRow("cmdOK") << "cmdOK" << "&OK";
    QTest::newRow("cmdDiagnostics") << "cmdDiagnostics" << "&Diagnostics...";
}

void TestAbout::texts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    About &about = openAbout();
    QObject *control = about.findChild<QObject *>(name);
    QVERIFY2(control, qPrintable(name));
    if (auto *label = qobject_cast<QLabel *>(control))
        QCOMPARE(label->text(), text);
    else
        QCOMPARE(qobject_cast<QPushButton *>(control)->text(), text);
}

void TestAbout::placesAndFonts()
{
    About &about = openAbout();
    // 2340 / 15 = 156 and 1935 / 15 = 129: the box opens at this fixed place.
    QCOMPARE(about.geometry().topLeft(), QPoint(156, 129)); // 2340, 1935 twips
    QCOMPARE(about.picIcon->geometry(), QRect(56, 8, 32, 32));
    QCOMPARE(about.lblTitle->geometry(), QRect(110, 16, 219, 24));
    QCOMPARE(about.cmdOK->geometry(), QRect(283, 175, 84, 23));
    QCOMPARE(about.cmdDiagnostics->geometry(), QRect(284, 205, 83, 23));
    QCOMPARE(about.Line1->frameShadow(), QFrame::Sunken);

    QCOMPARE(QFontInfo(about.lblTitle->font()).pointSize(), 12);
    QVERIFY(QFontInfo(about.lblTitle->font()).bold());
    QVERIFY(QFontInfo(about.lblVersion->font()).bold());
    // Every text is whole inside its label.
    for (QLabel *label : {about.lblTitle, about.lblVersion, about.lblDescription,
                          about.lblDisclaimer}) {
        // A word-wrapped label needs the height heightForWidth gives at its own width; any other
        // label needs its size hint.
        const QSize needed = label->wordWrap() ? QSize(label->width(), label->heightForWidth(label->width()))
                                                : label->sizeHint();
        QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height(),
                 qPrintable(label->objectName()));
    }
}

void TestAbout::diagnosticsListsTheFilesInUse_data()
{
    QTest::addColumn<TestProgram::Copy>("copy");
    QTest::addColumn<QString>("helpFile");   // below the temporary folder
    QTest::addColumn<QString>("configFile"); // below the temporary folder or the user's
    QTest::newRow("own folder") << TestProgram::Copy::OwnFolder << "BRINDLEWAX.HLP"
                                << "Brindlewax.cfg";
    QTest::newRow("installed copy") << TestProgram::Copy::Installed
                                    << "share/brindlewax/BRINDLEWAX.HLP"
                                    << "user:config/Brindlewax.cfg";
}

void TestAbout::diagnosticsListsTheFilesInUse()
{
    QFETCH(TestProgram::Copy, copy);
    QFETCH(QString, helpFile);
    QFETCH(QString, configFile);
    // Replaces the program init started with one laid out as this row's copy; it has to be built
    // before start.
    t = std::make_unique<TestProgram>(copy);
    if (copy == TestProgram::Copy::Installed)
        t->dialogs->answerMessage(MsgBoxResult::OK); // the first start's message
    t->start();
    // Drops the messages from starting, so the count below sees only the diagnostics message.
    t->dialogs->messages.clear();
    // A "user:" prefix places the file below the user's folder, and mid(5) drops those five
    // characters. The installed row's file therefore resolves below t->userDir, the other row's
    // below t->dir.
    const QString config = configFile.startsWith(QLatin1String("user:"))
        ? QDir(t->userDir.path()).filePath(configFile.mid(5))
        : QDir(t->dir.path()).filePath(configFile);

    About &about = openAbout();
    // Queued before the click, because the fake dialogs answer the diagnostics message at the
    // moment it shows.
    t->dialogs->answerMessage(MsgBoxResult::OK);
    QTest::mouseClick(about.cmdDiagnostics, Qt::LeftButton);
    QCOMPARE(t->dialogs->messages.size(), 1);
    const MessageCall &shown = t->dialogs->messages.first();
    // The message's lines are separated by carriage returns, and the last line ends with one too.
    QCOMPARE(shown.prompt, QStringLiteral("Application Info\rPath: ") + t->programFolder
                               + QStringLiteral("\rHelpFile: ")
                               + QDir(t->dir.path()).filePath(helpFile)
                               + QStringLiteral("\rConfigFile: ") + config
                               + QStringLiteral("\r"));
    QCOMPARE(shown.style, 0);
    QCOMPARE(shown.title, QStringLiteral("Diagnostics"));
    // Answering the message leaves the box open.
    QVERIFY(about.isVisible());
}

void TestAbout::closingKeys_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Enter") << Qt::Key_Return << Qt::KeyboardModifiers();
    QTest::newRow("Esc") << Qt::Key_Escape << Qt::KeyboardModifiers();
    QTest::newRow("Alt+O") << Qt::Key_O << Qt::KeyboardModifiers(Qt::AltModifier);
}

void TestAbout::closingKeys()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    About &about = openAbout();
    // Key clicks go to the active window, so the box must be active before the key is sent.
    QVERIFY(QTest::qWaitForWindowActive(&about));
    QTest::keyClick(about.windowHandle(), key, modifiers);
    // A shortcut presses the button visibly, then clicks it.
    QTRY_VERIFY(!about.isVisible());
    // None of the three keys reaches the Diagnostics button, so no message was shown.
    QVERIFY(t->dialogs->messages.isEmpty());
}

void TestAbout::staysOutOfTheWayOfTheMainWindow()
{
    About &about = openAbout();
    // With no modal widget, the box leaves the main window's input open.
    QVERIFY(!QApplication::activeModalWidget());
    // The main window keeps working: a task is timed and logged.
    QTest::mouseClick(window().btnPhase[0], Qt::LeftButton);
    QVERIFY(t->program->timing().timerDisplay().isVisible());
    t->program->timing().timerDisplay().close();
    // Closing the timer display ends the task, which adds the one log row.
    QCOMPARE(t->program->log().rowCount(), 1);
    QVERIFY(about.isVisible());
    // Closing the box leaves the main window open.
    QTest::mouseClick(about.cmdOK, Qt::LeftButton);
    QVERIFY(!about.isVisible());
    QVERIFY(window().isVisible());
}

void TestAbout::choosingAgainKeepsOneBox()
{
    About &first = openAbout();
    first.move(300, 300);
    About &second = openAbout();
    // Compares addresses: choosing the command again gives the same box, still open and where the
    // user moved it.
    QCOMPARE(&first, &second);
    QVERIFY(second.isVisible());
    QCOMPARE(second.pos(), QPoint(300, 300));
    QTest::mouseClick(second.cmdOK, Qt::LeftButton);
    // Opened again after closing, it stands at its own place.
    About &third = openAbout();
    QCOMPARE(third.geometry().topLeft(), QPoint(156, 129));
}

// The program's event loop ends when its last window closes; the About box
// counts as one of them.
void TestAbout::keepsTheProgramRunningAfterTheMainWindow()
{
    About &about = openAbout();
    // Runs the two steps in turn and gives a count after each. Closing the main window must leave
    // it at 0, and closing the box must take it to 1.
    const auto [afterMainWindow, afterAbout] = LastWindowClosedCounts(
        this, [&] { window().close(); }, [&] { QTest::mouseClick(about.cmdOK, Qt::LeftButton); });
    QCOMPARE(afterMainWindow, 0);
    QCOMPARE(afterAbout, 1);
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
