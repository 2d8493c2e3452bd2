/*
 * Drives the settings dialog through its real widgets and checks both what it shows and what the
 * program, the stored preferences and the configuration file hold afterwards. Each test gets a
 * fresh, started TestProgram from init. openSettings queues a handler with whenModal and then
 * triggers the Options menu action, so the handler runs while the dialog is modal and must close
 * it. A few tests instead reach the dialog object through config().settings() without opening it.
 * cleanup fails the test unless t->allAnswered() holds, then destroys the program before the next
 * init. Data-driven tests pair a _data table with a slot that fetches each row.
 */
#include "ModalAnswer.h"
#include "TestProgram.h"
#include "app/LogWindow.h"
#include "config/ConfigCommands.h"
#include "config/Settings.h"
#include "idle/IdleWatch.h"
#include "print/PrintCommands.h"
#include "timing/TimingCommands.h"
#include "tray/TrayIcon.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

// The settings dialog through its real widgets, opened from the Options menu.
class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A new program per test, started at once, so edits and stored values from one row never reach
    // the next.
    void init();
    // The check comes before the reset, so it still sees the program that ran the test.
    void cleanup();

    void showsTheProgramValues();
    void controls_data();
    void controls();
    void taskNameFilter_data();
    void taskNameFilter();
    void filterKeepsTheCaret();
    void closing_data();
    void closing();
    void ctrlTabCyclesTheTabs_data();
    void ctrlTabCyclesTheTabs();
    void settingsSurviveRestart();
    void pastedLineBreaksBecomeSpaces();
    void awayAndTray_data();
    void awayAndTray();
    void preferencesTabHasRoomForAll();
    void reminderMinutes_data();
    void reminderMinutes();
    void alwaysOnTopOnWayland_data();
    void alwaysOnTopOnWayland();

private:
    LogWindow &window() { return t->program->logWindow(); }
    // The configuration file sits in the test program's own folder, so each test reads and writes
    // its own copy.
    QString path() const { return QDir(t->dir.path()).filePath(QStringLiteral("Brindlewax.cfg")); }
    // Gives an empty array when the file cannot be opened, so a missing file and an empty file
    // compare the same.
    QByteArray fileBytes() const;
    // Opens the dialog from the menu; `answer` runs while it is up and
    // should close it.
    void openSettings(std::function<void(Settings *)> answer);
    std::unique_ptr<TestProgram> t;
};

