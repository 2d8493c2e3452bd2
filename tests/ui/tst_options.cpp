/*
 * Checks the Options menu's Font and Restore Defaults commands against the configuration file
 * Brindlewax.cfg in the test directory. Each test writes that file with putFile, either before
 * t->start() so the program reads it or after so that any write shows. It then queues an answer
 * for the font dialog or the message box and triggers the menu action. Finally it compares the
 * list and header fonts, the task buttons and the file's bytes. The two byte arrays are whole
 * files of CR LF-ended lines, and fontCommand reads the family, size and boldness from their
 * fourth to sixth lines.
 */
#include "ModalAnswer.h"
#include "TestProgram.h"
#include "app/LogWindow.h"
#include "platform/QtCommonDialog.h"
#include "print/PrintCommands.h"
#include "timing/TimingCommands.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

// The log font and restore-defaults commands of the Options menu.
class TestOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void fontDialogOpensOnTheLogFont();
    void fontDialogOkKeepsTheLogFont();
    void fontCommand_data();
    void fontCommand();
    void restoreDefaults_data();
    void restoreDefaults();

private:
    LogWindow &window() { return t->program->logWindow(); }
    // The configuration file sits in the test program's own directory, so tests never touch a real
    // one.
    QString path() const { return QDir(t->dir.path()).filePath(QStringLiteral("Brindlewax.cfg")); }
    QByteArray fileBytes() const;
    void putFile(const QByteArray &bytes);
    std::unique_ptr<TestProgram> t;
};

namespace {

const QByteArray defaultBytes("\r\n\r\n\r\nCourier New\r\n10\r\nFalse\r\n"
                              "&Design\r\n&Code\r\nCo&mpile\r\n&Test\r\n&PSQ\r\n"
                              "\r\n\r\n\r\n\r\n\r\n");

const QByteArray customBytes("Ann\r\nApollo\r\n2026\r\nCourier New\r\n14\r\nTrue\r\n"
                             "&Review\r\n\r\nBig\r\n\r\n\r\n\r\n\r\n\r\n\r\n&Last\r\n");

} // namespace

void TestOptions::init()
{
    // The program is not started here, so a test can write the configuration file before start-up
    // reads it.
    t = std::make_unique<TestProgram>();
}

void TestOptions::cleanup()
{
    QVERIFY(t->allAnswered());
    t.reset();
}

QByteArray TestOptions::fileBytes() const
{
    QFile file(path());
    // A missing or unreadable file gives an empty array, which never equals either byte constant.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestOptions::putFile(const QByteArray &bytes)
{
    QFile file(path());
    // WriteOnly truncates the file; the bytes reach disk when the QFile closes at scope end.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void TestOptions::fontDialogOpensOnTheLogFont()
{
    // Written before start so the custom font, 14 points and bold, becomes the running log font.
    putFile(customBytes);
    t->start();
    bool cancelError = false, bold = false;
    int flags = 0;
    QString name;
    double size = 0;
    // Captures what the command hands the dialog and returns cdlCancel, so nothing is changed or
    // written.
    t->commonDialog->answer(FakeCommonDialog::Kind::Font, [&](CommonDialog &d) {
        cancelError = d.CancelError;
        flags = d.Flags;
        name = d.FontName;
        size = d.FontSize;
        bold = d.FontBold;
        return CommonDialog::cdlCancel;
    });
    window().mnuFont->trigger();
    QVERIFY(cancelError);
    QCOMPARE(flags, 259);
    // The family the list shows, which this system has, fixed-pitch.
    const QFontInfo named{QFont(name)};
    QCOMPARE(named.family(), name);
    QVERIFY(named.fixedPitch());
    // Size and boldness come from the running settings loaded from customBytes.
    QCOMPARE(size, 14.0);
    QVERIFY(bold);
}

// From the default configuration, whose family this system shows under
// another name: OK in the real font dialog leaves the log font and the file.
void TestOptions::fontDialogOkKeepsTheLogFont()
{
    t->start();
    // Passes the command's settings to a real font dialog, presses OK on it through whenModal once
    // it is modal, and copies the result back to the double.
    t->commonDialog->answer(FakeCommonDialog::Kind::Font, [](CommonDialog &d) {
        QtCommonDialog real;
        real.CancelError = d.CancelError;
        real.Flags = d.Flags;
        real.FontName = d.FontName;
        real.FontSize = d.FontSize;
        real.FontBold = d.FontBold;
        whenModal<QFontDialog>([](QFontDialog *dialog) {
            // A space key on the focused OK button accepts the dialog just as a click would.
            QTest::keyClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok),
                            Qt::Key_Space);
        });
        const int result = real.ShowFont();
        d.FontName = real.FontName;
        d.FontSize = real.FontSize;
        d.FontBold = real.FontBold;
        return result;
    });
    window().mnuFont->trigger();

    const QFontInfo list(window().List1->font());
    QVERIFY(list.fixedPitch());
    QCOMPARE(list.pointSize(), 10);
    QVERIFY(!list.bold());
    QVERIFY(QFontInfo(window().colStart->font()).fixedPitch());
    // Accepting without a change leaves the file as defaultBytes, so the family shown under
    // another name does not count as a change.
    QCOMPARE(fileBytes(), defaultBytes);
}

