/*
 * Tests the help file format, the HelpViewer window that shows it, and the two Help menu commands
 * that reach it. HelpDocument::Parse and Load turn the text into a title, topics found by context
 * number or id, a contents list of books, and a list of writer mistakes. Tests read both smallHelp
 * and the help file the build ships. showHelp goes through QtCommonDialog::ShowHelp as the program
 * does, answering any message box it raises, and HelpViewer::find then gives the one viewer for a
 * path. Viewers are top-level windows, so cleanup deletes them between tests.
 */
#include "TestProgram.h"
#include "app/LogWindow.h"
#include "common/Public.h"
#include "config/ConfigCommands.h"
#include "config/Settings.h"
#include "platform/HelpViewer.h"
#include "platform/QtCommonDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>

#include <sys/stat.h>

// The help file, the help viewer that reads it, the common dialog's help
// call on that viewer, and the Help menu's two help commands.
class TestHelpViewer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void parsesTopicsAndContents();
    void pageText_data();
    void pageText();
    void writerMistakesAreFound();

    void shippedFileIsWhole();
    void shippedFileCoversTheProgram_data();
    void shippedFileCoversTheProgram();
    void shippedFileCoversEveryMenuCommand();
    void shippedFileNamesTheMainWindowKeys();
    void shippedFileNamesTheDefaultExtension();
    void shippedFileNamesThePreferences();

    void quickStartShowsContextOne();
    void topicsWindowShowsTheContents_data();
    void topicsWindowShowsTheContents();
    void logFileExampleKeepsItsColumns();
    void linksBackAndForward();
    void contentsListOpensTopics();
    void indexFindsTopicsByWord();
    void askingAgainReusesTheViewer();
    void unreadableFileIsReported_data();
    void unreadableFileIsReported();
    void unknownContextIsReported();

    void helpCommands_data();
    void helpCommands();

private:
    // Writes text to the help file in the temporary folder and gives its path, or an empty string
    // when it cannot be written in full.
    QString writeHelp(const QByteArray &text);
    // Runs the help call, answering the message box it may show; gives the
    // call's result and the message's text.
    int showHelp(const QString &path, int command, int context, QString *message = nullptr);
    static QString shippedPath() { return QStringLiteral(BRINDLEWAX_HELP_FILE); }
    // Made afresh by init for each test and data row; cleanup drops it with its files.
    std::unique_ptr<QTemporaryDir> dir;
};

namespace {

// Uses contexts 1, 7 and 12, so 2 and 99 are unknown. alpha's body has one plain link and one with
// its own text, and the contents put alpha and beta in the first book and gamma in the second.
const QByteArray smallHelp =
    "# a comment\n"
    "@title Small Help\n"
    "@contents\n"
    "= First book\n"
    "- alpha\n"
    "- beta\n"
    "= Second book\n"
    "- gamma\n"
    "@topic 1 alpha Alpha Topic\n"
    "Alpha text that links to [[beta]] and [[gamma|the third]].\n"
    "@topic 7 beta Beta Topic\n"
    "Beta text.\n"
    "@topic 12 gamma Gamma Topic\n"
    "Gamma text.\n";

} // namespace

void TestHelpViewer::init()
{
    dir = std::make_unique<QTemporaryDir>();
}

void TestHelpViewer::cleanup()
{
    // Viewers are top-level and outlive each test's objects, so they are deleted here; otherwise
    // find could give a viewer left by an earlier test.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        if (qobject_cast<HelpViewer *>(window))
            delete window;
    dir.reset();
}

QString TestHelpViewer::writeHelp(const QByteArray &text)
{
    const QString path = dir->filePath(QStringLiteral("BRINDLEWAX.HLP"));
    QFile file(path);
    // A short write counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return QString();
    return path;
}

