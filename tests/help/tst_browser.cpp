/*
 * Drives the support page viewer through the program, with a FakeHtmlView in place of the web
 * view. init installs a factory on the help commands that makes a fake and counts how many were
 * made, then starts the program. The Browser polls its view through timTimer, and endDownload also
 * runs the DownloadComplete callback, which names the page at once. Tests end a download through
 * endDownload, or by setting the fake's public fields and letting the poll find them. Other tests
 * swap the factory for one that fails, and check the window's size, placement, resize rule and
 * lifetime.
 */
#include "LastWindowClosed.h"
#include "TestProgram.h"
#include "app/LogWindow.h"
#include "help/Browser.h"
#include "help/HelpCommands.h"
#include "help/HtmlView.h"
#include "help/HtmlViewPlugin.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// An HTML viewer that loads nothing: the test says when a download ends.
class FakeHtmlView final : public HtmlView
{
public:
    // Owns a plain widget named as the real viewer's widget, so lookups by that object name find
    // it; the destructor deletes it.
    explicit FakeHtmlView(QWidget *parent)
        : m_widget(new QWidget(parent))
    {
        m_widget->setObjectName(QStringLiteral("brwWebBrowser"));
    }
    ~FakeHtmlView() override { delete m_widget; }

    QWidget *widget() override { return m_widget; }
    // Records each address and reports busy until endDownload or a test clears busy; nothing is
    // loaded.
    void Navigate(const QString &address) override
    {
        navigations << address;
        busy = true;
    }
    bool Busy() const override { return busy; }
    QString LocationName() const override { return name; }

    // Ends a download the way a real view would: the view stops being busy, the page's name is
    // set, then DownloadComplete runs if one was given.
    void endDownload(const QString &pageName)
    {
        busy = false;
        name = pageName;
        if (DownloadComplete)
            DownloadComplete();
    }

    // Public so tests can read the addresses asked for. They can also change busy and name without
    // the callback, leaving the ending to the Browser's timer.
    QStringList navigations;
    bool busy = false;
    QString name;

private:
    QWidget *m_widget;
};

} // namespace

// The support page viewer's window on a viewer that stands in for the web
// engine: opening, its title while loading, its layout, and the command that
// shows it.
class TestBrowser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void supportCommandOpensTheSupportPage();
    void titleFetchesThenNamesThePage();
    void pageNamedOnlyWhenTheDownloadEnds();
    void choosingAgainBringsTheOpenWindowForward();
    void minimisedWindowKeepsItsPage();
    void reopeningNavigatesAfresh();
    void emptyAddressOpensBlank();
    void resizeRule_data();
    void resizeRule();
    void viewerThatCannotLoadIsReported();
    void pluginThatCannotLoadNamesTheWebEngine();
    void keepsTheProgramRunningAfterTheMainWindow();

private:
    LogWindow &window() { return t->program->logWindow(); }
    Browser &browser() { return t->program->help().browser(); }
    // The cast holds only while init's factory is in place; the tests that install another factory
    // do not call this.
    FakeHtmlView *view() { return static_cast<FakeHtmlView *>(browser().brwWebBrowser()); }
    std::unique_ptr<TestProgram> t;
    int viewsMade = 0;
};

void TestBrowser::init()
{
    t = std::make_unique<TestProgram>();
    viewsMade = 0;
    // Set before start so every view the Browser makes is a fake; viewsMade then shows whether a
    // view was reused or made afresh.
    t->program->help().makeHtmlView = [this](QWidget *parent, QString &) {
        ++viewsMade;
        return std::unique_ptr<HtmlView>(std::make_unique<FakeHtmlView>(parent));
    };
    t->start();
}

void TestBrowser::cleanup()
{
    QVERIFY(t->allAnswered());
    t.reset();
}

void TestBrowser::supportCommandOpensTheSupportPage()
{
    window().mnuWebHelp->trigger();
    QVERIFY(browser().isVisible());
    QVERIFY(!browser().isModal());
    QCOMPARE(browser().windowType(), Qt::Tool); // not shown in the taskbar
    QCOMPARE(browser().StartingAddress,
             QStringLiteral("https://www.ostrovane.example/brindlewax/support/"));
    // There is exactly one navigation, to the starting address, and the view's widget is parented
    // to the Browser window.
    QCOMPARE(view()->navigations, QStringList{browser().StartingAddress});
    QCOMPARE(view()->widget()->parent(), &browser());
    // 9990 x 7035 twips, centred on the screen.
    QCOMPARE(browser().size(), QSize(666, 469));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // (Within the frame's width: the frame is known only once shown.)
    QVERIFY(qAbs(browser().frameGeometry().center().x() - screen.center().x()) <= 3);
    QVERIFY(qAbs(browser().frameGeometry().center().y() - screen.center().y()) <= 3);
    // The main window stays usable beside it.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(window().isVisible() && window().isEnabled());
}