namespace {

// The object name is built from the index, as controls_data lists for boxes 0 and 9. findChild
// gives null for a name that matches nothing.
QLineEdit *taskBox(Settings *d, int i)
{
    return d->findChild<QLineEdit *>(QStringLiteral("tPhaseName(%1)").arg(i));
}

// Clicks the tab, as a user brings its panel up.
void showTab(Settings *d, int index)
{
    // Clicks the centre of the tab's rectangle through the tab bar, so the change goes through the
    // same mouse path a user takes.
    QTabBar *tabs = d->tbsOptions->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
}

// Clears by select-all and Backspace, then types key by key, so the box's per-key filter sees
// every character. With empty text the box is simply left empty.
void typeInto(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

} // namespace

void TestSettings::init()
{
    t = std::make_unique<TestProgram>();
    t->start();
}

void TestSettings::cleanup()
{
    QVERIFY(t->allAnswered());
    t.reset();
}

QByteArray TestSettings::fileBytes() const
{
    QFile file(path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestSettings::openSettings(std::function<void(Settings *)> answer)
{
    // The handler must be queued before the trigger: trigger runs the modal dialog and returns
    // only once the handler has closed it.
    whenModal<Settings>(std::move(answer));
    window().mnuSettings->trigger();
}

void TestSettings::showsTheProgramValues()
{
    // These values are set on the program before the dialog opens, so the test shows the dialog
    // reads them rather than keeping values of its own.
    t->program->print().PageTitle = {QStringLiteral("Ann"), QStringLiteral("Apollo"), QStringLiteral("2026")};
    t->program->timing().AlwaysOnTop = true; // as Ctrl+T in the timer window leaves it
    // PrtLogName 1 shows as a checked filename box and PrtTotals 0 as an unchecked totals box,
    // which gives the trailing "1", "0" in the expected list.
    t->program->print().PrtLogName = 1;
    t->program->print().PrtTotals = 0;
    QStringList captions = t->program->config().TaskCaptions();
    // Only caption 1 changes. The expected list keeps the defaults &Design, Co&mpile, &Test and
    // &PSQ around it, and empty captions after them.
    captions[1] = QStringLiteral("Re&view");
    t->program->config().SetTaskCaptions(captions);

    QStringList shown, tasks;
    bool modal = false;
    QPoint centreOffset;
    openSettings([&](Settings *d) {
        modal = d->isModal();
        shown << d->windowTitle() << d->txtName->text() << d->txtProject->text()
              << d->txtDate->text();
        shown << QString::number(d->chkAlwaysOnTop->isChecked())
              << QString::number(d->chkPrtFilename->isChecked())
              << QString::number(d->chkPrtTotals->isChecked());
        // The expected list has ten entries, one box per task; the last five are empty.
        for (int i = 0; i < Settings::TaskCount; ++i)
            tasks << taskBox(d, i)->text();
        // Measures the offset between the frame's centre and the screen's centre; up to one pixel
        // each way is allowed for rounding.
        centreOffset = d->frameGeometry().center() - d->screen()->geometry().center();
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    });
    QVERIFY(modal);
    QCOMPARE(shown, QStringList({"Settings", "Ann", "Apollo", "2026", "1", "1", "0"}));
    QCOMPARE(tasks, QStringList({"&Design", "Re&view", "Co&mpile", "&Test", "&PSQ", "", "", "",
                                 "", ""}));
    QVERIFY2(qAbs(centreOffset.x()) <= 1 && qAbs(centreOffset.y()) <= 1,
             "the dialog stands at the centre of the screen");
}

// maxLength is compared only for text boxes and caption only for group boxes and buttons, so the
// other column in each row is unused.
void TestSettings::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption"); // text, title or tab caption
    QTest::addColumn<int>("maxLength");   // text boxes; 0 for others
    QTest::newRow("fraSample1") << "fraSample1" << "Page Title " << 0;
    QTest::newRow("txtName") << "txtName" << "" << 25;
    QTest::newRow("txtProject") << "txtProject" << "" << 25;
    QTest::newRow("txtDate") << "txtDate" << "" << 10;
    QTest::newRow("fraPrintOptions") << "fraPrintOptions" << "Options" << 0;
    QTest::newRow("chkPrtFilename") << "chkPrtFilename" << "Print log filename in title" << 0;
    QTest::newRow("chkPrtTotals") << "chkPrtTotals" << "Print total time on tasks" << 0;
    QTest::newRow("fraSample2") << "fraSample2" << "Task Names" << 0;
    QTest::newRow("tPhaseName(0)") << "tPhaseName(0)" << "" << 9;
    QTest::newRow("tPhaseName(9)") << "tPhaseName(9)" << "" << 9;
    QTest::newRow("fraSample3") << "fraSample3" << "Always on Top" << 0;
    QTest::newRow("chkAlwaysOnTop") << "chkAlwaysOnTop" << "Timer Display always on top" << 0;
    QTest::newRow("fraAway") << "fraAway" << "Away from the Desk" << 0;
    QTest::newRow("chkTrayIcon") << "chkTrayIcon" << "Show an icon in the tray" << 0;
    QTest::newRow("cmdOK") << "cmdOK" << "&OK" << 0;
    QTest::newRow("cmdCancel") << "cmdCancel" << "&Cancel" << 0;
    QTest::newRow("cmdApply") << "cmdApply" << "&Apply" << 0;
}

void TestSettings::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(int, maxLength);
    // Inspects the dialog object without opening it; findChild searches by objectName.
    Settings &d = t->program->config().settings();
    auto *w = d.findChild<QWidget *>(name);
    QVERIFY2(w, qPrintable(name));
    // The order matters: check boxes and push buttons are both QAbstractButton, so both fall to
    // the text comparison, and any other widget kind fails the row.
    if (auto *box = qobject_cast<QLineEdit *>(w))
        QCOMPARE(box->maxLength(), maxLength);
    else if (auto *frame = qobject_cast<QGroupBox *>(w))
        QCOMPARE(frame->title(), caption);
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        QCOMPARE(button->text(), caption);
    else
        QFAIL("unexpected kind of control");
}

// Typed key by key, characters outside A-Z, a-z, digits and & are dropped and typing stops at
// nine: "Über" becomes "ber". A pasted name containing any such character is refused whole.
void TestSettings::taskNameFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pasted"); // with Ctrl+V rather than key by key
    QTest::addColumn<QString>("shown");
    QTest::newRow("space vanishes") << "Big Job" << false << "BigJob";
    QTest::newRow("full stop vanishes") << "v1.2" << false << "v12";
    QTest::newRow("ampersand stays") << "&Review" << false << "&Review";
    QTest::newRow("lower case stays") << "docs" << false << "docs";
    QTest::newRow("letters outside A-Z vanish") << "Über" << false << "ber";
    QTest::newRow("nine characters at most") << "ABCDEFGHIJK" << false << "ABCDEFGHI";
    QTest::newRow("pasted name with an accent is refused") << "Réunion" << true << "";
    QTest::newRow("pasted name with a space is refused") << "Big Job" << true << "";
    QTest::newRow("pasted name is taken") << "Re&view" << true << "Re&view";
}

