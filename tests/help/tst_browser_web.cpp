#include "TestProgram.h"
#include "app/LogWindow.h"
#include "help/Browser.h"
#include "help/HtmlView.h"
#include "help/HtmlViewPlugin.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

// The support page viewer on the real web engine, loaded from its plugin,
// showing pages this test writes into a temporary folder.
class TestBrowserWeb : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void titleFetchesThenNamesThePage();
    void failedLoadStillNamesThePage();

private:
    Browser &browser() { return t->program->browser(); }
    QString writePage(const QString &name, const QByteArray &html);
    // Every title the window takes, in order.
    QStringList titles;
    std::unique_ptr<TestProgram> t;
};

void TestBrowserWeb::init()
{
    t = std::make_unique<TestProgram>();
    t->program->makeHtmlView = [](QWidget *parent, QString &error) {
        return HtmlViewPlugin::MakeView(QStringLiteral(BRINDLEWAX_WEBVIEW_PATH), parent, error);
    };
    t->start();
    titles.clear();
    connect(&browser(), &QWidget::windowTitleChanged, this,
            [this](const QString &title) { titles << title; });
}

void TestBrowserWeb::cleanup()
{
    QVERIFY(t->allAnswered());
    t.reset();
}

QString TestBrowserWeb::writePage(const QString &name, const QByteArray &html)
{
    QFile file(t->dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(html) != html.size())
        return QString();
    return QUrl::fromLocalFile(file.fileName()).toString();
}

void TestBrowserWeb::titleFetchesThenNamesThePage()
{
    const QString address = writePage(
        QStringLiteral("support.html"),
        "<html><head><title>Brindlewax Support</title></head><body><h1>Support</h1></body></html>");
    QVERIFY(!address.isEmpty());
    browser().StartingAddress = address;
    QVERIFY(browser().Open());
    QVERIFY(browser().brwWebBrowser());
    QCOMPARE(browser().brwWebBrowser()->widget()->objectName(), QStringLiteral("brwWebBrowser"));

    QTRY_COMPARE_WITH_TIMEOUT(browser().windowTitle(), QStringLiteral("Brindlewax Support"), 30000);
    QVERIFY(!browser().timTimer->isActive() || browser().brwWebBrowser()->Busy() == false);
    QCOMPARE(titles.first(), QStringLiteral("Fetching document..."));
    QCOMPARE(titles.last(), QStringLiteral("Brindlewax Support"));
}

void TestBrowserWeb::failedLoadStillNamesThePage()
{
    // Nothing listens on this port of this machine: the load fails.
    browser().StartingAddress = QStringLiteral("http://127.0.0.1:9/support/");
    QVERIFY(browser().Open());
    QTRY_VERIFY_WITH_TIMEOUT(!browser().brwWebBrowser()->Busy(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!browser().timTimer->isActive(), 30000);
    qDebug() << titles;
    QCOMPARE(titles.first(), QStringLiteral("Fetching document..."));
    QVERIFY(browser().windowTitle() != QStringLiteral("Fetching document..."));
}

QTEST_MAIN(TestBrowserWeb)
#include "tst_browser_web.moc"
