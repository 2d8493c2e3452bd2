/*
 * Exercises QtDialogs, QtCommonDialog and QtClipboard against real Qt widgets. Each test hands
 * whenModal a callback for the dialog class it expects, which inspects the shown widget and
 * answers it with clicks or keys; it then makes the blocking call and compares the returned value
 * and the fields it sets. Data-driven rows cover message box styles, questions with their own
 * captions, input boxes and file-type suffixes. The file dialog tests also check that a successful
 * open or save makes the chosen folder current while a cancel leaves it alone, which is why
 * cleanup restores the folder saved in initTestCase.
 */
#include "ModalAnswer.h"
#include "TabStops.h"
#include "platform/QtClipboard.h"
#include "platform/QtCommonDialog.h"
#include "platform/QtDialogs.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Declaring these metatypes lets the enum and flag types serve as QTest data columns and be read
// back with QFETCH.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)
Q_DECLARE_METATYPE(QMessageBox::StandardButtons)
Q_DECLARE_METATYPE(QMessageBox::Icon)

// The platform's Qt services through their real dialogs, each opened and
// answered as a user would answer it.
class TestQtDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void messageBox_data();
    void messageBox();
    void messageBoxTitleAndLineBreaks_data();
    void messageBoxTitleAndLineBreaks();
    void ask_data();
    void ask();
    void askIsReadInOrder();
    void inputBox_data();
    void inputBox();
    void openGivesPathAndFolder();
    void saveAddsTheChosenTypesExtension_data();
    void saveAddsTheChosenTypesExtension();
    void saveIntoOtherFolder();
    void saveGivesTheChosenFileType();
    void cancelledFileDialogs_data();
    void cancelledFileDialogs();
    void fontDialog();
    void cancelledFontDialog();
    void clipboardHoldsTheText();

private:
    // Fresh for every test and removed in cleanup, so file dialogs always start in an empty
    // folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Captured once, before any dialog can change the current folder, so cleanup and the cancel
    // test have a fixed point of reference.
    QString m_startDir;
};

void TestQtDialogs::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true); // the file dialog keeps its history there
    m_startDir = QDir::currentPath();
}

void TestQtDialogs::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestQtDialogs::cleanup()
{
    // The current folder is restored before the temporary folder is removed, so the next test does
    // not start in a deleted folder.
    QDir::setCurrent(m_startDir);
    m_dir.reset();
}

void TestQtDialogs::messageBox_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QMessageBox::StandardButton>("press"); // NoButton: Esc
    QTest::addColumn<int>("result");

    const QMessageBox::StandardButtons ok = QMessageBox::Ok;
    const QMessageBox::StandardButtons yesNo = QMessageBox::Yes | QMessageBox::No;
    const QMessageBox::StandardButtons yesNoCancel = yesNo | QMessageBox::Cancel;
    // Per this table, styles 0 and 64 show Ok alone and return 1, even on Escape; 36 and 52 show
    // Yes and No, returning 6 and 7; 51 adds Cancel, which returns 2, and Escape maps to No or
    // Cancel.
    QTest::newRow("0 notice") << 0 << ok << QMessageBox::NoIcon << QMessageBox::Ok << 1;
    QTest::newRow("0 Esc") << 0 << ok << QMessageBox::NoIcon << QMessageBox::NoButton << 1;
    QTest::newRow("64 information") << 64 << ok << QMessageBox::Information << QMessageBox::Ok
                                    << 1;
    QTest::newRow("36 Yes") << 36 << yesNo << QMessageBox::Question << QMessageBox::Yes << 6;
    QTest::newRow("36 No") << 36 << yesNo << QMessageBox::Question << QMessageBox::No << 7;
    QTest::newRow("36 Esc is No") << 36 << yesNo << QMessageBox::Question << QMessageBox::NoButton
                                  << 7;
    QTest::newRow("52 Yes") << 52 << yesNo << QMessageBox::Warning << QMessageBox::Yes << 6;
    QTest::newRow("52 No") << 52 << yesNo << QMessageBox::Warning << QMessageBox::No << 7;
    QTest::newRow("51 Yes") << 51 << yesNoCancel << QMessageBox::Warning << QMessageBox::Yes << 6;
    QTest::newRow("51 No") << 51 << yesNoCancel << QMessageBox::Warning << QMessageBox::No << 7;
    QTest::newRow("51 Cancel") << 51 << yesNoCancel << QMessageBox::Warning
                               << QMessageBox::Cancel << 2;
    QTest::newRow("51 Esc is Cancel") << 51 << yesNoCancel << QMessageBox::Warning
                                      << QMessageBox::NoButton << 2;
}