void TestSettings::taskNameFilter()
{
    QFETCH(QString, typed);
    QFETCH(bool, pasted);
    QFETCH(QString, shown);
    QString text, tip;
    openSettings([&](Settings *d) {
        // Tab 1 is Task Names, as the Ctrl+Tab test shows.
        showTab(d, 1);
        QLineEdit *box = taskBox(d, 2);
        if (pasted) {
            // Clearing the box first means a refused paste leaves "" rather than the old caption
            // Co&mpile.
            typeInto(box, QString());
            QGuiApplication::clipboard()->setText(typed);
            // Ctrl+V goes through a key event, the same path a user's paste takes.
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        } else {
            typeInto(box, typed);
        }
        text = box->text();
        tip = box->toolTip();
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    });
    QCOMPARE(text, shown);
    QCOMPARE(tip, QStringLiteral("Letters A-Z, digits and & only; an & makes the next character "
                                 "the shortcut key"));
}

void TestSettings::filterKeepsTheCaret()
{
    QString text;
    int caret = -1;
    openSettings([&](Settings *d) {
        showTab(d, 1);
        QLineEdit *box = taskBox(d, 0);
        // "Desgn" with the caret set at 3 sits between "Des" and "gn". Of " ,i" the space and the
        // comma are dropped and "i" goes in at 3, giving "Design" with the caret at 4.
        typeInto(box, QStringLiteral("Desgn"));
        box->setCursorPosition(3);
        QTest::keyClicks(box, QStringLiteral(" ,i"));
        text = box->text();
        caret = box->cursorPosition();
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    });
    QCOMPARE(text, QStringLiteral("Design"));
    QCOMPARE(caret, 4);
}

// applied says whether the edits reach the running program. Esc applies the edits but leaves the
// dialog open. Enter in the Name box, Cancel and the close box leave the program as it was.
void TestSettings::closing_data()
{
    QTest::addColumn<QStringList>("steps"); // buttons pressed or keys, in order
    QTest::addColumn<bool>("applied");
    QTest::newRow("OK") << QStringList{"cmdOK"} << true;
    QTest::newRow("Cancel") << QStringList{"cmdCancel"} << false;
    QTest::newRow("Apply, then Cancel") << QStringList{"cmdApply", "cmdCancel"} << true;
    QTest::newRow("Esc applies, then Cancel") << QStringList{"Esc", "cmdCancel"} << true;
    QTest::newRow("close box") << QStringList{"close"} << false;
    QTest::newRow("Enter in Name, then Cancel") << QStringList{"Enter", "cmdCancel"} << false;
}