int TestHelpViewer::showHelp(const QString &path, int command, int context, QString *message)
{
    QtCommonDialog dialog;
    dialog.HelpFile = path;
    dialog.HelpCommand = command;
    dialog.HelpContext = context;
    QString shown;
    // Answers a message box once it shows; goes with this call.
    QTimer answer;
    answer.setSingleShot(true);
    connect(&answer, &QTimer::timeout, this, [&shown] {
        // When ShowHelp shows a box, this runs inside the box's own event loop; with no modal box
        // it does nothing.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    // With zero delay, the timer fires at the first turn of an event loop, which is the box's if
    // one is shown. Being local, it cannot fire after this call returns.
    answer.start(0);
    const int result = dialog.ShowHelp();
    if (message)
        *message = shown;
    return result;
}

void TestHelpViewer::parsesTopicsAndContents()
{
    const HelpDocument help = HelpDocument::Parse(QString::fromUtf8(smallHelp));
    QCOMPARE(help.title, QStringLiteral("Small Help"));
    QCOMPARE(help.topics.size(), 3);
    QCOMPARE(help.topicByContext(7)->title, QStringLiteral("Beta Topic"));
    QCOMPARE(help.topicByContext(12)->id, QStringLiteral("gamma"));
    // No topic has context 2, so the lookup gives null.
    QVERIFY(!help.topicByContext(2));
    QCOMPARE(help.contents.size(), 2);
    QCOMPARE(help.contents.at(0).title, QStringLiteral("First book"));
    QCOMPARE(help.contents.at(0).topicIds, QStringList({"alpha", "beta"}));
    QCOMPARE(help.contents.at(1).topicIds, QStringList{"gamma"});
    QVERIFY(help.problems().isEmpty());
}

void TestHelpViewer::pageText_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("html");
    // Each body sits under a topic titled T, whose heading opens every expected page. Lines of a
    // paragraph join with a space and an empty line starts a new one, so "one\ntwo\n\nthree" gives
    // two paragraphs.
    QTest::newRow("paragraphs") << "one\ntwo\n\nthree"
                                << "<h2>T</h2>\n<p>one two</p>\n<p>three</p>\n";
    // An indented line continues the list item above it; a line that is neither an item nor
    // indented ends the list.
    QTest::newRow("list with running item") << "* a\n  more\n* b\nafter"
                                            << "<h2>T</h2>\n<ul>\n<li>a more</li>\n<li>b</li>\n</ul>\n<p>after</p>\n";
    QTest::newRow("subheading") << "== Part\ntext" << "<h2>T</h2>\n<h3>Part</h3>\n<p>text</p>\n";
    QTest::newRow("bold and escaping") << "**Ctrl+T** & <b>"
                                       << "<h2>T</h2>\n<p><b>Ctrl+T</b> &amp; &lt;b&gt;</p>\n";
    QTest::newRow("links") << "see [[t]] or [[t|this]]"
                           << "<h2>T</h2>\n<p>see <a href=\"topic:t\">T</a> or <a href=\"topic:t\">this</a></p>\n";
    // A link to an id with no topic keeps only its text.
    QTest::newRow("link to no topic") << "see [[nowhere|there]]"
                                      << "<h2>T</h2>\n<p>see there</p>\n";
    // Inside a fixed-pitch block, lines keep their spacing and bold or link markup stays as
    // written, while < and > are still escaped.
    QTest::newRow("fixed-pitch block")
        << "before\n```\n05-07-26 09:05    8 DESIGN\n  **x** [[t]] <b>\n```\nafter"
        << "<h2>T</h2>\n<p>before</p>\n<pre>05-07-26 09:05    8 DESIGN\n  **x** [[t]] &lt;b&gt;</pre>\n"
           "<p>after</p>\n";
    QTest::newRow("block ends a list") << "* item\n```\n  a  b\n```"
                                       << "<h2>T</h2>\n<ul>\n<li>item</li>\n</ul>\n<pre>  a  b</pre>\n";
    // A block that is never closed ends with the topic.
    QTest::newRow("block left open") << "```\nx   y" << "<h2>T</h2>\n<pre>x   y</pre>\n";
}

void TestHelpViewer::pageText()
{
    QFETCH(QString, body);
    QFETCH(QString, html);
    // The topic line ends in \r\n, so Windows line endings must parse as well.
    const HelpDocument help = HelpDocument::Parse(QStringLiteral("@topic 1 t T\r\n") + body);
    QCOMPARE(help.html(help.topics.first()), html);
}

void TestHelpViewer::writerMistakesAreFound()
{
    // The contents list lost, which has no topic. a links to b, which exists, and c, which does
    // not; [[d]] sits in a fixed-pitch block and is no link. b reuses context 1 and opens a block
    // it never closes. The second a reuses id a with the new context 2.
    const HelpDocument help = HelpDocument::Parse(QStringLiteral(
        "@contents\n- lost\n@topic 1 a A\n[[b]] [[c]]\n```\n[[d]]\n```\n@topic 1 b B\n```\n"
        "@topic 2 a A again\n"));
    // The expected list also fixes the order problems reports them in.
    QCOMPARE(help.problems(), QStringList({"a links to missing topic c", "context 1 is used twice",
                                           "b leaves a fixed-pitch block open",
                                           "topic id a is used twice",
                                           "contents list missing topic lost"}));
}

void TestHelpViewer::shippedFileIsWhole()
{
    QString error;
    // Load gives no document when the file fails, and fills error with the reason.
    const std::optional<HelpDocument> help = HelpDocument::Load(shippedPath(), error);
    QVERIFY2(help, qPrintable(error));
    QCOMPARE(help->title, QStringLiteral("Brindlewax Help"));
    QCOMPARE(help->topicByContext(1)->title, QStringLiteral("Quick Start"));
    QCOMPARE(help->problems(), QStringList());
    // Every topic can be reached from the contents list.
    QStringList listed;
    for (const HelpBook &book : help->contents)
        listed += book.topicIds;
    for (const HelpTopic &topic : help->topics) {
        QVERIFY2(listed.contains(topic.id), qPrintable(topic.id));
        // Joined without separators, each topic's text must be over 80 characters, so no topic is
        // left a stub.
        QVERIFY2(topic.lines.join(QString()).size() > 80, qPrintable(topic.id));
    }
}

void TestHelpViewer::shippedFileCoversTheProgram_data()
{
    QTest::addColumn<QString>("subject");
    // Each subject must appear within some topic's title, not equal it.
    for (const char *subject :
         {"The main window", "Task buttons", "The timer window", "Timer window keys",
          "Reading the time log", "Adding a comment", "Recording an interruption",
          "Total Times", "Add Log Entry", "Settings: Print Setup", "Settings: Task Names",
          "Settings: Preferences", "Log files", "The configuration file", "File > Print",
          "Keyboard shortcuts", "Support Web Site", "About Brindlewax"})
        QTest::newRow(subject) << QString::fromUtf8(subject);
}

void TestHelpViewer::shippedFileCoversTheProgram()
{
    QFETCH(QString, subject);
    QString error;
    const std::optional<HelpDocument> help = HelpDocument::Load(shippedPath(), error);
    QVERIFY2(help, qPrintable(error));
    bool found = false;
    for (const HelpTopic &topic : help->topics)
        found = found || topic.title.contains(subject);
    QVERIFY2(found, qPrintable(subject));
}

// Each menu command is named in a topic's title or in bold in a topic, and
// in the main window's list of its menus.
void TestHelpViewer::shippedFileCoversEveryMenuCommand()
{
    QString error;
    const std::optional<HelpDocument> help = HelpDocument::Load(shippedPath(), error);
    QVERIFY2(help, qPrintable(error));
    QString titles, bold;
    for (const HelpTopic &topic : help->topics) {
        titles += topic.title + QLatin1Char('\n');
        // Despite its name, bold holds every topic's whole text; a caption counts as bold when
        // "**" stands right before it.
        bold += topic.lines.join(QLatin1Char(' '));
    }
    QVERIFY(help->topicById(QStringLiteral("main-window")));
    const QString mainWindow =
        help->topicById(QStringLiteral("main-window"))->lines.join(QLatin1Char(' '));
    TestProgram t;
    t.start();
    const auto menus = t.program->logWindow().menuBar()->actions();
    int commands = 0;
    for (QAction *menu : menus) {
        const auto actions = menu->menu()->actions();
        for (QAction *action : actions) {
            if (action->isSeparator())
                continue;
            // Compared without ampersands or "...", as the caption reads in the help.
            QString caption = Public::StripAmpersands(action->text());
            caption.remove(QStringLiteral("..."));
            QVERIFY2(titles.contains(caption) || bold.contains(QStringLiteral("**") + caption),
                     qPrintable(caption));
            QVERIFY2(mainWindow.contains(caption), qPrintable(caption));
            ++commands;
        }
    }
    // Guards against a menu bar with no commands, which would let every check pass unseen.
    QVERIFY(commands > 0);
}

// The keyboard topic names every menu shortcut, and every Alt key that a
// button shares with a menu (such a key only opens the menu or moves the
// focus, so the help must say so).
void TestHelpViewer::shippedFileNamesTheMainWindowKeys()
{
    QString error;
    const std::optional<HelpDocument> help = HelpDocument::Load(shippedPath(), error);
    QVERIFY2(help, qPrintable(error));
    QVERIFY(help->topicById(QStringLiteral("keyboard")));
    const QString text = help->topicById(QStringLiteral("keyboard"))->lines.join(QLatin1Char(' '));

    TestProgram t;
    t.start();
    LogWindow &window = t.program->logWindow();
    QStringList wanted, menuKeys;
    const auto menus = window.menuBar()->actions();
    for (QAction *menu : menus) {
        // QKeySequence::mnemonic gives the Alt key of an & in the text, as Alt+F for "&File".
        menuKeys << QKeySequence::mnemonic(menu->text()).toString();
        const auto actions = menu->menu()->actions();
        for (QAction *action : actions)
            if (!action->shortcut().isEmpty())
                wanted << action->shortcut().toString();
    }
    const auto buttons = window.findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        const QString key = QKeySequence::mnemonic(button->text()).toString();
        // Keeps only buttons shown in the window whose Alt key is also a menu's.
        if (button->isVisibleTo(&window) && menuKeys.contains(key))
            wanted << key;
    }
    // At least one such shared key is known, so the list cannot pass by being empty.
    QVERIFY(wanted.contains(QStringLiteral("Alt+I")));
    for (const QString &key : std::as_const(wanted))
        QVERIFY2(text.contains(QStringLiteral("**") + key + QStringLiteral("**")), qPrintable(key));
}

