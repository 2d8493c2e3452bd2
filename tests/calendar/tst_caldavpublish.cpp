/*
 * Runs CalDavPublisher against a real radicale server and checks three things: what the server
 * stores, what the result says, and the CalendarState handed back. initTestCase points home,
 * settings and caches at a temporary folder before any test runs, and it skips every test when
 * radicale is not installed. Each test starts its own RadicaleServer and creates the "work"
 * calendar. It builds events with eventsOf and publishes through PublishTest::publish, which waits
 * within Bound. The state returned by one publish is passed to the next, so the tests can check
 * that only the differences are sent. The last test searches the files written and the messages
 * logged for the password.
 */
#include "PublishTest.h"
#include "RadicaleServer.h"

#include "calendar/CalDavRules.h"
#include "platform/QtPreferences.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Publishing a log's events to a real calendar server: what the server holds
// afterwards, what the person is told, and the state kept for next time.
class TestCalDavPublish : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void publishesThenSendsOnlyWhatChanged();
    void refusesAWrongPassword();
    void serverStopsMidway();
    void cancelStopsAfterTheRequestInFlight();
    void notACalendar_data();
    void notACalendar();
    void passwordIsInNoFile();

private:
    // Kept for the whole run: KeepHomeIn points HOME and the XDG folders at it, and
    // passwordIsInNoFile searches it for the password.
    QTemporaryDir m_home; // the test's own home, settings and caches
};

using namespace PublishTest;

