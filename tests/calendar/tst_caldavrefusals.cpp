/*
 * Checks that CalDavPublisher turns down a calendar address or server before any event is sent,
 * and the message it then gives. Each test sets up its own listener: a QTcpServer on an address of
 * this machine that is not loopback, a QTcpServer that accepts a connection but never writes, or a
 * QSslServer with a self-signed certificate made on the spot. Each test then checks through that
 * listener that nothing reached it. Every publish goes through PublishTest::publish with two
 * events and no kept state.
 */
#include "PublishTest.h"

#include <QFile>
#include <QNetworkInterface>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace PublishTest;

// Publishes that are refused before an event is sent: an address the
// program will not use, a server that takes the connection and never
// answers, a certificate that is not trusted.
class TestCalDavRefusals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusedAddressSendsNothing_data();
    void refusedAddressSendsNothing();
    void silentServerTimesOut();
    void untrustedCertificateIsNamed();
};

void TestCalDavRefusals::refusedAddressSendsNothing_data()
{
    // A server on an address of this machine that is not loopback, which
    // would see any connection made to it.
    QString host = QStringLiteral("192.0.2.1");
    for (const QHostAddress &address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) {
            host = address.toString();
            break;
        }
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("message");
    QTest::newRow("plain http to another computer")
        << host << "http://%1:%2/alice/work/"
        << "Plain http:// is only allowed to a calendar on this computer; the password would cross the "
           "network unprotected. Use https://%1/alice/work/ instead.";
    QTest::newRow("another scheme") << host << "ftp://%1:%2/alice/work/"
                                    << "The calendar address must start with https://.";
    QTest::newRow("password in the address") << host << "https://alice:pw@%1:%2/alice/work/"
                                             << "The calendar address must not hold a user name or password; "
                                                "give them on their own.";
    // This address has no placeholders, so the replacements in the test leave it as it is.
    QTest::newRow("not an address") << host << "calendar" << "The calendar address is not a web address (https://...).";
}

void TestCalDavRefusals::refusedAddressSendsNothing()
{
    QFETCH(QString, host);
    QFETCH(QString, address);
    QFETCH(QString, message);
    QTcpServer listener;
    // Port 0 lets the system pick a free port. If the host cannot be bound, listening is false and
    // the connection check is skipped.
    const bool listening = listener.listen(QHostAddress(host), 0);
    // Copied first, because QString::replace changes the string it is called on.
    const QUrl url(QString(address)
                       .replace(QStringLiteral("%1"), host)
                       .replace(QStringLiteral("%2"), QString::number(listener.serverPort())));
    CalDavPublisher publisher;
    const PublishResult result = publish(publisher, url, Password, eventsOf(entries(2)), {});
    QCOMPARE(result.error, QString(message).replace(QStringLiteral("%1"), host));
    if (listening)
        QVERIFY(!listener.waitForNewConnection(300));
}

void TestCalDavRefusals::silentServerTimesOut()
{
    // Takes the connection and never answers.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    QList<QTcpSocket *> held;
    // Keeps each accepted socket and counts it. None of them is ever written to, so the
    // publisher's request waits.
    connect(&silent, &QTcpServer::newConnection, this, [&] { held.append(silent.nextPendingConnection()); });
    CalDavPublisher publisher;
    // 500 ms appears in the message as "0.5 seconds".
    publisher.setRequestTimeout(500);
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/alice/work/").arg(silent.serverPort()));
    const PublishResult result = publish(publisher, url, Password, eventsOf(entries(2)), {});
    QCOMPARE(result.error, QStringLiteral("The server at 127.0.0.1 did not answer within 0.5 seconds."));
    QCOMPARE(result.added, 0);
    // Exactly one connection: the publish gives up after the first request times out.
    QCOMPARE(held.size(), 1);
}

void TestCalDavRefusals::untrustedCertificateIsNamed()
{
    if (!QSslSocket::supportsSsl() || QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        QSKIP("needs TLS and openssl");
    // A server on loopback with a certificate of its own making.
    QTemporaryDir folder;
    QProcess openssl;
    openssl.setWorkingDirectory(folder.path());
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), QStringLiteral("key.pem"), QStringLiteral("-out"),
                   QStringLiteral("cert.pem"), QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1")});
    QVERIFY(openssl.waitForFinished(30000) && openssl.exitCode() == 0);
    QFile cert(folder.filePath(QStringLiteral("cert.pem"))), key(folder.filePath(QStringLiteral("key.pem")));
    QVERIFY(cert.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly));
    // Starts from the default configuration and adds only the server's own certificate and key.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(cert.readAll()));
    tls.setPrivateKey(QSslKey(key.readAll(), QSsl::Ec));
    QSslServer server;
    server.setSslConfiguration(tls);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QByteArray received;
    connect(&server, &QSslServer::pendingConnectionAvailable, this, [&] {
        QTcpSocket *socket = server.nextPendingConnection();
        // Collects anything the client sends once the handshake is done. An empty result below
        // shows that no request, and so no password, went out.
        connect(socket, &QTcpSocket::readyRead, this, [&received, socket] { received += socket->readAll(); });
    });

    CalDavPublisher publisher;
    const QUrl url(QStringLiteral("https://127.0.0.1:%1/alice/work/").arg(server.serverPort()));
    const PublishResult result = publish(publisher, url, Password, eventsOf(entries(2)), {});
    QVERIFY2(result.error.startsWith(QStringLiteral("The certificate of the server at 127.0.0.1 was not accepted: ")),
             qPrintable(result.error));
    // The reason from the certificate check is passed on in the message.
    QVERIFY2(result.error.contains(QStringLiteral("self-signed")), qPrintable(result.error));
    QCOMPARE(result.added, 0);
    QVERIFY(received.isEmpty());
}

QTEST_GUILESS_MAIN(TestCalDavRefusals)
#include "tst_caldavrefusals.moc"
