/*
 * Adapts the web engine's view to the HTML viewer contract: Navigate and loadStarted set the busy
 * flag, and loadFinished clears it and calls DownloadComplete.
 */
#include "help/webview/WebEngineHtmlView.h"

#include <QDir>
#include <QUrl>
#include <QWebEngineView>

WebEngineHtmlView::WebEngineHtmlView(QWidget *parent)
    : m_view(new QWebEngineView(parent))
{
    m_view->setObjectName(QStringLiteral("brwWebBrowser"));
    m_view->setAccessibleName(QStringLiteral("Web page"));
    QObject::connect(m_view, &QWebEngineView::loadStarted, m_view, [this] { m_busy = true; });
    QObject::connect(m_view, &QWebEngineView::loadFinished, m_view,
                     [this](bool) { downloadEnded(); });
    // A page may name itself only after its load has ended; the name shown
    // follows it.
    QObject::connect(m_view, &QWebEngineView::titleChanged, m_view, [this] {
        // A title that arrives after the load has ended is reported as another completion, so the
        // name shown follows it.
        if (!m_busy && DownloadComplete)
            DownloadComplete();
    });
}

WebEngineHtmlView::~WebEngineHtmlView()
{
    // The QPointer is null when the parent window has already deleted the view, and the delete
    // then does nothing.
    delete m_view.data();
}

QWidget *WebEngineHtmlView::widget()
{
    return m_view;
}

void WebEngineHtmlView::Navigate(const QString &address)
{
    const QUrl url = QUrl::fromUserInput(address, QDir::currentPath(), QUrl::AssumeLocalFile);
    if (!url.isValid()) {
        // An address that gives no valid URL still ends the download, so a caller waiting on
        // DownloadComplete is not left busy.
        downloadEnded();
        return;
    }
    m_busy = true;
    m_view->load(url);
}

QString WebEngineHtmlView::LocationName() const
{
    const QString title = m_view->title();
    return title.isEmpty() ? m_view->url().toDisplayString() : title;
}

void WebEngineHtmlView::downloadEnded()
{
    m_busy = false;
    if (DownloadComplete)
        DownloadComplete();
}
