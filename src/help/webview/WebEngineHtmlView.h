#pragma once

#include "help/HtmlView.h"

#include <QPointer>

class QWebEngineView;

// The HTML viewer on the web engine's view. It counts as busy from a
// navigation until the engine reports the load ended, well or not.
class WebEngineHtmlView final : public HtmlView
{
public:
    explicit WebEngineHtmlView(QWidget *parent);
    ~WebEngineHtmlView() override;
    WebEngineHtmlView(const WebEngineHtmlView &) = delete;
    WebEngineHtmlView &operator=(const WebEngineHtmlView &) = delete;

    QWidget *widget() override;
    void Navigate(const QString &address) override;
    bool Busy() const override { return m_busy; }
    QString LocationName() const override;

private:
    void downloadEnded();

    QPointer<QWebEngineView> m_view;
    bool m_busy = false;
};