void TestQtDialogs::messageBox()
{
    QFETCH(int, style);
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QMessageBox::StandardButton, press);
    QFETCH(int, result);

    QMessageBox::StandardButtons shownButtons;
    // Critical is a value no row expects, so if the callback never ran the comparison fails
    // instead of passing by chance.
    QMessageBox::Icon shownIcon = QMessageBox::Critical;
    whenModal<QMessageBox>([&](QMessageBox *box) {
        shownButtons = box->standardButtons();
        shownIcon = box->icon();
        if (press == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            QTest::mouseClick(box->button(press), Qt::LeftButton);
    });
    QtDialogs dialogs;
    QCOMPARE(dialogs.MsgBox(QStringLiteral("Save changes?"), style, QStringLiteral("Confirm")),
             result);
    QCOMPARE(shownButtons, buttons);
    QCOMPARE(shownIcon, icon);
}

void TestQtDialogs::messageBoxTitleAndLineBreaks_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<QString>("shownTitle");
    // With an empty title the box shows the program's default title; a lone CR and a CR LF both
    // become a single LF, and markup stays literal.
    QTest::newRow("no title") << "Done." << "" << "Done." << "Brindlewax";
    QTest::newRow("own title") << "Done." << "Brindlewax Error" << "Done." << "Brindlewax Error";
    QTest::newRow("lone CR") << "Can't open x\rUsing defaults." << ""
                             << "Can't open x\nUsing defaults." << "Brindlewax";
    QTest::newRow("CR LF") << "One\r\nTwo\r\n\r\nThree" << "" << "One\nTwo\n\nThree"
                           << "Brindlewax";
    QTest::newRow("markup shown as text") << "<b>a</b> & b" << "" << "<b>a</b> & b"
                                          << "Brindlewax";
}

void TestQtDialogs::messageBoxTitleAndLineBreaks()
{
    QFETCH(QString, prompt);
    QFETCH(QString, title);
    QFETCH(QString, shownText);
    QFETCH(QString, shownTitle);
    QString text, windowTitle;
    // Starting from RichText makes the PlainText check prove that the box set the format itself.
    Qt::TextFormat format = Qt::RichText;
    whenModal<QMessageBox>([&](QMessageBox *box) {
        text = box->text();
        windowTitle = box->windowTitle();
        format = box->textFormat();
        box->button(QMessageBox::Ok)->click();
    });
    QtDialogs dialogs;
    QCOMPARE(dialogs.MsgBox(prompt, 0, title), 1);
    QCOMPARE(text, shownText);
    QCOMPARE(windowTitle, shownTitle);
    QCOMPARE(format, Qt::PlainText);
}

void TestQtDialogs::ask_data()
{
    // A caption, "Enter", "Esc" or "close", or keys ("Tab", "Space",
    // "Return") typed where the keyboard is, one after the other.
    QTest::addColumn<QString>("press");
    // -1 as defaultIndex means no default button.
    QTest::addColumn<int>("defaultIndex");
    QTest::addColumn<int>("escapeIndex");
    QTest::addColumn<int>("result");
    QTest::newRow("first") << "Log it to 11:42" << 0 << 0 << 0;
    QTest::newRow("second") << "Log it to now" << 0 << 0 << 1;
    QTest::newRow("third") << "Discard" << 0 << 0 << 2;
    // Enter returns defaultIndex and Escape escapeIndex; closing the window also returns
    // escapeIndex (0 here), not the default (2).
    QTest::newRow("Enter presses the default") << "Enter" << 1 << 0 << 1;
    QTest::newRow("Esc gives the safe answer") << "Esc" << 0 << 1 << 1;
    QTest::newRow("closing gives the safe answer") << "close" << 2 << 0 << 0;
    // A question that comes up by itself takes no stray key for an answer.
    QTest::newRow("no default: Enter answers nothing") << "keys Return" << -1 << 1 << 1;
    QTest::newRow("no default: Space answers nothing") << "keys Space" << -1 << 1 << 1;
    QTest::newRow("no default: Tab, then Space picks a button") << "keys Tab Space" << -1 << 1
                                                                 << 0;
    QTest::newRow("no default: a click answers") << "Discard" << -1 << 1 << 2;
}

