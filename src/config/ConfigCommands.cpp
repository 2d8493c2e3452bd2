// The Options menu commands.
#include "app/LogWindow.h"

#include "app/Program.h"
#include "config/ConfigFile.h"
#include "config/Settings.h"

void LogWindow::mnuFont_Click()
{
    CommonDialog &dialog = m_program.CMDialog1();
    dialog.CancelError = true;
    dialog.Flags = 259; // screen and printer fonts, with effects
    const QFont font = List1Font();
    dialog.FontName = font.family();
    dialog.FontSize = font.pointSizeF();
    dialog.FontBold = font.bold();
    // A cancel, or a font the list would refuse, changes nothing.
    if (dialog.ShowFont() != 0 || !ConfigFile::FontAccepted(dialog.FontName, dialog.FontSize))
        return;
    SetLogFont(dialog.FontName, dialog.FontSize, dialog.FontBold);
    SaveConfig();
}

void LogWindow::mnuSettings_Click()
{
    m_program.settings().ShowModal();
    SaveConfig();
}

void LogWindow::mnuRestore_Click()
{
    const int answer = m_program.dialogs().MsgBox(
        QStringLiteral("Please confirm that you want to replace your current settings with the "
                       "installation defaults"),
        MsgBoxStyle::YesNo | MsgBoxStyle::Question, QStringLiteral("Confirm"));
    if (answer != MsgBoxResult::Yes)
        return;
    SetDefaults();
    SaveConfig();
}
