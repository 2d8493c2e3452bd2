#pragma once

#include <QString>

#include <memory>

class HtmlView;
class QWidget;

// The HTML viewer plugin that ships beside the program. Loading it brings in
// the web engine, so it is loaded only when a page is first shown.
namespace HtmlViewPlugin {

// The plugin's path in the program folder.
QString PathIn(const QString &programFolder);

// Loads the plugin at `path` (once; later calls reuse it) and makes a view
// inside `parent`. Gives null, with `error` set to the reason, when the
// plugin cannot be loaded.
std::unique_ptr<HtmlView> MakeView(const QString &path, QWidget *parent, QString &error);

} // namespace HtmlViewPlugin