// A question with buttons of its own captions, in the order given.
void TestQtDialogs::ask()
{
    QFETCH(QString, press);
    QFETCH(int, defaultIndex);
    QFETCH(int, escapeIndex);
    QFETCH(int, result);
    const QStringList captions{"Log it to 11:42", "Log it to now", "Discard"};
    QStringList shown;
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    whenModal<QMessageBox>([&](QMessageBox *box) {
        for (QAbstractButton *button : box->buttons())
            shown << button->text();
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        if (press.startsWith(QLatin1String("keys "))) {
            // The keys go to whatever widget has focus, so the box must be active first; mid(5)
            // drops the "keys " prefix, and each word is parsed as a key name.
            QVERIFY(QTest::qWaitForWindowActive(box));
            for (const QString &key : press.mid(5).split(QLatin1Char(' ')))
                QTest::keySequence(QApplication::focusWidget(), QKeySequence(key));
        } else if (press == QLatin1String("Enter"))
            QTest::keyClick(box, Qt::Key_Return);
        else if (press == QLatin1String("Esc"))
            QTest::keyClick(box, Qt::Key_Escape);
        else if (press == QLatin1String("close"))
            box->close();
        else
            for (QAbstractButton *button : box->buttons())
                if (button->text() == press)
                    QTest::mouseClick(button, Qt::LeftButton);
    });
    QtDialogs dialogs;
    // The CR LF in the prompt must come out as a single LF, and the empty title falls back to the
    // default one.
    QCOMPARE(dialogs.Ask(QStringLiteral("Closed while timing.\r\nLog it?"), QString(), captions,
                         defaultIndex, escapeIndex),
             result);
    // The buttons appear in the order of the captions, so a result index maps straight to a
    // caption.
    QCOMPARE(shown, captions);
    QCOMPARE(text, QStringLiteral("Closed while timing.\nLog it?"));
    QCOMPARE(title, QStringLiteral("Brindlewax"));
    QCOMPARE(icon, QMessageBox::Question);
}

// A question that comes up by itself (time away, a timing brought back) is
// named by its title and read with its text, and Tab reaches its answers
// in the order given.
void TestQtDialogs::askIsReadInOrder()
{
    const QStringList captions{"Keep it", "Record it as an interruption", "Stop at 10:12"};
    QStringList read;
    whenModal<QMessageBox>([&](QMessageBox *box) {
        QVERIFY(QTest::qWaitForWindowActive(box));
        // The accessible name must carry the title and the value the text; the tab stops follow,
        // and the title appears again once Tab returns to the box after the last caption.
        QAccessibleInterface *question = QAccessible::queryAccessibleInterface(box);
        QVERIFY(question);
        read << question->text(QAccessible::Name) << question->text(QAccessible::Value)
             << AccessibleTabStops(*box);
        box->close();
    });
    QtDialogs dialogs;
    // There is no default button, and escapeIndex 0 answers the close in the callback.
    dialogs.Ask(
        QStringLiteral("You were away from 10:12 to 10:47 (35 minutes) while timing DESIGN."),
        QStringLiteral("Away from the Desk"), captions, -1, 0);
    // The box itself holds the keyboard first, so no stray key answers.
    QCOMPARE(read, QStringList({"Away from the Desk",
                                "You were away from 10:12 to 10:47 (35 minutes) while timing "
                                "DESIGN.",
                                "Keep it", "Record it as an interruption", "Stop at 10:12",
                                "Away from the Desk"}));
}

