#include "help/Browser.h"

#include "common/Twips.h"
#include "help/HtmlView.h"
#include "platform/Dialogs.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int ClientWidth = 9990, ClientHeight = 7035; // twips, at design
constexpr int ViewLeft = 45, ViewTop = 15;
constexpr int ViewWidth = 9840, ViewHeight = 6960;
constexpr int Margin = 100; // twips the viewer leaves free of the inner size

} // namespace

Browser::Browser(Dialogs &dialogs, const MakeView &makeView)
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
    , m_dialogs(dialogs)
    , m_makeView(makeView)
{
    setObjectName(QStringLiteral("Browser"));
    // A tool window stays out of the taskbar; it still keeps the program
    // running until it closes.
    setAttribute(Qt::WA_QuitOnClose, true);
    resize(Twips::ToPixels(ClientWidth), Twips::ToPixels(ClientHeight));

    timTimer = new QTimer(this);
    timTimer->setObjectName(QStringLiteral("timTimer"));
    timTimer->setInterval(5);
    connect(timTimer, &QTimer::timeout, this, &Browser::timTimer_Timer);
}

Browser::~Browser() = default;

bool Browser::Open()
{
    if (!m_view) {
        QString error;
        m_view = m_makeView(this, error);
        if (!m_view) {
            m_dialogs.MsgBox(
                QStringLiteral("The support page viewer cannot be started.\r") + error);
            return false;
        }
        m_view->widget()->setGeometry(Twips::ToPixels(ViewLeft), Twips::ToPixels(ViewTop),
                                      Twips::ToPixels(ViewWidth), Twips::ToPixels(ViewHeight));
        m_view->DownloadComplete = [this] { brwWebBrowser_DownloadComplete(); };
    }

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect place(QPoint(), size());
        place.moveCenter(screen->availableGeometry().center());
        move(place.topLeft());
    }
    show();
    layOutViewer();

    if (StartingAddress.isEmpty())
        return true;
    timTimer->start();
    m_view->Navigate(StartingAddress);
    return true;
}

void Browser::BringToFront()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void Browser::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOutViewer();
}

// The viewer fills the window less 100 twips each way; a dimension that
// would come out below 0 is left as it was.
void Browser::layOutViewer()
{
    if (!m_view)
        return;
    QWidget *view = m_view->widget();
    const qint64 width = Twips::FromPixels(this->width()) - Margin;
    const qint64 height = Twips::FromPixels(this->height()) - Margin;
    view->resize(width < 0 ? view->width() : Twips::ToPixels(int(width)),
                 height < 0 ? view->height() : Twips::ToPixels(int(height)));
}

void Browser::timTimer_Timer()
{
    if (!m_view) {
        timTimer->stop();
        return;
    }
    if (m_view->Busy()) {
        setWindowTitle(QStringLiteral("Fetching document..."));
        return;
    }
    timTimer->stop();
    setWindowTitle(m_view->LocationName());
}

void Browser::brwWebBrowser_DownloadComplete()
{
    setWindowTitle(m_view->LocationName());
}

// Closing ends the page: the viewer and its page are let go, and the next
// opening navigates afresh.
void Browser::closeEvent(QCloseEvent *event)
{
    timTimer->stop();
    m_view.reset();
    event->accept();
}
