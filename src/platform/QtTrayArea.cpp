#include "platform/QtTrayArea.h"

#include <QApplication>
#include <QIcon>
#include <QSystemTrayIcon>

QtTrayArea::QtTrayArea() = default;
QtTrayArea::~QtTrayArea() = default;

bool QtTrayArea::IsAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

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
    m_toolTip = text;
    if (m_icon)
        m_icon->setToolTip(text);
}