// The Preferences topic names each choice of the Preferences page as the
// page captions it.
void TestHelpViewer::shippedFileNamesThePreferences()
{
    QString error;
    const std::optional<HelpDocument> help = HelpDocument::Load(shippedPath(), error);
    QVERIFY2(help, qPrintable(error));
    QVERIFY(help->topicById(QStringLiteral("settings-preferences")));
    const QString text =
        help->topicById(QStringLiteral("settings-preferences"))->lines.join(QLatin1Char(' '));

    TestProgram t;
    t.start();
    // The Preferences page is found by its object name inside the Settings window.
    QWidget *page = t.program->config().settings().findChild<QWidget *>(QStringLiteral("picOptions(2)"));
    QVERIFY(page);
    QStringList captions;
    for (const QCheckBox *box : page->findChildren<QCheckBox *>())
        captions << box->text();
    for (const QLabel *label : page->findChildren<QLabel *>())
        if (label->buddy())
            captions << label->text();
    // Five captions in all, so a choice added or removed fails here until the help follows.
    QCOMPARE(captions.size(), 5);
    for (const QString &caption : std::as_const(captions))
        QVERIFY2(text.contains(QStringLiteral("**") + caption), qPrintable(caption));
}

// The Save As topic names the extension the save dialog adds.
void TestHelpViewer::shippedFileNamesTheDefaultExtension()
{
    TestProgram t;
    t.start();
    QString extension;
    // Keeps the extension the program asks the save dialog to add, then cancels the dialog.
    t.commonDialog->answer(FakeCommonDialog::Kind::Save, [&](CommonDialog &dialog) {
        extension = dialog.DefaultExt;
        return CommonDialog::cdlCancel;
    });
    t.program->logWindow().findChild<QAction *>(QStringLiteral("mnuFileSaveAs"))->trigger();
    QVERIFY(t.allAnswered());
    QVERIFY(!extension.isEmpty());

    QString error;
    const std::optional<HelpDocument> help = HelpDocument::Load(shippedPath(), error);
    QVERIFY2(help, qPrintable(error));
    QVERIFY(help->topicById(QStringLiteral("file-save-as")));
    const QString text = help->topicById(QStringLiteral("file-save-as"))->lines.join(QLatin1Char(' '));
    // The help must name the extension with its dot.
    QVERIFY2(text.contains(QLatin1Char('.') + extension), qPrintable(text));
}

