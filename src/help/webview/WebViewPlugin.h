#pragma once

#include "help/HtmlView.h"

#include <QObject>

// The plugin's root object: makes viewers on the web engine.
class WebViewPlugin final : public QObject, public HtmlViewFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID HtmlViewFactory_iid)
    Q_INTERFACES(HtmlViewFactory)

public:
    std::unique_ptr<HtmlView> Create(QWidget *parent) override;
};
