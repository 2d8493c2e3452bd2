/*
 * Shows the program's icon in the system tray, with a context menu, a click handler and a tooltip.
 * The icon is created on the first Show. It can also watch, by polling, for a tray to appear.
 */
#include "platform/QtTrayArea.h"

#include <QApplication>
#include <QIcon>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {
// How often a tray is looked for while none is there (ms): seconds after
// it starts are soon enough, and the look costs next to nothing.
constexpr int WatchMs = 10000;
} // namespace

QtTrayArea::QtTrayArea() = default;
QtTrayArea::~QtTrayArea() = default;

bool QtTrayArea::IsAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

// An empty callback stops any watch. Otherwise the first look comes one full interval after this
// call, not at once.
void QtTrayArea::WhenAvailable(std::function<void()> appeared)
{
    m_appeared = std::move(appeared);
    if (!m_appeared) {
        if (m_watch)
            m_watch->stop();
        return;
    }
    if (!m_watch) {
        m_watch = std::make_unique<QTimer>();
        m_watch->setInterval(WatchMs);
        m_watch->setTimerType(Qt::VeryCoarseTimer);
        QObject::connect(m_watch.get(), &QTimer::timeout, m_watch.get(), [this] {
            if (!IsAvailable())
                return;
            m_watch->stop();
            // The callback is taken out before it runs, so it may call WhenAvailable again without
            // its new callback being wiped.
            if (const std::function<void()> call = std::exchange(m_appeared, {}))
                call();
        });
    }
    m_watch->start();
}

// Later calls reuse the icon and replace its menu and click handler; only a plain click (Trigger)
// reaches the handler.
void QtTrayArea::Show(QMenu *menu, std::function<void()> clicked)
{
    m_clicked = std::move(clicked);
    if (!m_icon) {
        m_icon = std::make_unique<QSystemTrayIcon>(QApplication::windowIcon());
        QObject::connect(m_icon.get(), &QSystemTrayIcon::activated, m_icon.get(),
                         [this](QSystemTrayIcon::ActivationReason reason) {
                             if (reason == QSystemTrayIcon::Trigger && m_clicked)
                                 m_clicked();
                         });
    }
    m_icon->setContextMenu(menu);
    m_icon->setToolTip(m_toolTip);
    m_icon->show();
}

void QtTrayArea::Hide()
{
    if (m_icon)
        m_icon->hide();
}

void QtTrayArea::SetToolTip(const QString &text)
{
    if (text == m_toolTip)
        return;
    // The tooltip is kept even without an icon, so a later Show applies it.
    m_toolTip = text;
    if (m_icon)
        m_icon->setToolTip(text);
}
