/*
 * Tests the CalDAV rules as plain functions with no server. AddressProblem decides which addresses
 * may be used. Collection and ItemUrl build an event's address from a calendar address and a UID.
 * IsCalendar reads a multistatus answer. CalendarState keeps a digest and an ETag per UID, as text
 * or as a variant, and reads damaged text as an empty state.
 */
#include "calendar/CalDavRules.h"
#include "calendar/CalendarState.h"

#include <QTest>

// Which calendar addresses may be used, where each event goes, what a
// server's answer says, and the state kept between publishes.
class TestCalDavRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addresses_data();
    void addresses();
    void itemStaysInTheCollection_data();
    void itemStaysInTheCollection();
    void isCalendar_data();
    void isCalendar();
    void stateRoundTrip();
    void damagedStateIsEmpty_data();
    void damagedStateIsEmpty();
    void digestLeavesOutTheStamp();
};

void TestCalDavRules::addresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("https") << "https://cal.example/dav/alice/work/" << true;
    // Plain http is allowed only to loopback: any 127.x.x.x address, localhost in any letter case,
    // and [::1].
    QTest::newRow("http to 127.0.0.1") << "http://127.0.0.1:5232/alice/work/" << true;
    QTest::newRow("http to 127.1.2.3") << "http://127.1.2.3/alice/work/" << true;
    QTest::newRow("http to localhost") << "http://LocalHost:5232/alice/work/" << true;
    QTest::newRow("http to ::1") << "http://[::1]:5232/alice/work/" << true;
    QTest::newRow("http to another host") << "http://cal.example/alice/work/" << false;
    QTest::newRow("http to 128.0.0.1") << "http://128.0.0.1/alice/work/" << false;
    // Names that merely begin with a loopback address or name are other hosts.
    QTest::newRow("http to 127.0.0.1.example") << "http://127.0.0.1.example/alice/work/" << false;
    QTest::newRow("http to localhost.example") << "http://localhost.example/alice/work/" << false;
    QTest::newRow("webcal") << "webcal://cal.example/alice/work/" << false;
    // A user name, a query or a missing host each makes the address unusable, even over https.
    QTest::newRow("user in the address") << "https://alice@cal.example/work/" << false;
    QTest::newRow("query") << "https://cal.example/work/?x=1" << false;
    QTest::newRow("no host") << "https:///work/" << false;
}

void TestCalDavRules::addresses()
{
    QFETCH(QString, address);
    QFETCH(bool, allowed);
    // An empty problem text means the address may be used.
    QCOMPARE(CalDavRules::AddressProblem(QUrl(address)).isEmpty(), allowed);
}

void TestCalDavRules::itemStaysInTheCollection_data()
{
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QString>("item");
    QTest::newRow("the program's UID") << "0123abcd@ostrovane.example"
                                       << "https://cal.example/dav/work/0123abcd%40ostrovane.example.ics";
    QTest::newRow("parent folder") << "../../other/x" << "https://cal.example/dav/work/..%2F..%2Fother%2Fx.ics";
    QTest::newRow("query and fragment") << "a?b#c" << "https://cal.example/dav/work/a%3Fb%23c.ics";
    // The two dots stay literal in the name. With .ics added they become "...ics", a file name and
    // not a parent folder.
    QTest::newRow("dots alone") << ".." << "https://cal.example/dav/work/...ics";
}

void TestCalDavRules::itemStaysInTheCollection()
{
    QFETCH(QString, uid);
    QFETCH(QString, item);
    // Collection drops the fragment and adds the closing slash, so item names resolve inside it.
    const QUrl collection = CalDavRules::Collection(QUrl(QStringLiteral("https://cal.example/dav/work#top")));
    QCOMPARE(collection.toString(), QStringLiteral("https://cal.example/dav/work/"));
    const QUrl url = CalDavRules::ItemUrl(collection, uid);
    QCOMPARE(url.toString(QUrl::FullyEncoded), item);
    // Removing the file name and folding "." and ".." segments must give the collection back. This
    // holds because "/" in the UID is encoded, so "../../other/x" stays one segment.
    QCOMPARE(url.adjusted(QUrl::RemoveFilename | QUrl::NormalizePathSegments), collection);
}

void TestCalDavRules::isCalendar_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("calendar");
    const QByteArray head = R"(<?xml version="1.0"?><multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">)"
                            "<response><href>/alice/work/</href><propstat><prop>";
    const QByteArray tail = "</prop><status>HTTP/1.1 200 OK</status></propstat></response></multistatus>";
    QTest::newRow("calendar") << head + "<resourcetype><collection/><C:calendar/></resourcetype>" + tail << true;
    QTest::newRow("plain folder") << head + "<resourcetype><collection/></resourcetype>" + tail << false;
    // A calendar element outside resourcetype doesn't count.
    QTest::newRow("calendar element elsewhere")
        << head + "<resourcetype><collection/></resourcetype><C:calendar/>" + tail << false;
    // Only a calendar element in the CalDAV namespace counts.
    QTest::newRow("calendar of another namespace")
        << head + R"(<resourcetype><collection/><calendar xmlns="urn:example"/></resourcetype>)" + tail << false;
    // Malformed or empty answers just read as "not a calendar".
    QTest::newRow("not XML") << QByteArray("<html>calendar</html") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestCalDavRules::isCalendar()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, calendar);
    QCOMPARE(CalDavRules::IsCalendar(answer), calendar);
}

void TestCalDavRules::stateRoundTrip()
{
    CalendarState state;
    // Items map a UID to its digest and ETag; an empty ETag round-trips too.
    state.items.insert(QStringLiteral("a@ostrovane.example"), {"0f1e", "\"etag-1\""});
    state.items.insert(QStringLiteral("b@ostrovane.example"), {"2d3c", ""});
    QCOMPARE(CalendarState::FromVariant(state.toVariant()), state);
    // An empty state written as text reads back equal to an empty state.
    QCOMPARE(CalendarState::FromText(CalendarState().toText()), CalendarState());
}

void TestCalDavRules::damagedStateIsEmpty_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("not JSON") << "{items";
    // Only version 1 is read; any other version drops the whole state, not just the odd item.
    QTest::newRow("another version") << R"({"version": 2, "items": {"a": {"digest": "0f", "etag": ""}}})";
    // One item without a digest empties the whole state.
    QTest::newRow("item without digest") << R"({"version": 1, "items": {"a": {"etag": "x"}}})";
}

void TestCalDavRules::damagedStateIsEmpty()
{
    QFETCH(QString, text);
    QCOMPARE(CalendarState::FromText(text), CalendarState());
}

void TestCalDavRules::digestLeavesOutTheStamp()
{
    const QByteArray event = "BEGIN:VEVENT\r\nUID:a\r\nDTSTAMP:20260305T170030Z\r\nSUMMARY:CODE\r\nEND:VEVENT\r\n";
    // Changing only DTSTAMP keeps the digest, so re-stamping an event alone doesn't count as a
    // change.
    QCOMPARE(CalendarState::Digest(QByteArray(event).replace("20260305T170030Z", "20270101T000000Z")),
             CalendarState::Digest(event));
    // A change in any other content, such as the summary, must change the digest.
    QVERIFY(CalendarState::Digest(QByteArray(event).replace("CODE", "TEST")) != CalendarState::Digest(event));
    // The digest is 32 bytes whatever the event's length.
    QCOMPARE(CalendarState::Digest(event).size(), 32);
}

QTEST_GUILESS_MAIN(TestCalDavRules)
#include "tst_caldavrules.moc"
