#include "FakePlatform.h"
#include "ModalAnswer.h"
#include "PublishTest.h"
#include "RadicaleServer.h"

#include "calendar/CalendarCommands.h"
#include "calendar/PublishCommand.h"
#include "calendar/PublishDialog.h"
#include "calendar/PublishProgress.h"
#include "files/LogDocument.h"
#include "log/LogHistory.h"
#include "platform/QtPreferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace PublishTest;

// Tools > Publish to Calendar...: its dialog answered as the user answers
// it, publishing to a real calendar server, the message told, the password
// kept in the keyring's double and in no file.
class TestPublishWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void publishesAndKeepsThePassword();
    void clearedRememberForgetsThePassword();
    void wrongPasswordIsTold();
    void refusedInTheDialog_data();
    void refusedInTheDialog();
    void cancelStopsThePublish();
    void periodLeavesTheOtherDays();
    void passwordIsInNoFile();

private:
    struct Typed
    {
        QString address;
        QString user = User;
        QString password = Password;
        bool remember = true;
        QString period = QStringLiteral("All entries");
    };
    // Answers the dialog with `typed` and OK, and waits for the message
    // that ends the publish; gives its text.
    QString publish(const Typed &typed);
    void writeLog(int entries);

    QTemporaryDir m_home;
    std::unique_ptr<RadicaleServer> server;
    QUrl calendar;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<QtPreferences> preferences;
    std::unique_ptr<FakeKeyring> keyring;
    std::unique_ptr<TimeLog> log;
    std::unique_ptr<LogHistory> history;
    std::unique_ptr<LogDocument> document;
    std::unique_ptr<QWidget> mainWindow;
    std::unique_ptr<CalendarCommands> commands;
};

void TestPublishWindow::initTestCase()
{
    QVERIFY(m_home.isValid());
    KeepHomeIn(m_home.path());
    if (QStandardPaths::findExecutable(QStringLiteral("radicale")).isEmpty())
        QSKIP("needs radicale (tools/install-deps installs it)");
}

void TestPublishWindow::init()
{
    server = std::make_unique<RadicaleServer>(User, Password);
    QVERIFY2(server->start(), qPrintable(server->problem()));
    calendar = server->createCalendar(QStringLiteral("work"));
    QVERIFY(calendar.isValid());
    clock = std::make_unique<FakeClock>();
    dialogs = std::make_unique<FakeDialogs>();
    preferences = std::make_unique<QtPreferences>();
    keyring = std::make_unique<FakeKeyring>();
    keyring->desktop = FakeKeyring::Desktop::WithKeyring;
    log = std::make_unique<TimeLog>();
    history = std::make_unique<LogHistory>();
    document = std::make_unique<LogDocument>(*history);
    document->NameLog(QStringLiteral("work.tlg"), QDir(m_home.path()).filePath(QStringLiteral("work.tlg")),
                      FileStamp());
    mainWindow = std::make_unique<QWidget>();
    commands = std::make_unique<CalendarCommands>(
        CalendarUses{*log, *document, *clock, *dialogs, *preferences, *keyring}, *mainWindow);
}

void TestPublishWindow::cleanup()
{
    QCOMPARE(dialogs->pendingAnswers(), 0);
    commands.reset();
    mainWindow.reset();
    server.reset();
    QSettings().clear();
}

void TestPublishWindow::writeLog(int entries)
{
    for (const auto &[date, line] : PublishTest::entries(entries))
        log->append(date, line);
}

QString TestPublishWindow::publish(const Typed &typed)
{
    whenModal<PublishDialog>([typed](PublishDialog *dialog) {
        dialog->txtAddress->setText(typed.address);
        dialog->txtUser->setText(typed.user);
        dialog->txtPassword->setText(typed.password);
        dialog->chkRemember->setChecked(typed.remember);
        dialog->cboPeriod->setCurrentText(typed.period);
        dialog->buttons->button(QDialogButtonBox::Ok)->click();
    });
    const qsizetype before = dialogs->messages.size();
    dialogs->answerMessage(MsgBoxResult::OK);
    commands->mnuPublish_Click();
    if (!WaitUntil([&] { return dialogs->messages.size() > before; }, Bound, 20))
        return QStringLiteral("(no message)");
    return dialogs->messages.last().prompt;
}

