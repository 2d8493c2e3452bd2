#pragma once

#include <QString>
#include <QtPlugin>

#include <functional>
#include <memory>

class QWidget;

// An HTML viewer placed inside one of the program's windows. The viewer
// lives in a plugin beside the program, loaded the first time a page is
// shown, so the program starts without the web engine. This header is the
// whole contract between the two: it holds no code of the program.
class HtmlView
{
public:
    virtual ~HtmlView() = default;

    // The view's widget, a child of the window it was made for. It is
    // destroyed with this object.
    virtual QWidget *widget() = 0;

    // Starts loading the address (a web address or a file path).
    virtual void Navigate(const QString &address) = 0;
    // True from a navigation until its download has ended.
    virtual bool Busy() const = 0;
    // The name of the page shown: its title, or its address when it has none.
    virtual QString LocationName() const = 0;

    // Called each time a download has ended: finished, stopped or failed.
    std::function<void()> DownloadComplete;
};

// Makes HTML views; the plugin's root object implements it.
class HtmlViewFactory
{
public:
    virtual ~HtmlViewFactory() = default;
    virtual std::unique_ptr<HtmlView> Create(QWidget *parent) = 0;
};

#define HtmlViewFactory_iid "com.ostrovane.Brindlewax.HtmlViewFactory/1"
Q_DECLARE_INTERFACE(HtmlViewFactory, HtmlViewFactory_iid)
