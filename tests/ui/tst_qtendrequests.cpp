#include "platform/QtEndRequests.h"

#include <QCoreApplication>
#include <QTest>

#include <csignal>

// The Qt service behind the requests to end: each of the signals a logout,
// a shutdown or a terminal sends reaches the program's handler at the next
// turn of the event loop, never inside the signal.
class TestQtEndRequests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void signalReachesTheHandler_data();
    void signalReachesTheHandler();

private:
    QtEndRequests m_requests;
    int m_calls = 0;
};

void TestQtEndRequests::initTestCase()
{
    m_requests.Watch({[this] { ++m_calls; }, {}});
}

void TestQtEndRequests::signalReachesTheHandler_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("TERM") << SIGTERM;
    QTest::newRow("HUP") << SIGHUP;
    QTest::newRow("INT") << SIGINT;
}

void TestQtEndRequests::signalReachesTheHandler()
{
    QFETCH(int, number);
    m_calls = 0;
    QCOMPARE(std::raise(number), 0);
    QCOMPARE(m_calls, 0); // not inside the signal
    QCoreApplication::processEvents();
    QCOMPARE(m_calls, 1);
}

QTEST_GUILESS_MAIN(TestQtEndRequests)
#include "tst_qtendrequests.moc"