void TestSettings::closing()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, applied);
    // Kept from before the edits, to show that hiding button 3 does not move button 4.
    const QRect fifthPlace = window().btnPhase[4]->geometry();
    // The file on disk differs from the running settings, so a write shows.
    QFile file(path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("stale\r\n"));
    file.close();

    QList<bool> openAfter;
    openSettings([&](Settings *d) {
        // Waits until the dialog is active, so focusWidget and the key presses below reach it.
        QVERIFY(QTest::qWaitForWindowActive(d));
        // Five edits in all: a name, totals toggled from 1 to 0, task 3 cleared, task 5 set to
        // &Extra, and always-on-top toggled.
        typeInto(d->txtName, QStringLiteral("Ann Lee"));
        QTest::mouseClick(d->chkPrtTotals, Qt::LeftButton);
        showTab(d, 1);
        typeInto(taskBox(d, 3), QString());
        typeInto(taskBox(d, 5), QStringLiteral("&Extra"));
        showTab(d, 2);
        QTest::mouseClick(d->chkAlwaysOnTop, Qt::LeftButton);
        for (const QString &step : steps) {
            if (step == QLatin1String("Esc")) {
                // Escape goes to whichever widget holds focus, as a real key press would.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            } else if (step == QLatin1String("Enter")) {
                showTab(d, 0);
                d->txtName->setFocus();
                // Through the window, as the keyboard sends it to the focused box.
                QTest::keyClick(d->windowHandle(), Qt::Key_Return);
            } else if (step == QLatin1String("close")) {
                d->close();
            } else {
                QTest::mouseClick(d->findChild<QPushButton *>(step), Qt::LeftButton);
            }
            // One entry per step. Every step but the last must leave the dialog open, as
            // expectedOpen below requires.
            openAfter << d->isVisible();
        }
    });

    QList<bool> expectedOpen(steps.size(), true);
    expectedOpen.last() = false;
    QCOMPARE(openAfter, expectedOpen);
    QCOMPARE(t->program->print().PageTitle.Name, applied ? QStringLiteral("Ann Lee") : QString());
    QCOMPARE(t->program->timing().AlwaysOnTop, applied);
    // The totals box is clicked once, so an applied change turns the default 1 into 0.
    QCOMPARE(t->program->print().PrtTotals, applied ? 0 : 1);
    // The filename option is never touched, so it stays 1 in every row.
    QCOMPARE(t->program->print().PrtLogName, 1);
    // Clearing task 3's caption hides its button once applied. Naming task 5 shows its button with
    // the new caption.
    QCOMPARE(window().btnPhase[3]->isVisible(), !applied);
    QCOMPARE(window().btnPhase[3]->text(), applied ? QString() : QStringLiteral("&Test"));
    QCOMPARE(window().btnPhase[5]->isVisible(), applied);
    QCOMPARE(window().btnPhase[5]->text(), applied ? QStringLiteral("&Extra") : QString());
    // A hidden button leaves a gap: the others keep their places.
    QCOMPARE(window().btnPhase[4]->geometry(), fifthPlace);

    // However the dialog closed, the file is written with the running values.
    const QByteArray expected =
        applied ? QByteArray("Ann Lee\r\n\r\n\r\nCourier New\r\n10\r\nFalse\r\n&Design\r\n&Code\r\n"
                             "Co&mpile\r\n\r\n&PSQ\r\n&Extra\r\n\r\n\r\n\r\n\r\n")
                : QByteArray("\r\n\r\n\r\nCourier New\r\n10\r\nFalse\r\n&Design\r\n&Code\r\n"
                             "Co&mpile\r\n&Test\r\n&PSQ\r\n\r\n\r\n\r\n\r\n\r\n");
    // The layout is three title lines, three fixed lines, then ten task captions, each ending in
    // CRLF. Both rows replace "stale": the applied row has Ann Lee first, an empty caption 3 and
    // &Extra at caption 5.
    QCOMPARE(fileBytes(), expected);
}

// Ctrl+Tab must work whether focus rests in a text box or on a button.
void TestSettings::ctrlTabCyclesTheTabs_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("from a text box") << "txtName";
    QTest::newRow("from a button") << "cmdOK";
}