void TestOptions::fontCommand_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<double>("size"); // chosen in the dialog
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("changes");
    QTest::newRow("12 bold chosen") << 0 << 12.0 << true << true;
    QTest::newRow("9 regular chosen") << 0 << 9.0 << false << true;
    // A cancelled dialog changes nothing even though its fields hold a new size.
    QTest::newRow("cancelled") << int(CommonDialog::cdlCancel) << 12.0 << true << false;
    // A size of 0 is refused, so the font stays at 10 points and the file is not rewritten.
    QTest::newRow("size the list refuses") << 0 << 0.0 << true << false;
}

void TestOptions::fontCommand()
{
    QFETCH(int, result);
    QFETCH(double, size);
    QFETCH(bool, bold);
    QFETCH(bool, changes);
    t->start();
    // The file on disk differs from the running settings, so a write shows.
    putFile(customBytes);
    t->commonDialog->answer(FakeCommonDialog::Kind::Font, [&](CommonDialog &d) {
        d.FontName = QStringLiteral("Courier New");
        d.FontSize = size;
        d.FontBold = bold;
        return result;
    });
    window().mnuFont->trigger();

    const QFontInfo list(window().List1->font());
    const QFontInfo header(window().colStart->font());
    // Without a change the list keeps the default 10 points from start-up, not the file's 14.
    QCOMPARE(window().List1->font().pointSizeF(), changes ? size : 10.0);
    QCOMPARE(list.bold(), changes && bold);
    QVERIFY(list.fixedPitch());
    QCOMPARE(header.pointSizeF(), list.pointSizeF());
    QCOMPARE(header.bold(), list.bold());
    QCOMPARE(header.family(), list.family());

    if (!changes) {
        QCOMPARE(fileBytes(), customBytes); // nothing written
        return;
    }
    // A file of sixteen CR LF lines splits into seventeen parts, the last empty after the final
    // LF.
    const QList<QByteArray> lines = fileBytes().split('\n');
    QCOMPARE(lines.size(), 17); // sixteen lines ended by CR LF
    QCOMPARE(lines[3], QByteArray("Courier New\r"));
    // QByteArray::number(12.0) gives "12", so a whole size is written without a decimal point.
    QCOMPARE(lines[4], QByteArray::number(size) + '\r');
    QCOMPARE(lines[5], QByteArray(bold ? "True\r" : "False\r"));
    // The font change rewrites the whole file from the running settings, so the default captions
    // replace the custom ones.
    QCOMPARE(lines[6], QByteArray("&Design\r"));
}

void TestOptions::restoreDefaults_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes") << int(MsgBoxResult::Yes);
    QTest::newRow("No") << int(MsgBoxResult::No);
}

void TestOptions::restoreDefaults()
{
    QFETCH(int, answer);
    const bool yes = answer == MsgBoxResult::Yes;
    putFile(customBytes);
    t->start();
    // These settings are changed only after start-up, so they come from no file and show whether
    // restore touches them.
    t->program->timing().AlwaysOnTop = true;
    t->program->print().PrtLogName = 0;
    t->program->print().PrtTotals = 0;

    t->dialogs->answerMessage(answer);
    window().mnuRestore->trigger();

    QCOMPARE(t->dialogs->messages.size(), 1);
    const MessageCall &asked = t->dialogs->messages.first();
    QCOMPARE(asked.prompt, QStringLiteral("Please confirm that you want to replace your current "
                                          "settings with the installation defaults"));
    QCOMPARE(asked.style, 36);
    QCOMPARE(asked.title, QStringLiteral("Confirm"));

    // Yes gives the default captions; No keeps the custom ones loaded from the file at start-up.
    const QStringList captions = yes ? QStringList{"&Design", "&Code", "Co&mpile", "&Test", "&PSQ",
                                                   "", "", "", "", ""}
                                     : QStringList{"&Review", "", "Big", "", "", "", "", "", "",
                                                   "&Last"};
    for (int i = 0; i < LogWindow::TaskCount; ++i) {
        QCOMPARE(window().btnPhase[size_t(i)]->text(), captions[i]);
        // isVisible needs a shown window, which t->start() provided; an empty caption hides its
        // button.
        QCOMPARE(window().btnPhase[size_t(i)]->isVisible(), !captions[i].isEmpty());
    }
    // The page title's name comes from the configuration's first line, "Ann" in the custom file
    // and empty in the defaults.
    QCOMPARE(t->program->print().PageTitle.Name, yes ? QString() : QStringLiteral("Ann"));
    QCOMPARE(QFontInfo(window().List1->font()).pointSize(), yes ? 10 : 14);
    QCOMPARE(QFontInfo(window().List1->font()).bold(), !yes);
    QCOMPARE(QFontInfo(window().colStart->font()).pointSize(), yes ? 10 : 14);
    // Print options and always-on-top last only for the run; defaults leave them.
    QVERIFY(t->program->timing().AlwaysOnTop);
    QCOMPARE(t->program->print().PrtLogName, 0);
    QCOMPARE(t->program->print().PrtTotals, 0);
    // Yes rewrites the file with the defaults; No leaves the custom bytes untouched.
    QCOMPARE(fileBytes(), yes ? defaultBytes : customBytes);
}

QTEST_MAIN(TestOptions)
#include "tst_options.moc"