void TestQtDialogs::inputBox_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("defaultText");
    QTest::addColumn<QString>("typed"); // replaces the field's text
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<QString>("result");
    QTest::newRow("typed and OK") << "Comment" << "" << "Met with QA" << 0 << true << "Comment"
                                  << "Met with QA";
    QTest::newRow("default kept") << "" << "15" << "15" << 0 << true << "Brindlewax" << "15";
    QTest::newRow("emptied and OK") << "Comment" << "old" << "" << 0 << true << "Comment" << "";
    // 59 characters, so with maxLength 40 only the first 40 survive; rows with 0 keep the full
    // typed text.
    const QString typed59 =
        QStringLiteral("Reviewed the design with the team and agreed the plan, ok!!");
    QTest::newRow("typed past the limit") << "Comment" << "" << typed59 << 40 << true << "Comment"
                                          << typed59.left(40);
    // Cancel returns an empty string even though "new" was typed and "old" was the default.
    QTest::newRow("Cancel") << "Comment" << "old" << "new" << 0 << false << "Comment" << "";
}

void TestQtDialogs::inputBox()
{
    QFETCH(QString, title);
    QFETCH(QString, defaultText);
    QFETCH(QString, typed);
    QFETCH(int, maxLength);
    QFETCH(bool, accept);
    QFETCH(QString, shownTitle);
    QFETCH(QString, result);
    QString windowTitle, label, startText;
    whenModal<QInputDialog>([&](QInputDialog *box) {
        windowTitle = box->windowTitle();
        label = box->labelText();
        auto *field = box->findChild<QLineEdit *>();
        startText = field->text();
        // Selecting all and pressing Backspace clears the default text, so typed replaces it; an
        // empty typed leaves the field empty.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, accept ? Qt::Key_Return : Qt::Key_Escape);
    });
    QtDialogs dialogs;
    QCOMPARE(dialogs.InputBox(QStringLiteral("Minutes?\rWhole numbers"), title, defaultText,
                              maxLength),
             result);
    QCOMPARE(windowTitle, shownTitle);
    QCOMPARE(label, QStringLiteral("Minutes?\nWhole numbers"));
    QCOMPARE(startText, defaultText);
}