void TestSettings::ctrlTabCyclesTheTabs()
{
    QFETCH(QString, focus);
    QStringList seen; // the selected tab's caption and key, then the enabled panels
    openSettings([&](Settings *d) {
        QVERIFY(QTest::qWaitForWindowActive(d));
        QTabBar *tabs = d->tbsOptions->tabBar();
        auto record = [&] {
            const int i = tabs->currentIndex();
            QString enabled;
            // One character per panel in picOptions, so "100" means only the first panel is
            // enabled.
            for (QWidget *panel : d->picOptions)
                enabled += panel->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
            seen << tabs->tabText(i) + QLatin1Char('/') + tabs->tabData(i).toString() + QLatin1Char('/')
                        + tabs->tabToolTip(i) + QLatin1Char('/') + enabled;
        };
        record();
        // Three presses from Print Setup pass through Task Names and Preferences, then wrap back
        // to Print Setup.
        for (int step = 0; step < 3; ++step) {
            // The key goes to the same widget at each step, whichever panel is current.
            QWidget *target = d->findChild<QWidget *>(focus);
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Tab, Qt::ControlModifier);
            record();
        }
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    });
    QCOMPARE(seen, QStringList({"Print Setup/Group1/Set Print options and Title fields/100",
                                "Task Names/Group2/Set Names for Task buttons/010",
                                "Preferences/Group3/Set user preferences/001",
                                "Print Setup/Group1/Set Print options and Title fields/100"}));
}

void TestSettings::settingsSurviveRestart()
{
    openSettings([&](Settings *d) {
        typeInto(d->txtProject, QStringLiteral("Apollo"));
        showTab(d, 1);
        typeInto(taskBox(d, 0), QStringLiteral("&Review"));
        typeInto(taskBox(d, 1), QString());
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });

    // A second program with its own folder stands in for the next run of the program.
    TestProgram next;
    // QFile::copy does not overwrite an existing file, so any configuration already in the new
    // folder is removed first.
    QFile::remove(QDir(next.dir.path()).filePath(QStringLiteral("Brindlewax.cfg")));
    QVERIFY(QFile::copy(path(), QDir(next.dir.path()).filePath(QStringLiteral("Brindlewax.cfg"))));
    next.start();
    LogWindow &again = next.program->logWindow();
    QCOMPARE(next.program->print().PageTitle.Project, QStringLiteral("Apollo"));
    // The tooltip is built from the caption without its ampersand: "&Review" gives "Review task".
    QCOMPARE(again.btnPhase[0]->text(), QStringLiteral("&Review"));
    QCOMPARE(again.btnPhase[0]->toolTip(), QStringLiteral("Click to start timing Review task"));
    // Clearing caption 1 hides its button on the next start as well.
    QVERIFY(again.btnPhase[1]->isHidden());
    QCOMPARE(again.btnPhase[2]->text(), QStringLiteral("Co&mpile"));
}

// A page title pasted with a line break would shift every later line of the
// configuration file.
void TestSettings::pastedLineBreaksBecomeSpaces()
{
    QStringList pasted;
    openSettings([&](Settings *d) {
        const std::pair<QLineEdit *, QString> boxes[] = {{d->txtName, QStringLiteral("Ann\r\nLee")},
                                                         {d->txtProject, QStringLiteral("Apollo\t2")},
                                                         {d->txtDate, QStringLiteral("2026\n")}};
        for (const auto &[box, text] : boxes) {
            QGuiApplication::clipboard()->setText(text);
            box->setFocus();
            // paste() goes straight into the box, and the raw text stays there; the replacement
            // happens only when OK applies.
            box->paste();
            pasted << box->text();
        }
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });

    QCOMPARE(pasted, QStringList({"Ann\r\nLee", "Apollo\t2", "2026\n"}));
    // Each CR, LF and tab becomes a space: "Ann\r\nLee" gives two spaces, and "2026\n" keeps a
    // trailing one.
    QCOMPARE(t->program->print().PageTitle.Name, QStringLiteral("Ann  Lee"));
    QCOMPARE(t->program->print().PageTitle.Project, QStringLiteral("Apollo 2"));
    QCOMPARE(t->program->print().PageTitle.Date, QStringLiteral("2026 "));
    QCOMPARE(fileBytes(), QByteArray("Ann  Lee\r\nApollo 2\r\n2026 \r\nCourier New\r\n10\r\nFalse\r\n"
                                     "&Design\r\n&Code\r\nCo&mpile\r\n&Test\r\n&PSQ\r\n"
                                     "\r\n\r\n\r\n\r\n\r\n"));
}

