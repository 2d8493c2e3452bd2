/*
 * Each call makes a new web engine viewer inside `parent`.
 */
#include "help/webview/WebViewPlugin.h"

#include "help/webview/WebEngineHtmlView.h"

std::unique_ptr<HtmlView> WebViewPlugin::Create(QWidget *parent)
{
    return std::make_unique<WebEngineHtmlView>(parent);
}
