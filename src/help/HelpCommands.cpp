#include "help/HelpCommands.h"

#include "help/About.h"
#include "help/Browser.h"
#include "help/HelpAddresses.h"
#include "help/HtmlView.h"
#include "help/HtmlViewPlugin.h"
#include "places/ProgramPlaces.h"
#include "platform/CommonDialog.h"

namespace {

// The help viewer's commands: a topic by its context number, and the topics
// window.
constexpr int HelpContextCommand = 1;
constexpr int HelpFinderCommand = 11;

} // namespace

HelpCommands::HelpCommands(ProgramPlaces &places, CommonDialog &dialog, Dialogs &dialogs)
    : makeHtmlView([&places](QWidget *parent, QString &error) {
        return HtmlViewPlugin::MakeView(HtmlViewPlugin::PathIn(places.programFolder()), parent,
                                        error);
    })
    , m_places(places)
    , m_dialog(dialog)
    , m_dialogs(dialogs)
{
}

HelpCommands::~HelpCommands() = default;

About &HelpCommands::about()
{
    if (!m_about)
        m_about = std::make_unique<About>(m_dialogs, m_places);
    return *m_about;
}

Browser &HelpCommands::browser()
{
    if (!m_browser)
        m_browser = std::make_unique<Browser>(m_dialogs, makeHtmlView);
    return *m_browser;
}

void HelpCommands::mnuQuickHelp_Click()
{
    m_dialog.HelpFile = m_places.helpFile();
    m_dialog.HelpCommand = HelpContextCommand;
    m_dialog.HelpContext = HelpAddresses::QuickStartContext;
    // The help viewer tells the user itself when it cannot show the file.
    m_dialog.ShowHelp();
}

void HelpCommands::mnuHelpReference_Click()
{
    m_dialog.HelpFile = m_places.helpFile();
    m_dialog.HelpCommand = HelpFinderCommand;
    m_dialog.ShowHelp();
}

// The viewer navigates when it opens; an open viewer only comes to the front.
void HelpCommands::mnuWebHelp_Click()
{
    Browser &viewer = browser();
    if (viewer.isVisible()) {
        viewer.BringToFront();
        return;
    }
    viewer.StartingAddress = HelpAddresses::SupportAddress;
    viewer.Open();
}

void HelpCommands::mnuAbout_Click()
{
    about().Open();
}
