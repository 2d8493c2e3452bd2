#pragma once

#include "platform/TrayArea.h"

#include <memory>

class QSystemTrayIcon;
class QTimer;

class QtTrayArea final : public TrayArea
{
public:
    QtTrayArea();
    ~QtTrayArea() override;

    bool IsAvailable() const override;
    void WhenAvailable(std::function<void()> appeared) override;
    void Show(QMenu *menu, std::function<void()> clicked) override;
    void Hide() override;
    void SetToolTip(const QString &text) override;

private:
    std::unique_ptr<QSystemTrayIcon> m_icon; // made when first shown
    std::function<void()> m_clicked;
    QString m_toolTip;
    // Looks for a tray now and then while one is awaited.
    std::unique_ptr<QTimer> m_watch;
    std::function<void()> m_appeared;
};