void TestBrowser::titleFetchesThenNamesThePage()
{
    QStringList titles;
    // Records every title change in order, so the test can see the fetching title came first and
    // nothing else was set in between.
    connect(&browser(), &QWidget::windowTitleChanged, this,
            [&titles](const QString &title) { titles << title; });
    window().mnuWebHelp->trigger();
    // Opening starts a 5 ms poll of the view.
    QVERIFY(browser().timTimer->isActive());
    QCOMPARE(browser().timTimer->interval(), 5);
    // The fetching title appears at a timer tick, so it is waited for.
    QTRY_COMPARE(browser().windowTitle(), QStringLiteral("Fetching document..."));

    // The callback names the page at once; the timer only stops at a later tick.
    view()->endDownload(QStringLiteral("Brindlewax Support"));
    QCOMPARE(browser().windowTitle(), QStringLiteral("Brindlewax Support"));
    QTRY_VERIFY(!browser().timTimer->isActive());
    QCOMPARE(titles, QStringList({"Fetching document...", "Brindlewax Support"}));
}

// A page that has not ended its download by the first tick keeps the
// fetching title; a name given at the end shows, also for a failed load.
void TestBrowser::pageNamedOnlyWhenTheDownloadEnds()
{
    window().mnuWebHelp->trigger();
    // A name given while the view is still busy must not show.
    view()->name = QStringLiteral("half loaded");
    QTRY_COMPARE(browser().windowTitle(), QStringLiteral("Fetching document..."));
    QVERIFY(browser().timTimer->isActive());
    // Clears busy without the callback, so the timer's next tick alone must notice the end, take
    // the name and stop.
    view()->busy = false;
    view()->name = QStringLiteral("www.ostrovane.example");
    QTRY_COMPARE(browser().windowTitle(), QStringLiteral("www.ostrovane.example"));
    QVERIFY(!browser().timTimer->isActive());
}

void TestBrowser::choosingAgainBringsTheOpenWindowForward()
{
    window().mnuWebHelp->trigger();
    view()->endDownload(QStringLiteral("Brindlewax Support"));
    browser().move(40, 50);
    // Activates the main window first, so the second command has to bring the viewer forward.
    window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window()));

    window().mnuWebHelp->trigger();
    QVERIFY(QTest::qWaitForWindowActive(&browser()));
    // The open window is reused as it stands: no new navigation and no new view.
    QCOMPARE(view()->navigations.size(), 1);
    QCOMPARE(viewsMade, 1);
    QCOMPARE(browser().pos(), QPoint(40, 50));
    QCOMPARE(browser().windowTitle(), QStringLiteral("Brindlewax Support"));
}

void TestBrowser::minimisedWindowKeepsItsPage()
{
    window().mnuWebHelp->trigger();
    view()->endDownload(QStringLiteral("Brindlewax Support"));
    const QSize viewSize = view()->widget()->size();
    browser().showMinimized();
    QTRY_VERIFY(browser().isMinimized());
    // Minimising must not resize the view's widget.
    QCOMPARE(view()->widget()->size(), viewSize);

    // Choosing the command restores the minimised window without loading the page again.
    window().mnuWebHelp->trigger();
    QTRY_VERIFY(!browser().isMinimized());
    QVERIFY(browser().isVisible());
    QCOMPARE(view()->navigations.size(), 1);
    QCOMPARE(browser().windowTitle(), QStringLiteral("Brindlewax Support"));
}

void TestBrowser::reopeningNavigatesAfresh()
{
    window().mnuWebHelp->trigger();
    view()->endDownload(QStringLiteral("Brindlewax Support"));
    // Closing drops the view and stops the poll, so the next opening makes a second view and
    // navigates again.
    QVERIFY(browser().close());
    QVERIFY(!browser().brwWebBrowser());
    QVERIFY(!browser().timTimer->isActive());

    window().mnuWebHelp->trigger();
    QVERIFY(browser().isVisible());
    QCOMPARE(viewsMade, 2);
    QCOMPARE(view()->navigations.size(), 1);
    QVERIFY(browser().timTimer->isActive());
}

void TestBrowser::emptyAddressOpensBlank()
{
    browser().setWindowTitle(QStringLiteral("left alone"));
    // Open is called without the menu command, so StartingAddress is still empty. The window
    // shows, but nothing is navigated, the timer stays off and the title is left as set.
    QVERIFY(browser().Open());
    QVERIFY(browser().isVisible());
    QVERIFY(view()->navigations.isEmpty());
    QVERIFY(!browser().timTimer->isActive());
    QCOMPARE(browser().windowTitle(), QStringLiteral("left alone"));
}