namespace {

// The UID of each event the server keeps in the calendar, read from its
// storage, with the text stored.
QMap<QString, QByteArray> storedEvents(const RadicaleServer &server, const QString &calendar)
{
    // Keys the stored text by its UID, so it can be compared with the map eventsOf builds.
    QMap<QString, QByteArray> stored;
    for (const QString &name : server.storedItems(calendar)) {
        QFile file(server.calendarPath(calendar) + QLatin1Char('/') + name);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = file.readAll();
        // The UID runs from after the first "\nUID:" to the next '\r': for
        // "...\r\nUID:abc\r\nSUMMARY..." the key is "abc".
        const qsizetype at = text.indexOf("\nUID:") + 5;
        stored.insert(QString::fromUtf8(text.mid(at, text.indexOf('\r', at) - at)), text);
    }
    return stored;
}

// Sorts a copy, so two key lists from different maps compare regardless of order.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

void TestCalDavPublish::initTestCase()
{
    QVERIFY(m_home.isValid());
    KeepHomeIn(m_home.path());
    // QSKIP in initTestCase skips every test of the class, not only this one.
    if (QStandardPaths::findExecutable(QStringLiteral("radicale")).isEmpty())
        QSKIP("needs radicale (tools/install-deps installs it)");
}

void TestCalDavPublish::publishesThenSendsOnlyWhatChanged()
{
    RadicaleServer server(User, Password);
    QVERIFY2(server.start(), qPrintable(server.problem()));
    const QUrl calendar = server.createCalendar(QStringLiteral("work"));
    QVERIFY(!calendar.isEmpty());
    CalDavPublisher publisher;

    const QList<std::pair<QString, QString>> log = entries(50);
    const QMap<QString, QByteArray> first = eventsOf(log);
    QCOMPARE(first.size(), 50);
    QList<std::pair<int, int>> steps;
    QElapsedTimer clock;
    clock.start();
    const PublishResult published =
        publish(publisher, calendar, Password, first, {}, [&steps](int done, int total) { steps.append({done, total}); });
    qInfo("published 50 events to the calendar server in %lld ms", qlonglong(clock.elapsed()));
    QVERIFY2(published.error.isEmpty(), qPrintable(published.error));
    QCOMPARE(published.summary(), QStringLiteral("Published 50 entries: 50 new, 0 changed, 0 removed"));
    QVERIFY(published.failures.isEmpty());
    QCOMPARE(steps.first(), std::make_pair(0, 50));
    QCOMPARE(steps.last(), std::make_pair(50, 50));
    QCOMPARE(published.state.items.size(), 50);
    const QMap<QString, QByteArray> stored = storedEvents(server, QStringLiteral("work"));
    QCOMPARE(sorted(stored.keys()), sorted(first.keys()));

    // An interruption after entry 10 changes its event; entry 20 is gone.
    // Meanwhile entry 10's event was changed on the server, so its ETag is
    // not the one kept: it is fetched again and the event sent once more.
    QList<std::pair<QString, QString>> changed = log;
    // Inserts a line after entry 10 with the same date. Its first 17 characters are the time
    // columns ("08:05 08:50   45 "), so mid(17, 9) is the padded task "DESIGN   ". The -5 minutes
    // go into entry 10's event, which then reads 45 - 5 = 40 minutes (checked further down).
    changed.insert(11, {log.at(10).first, QStringLiteral("00:00 00:00   -5 ") + log.at(10).second.mid(17, 9)
                                              + QStringLiteral("  Interrupted")});
    // After the insert, original entry 20 sits at index 21.
    changed.removeAt(21);
    const QMap<QString, QByteArray> second = eventsOf(changed);
    // The UID an entry's event gets when exported alone is taken as the UID it has in the full
    // log.
    const QString changedUid = eventsOf({log.at(10)}).firstKey();
    const QString removedUid = eventsOf({log.at(20)}).firstKey();
    const QUrl changedItem = CalDavRules::ItemUrl(calendar, changedUid);
    // Changes the event on the server behind the publisher's back, so the server's ETag no longer
    // matches the one kept in published.state. Either 201 or 204 counts as the write being
    // accepted.
    const int moved = server.request("PUT", changedItem,
                                     QByteArray(first.value(changedUid)).replace("SUMMARY:", "SUMMARY:Moved "),
                                     "text/calendar")
                          .status;
    QVERIFY2(moved == 201 || moved == 204, qPrintable(QString::number(moved)));

    // Of the 50 items in the state, 1 is changed and 1 is removed, which leaves 48 unchanged. The
    // summary counts only new plus changed events: 0 + 1 gives "1 entry".
    const PublishResult again = publish(publisher, calendar, Password, second, published.state);
    QVERIFY2(again.error.isEmpty(), qPrintable(again.error));
    QVERIFY(again.failures.isEmpty());
    QCOMPARE(again.summary(), QStringLiteral("Published 1 entry: 0 new, 1 changed, 1 removed"));
    QCOMPARE(again.unchanged, 48);
    const QMap<QString, QByteArray> after = storedEvents(server, QStringLiteral("work"));
    // 50 events less the 1 removed.
    QCOMPARE(after.size(), 49);
    QVERIFY(!after.contains(removedUid));
    QVERIFY(after.value(changedUid).contains("DESCRIPTION:entry 10\\n40 minutes\\, 5 interrupted"));
    // The publisher's version replaced the server's "Moved" edit.
    QVERIFY(!after.value(changedUid).contains("Moved"));
    // Every other event is byte for byte what the first publish stored, so none of them was
    // rewritten.
    for (const QString &uid : after.keys())
        if (uid != changedUid)
            QCOMPARE(after.value(uid), stored.value(uid));
    QCOMPARE(again.state.items.size(), 49);

    // Published again as it is: nothing is sent.
    const PublishResult nothing = publish(publisher, calendar, Password, second, again.state);
    QCOMPARE(nothing.summary(), QStringLiteral("Published 0 entries: 0 new, 0 changed, 0 removed"));
    QCOMPARE(nothing.unchanged, 49);
    // With nothing sent, the state comes back equal to the one given.
    QCOMPARE(nothing.state, again.state);
}

void TestCalDavPublish::refusesAWrongPassword()
{
    RadicaleServer server(User, Password);
    QVERIFY2(server.start(), qPrintable(server.problem()));
    const QUrl calendar = server.createCalendar(QStringLiteral("work"));
    CalDavPublisher publisher;
    // A made-up item in the kept state: a refused login must hand this state back as it was.
    CalendarState kept;
    kept.items.insert(QStringLiteral("old@ostrovane.example"), {"digest", "\"tag\""});
    const PublishResult result = publish(publisher, calendar, QStringLiteral("wrong"), eventsOf(entries(3)), kept);
    // The message names only the host, not the port or path.
    QCOMPARE(result.error, QStringLiteral("The server at 127.0.0.1 did not accept the user name or password."));
    QCOMPARE(result.added + result.changed + result.removed, 0);
    // Neither the kept item nor any new one is added to or removed from the state.
    QCOMPARE(result.state, kept);
    QVERIFY(server.storedItems(QStringLiteral("work")).isEmpty());
}

void TestCalDavPublish::serverStopsMidway()
{
    RadicaleServer server(User, Password);
    QVERIFY2(server.start(), qPrintable(server.problem()));
    const QUrl calendar = server.createCalendar(QStringLiteral("work"));
    const QMap<QString, QByteArray> events = eventsOf(entries(50));
    CalDavPublisher publisher;
    // Each request may take at most 10 s once the server is gone, well inside the 60 s Bound that
    // publish waits.
    publisher.setRequestTimeout(10000);
    const PublishResult broken = publish(publisher, calendar, Password, events, {}, [&server](int done, int) {
        // Stopping the server once 10 events are done makes the 11th request the one that fails.
        if (done == 10)
            server.stop();
    });
    QVERIFY2(broken.error.startsWith(QStringLiteral("The server at 127.0.0.1 could not be reached: ")),
             qPrintable(broken.error));
    QCOMPARE(broken.added, 10);
    // Exactly one failure: the publish ends at the first unreachable request, and that failure's
    // message is also the overall error.
    QCOMPARE(broken.failures.size(), 1);
    QCOMPARE(broken.failures.first().message, broken.error);
    // Only what the server took is kept.
    QCOMPARE(broken.state.items.size(), 10);
    QCOMPARE(server.storedItems(QStringLiteral("work")).size(), 10);

    // The same server is started again over the same storage. The 10 events it kept are then found
    // unchanged through broken.state.
    QVERIFY2(server.start(), qPrintable(server.problem()));
    const PublishResult resumed = publish(publisher, calendar, Password, events, broken.state);
    QVERIFY2(resumed.error.isEmpty(), qPrintable(resumed.error));
    QCOMPARE(resumed.summary(), QStringLiteral("Published 40 entries: 40 new, 0 changed, 0 removed"));
    QCOMPARE(resumed.unchanged, 10);
    QCOMPARE(sorted(storedEvents(server, QStringLiteral("work")).keys()), sorted(events.keys()));
}

void TestCalDavPublish::cancelStopsAfterTheRequestInFlight()
{
    RadicaleServer server(User, Password);
    QVERIFY2(server.start(), qPrintable(server.problem()));
    const QUrl calendar = server.createCalendar(QStringLiteral("work"));
    CalDavPublisher publisher;
    const PublishResult result =
        publish(publisher, calendar, Password, eventsOf(entries(20)), {}, [&publisher](int done, int) {
            // Cancelling once 5 are done leaves exactly 5 added and stored: no further request
            // goes out after the cancel.
            if (done == 5)
                publisher.cancel();
        });
    QVERIFY(result.cancelled);
    // A cancel is reported through cancelled, not as an error.
    QVERIFY(result.error.isEmpty());
    QCOMPARE(result.added, 5);
    QCOMPARE(result.state.items.size(), 5);
    QCOMPARE(server.storedItems(QStringLiteral("work")).size(), 5);
}

void TestCalDavPublish::notACalendar_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    // "alice/" is the user's own folder, not a calendar; "alice/missing/" does not exist. The %1
    // in each message is filled with the folder's display form below.
    QTest::newRow("the user's own folder") << "alice/" << "%1 is not a calendar (it is a folder of another kind); "
                                                           "nothing was published.";
    QTest::newRow("no such folder") << "alice/missing/" << "There is no calendar at %1; nothing was published.";
}

