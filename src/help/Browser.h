#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class Dialogs;
class HtmlView;
class QTimer;

// The support page viewer: a sizable window holding an HTML viewer. It is
// modeless and keeps the program running while it is open. Its title reads
// "Fetching document..." while a page loads and the page's name afterwards.
class Browser : public QWidget
{
    Q_OBJECT

public:
    // The viewer is made by `makeView` when the window first opens.
    using MakeView = std::function<std::unique_ptr<HtmlView>(QWidget *parent, QString &error)>;
    Browser(Dialogs &dialogs, const MakeView &makeView);
    ~Browser() override;

    // The address opened when the window opens; empty opens it blank.
    QString StartingAddress;

    // Polls the viewer while a page loads (every 5 ms).
    QTimer *timTimer = nullptr;

    // The viewer, made when the window opens; null while it is closed.
    HtmlView *brwWebBrowser() const { return m_view.get(); }

    // Opens the window centred on the screen, lays the viewer out and
    // navigates to StartingAddress. Gives false, after telling the user,
    // when the viewer cannot be made; the window then stays closed.
    bool Open();
    // Brings the open window to the front (restoring it when minimised)
    // without navigating again.
    void BringToFront();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void timTimer_Timer();
    void brwWebBrowser_DownloadComplete();
    void layOutViewer();

    Dialogs &m_dialogs;
    const MakeView &m_makeView;
    std::unique_ptr<HtmlView> m_view;
};
