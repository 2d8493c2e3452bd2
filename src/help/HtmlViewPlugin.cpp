#include "help/HtmlViewPlugin.h"

#include "help/HtmlView.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QPluginLoader>

#include <unistd.h>

QT_BEGIN_NAMESPACE
// Qt GUI exports this for the web engine, which declares it the same way.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

namespace {

// The graphics context the web engine shares its drawing through; it lives
// from the viewer's first opening to the end of the run.
QOpenGLContext *lateShareContext = nullptr;

void releaseShareContext()
{
    if (QOpenGLContext::globalShareContext() == lateShareContext)
        qt_gl_set_global_share_context(nullptr);
    delete lateShareContext;
    lateShareContext = nullptr;
}

// A program that links the web engine has this context made while its
// application object starts, which costs every start-up tens of milliseconds
// and tens of megabytes. Loaded late, the engine finds no context and fails
// on its first page, so the context is made here, before the engine loads.
void ensureShareContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    lateShareContext = new QOpenGLContext;
    // Without OpenGL the creation fails and the engine draws in software.
    lateShareContext->create();
    qt_gl_set_global_share_context(lateShareContext);
    qAddPostRoutine(releaseShareContext);
}

// The engine's sandbox cannot start for the root user, and the engine then
// ends the whole program, unsaved log and all. Unless the user turned the
// sandbox off, the viewer is not started for root.
bool sandboxCanStart(QString &error)
{
    if (geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")
        || qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox")))
        return true;
    error = QStringLiteral("The web viewer does not run for the root user unless its sandbox is "
                           "turned off (QTWEBENGINE_DISABLE_SANDBOX=1).");
    return false;
}

} // namespace

QString HtmlViewPlugin::PathIn(const QString &programFolder)
{
    return programFolder + QLatin1Char('/') + QStringLiteral(BRINDLEWAX_WEBVIEW_FILE);
}

std::unique_ptr<HtmlView> HtmlViewPlugin::MakeView(const QString &path, QWidget *parent,
                                                   QString &error)
{
    if (!sandboxCanStart(error))
        return nullptr;
    ensureShareContext();
    // The loader is not unloaded: the plugin stays for the rest of the run,
    // and a second loader of the same file gives the same root object.
    QPluginLoader loader(path);
    QObject *root = loader.instance();
    if (!root) {
        // Most often the web engine is not installed: packages of the
        // program only recommend it.
        error = loader.errorString()
            + QStringLiteral("\rThe viewer needs the Qt WebEngine libraries (on Debian, the "
                             "package libqt6webenginewidgets6).");
        return nullptr;
    }
    auto *factory = qobject_cast<HtmlViewFactory *>(root);
    if (!factory) {
        error = path + QStringLiteral(" is not the viewer of this program.");
        return nullptr;
    }
    return factory->Create(parent);
}