// The limit of time away and the tray icon are the user's preferences,
// shown as kept and kept at once; a desktop that cannot tell idle time
// leaves the limit unusable and says why.
void TestSettings::awayAndTray_data()
{
    // An invalid storedLimit means nothing is stored, and the box shows 10. A non-empty reason
    // disables the box, so newLimit is never set and nothing is kept.
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QVariant>("storedLimit");
    QTest::addColumn<int>("shownLimit");
    QTest::addColumn<int>("newLimit");
    QTest::addColumn<bool>("trayOn");
    QTest::addColumn<QVariant>("keptLimit");
    QTest::newRow("defaults, changed") << "" << QVariant() << 10 << 25 << false << QVariant(25);
    QTest::newRow("turned off") << "" << QVariant(0) << 0 << 0 << true << QVariant(0);
    QTest::newRow("no idle monitor")
        << "Not available: this desktop does not tell how long it has had no input."
        << QVariant() << 10 << 10 << true << QVariant();
}

void TestSettings::awayAndTray()
{
    QFETCH(QString, reason);
    QFETCH(QVariant, storedLimit);
    QFETCH(int, shownLimit);
    QFETCH(int, newLimit);
    QFETCH(bool, trayOn);
    QFETCH(QVariant, keptLimit);
    // With a tray available, the tray box shows checked when nothing is stored: every row expects
    // true.
    t->tray->available = true;
    t->idle->reason = reason;
    if (storedLimit.isValid())
        t->preferences->setValue(IdleWatch::LimitKey, storedLimit);
    QVariantList shown;
    openSettings([&](Settings *d) {
        showTab(d, 2);
        // The expected order is value, enabled, reason tooltip, tray checked, reason label empty,
        // box tooltip empty. The box's tooltip is never empty.
        shown << d->spnIdleMinutes->value() << d->spnIdleMinutes->isEnabled()
              << d->lblIdleReason->toolTip() << d->chkTrayIcon->isChecked()
              << d->lblIdleReason->text().isEmpty() << d->spnIdleMinutes->toolTip().isEmpty();
        // The limit is set only while enabled, which keeps the "no idle monitor" row from storing
        // a value.
        if (d->spnIdleMinutes->isEnabled())
            d->spnIdleMinutes->setValue(newLimit);
        // Clicks only on a difference, so the "defaults, changed" row turns the tray icon off.
        if (d->chkTrayIcon->isChecked() != trayOn)
            QTest::mouseClick(d->chkTrayIcon, Qt::LeftButton);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    QCOMPARE(shown, QVariantList({shownLimit, reason.isEmpty(), reason, true, reason.isEmpty(),
                                  false}));
    QCOMPARE(t->preferences->values.value(IdleWatch::LimitKey), keptLimit);
    QCOMPARE(t->preferences->values.value(TrayIcon::ShowKey), QVariant(trayOn));
    QCOMPARE(t->tray->shown, trayOn);
    // With no limit kept, the watch uses 10 minutes.
    QCOMPARE(t->program->idleWatch()->LimitMinutes(), keptLimit.isValid() ? keptLimit.toInt() : 10);
}

// The controls added beside the always-on-top preference overlap nothing
// and stay inside the tab's panel.
void TestSettings::preferencesTabHasRoomForAll()
{
    // Shows the dialog directly on Preferences, without going modal, so its layout can be
    // measured.
    Settings &d = t->program->config().settings();
    d.tbsOptions->setCurrentIndex(2);
    d.show();
    // The rectangle is in the panel's own coordinates, and it is compared with its child frames'
    // geometries.
    const QRect panel = d.picOptions[2]->rect();
    QVERIFY(panel.contains(d.fraSample3->geometry()));
    QVERIFY(panel.contains(d.fraAway->geometry()));
    QVERIFY(!d.fraSample3->geometry().intersects(d.fraAway->geometry()));
    // Direct children of the away frame, checked against that frame's own rectangle and against
    // each other in pairs.
    const QList<QWidget *> inside = d.fraAway->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *a : inside) {
        QVERIFY2(d.fraAway->rect().contains(a->geometry()), qPrintable(a->objectName()));
        for (QWidget *b : inside)
            QVERIFY2(a == b || !a->geometry().intersects(b->geometry()),
                     qPrintable(a->objectName() + QLatin1Char('/') + b->objectName()));
    }
    // Hides the dialog again after the checks.
    d.hide();
}

// Each reminder's minutes are the user's preferences, shown as kept (the
// defaults: nothing timed never, a long timing at 4 hours) and kept at once.
void TestSettings::reminderMinutes_data()
{
    // An invalid stored value leaves the default: untimed shows Never, timing 240. Stored values
    // above the range are clamped: 1000 shows 240 and 99999 shows 1440.
    QTest::addColumn<QVariant>("storedUntimed");
    QTest::addColumn<QVariant>("storedTiming");
    QTest::addColumn<QString>("shown"); // "untimed/timing" as the boxes show them
    QTest::addColumn<int>("newUntimed");
    QTest::addColumn<int>("newTiming");
    QTest::newRow("defaults, changed") << QVariant() << QVariant() << "Never/240" << 30 << 120;
    QTest::newRow("kept, turned off") << QVariant(45) << QVariant(60) << "45/60" << 0 << 0;
    QTest::newRow("kept beyond the range")
        << QVariant(1000) << QVariant(99999) << "240/1440" << 240 << 1440;
}

void TestSettings::reminderMinutes()
{
    QFETCH(QVariant, storedUntimed);
    QFETCH(QVariant, storedTiming);
    QFETCH(QString, shown);
    QFETCH(int, newUntimed);
    QFETCH(int, newTiming);
    const QString untimedKey = QStringLiteral("RemindUntimedMinutes");
    const QString timingKey = QStringLiteral("RemindTimingMinutes");
    if (storedUntimed.isValid())
        t->preferences->setValue(untimedKey, storedUntimed);
    if (storedTiming.isValid())
        t->preferences->setValue(timingKey, storedTiming);
    QString seen;
    openSettings([&](Settings *d) {
        showTab(d, 2);
        seen = d->spnRemindUntimed->text() + QLatin1Char('/') + d->spnRemindTiming->text();
        d->spnRemindUntimed->setValue(newUntimed);
        d->spnRemindTiming->setValue(newTiming);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    QCOMPARE(seen, shown);
    // The boxes' values after OK are what the preferences hold, with 0 kept as 0.
    QCOMPARE(t->preferences->values.value(untimedKey), QVariant(newUntimed));
    QCOMPARE(t->preferences->values.value(timingKey), QVariant(newTiming));
}

void TestSettings::alwaysOnTopOnWayland_data()
{
    QTest::addColumn<QString>("windowSystem");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("X11") << "xcb" << true << "";
    QTest::newRow("Wayland natively")
        << "wayland" << false
        << "The desktop does not let a program keep its window above others on Wayland.";
}

// Natively on Wayland the choice cannot be made, and says why; the value
// kept for an X11 session stays.
void TestSettings::alwaysOnTopOnWayland()
{
    QFETCH(QString, windowSystem);
    QFETCH(bool, enabled);
    QFETCH(QString, toolTip);
    // Starts with always-on-top on, so the Wayland row shows the box disabled but still checked.
    t->program->timing().AlwaysOnTop = true;
    // The window system is given as the platform name string: "xcb" or "wayland".
    t->program->config().settings().WindowSystem = windowSystem;
    QVariantList shown;
    openSettings([&](Settings *d) {
        showTab(d, 2);
        shown << d->chkAlwaysOnTop->isEnabled() << d->chkAlwaysOnTop->toolTip()
              << d->chkAlwaysOnTop->isChecked();
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    QCOMPARE(shown, QVariantList({enabled, toolTip, true}));
    // Pressing OK with the box disabled leaves the kept value on.
    QVERIFY(t->program->timing().AlwaysOnTop);
}

// Builds the application and runs each private slot as a test. The moc include is needed because
// the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