void TestPublishWindow::publishesAndKeepsThePassword()
{
    writeLog(3);
    QCOMPARE(publish({calendar.toString()}),
             QStringLiteral("Published 3 entries: 3 new, 0 changed, 0 removed"));
    QCOMPARE(server->storedItems(QStringLiteral("work")).size(), 3);
    QCOMPARE(dialogs->messages.last().style, MsgBoxStyle::Information);
    QVERIFY(!commands->progressWindow().isVisible());
    // Kept where the command line's --publish finds it.
    QTRY_COMPARE(keyring->secrets.value({PublishCommand::KeyringService,
                                         PublishCommand::KeyringAccount(User, calendar.toString())}),
                 Password);

    // The next time the dialog comes filled in; OK publishes what changed.
    writeLog(1); // the first entry again, identical: an event of its own
    QString address, user, password;
    bool remembered = false;
    whenModal<PublishDialog>([&](PublishDialog *dialog) {
        QTRY_VERIFY(!dialog->txtPassword->text().isEmpty());
        address = dialog->txtAddress->text();
        user = dialog->txtUser->text();
        password = dialog->txtPassword->text();
        remembered = dialog->chkRemember->isChecked();
        QCOMPARE(dialog->txtPassword->echoMode(), QLineEdit::Password);
        dialog->buttons->button(QDialogButtonBox::Ok)->click();
    });
    dialogs->answerMessage(MsgBoxResult::OK);
    commands->mnuPublish_Click();
    QVERIFY(WaitUntil([&] { return dialogs->messages.size() == 2; }, Bound, 20));
    QCOMPARE(address, calendar.toString());
    QCOMPARE(user, User);
    QCOMPARE(password, Password);
    QVERIFY(remembered);
    QCOMPARE(dialogs->messages.last().prompt,
             QStringLiteral("Published 1 entry: 1 new, 0 changed, 0 removed"));
    QCOMPARE(server->storedItems(QStringLiteral("work")).size(), 4);
}

void TestPublishWindow::clearedRememberForgetsThePassword()
{
    writeLog(2);
    const FakeKeyring::Key key{PublishCommand::KeyringService,
                               PublishCommand::KeyringAccount(User, calendar.toString())};
    keyring->secrets.insert(key, Password);
    preferences->setValue(CalendarCommands::AddressKey, calendar.toString());
    preferences->setValue(CalendarCommands::UserKey, User);
    whenModal<PublishDialog>([](PublishDialog *dialog) {
        QTRY_VERIFY(dialog->chkRemember->isChecked());
        dialog->chkRemember->setChecked(false);
        dialog->buttons->button(QDialogButtonBox::Ok)->click();
    });
    dialogs->answerMessage(MsgBoxResult::OK);
    commands->mnuPublish_Click();
    QVERIFY(WaitUntil([&] { return !dialogs->messages.isEmpty(); }, Bound, 20));
    QCOMPARE(dialogs->messages.first().prompt,
             QStringLiteral("Published 2 entries: 2 new, 0 changed, 0 removed"));
    QTRY_VERIFY(!keyring->secrets.contains(key));
}

void TestPublishWindow::wrongPasswordIsTold()
{
    writeLog(3);
    QCOMPARE(publish({calendar.toString(), User, QStringLiteral("wrong")}),
             QStringLiteral("The server at 127.0.0.1 did not accept the user name or password."));
    QCOMPARE(dialogs->messages.last().style, MsgBoxStyle::Exclamation);
    QVERIFY(server->storedItems(QStringLiteral("work")).isEmpty());
    // What the finished publish posted (the replies it let go) is done.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QVERIFY(keyring->secrets.isEmpty()); // a password the calendar refused is not kept
}

void TestPublishWindow::refusedInTheDialog_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus"); // the box to mend
    QTest::newRow("plain http elsewhere")
        << "http://calendar.example.org/alice/work/" << "alice"
        << "Plain http:// is only allowed to a calendar on this computer; the password would cross "
           "the network unprotected. Use https://calendar.example.org/alice/work/ instead."
        << "txtAddress";
    QTest::newRow("no address") << "" << "alice"
                                << "The calendar address is not a web address (https://...)."
                                << "txtAddress";
    QTest::newRow("no user") << "https://calendar.example.org/alice/work/" << ""
                             << "Give your user name at the calendar." << "txtUser";
}