void TestCalDavPublish::notACalendar()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    RadicaleServer server(User, Password);
    QVERIFY2(server.start(), qPrintable(server.problem()));
    QVERIFY(!server.createCalendar(QStringLiteral("work")).isEmpty());
    // Resolved against the server's base URL, so each row needs only a relative path.
    const QUrl folder = server.baseUrl().resolved(QUrl(path));
    CalDavPublisher publisher;
    const PublishResult result = publish(publisher, folder, Password, eventsOf(entries(3)), {});
    QCOMPARE(result.error, message.arg(folder.toDisplayString()));
    QCOMPARE(result.added, 0);
    // No .ics file anywhere in the storage. If one is found, the failure message names it.
    QDirIterator items(server.storagePath(), {QStringLiteral("*.ics")}, QDir::Files, QDirIterator::Subdirectories);
    QVERIFY2(!items.hasNext(), qPrintable(items.hasNext() ? items.next() : QString()));
}

void TestCalDavPublish::passwordIsInNoFile()
{
    QStringList logged;
    // A QtMessageHandler is a plain function pointer, so the lambda cannot capture anything. A
    // static pointer leads it to this test's list instead.
    static QStringList *messages = nullptr;
    messages = &logged;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &text) { messages->append(text); });

    RadicaleServer server(User, Password);
    QVERIFY2(server.start(), qPrintable(server.problem()));
    const QUrl calendar = server.createCalendar(QStringLiteral("work"));
    CalDavPublisher publisher;
    QtPreferences preferences;
    // The key is built from the log's path and the calendar address. The state is saved under it
    // through QtPreferences, so the settings file is among the files searched.
    const QString key = CalendarState::PreferenceKey(QStringLiteral("/home/alice/work.tlg"), calendar);
    const QMap<QString, QByteArray> events = eventsOf(entries(5));
    const PublishResult first = publish(publisher, calendar, Password, events, {});
    preferences.setValue(key, first.state.toVariant());
    // A wrong password and a failing server go through the same hands.
    publish(publisher, calendar, Password + QStringLiteral("x"), events, {});
    server.stop();
    publish(publisher, calendar, Password, eventsOf(entries(6)), first.state);
    // Writes the settings to disk before the files are searched.
    QSettings().sync();
    // From here on, messages go to the previous handler again, so the checks' own output is not
    // collected.
    qInstallMessageHandler(previous);

    // The failed publishes left the saved state as the first publish stored it.
    QCOMPARE(CalendarState::FromVariant(preferences.value(key, {})), first.state);
    // Three forms of the password are searched for: as UTF-8, as the Base64 of "user:password"
    // that HTTP Basic authentication sends, and as the UTF-16 bytes of the QString.
    const QList<QByteArray> forms = {Password.toUtf8(), (User + QLatin1Char(':') + Password).toUtf8().toBase64(),
                                     QByteArray(reinterpret_cast<const char *>(Password.utf16()),
                                                Password.size() * 2)};
    // The test's home with its settings, and the server's folder with what
    // it stored and logged, but for its list of users, where the test put
    // the password.
    const QString serverFolder = QFileInfo(server.storagePath()).path();
    int searched = 0;
    for (const QString &folder : {m_home.path(), serverFolder}) {
        QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            // The server's list of users, where the test itself wrote the password.
            if (path == serverFolder + QStringLiteral("/users"))
                continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            ++searched;
            const QByteArray bytes = file.readAll();
            for (const QByteArray &form : forms)
                QVERIFY2(!bytes.contains(form), qPrintable(path));
        }
    }
    // Guards against passing with nothing read, for example if the folders were empty or
    // unreadable.
    QVERIFY(searched > 5);
    for (const QString &text : logged)
        QVERIFY2(!text.contains(Password), qPrintable(text));
}

QTEST_GUILESS_MAIN(TestCalDavPublish)
#include "tst_caldavpublish.moc"
