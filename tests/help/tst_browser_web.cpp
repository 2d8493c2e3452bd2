/*
 * Runs the support page viewer on the real web engine, made by HtmlViewPlugin::MakeView from the
 * plugin path the build gives. Pages come from a local HeldPageServer, a file written in the
 * temporary folder, or a port where nothing listens. After start, init records every window title
 * in order, so tests can check that the fetching title came first and the page's name last. Waits
 * on the engine allow up to 30 seconds.
 */
#include "TestProgram.h"
#include "help/Browser.h"
#include "help/HelpCommands.h"
#include "help/HtmlView.h"
#include "help/HtmlViewPlugin.h"

#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <unistd.h>

namespace {

// Serves one page on a local port and holds its answer until told, so the
// test sees the viewer while the page is still loading.
class HeldPageServer
{
public:
    // Listens on any free local port. Each connection is kept in m_waiting and answered at once
    // only after release, so until then the page stays loading.
    explicit HeldPageServer(QByteArray html)
        : m_html(std::move(html))
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                m_waiting.append(socket);
                if (m_released)
                    answer();
            }
        });
    }

    QString address() const
    {
        return QStringLiteral("http://127.0.0.1:%1/support/").arg(m_server.serverPort());
    }
    // Counts connections taken, answered or not.
    int requests() const { return int(m_waiting.size()); }

    void release()
    {
        // Set first so later connections are answered as they come in.
        m_released = true;
        answer();
    }

private:
    void answer()
    {
        for (const QPointer<QTcpSocket> &socket : std::as_const(m_waiting)) {
            // QPointer skips sockets already deleted. The answered property keeps a socket from
            // getting a second reply, since answer runs again for each later connection.
            if (!socket || socket->property("answered").toBool())
                continue;
            socket->setProperty("answered", true);
            // A whole HTTP reply with Content-Length and Connection: close, so the engine can tell
            // where the page ends; the socket is then closed.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                          "Connection: close\r\nContent-Length: "
                          + QByteArray::number(m_html.size()) + "\r\n\r\n" + m_html);
            socket->disconnectFromHost();
        }
    }

    QTcpServer m_server;
    QByteArray m_html;
    QList<QPointer<QTcpSocket>> m_waiting;
    bool m_released = false;
};

} // namespace

// The support page viewer on the real web engine, loaded from its plugin as
// the program loads it, showing pages this test serves itself.
class TestBrowserWeb : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void titleFetchesThenNamesThePage();
    void pageFromAFolderIsShown();
    void failedLoadStillNamesThePage();
    void rootWithTheSandboxOnIsRefused();

private:
    Browser &browser() { return t->program->help().browser(); }
    QStringList titles; // every title the window took, in order
    std::unique_ptr<TestProgram> t;
};

void TestBrowserWeb::init()
{
    t = std::make_unique<TestProgram>();
    // The plugin path comes from the build, so the view is loaded the way the program loads it.
    t->program->help().makeHtmlView = [](QWidget *parent, QString &error) {
        return HtmlViewPlugin::MakeView(QStringLiteral(BRINDLEWAX_WEBVIEW_PATH), parent, error);
    };
    t->start();
    titles.clear();
    // Connected after start, so titles holds only what the tests cause.
    connect(&browser(), &QWidget::windowTitleChanged, this,
            [this](const QString &title) { titles << title; });
}

void TestBrowserWeb::cleanup()
{
    QVERIFY(t->allAnswered());
    t.reset();
}

void TestBrowserWeb::titleFetchesThenNamesThePage()
{
    HeldPageServer server(
        "<html><head><title>Brindlewax Support</title></head><body><h1>Support</h1></body></html>");
    browser().StartingAddress = server.address();
    QVERIFY(browser().Open());
    QCOMPARE(browser().brwWebBrowser()->widget()->objectName(), QStringLiteral("brwWebBrowser"));

    // Waits until the engine has connected. The held answer then keeps the view busy, so the
    // fetching title can be seen.
    QTRY_COMPARE_WITH_TIMEOUT(server.requests(), 1, 30000);
    QTRY_COMPARE(browser().windowTitle(), QStringLiteral("Fetching document..."));
    QVERIFY(browser().brwWebBrowser()->Busy());

    server.release();
    QTRY_COMPARE_WITH_TIMEOUT(browser().windowTitle(), QStringLiteral("Brindlewax Support"), 30000);
    QTRY_VERIFY(!browser().timTimer->isActive());
    QCOMPARE(titles.first(), QStringLiteral("Fetching document..."));
    QCOMPARE(titles.last(), QStringLiteral("Brindlewax Support"));
    // removeDuplicates finds nothing to remove, so no title was taken twice.
    QCOMPARE(titles.removeDuplicates(), 0);
}

void TestBrowserWeb::pageFromAFolderIsShown()
{
    const QByteArray html = "<html><head><title>Offline Support</title></head><body/></html>";
    QFile page(t->dir.filePath(QStringLiteral("support.html")));
    QVERIFY(page.open(QIODevice::WriteOnly) && page.write(html) == html.size());
    page.close();
    // The starting address is a plain file path, not a URL.
    browser().StartingAddress = page.fileName();
    QVERIFY(browser().Open());
    QTRY_COMPARE_WITH_TIMEOUT(browser().windowTitle(), QStringLiteral("Offline Support"), 30000);
    QCOMPARE(titles.last(), QStringLiteral("Offline Support"));
}

void TestBrowserWeb::failedLoadStillNamesThePage()
{
    // A port that was just free: nothing answers there.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    // Closing frees the port, so the engine's connection there is refused and the load fails.
    probe.close();
    browser().StartingAddress = QStringLiteral("http://127.0.0.1:%1/support/").arg(port);
    QVERIFY(browser().Open());
    // The view stops being busy once the failed load is over.
    QTRY_VERIFY_WITH_TIMEOUT(!browser().brwWebBrowser()->Busy(), 30000);
    QTRY_VERIFY(!browser().timTimer->isActive());
    QCOMPARE(titles.first(), QStringLiteral("Fetching document..."));
    // The name the engine gives the failed page: the address's host.
    QCOMPARE(browser().windowTitle(), QStringLiteral("127.0.0.1"));
}

// The engine would end the program; the viewer is refused instead.
void TestBrowserWeb::rootWithTheSandboxOnIsRefused()
{
    if (geteuid() != 0)
        QSKIP("only the root user meets this");
    const QByteArray sandboxOff = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    // With the variable unset, the engine's sandbox stays on, and the Browser must refuse to open
    // for root.
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    t->dialogs->answerMessage(MsgBoxResult::OK);
    browser().StartingAddress = QStringLiteral("http://127.0.0.1:9/");
    const bool opened = browser().Open();
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", sandboxOff);
    // Open reports the refusal as false and the window stays hidden.
    QVERIFY(!opened);
    QVERIFY(!browser().isVisible());
    QCOMPARE(t->dialogs->messages.size(), 1);
    QCOMPARE(t->dialogs->messages.first().prompt,
             QStringLiteral("The support page viewer cannot be started.\r"
                            "The web viewer does not run for the root user unless its sandbox "
                            "is turned off (QTWEBENGINE_DISABLE_SANDBOX=1)."));
}

QTEST_MAIN(TestBrowserWeb)
#include "tst_browser_web.moc"