void TestPublishWindow::refusedInTheDialog()
{
    QFETCH(QString, address);
    QFETCH(QString, user);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    writeLog(3);
    bool stayedOpen = false;
    QString focused;
    whenModal<PublishDialog>([&](PublishDialog *dialog) {
        dialog->txtAddress->setText(address);
        dialog->txtUser->setText(user);
        dialog->txtPassword->setText(Password);
        dialog->buttons->button(QDialogButtonBox::Ok)->click();
        stayedOpen = dialog->isVisible();
        focused = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
        dialog->buttons->button(QDialogButtonBox::Cancel)->click();
    });
    dialogs->answerMessage(MsgBoxResult::OK);
    commands->mnuPublish_Click();
    QVERIFY(stayedOpen);
    QCOMPARE(focused, focus);
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages.first().prompt, message);
    QVERIFY(!commands->publishing());
    QVERIFY(keyring->calls.isEmpty());
    QCOMPARE(QSettings().allKeys(), QStringList()); // nothing kept of a refused publish
}

void TestPublishWindow::cancelStopsThePublish()
{
    writeLog(20);
    QProgressBar *bar = commands->progressWindow().ProgressBar1;
    QPushButton *cancel = commands->progressWindow().cmdCancel;
    connect(bar, &QProgressBar::valueChanged, cancel, [cancel](int value) {
        if (value == 5)
            cancel->click();
    });
    QCOMPARE(publish({calendar.toString()}),
             QStringLiteral("The publish was cancelled.\rPublished 5 entries: 5 new, 0 changed, 0 removed"));
    QCOMPARE(server->storedItems(QStringLiteral("work")).size(), 5);
    QVERIFY(!commands->progressWindow().isVisible());
    QVERIFY(!commands->publishing());
    // What the server took is known next time: only the rest is sent.
    disconnect(bar, nullptr, cancel, nullptr);
    // What the finished publish posted (the replies it let go) is done.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCOMPARE(publish({calendar.toString()}),
             QStringLiteral("Published 15 entries: 15 new, 0 changed, 0 removed"));
}

void TestPublishWindow::periodLeavesTheOtherDays()
{
    writeLog(3); // 2, 3 and 4 March; the clock reads 2 March
    QCOMPARE(publish({calendar.toString()}),
             QStringLiteral("Published 3 entries: 3 new, 0 changed, 0 removed"));
    log->append(QStringLiteral("03-06-26"), QStringLiteral("10:00 10:30   30 CODE      "));
    // Today's entry is as it was; the other days are neither sent nor removed.
    QCOMPARE(publish({calendar.toString(), User, Password, true, QStringLiteral("Today")}),
             QStringLiteral("Published 0 entries: 0 new, 0 changed, 0 removed"));
    QCOMPARE(server->storedItems(QStringLiteral("work")).size(), 3);
    QCOMPARE(publish({calendar.toString()}),
             QStringLiteral("Published 1 entry: 1 new, 0 changed, 0 removed"));
    QCOMPARE(server->storedItems(QStringLiteral("work")).size(), 4);
}

void TestPublishWindow::passwordIsInNoFile()
{
    writeLog(5);
    publish({calendar.toString()});
    publish({calendar.toString(), User, Password + QStringLiteral("x")});
    publish({calendar.toString(), User, Password, false});
    QSettings().sync();
    QVERIFY(!QSettings().allKeys().isEmpty()); // the address, the user and what was published

    const QList<QByteArray> forms = {Password.toUtf8(), (User + QLatin1Char(':') + Password).toUtf8().toBase64(),
                                     QByteArray(reinterpret_cast<const char *>(Password.utf16()),
                                                Password.size() * 2)};
    int searched = 0;
    QDirIterator files(m_home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        for (const QByteArray &form : forms)
            QVERIFY2(!bytes.contains(form), qPrintable(file.fileName()));
        ++searched;
    }
    QVERIFY(searched > 0);
}

QTEST_MAIN(TestPublishWindow)
#include "tst_publishwindow.moc"
