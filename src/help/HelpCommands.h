#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class About;
class Browser;
class CommonDialog;
class Dialogs;
class HtmlView;
class ProgramPlaces;
class QWidget;

// The Help menu: the help file's Quick Start topic and its topics window
// (through the common dialog's help viewer), the support page viewer and the
// About box, each window made on first use.
class HelpCommands : public QObject
{
    Q_OBJECT

public:
    HelpCommands(ProgramPlaces &places, CommonDialog &dialog, Dialogs &dialogs);
    ~HelpCommands() override;

    // Makes the HTML view of the support page viewer inside `parent`; null,
    // with `error` set, when it cannot. Loads the viewer plugin from the
    // program folder; a test may put its own maker here.
    std::function<std::unique_ptr<HtmlView>(QWidget *parent, QString &error)> makeHtmlView;

    void mnuQuickHelp_Click();
    void mnuHelpReference_Click();
    void mnuWebHelp_Click();
    void mnuAbout_Click();

    About &about();
    Browser &browser();

private:
    ProgramPlaces &m_places;
    CommonDialog &m_dialog;
    Dialogs &m_dialogs;
    std::unique_ptr<About> m_about;
    std::unique_ptr<Browser> m_browser;
};