void TestQtDialogs::openGivesPathAndFolder()
{
    QDir dir(m_dir->path());
    QVERIFY(dir.mkdir(QStringLiteral("logs")));
    QFile log(dir.filePath(QStringLiteral("logs/week.tlg")));
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.close();

    QtCommonDialog cd;
    // Filter alternates descriptions and patterns split by '|'; the dialog lists only the
    // descriptions as its name filters.
    cd.Filter = QStringLiteral("Log Files (*.tlg)|*.tlg|All Files (*.*)|*.*");
    cd.InitDir = dir.filePath(QStringLiteral("logs"));
    cd.CancelError = true;
    QStringList filters;
    QString startDir;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptSave;
    whenModal<QFileDialog>([&](QFileDialog *d) {
        filters = d->nameFilters();
        startDir = d->directory().absolutePath();
        mode = d->acceptMode();
        auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QTest::keyClicks(name, QStringLiteral("week.tlg"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    // A successful open returns 0, and FileName is absolute while FileTitle is the bare name.
    QCOMPARE(cd.ShowOpen(), 0);
    QCOMPARE(filters, QStringList({"Log Files (*.tlg)", "All Files (*.*)"}));
    QCOMPARE(startDir, QFileInfo(cd.InitDir).absoluteFilePath());
    QCOMPARE(mode, QFileDialog::AcceptOpen);
    QCOMPARE(cd.FileName, QFileInfo(log).absoluteFilePath());
    QCOMPARE(cd.FileTitle, QStringLiteral("week.tlg"));
    // A successful open makes the chosen file's folder current, which is why the bare name
    // resolves below.
    QCOMPARE(QDir::currentPath(), QFileInfo(cd.InitDir).absoluteFilePath());
    // The bare name now resolves in the chosen folder.
    QVERIFY(QFile::exists(QStringLiteral("week.tlg")));
}

void TestQtDialogs::saveAddsTheChosenTypesExtension_data()
{
    QTest::addColumn<QString>("filter"); // "" for the dialog's own
    QTest::addColumn<int>("shownType");  // FilterIndex at show
    QTest::addColumn<QString>("picked"); // the type the user then picks; "" for none
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("suffixShown");
    QTest::addColumn<QString>("saved");
    const QString logs = QStringLiteral("Log Files (*.tlg)|*.tlg|All Files (*.*)|*.*");
    // Without a Filter the dialog offers TXT as its suffix; picking All Files afterwards still
    // saves notes.TXT.
    QTest::newRow("text files") << "" << 1 << "" << "notes" << "TXT" << "notes.TXT";
    QTest::newRow("text files, all files picked")
        << "" << 1 << "All Files (*.*)" << "notes" << "TXT" << "notes.TXT";
    QTest::newRow("log files") << logs << 1 << "" << "day1" << "tlg" << "day1.tlg";
    // The log type shows tlg, but after All Files is picked a bare name gets TXT; the reverse pick
    // turns TXT into tlg.
    QTest::newRow("log files, all files picked")
        << logs << 1 << "All Files (*.*)" << "day1" << "tlg" << "day1.TXT";
    QTest::newRow("all files, log files picked")
        << logs << 2 << "Log Files (*.tlg)" << "day1" << "TXT" << "day1.tlg";
    // A name that already has an extension keeps it, even when it differs from the chosen type's.
    QTest::newRow("log files, a name with an extension of its own")
        << logs << 1 << "" << "day1.log" << "tlg" << "day1.log";
}

// A bare name gets the extension of the file type chosen when it is saved.
void TestQtDialogs::saveAddsTheChosenTypesExtension()
{
    QFETCH(QString, filter);
    QFETCH(int, shownType);
    QFETCH(QString, picked);
    QFETCH(QString, typed);
    QFETCH(QString, suffixShown);
    QFETCH(QString, saved);
    QtCommonDialog cd;
    if (!filter.isEmpty())
        cd.Filter = filter;
    cd.FilterIndex = shownType;
    cd.InitDir = m_dir->path();
    cd.CancelError = true;
    QString suffix;
    whenModal<QFileDialog>([&](QFileDialog *d) {
        suffix = d->defaultSuffix();
        if (!picked.isEmpty()) {
            // Picked from the list of types with the keyboard, as a user picks it.
            auto *types = d->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            // The combo is stepped with Up and Down until it reaches the wanted type, so the
            // change comes through the same key handling a user's pick does.
            const int to = types->findText(picked);
            QVERIFY(to >= 0);
            types->setFocus();
            while (types->currentIndex() != to)
                QTest::keyClick(types, types->currentIndex() < to ? Qt::Key_Down : Qt::Key_Up);
        }
        auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QTest::keyClicks(name, typed);
        QTest::keyClick(name, Qt::Key_Return);
    });
    QCOMPARE(cd.ShowSave(), 0);
    QCOMPARE(suffix, suffixShown);
    QCOMPARE(cd.FileTitle, saved);
    // FileName is the absolute path in the starting folder, and the current folder stays that same
    // folder.
    QCOMPARE(cd.FileName, QDir(m_dir->path()).absoluteFilePath(saved));
    QCOMPARE(QDir::currentPath(), QDir(m_dir->path()).absolutePath());
}

void TestQtDialogs::saveIntoOtherFolder()
{
    QDir dir(m_dir->path());
    QVERIFY(dir.mkdir(QStringLiteral("archive")));
    QtCommonDialog cd;
    cd.Filter = QStringLiteral("Log Files (*.tlg)|*.tlg|All Files (*.*)|*.*");
    cd.InitDir = m_dir->path();
    cd.CancelError = true;
    whenModal<QFileDialog>([&](QFileDialog *d) {
        // setDirectory stands in for the user opening the subfolder, so the save lands there and
        // that folder becomes current.
        d->setDirectory(dir.filePath(QStringLiteral("archive"))); // the user opens the folder
        auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QTest::keyClicks(name, QStringLiteral("march.tlg"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    QCOMPARE(cd.ShowSave(), 0);
    QCOMPARE(cd.FileTitle, QStringLiteral("march.tlg"));
    QCOMPARE(QDir::currentPath(), dir.absoluteFilePath(QStringLiteral("archive")));
    QCOMPARE(cd.FileName, dir.absoluteFilePath(QStringLiteral("archive/march.tlg")));
}

void TestQtDialogs::saveGivesTheChosenFileType()
{
    QtCommonDialog cd;
    cd.Filter = QStringLiteral("CSV Files (*.csv)|*.csv|JSON Files (*.json)|*.json");
    // FilterIndex counts from 1, so 2 preselects the JSON type; after the user picks CSV it reads
    // back as 1.
    cd.FilterIndex = 2;
    cd.InitDir = m_dir->path();
    cd.CancelError = true;
    QString shownFirst;
    whenModal<QFileDialog>([&](QFileDialog *d) {
        shownFirst = d->selectedNameFilter();
        d->selectNameFilter(QStringLiteral("CSV Files (*.csv)")); // the user picks the other type
        auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QTest::keyClicks(name, QStringLiteral("week.csv"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    QCOMPARE(cd.ShowSave(), 0);
    QCOMPARE(shownFirst, QStringLiteral("JSON Files (*.json)"));
    QCOMPARE(cd.FilterIndex, 1);
    QCOMPARE(cd.FileTitle, QStringLiteral("week.csv"));
}

void TestQtDialogs::cancelledFileDialogs_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
}

void TestQtDialogs::cancelledFileDialogs()
{
    QFETCH(bool, save);
    QtCommonDialog cd;
    cd.InitDir = m_dir->path();
    cd.FileName = QStringLiteral("before.tlg");
    cd.CancelError = true;
    whenModal<QFileDialog>([](QFileDialog *d) { QTest::keyClick(d, Qt::Key_Escape); });
    // Escape cancels: with CancelError set both calls return cdlCancel, FileName keeps its earlier
    // value and the current folder stays m_startDir.
    QCOMPARE(save ? cd.ShowSave() : cd.ShowOpen(), CommonDialog::cdlCancel);
    QCOMPARE(cd.FileName, QStringLiteral("before.tlg"));
    QCOMPARE(QDir::currentPath(), m_startDir);
}

void TestQtDialogs::fontDialog()
{
    QtCommonDialog cd;
    cd.CancelError = true;
    cd.Flags = 259;
    cd.FontName = QStringLiteral("Liberation Mono");
    cd.FontSize = 10;
    cd.FontBold = false;
    QFont shown;
    whenModal<QFontDialog>([&](QFontDialog *d) {
        // This records the font the dialog opens with, built from FontName, FontSize and FontBold.
        shown = d->currentFont();
        QFont chosen(QStringLiteral("DejaVu Sans Mono"));
        chosen.setPointSize(12);
        chosen.setBold(true);
        chosen.setItalic(true);
        d->setCurrentFont(chosen);
        // accept() answers directly, so the dialog returns exactly the font just set rather than
        // whatever a button press would pick.
        d->accept();
    });
    QCOMPARE(cd.ShowFont(), 0);
    QCOMPARE(shown.family(), QStringLiteral("Liberation Mono"));
    QCOMPARE(shown.pointSize(), 10);
    QVERIFY(!shown.bold());
    QCOMPARE(cd.FontName, QStringLiteral("DejaVu Sans Mono"));
    // FontSize is compared as a double, 12.0.
    QCOMPARE(cd.FontSize, 12.0);
    QVERIFY(cd.FontBold);
}

void TestQtDialogs::cancelledFontDialog()
{
    QtCommonDialog cd;
    cd.CancelError = true;
    cd.FontName = QStringLiteral("Liberation Mono");
    cd.FontSize = 10;
    whenModal<QFontDialog>([](QFontDialog *d) { QTest::keyClick(d, Qt::Key_Escape); });
    // A cancelled font dialog returns cdlCancel and leaves FontName and FontSize as they were.
    QCOMPARE(cd.ShowFont(), CommonDialog::cdlCancel);
    QCOMPARE(cd.FontName, QStringLiteral("Liberation Mono"));
    QCOMPARE(cd.FontSize, 10.0);
}

void TestQtDialogs::clipboardHoldsTheText()
{
    // The tabs and newlines must come back unchanged when read from the system clipboard.
    const QString table = QStringLiteral("Task\tTime\tHours\nCODE\t0:25\t0.42\n");
    QtClipboard().SetText(table);
    QCOMPARE(QGuiApplication::clipboard()->text(), table);
}

QTEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"
