// The Help menu commands.
#include "app/LogWindow.h"
#include "app/Program.h"
#include "help/About.h"
#include "help/Browser.h"
#include "help/HelpAddresses.h"

namespace {

// The help viewer's commands: a topic by its context number, and the topics
// window.
constexpr int HelpContextCommand = 1;
constexpr int HelpFinderCommand = 11;

} // namespace

void LogWindow::mnuQuickHelp_Click()
{
    CommonDialog &dialog = m_program.CMDialog1();
    dialog.HelpFile = m_program.helpFile();
    dialog.HelpCommand = HelpContextCommand;
    dialog.HelpContext = HelpAddresses::QuickStartContext;
    // The help viewer tells the user itself when it cannot show the file.
    dialog.ShowHelp();
}

void LogWindow::mnuHelpReference_Click()
{
    CommonDialog &dialog = m_program.CMDialog1();
    dialog.HelpFile = m_program.helpFile();
    dialog.HelpCommand = HelpFinderCommand;
    dialog.ShowHelp();
}

// The viewer navigates when it opens; an open viewer only comes to the front.
void LogWindow::mnuWebHelp_Click()
{
    Browser &browser = m_program.browser();
    if (browser.isVisible()) {
        browser.BringToFront();
        return;
    }
    browser.StartingAddress = HelpAddresses::SupportAddress;
    browser.Open();
}

void LogWindow::mnuAbout_Click()
{
    m_program.about().Open();
}