void TestHelpViewer::quickStartShowsContextOne()
{
    // 0 means the help was shown; the unreadable-file tests show a failure giving cdlHelp.
    QCOMPARE(showHelp(shippedPath(), HelpViewer::ShowContext, 1), 0);
    HelpViewer *viewer = HelpViewer::find(shippedPath());
    QVERIFY(viewer);
    QVERIFY(viewer->isVisible());
    QVERIFY(!viewer->isModal());
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Brindlewax Help"));
    QCOMPARE(viewer->currentTopicId(), QStringLiteral("quick-start"));
    // The page begins with the topic's title as its heading.
    QVERIFY(viewer->page->toPlainText().startsWith(QStringLiteral("Quick Start\n")));
    QCOMPARE(viewer->contentsTree->currentItem()->text(0), QStringLiteral("Quick Start"));
}

void TestHelpViewer::topicsWindowShowsTheContents_data()
{
    QTest::addColumn<int>("before"); // a help command given first; 0 for none
    QTest::newRow("first opening") << 0;
    QTest::newRow("after Quick Start") << HelpViewer::ShowContext;
}

void TestHelpViewer::topicsWindowShowsTheContents()
{
    QFETCH(int, before);
    const QString path = writeHelp(smallHelp);
    // When a topic was shown first, the same viewer must still switch to the contents for Finder.
    if (before)
        QCOMPARE(showHelp(path, before, 1), 0);
    QCOMPARE(showHelp(path, HelpViewer::Finder, 0), 0);
    HelpViewer *viewer = HelpViewer::find(path);
    QVERIFY(viewer);
    QCOMPARE(viewer->tabs->currentWidget(), viewer->contentsTree);
    QTreeWidget *tree = viewer->contentsTree;
    QCOMPARE(tree->topLevelItemCount(), 2);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("First book"));
    QCOMPARE(tree->topLevelItem(0)->childCount(), 2);
    QCOMPARE(tree->topLevelItem(0)->child(1)->text(0), QStringLiteral("Beta Topic"));
    QCOMPARE(tree->topLevelItem(1)->child(0)->text(0), QStringLiteral("Gamma Topic"));
    // The index lists all three topics.
    QCOMPARE(viewer->indexList->count(), 3);

    // Beside them the topics page, not a topic: every topic under its book.
    QCOMPARE(viewer->currentTopicId(), QString());
    // The topics page lists each book with its topics under it.
    QCOMPARE(viewer->page->toPlainText().trimmed(),
             QStringLiteral("Help Topics\nFirst book\nAlpha Topic\nBeta Topic\nSecond book\n"
                            "Gamma Topic"));

    // Its entries are links; Back comes to the page again.
    QVERIFY(QTest::qWaitForWindowActive(viewer));
    viewer->page->setFocus();
    // Two Tabs land on Beta Topic, the second link, so the book names take no focus.
    QTest::keyClick(viewer->page, Qt::Key_Tab);
    QTest::keyClick(viewer->page, Qt::Key_Tab);
    QTest::keyClick(viewer->page, Qt::Key_Return);
    QCOMPARE(viewer->currentTopicId(), QStringLiteral("beta"));
    QTest::mouseClick(viewer->btnBack, Qt::LeftButton);
    // Back returns to the topics page, whose topic id is empty.
    QCOMPARE(viewer->currentTopicId(), QString());
    QVERIFY(viewer->page->toPlainText().startsWith(QStringLiteral("Help Topics\n")));
}

