/*
 * Tests the CalDAV server harness: each test starts its own RadicaleServer for one user and
 * password, creates calendars through it and talks to it over HTTP with request(), which the
 * refusal test shows carries working credentials, or with a bare LoopbackHttp to send others.
 * Event() builds the minimal calendar text the PUT tests store, and CalendarQuery is the REPORT
 * body asking for each event's etag and data.
 */
#include "RadicaleServer.h"

#include <QFile>
#include <QStandardPaths>
#include <QTest>

// The calendar server of the harness takes an event into a calendar it
// made, stores it as an .ics file, answers a REPORT with it, and goes down
// and comes back with its storage.
class TestHarnessRadicale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void storesAnEventAndReportsIt_data();
    void storesAnEventAndReportsIt();
    void refusesAWrongPassword();
    void goesDownAndComesBack();
};

namespace {

QByteArray Event(const QByteArray &uid, const QByteArray &summary)
{
    // Lines end in CRLF; uid and summary are spliced in as raw bytes, so a UTF-8 summary reaches
    // the server unchanged.
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Ostrovane//Brindlewax//EN\r\n"
           "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260302T090000Z\r\n"
           "DTSTART:20260302T090000Z\r\nDTEND:20260302T103000Z\r\nSUMMARY:" + summary + "\r\n"
           "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// The filter selects VEVENT components inside VCALENDAR, so the report lists every stored event.
const QByteArray CalendarQuery = R"(<?xml version="1.0" encoding="utf-8"?>
<C:calendar-query xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">
  <D:prop><D:getetag/><C:calendar-data/></D:prop>
  <C:filter><C:comp-filter name="VCALENDAR"><C:comp-filter name="VEVENT"/></C:comp-filter></C:filter>
</C:calendar-query>
)";

} // namespace

void TestHarnessRadicale::initTestCase()
{
    // Skips the whole class, since every test starts a server.
    if (QStandardPaths::findExecutable(QStringLiteral("radicale")).isEmpty())
        QSKIP("needs radicale (tools/install-deps installs it)");
}

void TestHarnessRadicale::storesAnEventAndReportsIt_data()
{
    QTest::addColumn<QByteArray>("uid");
    QTest::addColumn<QByteArray>("summary");
    QTest::newRow("plain") << QByteArray("entry-1@brindlewax") << QByteArray("Design");
    // The second row's summary holds non-ASCII UTF-8 bytes, to check they survive storing and
    // reporting.
    QTest::newRow("UTF-8 summary") << QByteArray("entry-2@brindlewax") << QByteArray("R\xc3\xa9sum\xc3\xa9 review");
}

void TestHarnessRadicale::storesAnEventAndReportsIt()
{
    QFETCH(QByteArray, uid);
    QFETCH(QByteArray, summary);
    RadicaleServer server(QStringLiteral("alice"), QStringLiteral("s3cret pass"));
    QVERIFY2(server.start(), qPrintable(server.problem()));
    // An empty URL means creation failed; the server's log is shown then.
    const QUrl calendar = server.createCalendar(QStringLiteral("work"), QStringLiteral("Work"));
    QVERIFY2(!calendar.isEmpty(), qPrintable(server.logTail()));

    // QUrl resolution puts the item inside the calendar only when the calendar URL ends in '/';
    // otherwise it would replace the last segment.
    const QUrl item = calendar.resolved(QUrl(QStringLiteral("entry.ics")));
    // 201 means a new item was created rather than one replaced.
    QCOMPARE(server.request("PUT", item, Event(uid, summary), "text/calendar; charset=utf-8").status, 201);
    // Checks the item on disk, not only through HTTP.
    QCOMPARE(server.storedItems(QStringLiteral("work")), QStringList{QStringLiteral("entry.ics")});
    QFile stored(server.calendarPath(QStringLiteral("work")) + QStringLiteral("/entry.ics"));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QVERIFY(stored.readAll().contains("SUMMARY:" + summary));

    // Depth "1" makes the query cover the calendar's members; 207 is a multi-status answer.
    const HttpReply report = server.request("REPORT", calendar, CalendarQuery, "application/xml; charset=utf-8", "1");
    QCOMPARE(report.status, 207);
    QVERIFY2(report.body.contains("UID:" + uid) && report.body.contains("SUMMARY:" + summary), report.body.constData());
}

void TestHarnessRadicale::refusesAWrongPassword()
{
    RadicaleServer server(QStringLiteral("carol"), QStringLiteral("right"));
    QVERIFY2(server.start(), qPrintable(server.problem()));
    LoopbackHttp http;
    // Built by hand because request() always sends the right password; the Basic header is base64
    // of "user:password".
    const HttpReply reply = http.send("PROPFIND", server.baseUrl().resolved(QUrl(QStringLiteral("carol/"))), {},
                                      {{"Authorization", "Basic " + QByteArray("carol:wrong").toBase64()},
                                       {"Depth", "0"}});
    // The same URL then answers 207 through request(), so the 401 comes from the password alone.
    QCOMPARE(reply.status, 401);
    QCOMPARE(server.request("PROPFIND", server.baseUrl().resolved(QUrl(QStringLiteral("carol/"))), {}, {}, "0").status,
             207);
}

void TestHarnessRadicale::goesDownAndComesBack()
{
    RadicaleServer server(QStringLiteral("bob"), QStringLiteral("pw"));
    QVERIFY2(server.start(), qPrintable(server.problem()));
    const QUrl calendar = server.createCalendar(QStringLiteral("log"));
    QVERIFY(!calendar.isEmpty());
    const QUrl item = calendar.resolved(QUrl(QStringLiteral("a.ics")));
    QCOMPARE(server.request("PUT", item, Event("a", "Code"), "text/calendar").status, 201);

    server.stop();
    QVERIFY(!server.running());
    // A 3 s bound keeps the test from waiting long on a server that is down; down.error tells why
    // nothing answered.
    const HttpReply down = server.request("GET", item, {}, {}, {}, 3000);
    QVERIFY2(!down.answered(), qPrintable(down.error));

    // The same object starts again, and the item stored before stop() must still be served.
    QVERIFY2(server.start(), qPrintable(server.problem()));
    const HttpReply back = server.request("GET", item);
    QCOMPARE(back.status, 200);
    QVERIFY(back.body.contains("SUMMARY:Code"));
}

QTEST_GUILESS_MAIN(TestHarnessRadicale)
#include "tst_harness_radicale.moc"