void TestBrowser::resizeRule_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("viewer");
    // The viewer is the inner size less 100 twips (7 pixels at 15 twips a
    // pixel) each way.
    QTest::newRow("design") << QSize(666, 469) << QSize(659, 462);
    QTest::newRow("larger") << QSize(900, 700) << QSize(893, 693);
    QTest::newRow("smaller") << QSize(200, 120) << QSize(193, 113);
    // A width of 5 is below the 7-pixel margin, so the viewer keeps the width it had after the 200
    // x 120 resize: 200 - 7 = 193.
    QTest::newRow("narrower than the margin") << QSize(5, 300) << QSize(193, 293);
    // Likewise, a height of 4 keeps the viewer at the earlier 120 - 7 = 113.
    QTest::newRow("lower than the margin") << QSize(300, 4) << QSize(293, 113);
}

void TestBrowser::resizeRule()
{
    QFETCH(QSize, window);
    QFETCH(QSize, viewer);
    QVERIFY(browser().Open());
    QCOMPARE(view()->widget()->pos(), QPoint(3, 1)); // 45, 15 twips
    // Lets the window go below its usual minimum, so the tiny rows reach the resize rule.
    browser().setMinimumSize(1, 1);
    // Resizing to a known size first means a dimension the rule skips is left at 193 or 113, the
    // values the rows expect.
    browser().resize(200, 120);
    browser().resize(window);
    QCOMPARE(view()->widget()->size(), viewer);
}

void TestBrowser::viewerThatCannotLoadIsReported()
{
    // A factory that makes no view and gives a reason; the message shows that reason after a
    // carriage return.
    t->program->help().makeHtmlView = [](QWidget *, QString &error) {
        error = QStringLiteral("Cannot load library brindlewax_webview.so");
        return std::unique_ptr<HtmlView>();
    };
    // Queued before the command, since the error message is answered as it shows.
    t->dialogs->answerMessage(MsgBoxResult::OK);
    window().mnuWebHelp->trigger();
    QCOMPARE(t->dialogs->messages.size(), 1);
    QCOMPARE(t->dialogs->messages.first().prompt,
             QStringLiteral("The support page viewer cannot be started.\r"
                            "Cannot load library brindlewax_webview.so"));
    QVERIFY(!browser().isVisible());
    QVERIFY(window().isVisible());
}

// A plugin whose libraries are missing cannot load; the user learns what the
// viewer needs.
void TestBrowser::pluginThatCannotLoadNamesTheWebEngine()
{
    // A file of plain text stands where the plugin would be, so loading it fails with the loader's
    // own reason.
    const QString plugin = t->dir.filePath(QStringLiteral("brindlewax_webview.so"));
    QFile file(plugin);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a library");
    file.close();
    t->program->help().makeHtmlView = [plugin](QWidget *parent, QString &error) {
        return HtmlViewPlugin::MakeView(plugin, parent, error);
    };
    // Loading is tried for root too when the engine's sandbox is off.
    const QByteArray sandboxOff = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    t->dialogs->answerMessage(MsgBoxResult::OK);
    window().mnuWebHelp->trigger();
    // Restores the variable as it was. qgetenv gives a null array for an unset variable, which is
    // unset again; otherwise the old value is put back.
    if (sandboxOff.isNull())
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    else
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", sandboxOff);
    QCOMPARE(t->dialogs->messages.size(), 1);
    const QString prompt = t->dialogs->messages.first().prompt;
    // The loader's own reason names the plugin.
    QVERIFY2(prompt.startsWith(QStringLiteral("The support page viewer cannot be started.\r"))
                 && prompt.contains(plugin),
             qPrintable(prompt));
    // The loader's reason is followed by a hint naming what the viewer needs.
    QVERIFY2(prompt.endsWith(QStringLiteral("\rThe viewer needs the Qt WebEngine libraries (on "
                                            "Debian, the package libqt6webenginewidgets6).")),
             qPrintable(prompt));
    QVERIFY(!browser().isVisible());
    QVERIFY(window().isVisible());
}

void TestBrowser::keepsTheProgramRunningAfterTheMainWindow()
{
    window().mnuWebHelp->trigger();
    // Closing the main window leaves the count at 0 while the viewer is open; closing the viewer
    // then takes it to 1.
    const auto [afterMainWindow, afterBrowser] = LastWindowClosedCounts(
        this, [&] { window().close(); }, [&] { browser().close(); });
    QCOMPARE(afterMainWindow, 0);
    QCOMPARE(afterBrowser, 1);
}

QTEST_MAIN(TestBrowser)
#include "tst_browser.moc"