// The example of a log file shows as written, in a fixed-pitch font, so its
// columns stand as they do in the file.
void TestHelpViewer::logFileExampleKeepsItsColumns()
{
    QCOMPARE(showHelp(shippedPath(), HelpViewer::Finder, 0), 0);
    HelpViewer *viewer = HelpViewer::find(shippedPath());
    QVERIFY(viewer);
    // showTopic opens the topic by id directly.
    viewer->showTopic(QStringLiteral("log-files"));
    const QTextDocument *page = viewer->page->document();
    for (const char *line : {"05-07-26 09:05 09:12    8 DESIGN",
                             "05-07-26  9:30 10:15   45 CODE      reviewed the plan",
                             "05-07-26 00:00 00:00  -10 CODE       Interrupted"}) {
        const QTextCursor found = page->find(QString::fromUtf8(line));
        QVERIFY2(!found.isNull(), line);
        // The whole line must be one block in a fixed-pitch font, so the spaces that line up the
        // columns are kept.
        QCOMPARE(found.block().text(), QString::fromUtf8(line));
        QVERIFY2(QFontInfo(found.charFormat().font()).fixedPitch(), line);
    }
}

void TestHelpViewer::linksBackAndForward()
{
    QCOMPARE(showHelp(writeHelp(smallHelp), HelpViewer::ShowContext, 1), 0);
    // writeHelp put the file at this same path.
    HelpViewer *viewer = HelpViewer::find(dir->filePath(QStringLiteral("BRINDLEWAX.HLP")));
    QVERIFY(viewer);
    // Nothing has been visited before, so Back starts disabled.
    QVERIFY(!viewer->btnBack->isEnabled());
    QVERIFY(QTest::qWaitForWindowActive(viewer));

    // Tab moves to the page's first link, Enter follows it.
    viewer->page->setFocus();
    QTest::keyClick(viewer->page, Qt::Key_Tab);
    // alpha's first link is [[beta]].
    QTest::keyClick(viewer->page, Qt::Key_Return);
    QCOMPARE(viewer->currentTopicId(), QStringLiteral("beta"));
    QVERIFY(viewer->page->toPlainText().startsWith(QStringLiteral("Beta Topic")));
    QVERIFY(viewer->btnBack->isEnabled());
    QVERIFY(!viewer->btnForward->isEnabled());

    QTest::mouseClick(viewer->btnBack, Qt::LeftButton);
    QCOMPARE(viewer->currentTopicId(), QStringLiteral("alpha"));
    QVERIFY(viewer->btnForward->isEnabled());
    // Alt+Right goes forward and Alt+Left back, as the buttons do.
    QTest::keyClick(viewer->windowHandle(), Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(viewer->currentTopicId(), QStringLiteral("beta"));
    QTest::keyClick(viewer->windowHandle(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(viewer->currentTopicId(), QStringLiteral("alpha"));

    QTest::keyClick(viewer->windowHandle(), Qt::Key_Escape);
    // After Esc, the test waits until find no longer gives a viewer for the path.
    QTRY_VERIFY(!HelpViewer::find(dir->filePath(QStringLiteral("BRINDLEWAX.HLP"))));
}

void TestHelpViewer::contentsListOpensTopics()
{
    QCOMPARE(showHelp(writeHelp(smallHelp), HelpViewer::Finder, 0), 0);
    HelpViewer *viewer = HelpViewer::find(dir->filePath(QStringLiteral("BRINDLEWAX.HLP")));
    QVERIFY(viewer);
    QTreeWidgetItem *gamma = viewer->contentsTree->topLevelItem(1)->child(0);
    // Clicks the centre of gamma's row, under the second book.
    QTest::mouseClick(viewer->contentsTree->viewport(), Qt::LeftButton, {},
                      viewer->contentsTree->visualItemRect(gamma).center());
    QCOMPARE(viewer->currentTopicId(), QStringLiteral("gamma"));
    QVERIFY(viewer->page->toPlainText().contains(QStringLiteral("Gamma text.")));
}

void TestHelpViewer::indexFindsTopicsByWord()
{
    QCOMPARE(showHelp(shippedPath(), HelpViewer::Finder, 0), 0);
    HelpViewer *viewer = HelpViewer::find(shippedPath());
    QVERIFY(viewer);
    // The second tab holds the index.
    viewer->tabs->setCurrentIndex(1);
    QTest::keyClicks(viewer->indexFilter, QStringLiteral("font"));
    QStringList shown;
    for (int i = 0; i < viewer->indexList->count(); ++i)
        if (!viewer->indexList->item(i)->isHidden())
            shown << viewer->indexList->item(i)->text();
    // Only one entry matches "font"; the others are hidden, not removed.
    QCOMPARE(shown, QStringList{"Options > Font"});
    // Return in the filter opens the one entry left.
    QTest::keyClick(viewer->indexFilter, Qt::Key_Return);
    QCOMPARE(viewer->currentTopicId(), QStringLiteral("font"));
}

void TestHelpViewer::askingAgainReusesTheViewer()
{
    QCOMPARE(showHelp(shippedPath(), HelpViewer::ShowContext, 1), 0);
    QCOMPARE(showHelp(shippedPath(), HelpViewer::Finder, 0), 0);
    // Context 4 opens the timer-window topic in the same viewer.
    QCOMPARE(showHelp(shippedPath(), HelpViewer::ShowContext, 4), 0);
    int viewers = 0;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        viewers += qobject_cast<HelpViewer *>(window) && window->isVisible() ? 1 : 0;
    QCOMPARE(viewers, 1);
    HelpViewer *viewer = HelpViewer::find(shippedPath());
    QCOMPARE(viewer->currentTopicId(), QStringLiteral("timer-window"));
    // History walks back from timer-window through the topics page to quick-start.
    QTest::mouseClick(viewer->btnBack, Qt::LeftButton);
    QCOMPARE(viewer->currentTopicId(), QString()); // the topics page
    QTest::mouseClick(viewer->btnBack, Qt::LeftButton);
    QCOMPARE(viewer->currentTopicId(), QStringLiteral("quick-start"));
}

void TestHelpViewer::unreadableFileIsReported_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<bool>("pipe");          // a named pipe in the file's place
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QByteArray() << false << "No such file or directory";
    QTest::newRow("no topics") << QByteArray("just some text\n") << false
                               << "The file holds no help topics.";
    // Opening a named pipe to read would wait for a writer, so the row expects the file's kind to
    // be refused without waiting.
    QTest::newRow("a pipe, never waited on") << QByteArray() << true << "Not a regular file";
}

void TestHelpViewer::unreadableFileIsReported()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, pipe);
    QFETCH(QString, reason);
    // Empty content leaves the path unwritten, for the missing and pipe rows.
    const QString path = content.isEmpty() ? dir->filePath(QStringLiteral("BRINDLEWAX.HLP"))
                                           : writeHelp(content);
    // mkfifo puts a named pipe with mode 0600 at the help file's path.
    if (pipe)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QString message;
    // The call gives cdlHelp, and its message puts the reason between the path and a hint about
    // where the file belongs.
    QCOMPARE(showHelp(path, HelpViewer::ShowContext, 1, &message), CommonDialog::cdlHelp);
    QCOMPARE(message, QStringLiteral("The help file cannot be opened:\n") + path
                          + QStringLiteral("\n\n") + reason
                          + QStringLiteral("\n\nThe help file belongs in the program's folder."));
    // A file that fails leaves no viewer behind.
    QVERIFY(!HelpViewer::find(path));
}

void TestHelpViewer::unknownContextIsReported()
{
    const QString path = writeHelp(smallHelp);
    QString message;
    // smallHelp has contexts 1, 7 and 12 only.
    QCOMPARE(showHelp(path, HelpViewer::ShowContext, 99, &message), CommonDialog::cdlHelp);
    QCOMPARE(message, QStringLiteral("The help file ") + path
                          + QStringLiteral(" has no topic number 99."));
    QVERIFY(!HelpViewer::find(path));
}

void TestHelpViewer::helpCommands_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("heading"); // the first line of the page the viewer shows
    // The menu passes command 1 for Quick Start and 11 for Help Topics.
    QTest::newRow("Quick Start") << "mnuQuickHelp" << 1 << "Quick Start";
    QTest::newRow("Help Topics") << "mnuHelpReference" << 11 << "Help Topics";
}

void TestHelpViewer::helpCommands()
{
    QFETCH(QString, action);
    QFETCH(int, command);
    QFETCH(QString, heading);
    TestProgram t;
    t.start();
    // The copied help file goes into the program's own folder, which the test then expects the
    // command to name.
    QVERIFY(QFile::copy(shippedPath(), t.dir.filePath(QStringLiteral("BRINDLEWAX.HLP"))));
    QString file;
    int givenCommand = -1;
    // Stands in for the help dialog and runs the viewer, giving 0 on success and cdlHelp
    // otherwise.
    t.commonDialog->answer(FakeCommonDialog::Kind::Help, [&](CommonDialog &dialog) {
        file = dialog.HelpFile;
        givenCommand = dialog.HelpCommand;
        // The viewer carries the command out, as the real dialog has it do.
        return HelpViewer::Run(dialog.HelpFile, dialog.HelpCommand, dialog.HelpContext)
                   ? 0
                   : CommonDialog::cdlHelp;
    });
    t.program->logWindow().findChild<QAction *>(action)->trigger();
    QVERIFY(t.allAnswered());
    // The help file's path is the program folder and the file name, joined with a slash.
    QCOMPARE(file, t.dir.path() + QStringLiteral("/BRINDLEWAX.HLP"));
    QCOMPARE(givenCommand, command);
    HelpViewer *viewer = HelpViewer::find(file);
    QVERIFY(viewer);
    // Only the page's first line is compared: the topic's title, or Help Topics.
    QCOMPARE(viewer->page->toPlainText().section(QLatin1Char('\n'), 0, 0), heading);
}

QTEST_MAIN(TestHelpViewer)
#include "tst_helpviewer.moc"
